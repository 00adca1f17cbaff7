/*
 * Performs one blocking HTTP transfer per Fetch call and streams the body into the caller's sink.
 * While curl_easy_perform runs, curl calls OnData and OnProgress on the same thread, and either
 * can stop the transfer through its return value. Fetch then turns the status and curl's result
 * into an outcome whose text is empty on success.
 */
#include "engine/backends/curl/CurlHttpBackend.hpp"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace facility {
namespace {

constexpr long kMaxRedirects = 5;

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

// Lives on Fetch's stack and reaches both callbacks as their user pointer.
struct Transfer {
    HttpSink& sink;
    CURL* curl;
    bool refusedStatus = false;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    // The body of an error page must not reach the sink. Returning 0 for a non-empty block makes
    // curl abort with a write error.
    if (!IsSuccess(status)) {
        transfer.refusedStatus = true;
        return 0;
    }
    const std::size_t length = size * count;
    return transfer.sink.Write({reinterpret_cast<const std::uint8_t*>(data), length}) ? length : 0;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t /*upTotal*/, curl_off_t /*upNow*/)
{
    auto& transfer = *static_cast<Transfer*>(user);
    // The total is 0 while the size is unknown. Clamping keeps a negative value from becoming a
    // huge unsigned one.
    const bool goOn = transfer.sink.Progress(static_cast<std::uint64_t>(received),
                                             static_cast<std::uint64_t>(std::max<curl_off_t>(total, 0)));
    return goOn ? 0 : 1;
}

} // namespace

CurlHttpBackend::CurlHttpBackend()
{
    static std::once_flag initialised;
    // Global setup must happen once per process, however many backends are created.
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpOutcome CurlHttpBackend::Fetch(const HttpRequest& request, HttpSink& sink)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return {0, "could not start a web request"};
    }
    Transfer transfer{sink, curl};
    // Curl writes here during the transfer, and the zeroed start lets an empty text mean that it
    // gave no details.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list, which keeps a server from sending the request on to
    // another scheme.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps curl from using signals for timeouts, which suits programs with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Gives up after this long below one byte per second. Rounding up turns 2.3 into 3, and the
    // minimum of 1 matters because 0 would switch the check off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                     std::max(1L, static_cast<long>(std::ceil(request.lowSpeedTimeoutSeconds))));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress calls are off by default, so without this OnProgress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    // Must be read before the cleanup frees the handle.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    // Tested before curl's own code, because OnData's abort would otherwise show up as a write
    // error: a 404 gives "HTTP 404". Status 0 means no response came.
    if (status != 0 && !IsSuccess(status)) {
        return {status, "HTTP " + std::to_string(status)};
    }
    // A transfer that breaks midway can carry status 200 together with an error text, so the
    // status alone does not prove success.
    if (code != CURLE_OK) {
        return {status, errorText[0] != '\0' ? errorText : curl_easy_strerror(code)};
    }
    return {status, ""};
}

} // namespace facility
