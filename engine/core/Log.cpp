/*
 * Passes each log line to a shared list of sinks. Log::Write drops lines below the minimum level,
 * copies the text once and calls the sinks in the order they were added, holding one mutex that
 * also guards changes to the list. The console and file sinks print and flush each line, while the
 * capture sink stores it. The file and capture sinks have a mutex of their own, so they can also
 * be used directly, outside Log.
 */
#include "engine/core/Log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace facility {

namespace {
std::atomic<LogLevel> minimumLevel{LogLevel::Debug};
}

std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

std::mutex& Log::Mutex()
{
    // Built on first use, so code that logs during static initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

std::vector<std::shared_ptr<LogSink>>& Log::Sinks()
{
    static std::vector<std::shared_ptr<LogSink>> sinks;
    return sinks;
}

void Log::Write(LogLevel level, std::string_view text)
{
    // The level is atomic, so a dropped line costs neither the lock nor a copy of the text.
    if (level < minimumLevel.load()) {
        return;
    }
    const LogLine line{level, std::string(text)};
    // Held while the sinks run, so once RemoveSink returns the sink gets no more lines from here.
    // The mutex is not recursive: a sink's Write must not log or add or remove sinks.
    const std::lock_guard lock(Mutex());
    for (const auto& sink : Sinks()) {
        sink->Write(line);
    }
}

void Log::AddSink(std::shared_ptr<LogSink> sink)
{
    const std::lock_guard lock(Mutex());
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink)
{
    const std::lock_guard lock(Mutex());
    auto& sinks = Sinks();
    // Compares pointers, so it removes every entry for this same sink and does nothing if it was
    // not added.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetMinimumLevel(LogLevel level) { minimumLevel.store(level); }

void ConsoleLogSink::Write(const LogLine& line)
{
    FILE* stream = line.level >= LogLevel::Warning ? stderr : stdout;
    const auto name = LogLevelName(line.level);
    // The name is a string_view, so its length is passed along instead of relying on a terminating
    // zero.
    std::fprintf(stream, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), line.text.c_str());
    std::fflush(stream);
}

Result<std::shared_ptr<FileLogSink>> FileLogSink::Open(const std::filesystem::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return Result<std::shared_ptr<FileLogSink>>::Error("cannot open the log file " + path.string());
    }
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<FileLogSink>(new FileLogSink(file));
}

FileLogSink::~FileLogSink() { std::fclose(file); }

void FileLogSink::Write(const LogLine& line)
{
    const auto name = LogLevelName(line.level);
    const std::lock_guard lock(mutex);
    std::fprintf(file, "[%.*s] %s\n", static_cast<int>(name.size()), name.data(), line.text.c_str());
    std::fflush(file);
}

void CaptureLogSink::Write(const LogLine& line)
{
    const std::lock_guard lock(mutex);
    lines.push_back(line);
}

std::vector<LogLine> CaptureLogSink::Lines() const
{
    const std::lock_guard lock(mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads still log.
    return lines;
}

bool CaptureLogSink::Contains(std::string_view text) const
{
    const std::lock_guard lock(mutex);
    // Matches the whole text, not a part of it.
    return std::any_of(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view text) const
{
    const std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

void CaptureLogSink::Clear()
{
    const std::lock_guard lock(mutex);
    lines.clear();
}

// The capture joins the sinks already installed, which still receive their lines.
ScopedLogCapture::ScopedLogCapture() : capture(std::make_shared<CaptureLogSink>()) { Log::AddSink(capture); }

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(capture); }

} // namespace facility
