#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/http/HttpBackend.hpp"

namespace facility {

enum class FakeHttpFailure { None, Truncate, TimeOut };

struct FakeHttpResponse {
    long status = 200;
    std::string body;
    FakeHttpFailure failure = FakeHttpFailure::None;
};

// A scripted web for tests: each address answers as scripted, anything else is a 404. Truncate sends half
// the body and then fails; TimeOut sends nothing and fails. Every requested address is recorded.
class FakeHttpBackend : public HttpBackend {
public:
    void Script(std::string url, FakeHttpResponse response);
    [[nodiscard]] std::vector<std::string> RequestedUrls() const;

    HttpOutcome Fetch(const HttpRequest& request, HttpSink& sink) override;

private:
    mutable std::mutex mutex;
    std::map<std::string, FakeHttpResponse> responses;
    std::vector<std::string> requested;
};

} // namespace facility
