#pragma once

#include <filesystem>
#include <memory>

#include "engine/scene/FrameHooks.hpp"
#include "engine/services/http/HttpClient.hpp"

namespace facility {

class Component;
class Services;

// The game's web requests. Each belongs to the component that asked for it: its progress and completion run in
// the hand-over phase, inside the callback guard, only while that component still exists; a late answer for a
// component that is gone is dropped. Provides itself through the services; destroy it before the engine.
//
//     HttpModule web(engine.services(), std::make_shared<CurlHttpBackend>());
//     engine.AddHooks(web);
class HttpModule final : public FrameHooks {
public:
    HttpModule(Services& services, std::shared_ptr<HttpBackend> backend);
    ~HttpModule() override;
    HttpModule(const HttpModule&) = delete;
    HttpModule& operator=(const HttpModule&) = delete;

    HttpRequestId Get(Component& requester, HttpRequest request, HttpDoneCallback onDone);
    HttpRequestId Download(Component& requester, HttpRequest request, std::filesystem::path target,
                           DownloadProgressCallback onProgress, DownloadDoneCallback onDone);
    void Cancel(HttpRequestId id) { client.Cancel(id); }
    [[nodiscard]] bool IsIdle() { return client.IsIdle(); }

    void HandOver() override { client.Drain(); }

private:
    Services& services;
    HttpClient client;
};

} // namespace facility
