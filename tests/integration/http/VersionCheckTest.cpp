// The menu's version check against a web server on this machine: the repository's "version.txt" against the
// build's version, and the changes of this version shown once.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "engine/backends/curl/CurlHttpBackend.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/GameStart.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/LoopbackHttpServer.hpp"

namespace facility {
namespace {

// A menu of build version 5 with its two notices, its registry pointing at the server's repository.
struct Check {
    // Members are built in this order and destroyed in reverse: the web module needs the headless
    // engine's services when it is constructed, so it has to stay below the engine.
    test::LoopbackHttpServer server;
    test::HeadlessEngine headless;
    MemoryPreferences stored;
    HttpModule web{headless.engine().services(), std::make_shared<CurlHttpBackend>()};
    GameStart* menu = nullptr;
    GameObject* newer = nullptr;
    GameObject* changed = nullptr;

    explicit Check(std::map<std::string, test::Route> routes) : server(std::move(routes))
    {
        headless.engine().AddHooks(web);
        headless.scenes().services().Provide<Preferences>(stored);
        // The registry only holds the repository's address here; it never starts loading.
        auto& registry = headless.scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        registry.SetEnabled(false);
        registry.modRepository = server.Url("/repo/");
        newer = &headless.scenes().CreateObject("NV");
        changed = &headless.scenes().CreateObject("WC");
        // Both notices start hidden, so an active one after the check can only have been shown
        // during the run.
        newer->SetActive(false);
        changed->SetActive(false);
        menu = &headless.scenes().CreateObject("Menu").AddComponent<GameStart>();
        menu->bundleVersion = 5;
        menu->NV = *newer;
        menu->WC = *changed;
        menu->changes = headless.scenes().CreateObject("Changes").AddComponent<ui::Text>();
        headless.Step();
        headless.Step();
    }
    // The objects go first, while the preferences and the web module they were given still exist.
    // The module is then taken out of the engine before it is destroyed as a member.
    ~Check()
    {
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(web);
    }
    // The engine and the scene services were handed this object's own members, so a copy would
    // leave them tied to the original.
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

    // Starts the check and runs frames until the web module has no request left, up to a limit of
    // 2000, then one more frame before the results are looked at.
    void Run()
    {
        menu->GetVersion();
        headless.RunUntil([&] { return web.IsIdle(); }, 2000);
        headless.Step();
    }
};

TEST(Http_VersionCheck, TheRepositorysVersionDecidesWhatTheMenuShows)
{
    struct Case {
        const char* name;
        std::map<std::string, test::Route> routes;
        // An empty value leaves the preference unset, as on a first run.
        std::optional<int> storedVersion;
        bool newer;
        bool changes;
        int storedAfter;
    };
    const std::string changes = "Doors close faster.";
    // The build is version 5 throughout. A 6 from the server is newer, so only that notice appears
    // and nothing is stored. With 4 on the server and 3 stored, the changes appear and 5 is
    // stored: the build's version, not the server's. The line break after the 6 must not spoil the
    // number.
    const Case cases[] = {
        {"a newer version is announced", {{"/repo/version.txt", {200, "6\n"}}}, std::nullopt, true, false, -1},
        {"the same version already seen: nothing",
         {{"/repo/version.txt", {200, "5"}}, {"/repo/changes.txt", {200, changes}}},
         5,
         false,
         false,
         5},
        {"a first run shows what changed and stores the version",
         {{"/repo/version.txt", {200, "5"}}, {"/repo/changes.txt", {200, changes}}},
         std::nullopt,
         false,
         true,
         5},
        {"an older stored version shows the changes too",
         {{"/repo/version.txt", {200, "4"}}, {"/repo/changes.txt", {200, changes}}},
         3,
         false,
         true,
         5},
        {"a failed request does nothing", {}, std::nullopt, false, false, -1},
    };
    for (const Case& c : cases) {
        // A new menu, server and set of preferences for each case, so that a version stored by one
        // case can't hide the changes in the next.
        Check check(c.routes);
        if (c.storedVersion) {
            check.stored.SetInt("version", *c.storedVersion);
        }
        check.Run();
        EXPECT_EQ(check.newer->activeSelf(), c.newer) << c.name;
        EXPECT_EQ(check.changed->activeSelf(), c.changes) << c.name;
        // The fallback of -1 stands for "nothing stored", which is what the table expects where
        // the preference must stay untouched.
        EXPECT_EQ(check.stored.GetInt("version", -1), c.storedAfter) << c.name;
        if (c.changes) {
            EXPECT_EQ(check.menu->changes->text, changes) << c.name;
        }
    }
}

} // namespace
} // namespace facility
