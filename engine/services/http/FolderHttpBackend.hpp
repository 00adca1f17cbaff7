#pragma once

#include <filesystem>

#include "engine/services/http/HttpBackend.hpp"

namespace facility {

// The null web back-end: answers "http://any-host/<path>" with the file <root>/<path>, or 404. Paths that
// would leave the folder are answered 404 too.
class FolderHttpBackend : public HttpBackend {
public:
    explicit FolderHttpBackend(std::filesystem::path root);

    HttpOutcome Fetch(const HttpRequest& request, HttpSink& sink) override;

private:
    std::filesystem::path root;
};

// Sends bytes to a sink in blocks with progress, as a transfer would; an empty outcome error on success.
HttpOutcome ServeBytes(std::span<const std::uint8_t> bytes, std::uint64_t statedTotal, HttpSink& sink);

} // namespace facility
