#pragma once

#include "engine/services/http/HttpBackend.hpp"

namespace facility {

// Web requests over libcurl: HTTP and HTTPS only (redirects too), connect and low-speed time-outs, the
// request's size cap, and no body taken from an answer outside 2xx. Construct it at start-up, on the main
// thread: the first one initialises libcurl for the whole run.
class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();

    HttpOutcome Fetch(const HttpRequest& request, HttpSink& sink) override;
};

} // namespace facility
