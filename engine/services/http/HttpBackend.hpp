#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace facility {

struct HttpRequest {
    std::string url;
    double connectTimeoutSeconds = 10.0;
    // The transfer is abandoned when it moves less than a byte a second for this long.
    double lowSpeedTimeoutSeconds = 20.0;
    std::size_t maxBytes = 64 * 1024 * 1024;
};

// Takes a response body as it arrives, on the worker thread. Returning false from either call stops the
// transfer (size cap reached, cancelled, disk full).
class HttpSink {
public:
    virtual ~HttpSink() = default;
    virtual bool Write(std::span<const std::uint8_t> bytes) = 0;
    // total is 0 while the size is unknown.
    virtual bool Progress(std::uint64_t received, std::uint64_t total) = 0;
};

struct HttpOutcome {
    long status = 0;   // the HTTP status, 0 when no answer came
    std::string error; // empty when the whole body arrived with a 2xx status
};

// Performs one GET at a time on the calling (worker) thread. An answer outside 2xx is an error and none of
// its body reaches the sink.
class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    virtual HttpOutcome Fetch(const HttpRequest& request, HttpSink& sink) = 0;
};

} // namespace facility
