/*
 * Runs the language service inside a headless engine against two small language files in a
 * temporary folder. The fixture provides the folders and an in-memory preferences store as engine
 * services before a test creates the component, so they are there once the engine steps. The tests
 * then check which file ends up loaded, what a lookup returns for a repeated or an unknown key,
 * and that the static handle still points at the same object after a scene load.
 */
#include "game/content/GameLanguage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "game/content/ContentFolders.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

class Content_GameLanguage : public testing::Test {
protected:
    void SetUp() override
    {
        // The lookup test relies on the repeated key and the Windows line ends: it expects the
        // first text with no carriage return left on it.
        data.Write("languages/English.txt", "game.ds.dna = Access granted.\r\ngame.ds.dna = Repeated\r\n");
        data.Write("languages/Russian.txt", "game.ds.dna = Доступ разрешён.\n");
        folders.builtIn = data.path();
        headless.engine().services().Provide<Preferences>(preferences);
        headless.engine().services().Provide(folders);
    }

    GameLanguage& StartService(std::vector<std::string> languages)
    {
        auto& service = headless.scenes().CreateObject("GameLanguage").AddComponent<GameLanguage>();
        // The list has to be set before the step below, because the loaded language is read right
        // after that one frame.
        service.languages = std::move(languages);
        headless.Step();
        return service;
    }

    test::TempFolder data;
    ContentFolders folders;
    MemoryPreferences preferences;
    test::HeadlessEngine headless;
};

TEST_F(Content_GameLanguage, TheStoredLanguageIsLoadedAndEnglishIsTheFallback)
{
    struct Case {
        const char* name;
        const char* stored; // null: missing
        std::vector<std::string> languages;
        // Empty means that no language is loaded, as with "Klingon" stored and only Russian
        // offered.
        const char* loaded;
    };
    const Case cases[] = {
        {"missing: the device's language", nullptr, {"Russian", "English"}, "English"},
        {"a shipped language", "Russian", {"English", "Russian"}, "Russian"},
        {"a language without a file", "Klingon", {"Russian", "English"}, "English"},
        {"no English either", "Klingon", {"Russian"}, ""},
    };
    for (const Case& c : cases) {
        // The store is shared by the cases, so a language left over from the previous one would
        // hide the missing-value case.
        preferences.DeleteAll();
        if (c.stored != nullptr) {
            preferences.SetString("language", c.stored);
        }
        GameLanguage& service = StartService(c.languages);
        // Each case adds another service to the same engine, and the handle has to point at the
        // newest.
        EXPECT_EQ(GameLanguage::l.Get(), &service) << c.name;
        EXPECT_EQ(service.loadedLanguage(), c.loaded) << c.name;
        // A stored choice stays even when it cannot be loaded: "Klingon" remains stored while
        // English is shown. Only a missing value is filled in, with "system".
        EXPECT_EQ(preferences.GetString("language"), c.stored != nullptr ? c.stored : "system") << c.name;
    }
}

TEST_F(Content_GameLanguage, AMissingKeyShowsTheKeyAndIsLoggedOnce)
{
    ScopedLogCapture log;
    GameLanguage& service = StartService({"English"});
    EXPECT_EQ(service["game.ds.dna"], "Access granted.") << "the first of two repeated keys";
    EXPECT_EQ(service["game.ds.dnaDenied"], "game.ds.dnaDenied");
    EXPECT_EQ(service["game.ds.dnaDenied"], "game.ds.dnaDenied");
    const auto& lines = log.sink().Lines();
    const auto mentions = std::count_if(lines.begin(), lines.end(), [](const LogLine& line) {
        // Searching for the longer key keeps messages about the repeated "game.ds.dna" out of the
        // count.
        return line.text.find("game.ds.dnaDenied") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1);
}

TEST_F(Content_GameLanguage, SurvivesSceneLoads)
{
    // The new scene is empty, so nothing in it could set the handle again.
    headless.scenes().RegisterScene("MainMenu", [](SceneManager&) {});
    GameLanguage& service = StartService({"English"});
    headless.scenes().LoadScene("MainMenu");
    headless.Step();
    ASSERT_TRUE(GameLanguage::l);
    EXPECT_EQ(GameLanguage::l.Get(), &service);
}

} // namespace
} // namespace facility
