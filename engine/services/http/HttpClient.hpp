#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileSteps.hpp"
#include "engine/core/Result.hpp"
#include "engine/services/http/HttpBackend.hpp"

namespace facility {

using HttpRequestId = std::uint64_t;

struct HttpResult {
    bool ok = false;
    std::string error;
    long status = 0;
    std::vector<std::uint8_t> bytes;

    [[nodiscard]] std::string Text() const { return {bytes.begin(), bytes.end()}; }
};

using HttpDoneCallback = std::function<void(const HttpResult&)>;
using DownloadProgressCallback = std::function<void(std::uint64_t received, std::uint64_t total)>;
using DownloadDoneCallback = std::function<void(const Status&)>;

// Web requests on one worker thread, one at a time in the order asked. Results and download progress are
// handed to the main thread by Drain, called once a frame: every request ends in exactly one completion
// callback there (cancelled ones included). A download is written to a temporary file beside the target
// (TemporaryFile, through `steps`), synced, and renamed over the target only when all of it arrived; otherwise
// the temporary file is removed and the target is untouched. Callbacks still waiting when the client is
// destroyed are dropped.
class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<HttpBackend> backend, FileSteps& steps = FileSteps::System());
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Get(HttpRequest request, HttpDoneCallback onDone);
    HttpRequestId Download(HttpRequest request, std::filesystem::path target, DownloadProgressCallback onProgress,
                           DownloadDoneCallback onDone);
    void Cancel(HttpRequestId id);
    // Runs the callbacks that are ready, on the calling (main) thread.
    void Drain();
    // Nothing queued, running or waiting for Drain.
    [[nodiscard]] bool IsIdle();

private:
    struct Job {
        HttpRequestId id = 0;
        HttpRequest request;
        std::filesystem::path target; // empty for a Get
        HttpDoneCallback onGetDone;
        DownloadProgressCallback onProgress;
        DownloadDoneCallback onDownloadDone;
    };
    class MemorySink;
    class FileSink;

    HttpRequestId Enqueue(Job job);
    void Run();
    void Perform(Job& job);
    void PerformGet(Job& job);
    void PerformDownload(Job& job);
    void Post(std::function<void()> callback);

    std::shared_ptr<HttpBackend> backend;
    FileSteps& steps;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::function<void()>> ready;
    HttpRequestId nextId = 1;
    HttpRequestId runningId = 0;
    std::atomic<bool> cancelRunning{false};
    bool stopping = false;
    std::thread worker;
};

} // namespace facility
