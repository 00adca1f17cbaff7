/*
 * Checks that the HTTP module ties each request to the component that made it. Two components ask
 * for files, one is destroyed while its answers are held back, and then the gate opens. Stepping
 * the engine delivers the answers, and only the surviving component's callback may run.
 */
#include "engine/services/http/HttpModule.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/scene/Behaviour.hpp"
#include "engine/services/http/FolderHttpBackend.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// Holds every answer until the test lets it go, so that the requester can be destroyed first.
class GatedBackend : public HttpBackend {
public:
    // Waits on a shared future, so a single Open releases the current request and lets later ones
    // through without waiting. Open may be called only once, because a promise throws when it is
    // set twice.
    HttpOutcome Fetch(const HttpRequest& /*request*/, HttpSink& sink) override
    {
        gate.wait();
        const std::vector<std::uint8_t> body{'o', 'k'};
        return ServeBytes(body, body.size(), sink);
    }
    void Open() { opener.set_value(); }

private:
    std::promise<void> opener;
    // Initialised from opener, so opener has to be declared before it.
    std::shared_future<void> gate = opener.get_future().share();
};

class Requester final : public Behaviour {
    FACILITY_COMPONENT(Requester)
};

const ComponentType& Requester::StaticType()
{
    // A function-local static gives one type object for the whole program, created on first use.
    static const ComponentType type = ComponentType::Define<Requester>("Requester");
    return type;
}

TEST(Http_Module, AnAnswerReachesOnlyARequesterThatStillExists)
{
    test::HeadlessEngine engine;
    test::TempFolder folder;
    auto backend = std::make_shared<GatedBackend>();
    HttpModule web(engine.engine().services(), backend);
    engine.engine().AddHooks(web);
    ASSERT_EQ(engine.engine().services().Find<HttpModule>(), &web);

    auto& staying = engine.scenes().CreateObject("Menu").AddComponent<Requester>();
    auto& leaving = engine.scenes().CreateObject("Loader").AddComponent<Requester>();
    std::vector<std::string> answers;
    int leavingCalls = 0;
    web.Get(staying, {"http://packs/Database.json"},
            [&](const HttpResult& result) { answers.push_back(result.Text()); });
    web.Get(leaving, {"http://packs/Database.json"}, [&](const HttpResult&) { ++leavingCalls; });
    web.Download(
        leaving, {"http://packs/Mod.json"}, folder.path() / "Mod.json",
        [&](std::uint64_t, std::uint64_t) { ++leavingCalls; }, [&](const Status&) { ++leavingCalls; });
    // The destruction is followed by a whole frame before the gate opens, so the component is gone
    // when its answers arrive.
    engine.scenes().Destroy(leaving.gameObject());
    engine.Step();

    backend->Open();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Each step delivers what has arrived. The loop also waits for the requests of the destroyed
    // component, which must still finish for the module to become idle.
    while (!web.IsIdle() && std::chrono::steady_clock::now() < deadline) {
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(web.IsIdle());
    EXPECT_EQ(answers, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(leavingCalls, 0);
}

} // namespace
} // namespace facility
