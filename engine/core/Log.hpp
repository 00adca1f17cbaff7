#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.hpp"

namespace facility {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// The engine log. Lines carry the game's fixed English texts unchanged; sinks decide how they are shown.
// Safe to call from worker threads.
class Log {
public:
    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Lines below this level are dropped before they reach any sink.
    static void SetMinimumLevel(LogLevel level);

private:
    static std::mutex& Mutex();
    static std::vector<std::shared_ptr<LogSink>>& Sinks();
};

// Writes "[level] text" to standard output (warnings and errors to standard error).
class ConsoleLogSink : public LogSink {
public:
    void Write(const LogLine& line) override;
};

// Writes "[level] text" lines to a file (the log file in the data folder), replacing what an earlier run
// left there. Each line is flushed, so the file holds everything up to a crash.
class FileLogSink : public LogSink {
public:
    static Result<std::shared_ptr<FileLogSink>> Open(const std::filesystem::path& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;

    void Write(const LogLine& line) override;

private:
    explicit FileLogSink(std::FILE* opened) : file(opened) {}

    std::mutex mutex;
    std::FILE* file;
};

// Keeps every line in memory; tests assert on exact lines.
class CaptureLogSink : public LogSink {
public:
    void Write(const LogLine& line) override;
    [[nodiscard]] std::vector<LogLine> Lines() const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

// Installs a capture sink for the lifetime of the object.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    [[nodiscard]] CaptureLogSink& sink() { return *capture; }

private:
    std::shared_ptr<CaptureLogSink> capture;
};

} // namespace facility
