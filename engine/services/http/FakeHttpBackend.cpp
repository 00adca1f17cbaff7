/*
 * Answers requests from a table of scripted responses and records each address asked for. One
 * mutex guards both, so a test can script and inspect on its own thread while a worker fetches.
 */
#include "engine/services/http/FakeHttpBackend.hpp"

#include "engine/services/http/FolderHttpBackend.hpp"

namespace facility {

void FakeHttpBackend::Script(std::string url, FakeHttpResponse response)
{
    std::lock_guard lock(mutex);
    // Scripting an address again replaces its answer; a fetch does not use the answer up.
    responses[std::move(url)] = std::move(response);
}

std::vector<std::string> FakeHttpBackend::RequestedUrls() const
{
    std::lock_guard lock(mutex);
    return requested;
}

HttpOutcome FakeHttpBackend::Fetch(const HttpRequest& request, HttpSink& sink)
{
    FakeHttpResponse response;
    {
        std::lock_guard lock(mutex);
        requested.push_back(request.url);
        const auto found = responses.find(request.url);
        if (found == responses.end()) {
            return {404, "HTTP 404"};
        }
        // Copied, so that the sink is called without the lock held.
        response = found->second;
    }
    if (response.status < 200 || response.status > 299) {
        return {response.status, "HTTP " + std::to_string(response.status)};
    }
    const std::span<const std::uint8_t> body{reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                             response.body.size()};
    switch (response.failure) {
    case FakeHttpFailure::None:
        return ServeBytes(body, body.size(), sink);
    case FakeHttpFailure::Truncate: {
        // The full size is still stated: a 10-byte body sends 5 bytes out of a total of 10.
        const HttpOutcome partial = ServeBytes(body.first(body.size() / 2), body.size(), sink);
        return {response.status, partial.error.empty() ? "the transfer ended early" : partial.error};
    }
    case FakeHttpFailure::TimeOut:
        return {0, "timed out"};
    }
    return {0, "unknown failure"};
}

} // namespace facility
