/*
 * Ties each web request to the component that asked for it, by wrapping the callbacks before they
 * are passed to the HttpClient. When Drain later runs a wrapper, it looks the component up and
 * calls the original callback, or does nothing.
 */
#include "engine/services/http/HttpModule.hpp"

#include <string>
#include <utility>

#include "engine/core/Guard.hpp"
#include "engine/core/Handle.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Services.hpp"

namespace facility {
namespace {

// The callback, run only while its requester exists.
template <typename Callback>
Callback WhileAlive(Component& requester, std::string method, Callback callback)
{
    // An empty callback must stay empty: a wrapper around it would look set and get past the
    // client's check for missing progress callbacks.
    if (!callback) {
        return callback;
    }
    // Holds a handle instead of a reference, since the component may be destroyed while the
    // request runs. The variadic parameters let one wrapper fit results, progress and statuses
    // alike.
    return [owner = Handle<Component>(requester), method = std::move(method),
            callback = std::move(callback)](const auto&... results) {
        if (const Component* alive = owner.Get()) {
            CallGuarded(alive->TypeName(), method, [&] { callback(results...); });
        }
    };
}

} // namespace

HttpModule::HttpModule(Services& engineServices, std::shared_ptr<HttpBackend> backend)
    : services(engineServices), client(std::move(backend))
{
    services.Provide<HttpModule>(*this);
}

HttpModule::~HttpModule() { services.Withdraw<HttpModule>(*this); }

HttpRequestId HttpModule::Get(Component& requester, HttpRequest request, HttpDoneCallback onDone)
{
    return client.Get(std::move(request), WhileAlive(requester, "OnRequestDone", std::move(onDone)));
}

HttpRequestId HttpModule::Download(Component& requester, HttpRequest request, std::filesystem::path target,
                                   DownloadProgressCallback onProgress, DownloadDoneCallback onDone)
{
    return client.Download(std::move(request), std::move(target),
                           WhileAlive(requester, "OnDownloadProgress", std::move(onProgress)),
                           WhileAlive(requester, "OnDownloadDone", std::move(onDone)));
}

} // namespace facility
