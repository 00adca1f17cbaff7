/*
 * Runs web requests on one worker thread and returns their results as callbacks. Get and Download
 * put a Job on `queue`; Run takes the oldest, performs it through a sink that stores the body, and
 * posts the outcome to `ready`, which Drain empties on the main thread. `mutex` guards both
 * queues, the ids and `stopping`. `cancelRunning` is atomic because the sinks read it in
 * mid-transfer without the lock.
 */
#include "engine/services/http/HttpClient.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/TemporaryFile.hpp"
#include "engine/core/Text.hpp"

namespace facility {
namespace {

constexpr const char* kCancelled = "Cancelled";

std::string TooLarge(std::size_t maxBytes)
{
    return "the answer is larger than " + std::to_string(maxBytes) + " bytes";
}

} // namespace

// Keeps a body in memory, up to the request's cap.
class HttpClient::MemorySink : public HttpSink {
public:
    MemorySink(const std::atomic<bool>& cancelFlag, std::size_t cap) : cancel(cancelFlag), maxBytes(cap) {}

    bool Write(std::span<const std::uint8_t> chunk) override
    {
        // Cancelling is noticed when the backend calls the sink, not in between.
        if (cancel) {
            return Stop(kCancelled);
        }
        // The bytes held never exceed the cap, so the subtraction cannot wrap, whereas adding the
        // sizes could overflow. With a cap of 100 and 90 held, 10 more fit and 11 are refused
        // whole.
        if (chunk.size() > maxBytes - bytes.size()) {
            return Stop(TooLarge(maxBytes));
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        return true;
    }

    bool Progress(std::uint64_t /*received*/, std::uint64_t /*total*/) override { return !cancel || Stop(kCancelled); }

    bool Stop(std::string why)
    {
        reason = std::move(why);
        return false;
    }

    const std::atomic<bool>& cancel;
    std::size_t maxBytes;
    std::vector<std::uint8_t> bytes;
    std::string reason;
};

// Streams a body into the download's temporary file, up to the request's cap, and reports progress whenever
// the percentage (or, with no known size, the count of 64 KiB blocks) changes.
class HttpClient::FileSink : public HttpSink {
public:
    FileSink(const std::atomic<bool>& cancelFlag, std::size_t cap, TemporaryFile& partFile,
             std::function<void(std::uint64_t, std::uint64_t)> reportProgress)
        : cancel(cancelFlag), maxBytes(cap), file(partFile), report(std::move(reportProgress))
    {}

    bool Write(std::span<const std::uint8_t> chunk) override
    {
        if (cancel) {
            return Stop(kCancelled);
        }
        if (chunk.size() > maxBytes - written) {
            return Stop(TooLarge(maxBytes));
        }
        if (const Status stored = file.Write({reinterpret_cast<const char*>(chunk.data()), chunk.size()}); !stored) {
            return Stop("could not write the file: " + stored.message());
        }
        written += chunk.size();
        return true;
    }

    bool Progress(std::uint64_t received, std::uint64_t total) override
    {
        if (cancel) {
            return Stop(kCancelled);
        }
        // With a known total, 150 of 1000 bytes is step 15; 155 is step 15 again and is not
        // reported. This keeps a download from posting a callback for every block.
        const std::uint64_t step = total != 0 ? received * 100 / total : received / (64 * 1024);
        if (step != lastStep && received != 0) {
            lastStep = step;
            report(received, total);
        }
        return true;
    }

    bool Stop(std::string why)
    {
        reason = std::move(why);
        return false;
    }

    const std::atomic<bool>& cancel;
    std::size_t maxBytes;
    TemporaryFile& file;
    std::function<void(std::uint64_t, std::uint64_t)> report;
    std::size_t written = 0;
    // Starts at the largest value, so that a first step of 0 also counts as a change.
    std::uint64_t lastStep = ~std::uint64_t{0};
    std::string reason;
};

HttpClient::HttpClient(std::shared_ptr<HttpBackend> httpBackend, FileSteps& fileSteps)
    : backend(std::move(httpBackend)), steps(fileSteps)
{
    // Started once the other members exist, since Run uses them at once.
    worker = std::thread([this] { Run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard lock(mutex);
        // Jobs still queued are never started. The running one stops at its next sink call, and
        // join waits for that.
        stopping = true;
        cancelRunning = true;
    }
    wake.notify_all();
    worker.join();
}

HttpRequestId HttpClient::Get(HttpRequest request, HttpDoneCallback onDone)
{
    return Enqueue({0, std::move(request), {}, std::move(onDone), {}, {}});
}

HttpRequestId HttpClient::Download(HttpRequest request, std::filesystem::path target,
                                   DownloadProgressCallback onProgress, DownloadDoneCallback onDone)
{
    // The target must not be empty: Perform and Cancel take a job without one for a Get.
    return Enqueue({0, std::move(request), std::move(target), {}, std::move(onProgress), std::move(onDone)});
}

HttpRequestId HttpClient::Enqueue(Job job)
{
    std::lock_guard lock(mutex);
    // Ids count up from 1, which leaves 0 to mean that nothing is running.
    job.id = nextId++;
    const HttpRequestId id = job.id;
    queue.push_back(std::move(job));
    wake.notify_one();
    return id;
}

void HttpClient::Cancel(HttpRequestId id)
{
    std::lock_guard lock(mutex);
    // The worker sees the flag and posts the completion itself, so none is added here.
    if (id == runningId) {
        cancelRunning = true;
        return;
    }
    // An id that is not found has already finished or was never given out; nothing happens then.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (it->id != id) {
            continue;
        }
        Job job = std::move(*it);
        queue.erase(it);
        // Added to `ready` directly, because Post would lock the mutex this thread already holds.
        if (job.target.empty()) {
            ready.emplace_back([done = std::move(job.onGetDone)] { done(HttpResult{false, kCancelled, 0, {}}); });
        } else {
            ready.emplace_back([done = std::move(job.onDownloadDone)] { done(Status::Error(kCancelled)); });
        }
        return;
    }
}

void HttpClient::Drain()
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex);
        callbacks.swap(ready);
    }
    // Run without the lock, so a callback may start or cancel requests. Whatever that adds to
    // `ready` waits for the next Drain.
    for (const std::function<void()>& callback : callbacks) {
        callback();
    }
}

bool HttpClient::IsIdle()
{
    std::lock_guard lock(mutex);
    return queue.empty() && runningId == 0 && ready.empty();
}

void HttpClient::Run()
{
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return stopping || !queue.empty(); });
            if (stopping) {
                return;
            }
            job = std::move(queue.front());
            queue.pop_front();
            // Leaving the queue and becoming the running job happen under one lock, so Cancel
            // finds the job in one place or the other. Clearing the flag keeps an earlier cancel
            // from stopping this job.
            runningId = job.id;
            cancelRunning = false;
        }
        Perform(job);
        // The completion is already in `ready` by now, so IsIdle cannot answer true between the
        // two.
        std::lock_guard lock(mutex);
        runningId = 0;
    }
}

void HttpClient::Perform(Job& job)
{
    if (job.target.empty()) {
        PerformGet(job);
    } else {
        PerformDownload(job);
    }
}

void HttpClient::PerformGet(Job& job)
{
    MemorySink sink(cancelRunning, job.request.maxBytes);
    const HttpOutcome outcome = backend->Fetch(job.request, sink);
    HttpResult result;
    result.status = outcome.status;
    // The sink's reason comes first, as it tells why the sink stopped the transfer; the backend's
    // error covers the rest.
    result.error = !sink.reason.empty() ? sink.reason : outcome.error;
    result.ok = result.error.empty();
    if (result.ok) {
        result.bytes = std::move(sink.bytes);
    } else {
        Log::Warning("Request for " + EscapeForLog(job.request.url) + " failed: " + result.error);
    }
    // A failed request delivers its status and error but no bytes, even if part of the body
    // arrived.
    Post([done = std::move(job.onGetDone), result = std::move(result)] { done(result); });
}

void HttpClient::PerformDownload(Job& job)
{
    TemporaryFile file(job.target, steps);
    std::string error;
    // Opened before the request is made, so an unwritable target costs no transfer.
    if (const Status opened = file.Open(); !opened) {
        error = "could not write '" + job.target.string() + "': " + opened.message();
    } else {
        FileSink sink(cancelRunning, job.request.maxBytes, file,
                      [this, progress = job.onProgress](std::uint64_t received, std::uint64_t total) {
                          if (progress) {
                              // The callback and both numbers are copied, as the sink and the job
                              // may be gone when Drain runs this.
                              Post([progress, received, total] { progress(received, total); });
                          }
                      });
        const HttpOutcome outcome = backend->Fetch(job.request, sink);
        error = !sink.reason.empty() ? sink.reason : outcome.error;
    }
    // The bytes are on the disk before the name says the file is complete; an incomplete one is removed.
    if (error.empty()) {
        // A cancel that comes after the last sink call has no effect, and the file is still
        // committed.
        if (const Status committed = file.Commit(); !committed) {
            error = "could not write the file: " + committed.message();
        }
    }
    if (!error.empty()) {
        Log::Warning("Download of " + EscapeForLog(job.request.url) + " failed: " + error);
    }
    // Posted after all progress of this download, so the completion is the last callback it gets.
    Post([done = std::move(job.onDownloadDone), error] { done(error.empty() ? Status::Ok() : Status::Error(error)); });
}

void HttpClient::Post(std::function<void()> callback)
{
    std::lock_guard lock(mutex);
    ready.push_back(std::move(callback));
}

} // namespace facility
