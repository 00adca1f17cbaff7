// The menu's page of content packs against a pack repository on this machine, and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/curl/CurlHttpBackend.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/MemoryPreferences.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/platform/NullPlatformService.hpp"
#include "engine/services/render/NullRenderService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ServerTalk.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/PackFixtures.hpp"
#include "tests/support/PackServer.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

namespace fs = std::filesystem;

// Without the variable the working directory is used, so the tests then have to start from the
// folder that holds "data" and "tests".
fs::path SourceFolder()
{
    const char* named = std::getenv("FACILITY_SOURCE_DIR");
    return named != nullptr ? fs::path(named) : fs::current_path();
}

// One row of the page as plain text, so that whole lists can be compared with the defaulted
// operator; the stream operator lets a failed check print the row in readable form.
struct Shown {
    std::string name;
    std::string header;
    std::string bottom;
    std::string picture;

    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Shown& entry)
    {
        return out << entry.name << " [" << entry.header << " | " << entry.bottom << " | " << entry.picture << "]";
    }
};

// A repository of one pack made by facility-tool and a few packs whose descriptions are broken in one way each, and
// the menu page with its entry template, list and status line.
class Packs_ModBrowser : public testing::Test {
protected:
    // Checks here use EXPECT, because the ASSERT macros return from the function and cannot be
    // used in a constructor. The repository is complete before a test starts its server on it.
    Packs_ModBrowser()
    {
        // The loose pack is written first, since the tool packs from this folder.
        test::WriteLoosePack(loose.path());
        EXPECT_TRUE(test::MakePack(FACILITY_TOOL, loose.path(), repository / "TestPack",
                                   "--name 'Test Pack' --version 1.0 --size 12.5 --image preview.png"));
        test::WriteFile(repository / "NoImage/Mod.json", R"({"ModName": "No Image", "Version": "2", "Size": 3})");
        test::WriteFile(repository / "Broken/Mod.json", R"({"ModName": "Broken", )");
        test::WriteFile(repository / "SizeText/Mod.json", R"({"ModName": "S", "Version": "1", "Size": "12.5"})");
        test::WriteFile(repository / "Climb/Mod.json",
                        R"({"ModName": "Climb", "Version": "1", "Size": 1, "Image": "../../y"})");
        // "TestPack" and "NoImage" are in order. "Broken" has JSON that ends too early, "SizeText"
        // gives its size as text, "Climb" names a picture outside its folder, and "../x" is itself
        // a path that leaves the repository.
        test::WriteFile(repository / "Database.json",
                        R"({"names": ["TestPack", "NoImage", "Broken", "SizeText", "../x", "Climb"]})");
        platform.Start({.width = 80, .height = 60});
        headless.engine().AddHooks(web);
        headless.engine().AddHooks(render);
        // The services are provided before the registry and the page are created, so components
        // find them from their first call on.
        headless.engine().services().Provide<Preferences>(stored);
        headless.engine().services().Provide(folders);
        // Empty scenes under the two names that running an entry can lead to; the test needs just
        // the name of the active scene.
        for (const char* scene : {"OriginalGame", "ModGame"}) {
            headless.scenes().RegisterScene(scene, [](SceneManager&) {});
        }
        // The registry only holds the repository's address here.
        registry = &headless.scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        registry->SetEnabled(false);
        // The instance is static and outlasts a fixture, so each constructor points it at its own
        // registry.
        LoadFiles::instance = *registry;
        page = &MakePage();
    }
    // Objects are destroyed while the services and hooks they may use still exist. The hooks then
    // leave in the reverse order of their adding, before the modules themselves are destroyed as
    // members.
    ~Packs_ModBrowser() override
    {
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(render);
        headless.engine().RemoveHooks(web);
    }

    // Builds the page on an inactive object, so nothing runs before its template, list, status
    // text and default picture are set. Show() activates it later. The caller has to store the
    // returned reference in page, which Show() and Entries() use.
    ServerTalk& MakePage()
    {
        GameObject& root = headless.scenes().CreateObject("Mods");
        root.SetActive(false);
        auto& talk = root.AddComponent<ServerTalk>();
        GameObject& entry = headless.scenes().CreateObject("Entry");
        // The template stays inactive, so it does not appear as a row of its own.
        entry.SetActive(false);
        entry.AddComponent<ui::Button>();
        // The names matter: Entries() tells the two texts of a row apart by the name "Header".
        for (const char* child : {"Header", "Bottom"}) {
            GameObject& part = headless.scenes().CreateObject(child);
            part.AddComponent<ui::Text>();
            part.transform().SetParent(&entry.transform());
        }
        GameObject& picture = headless.scenes().CreateObject("Image");
        picture.AddComponent<ui::Image>();
        picture.transform().SetParent(&entry.transform());
        talk.Panel = entry;
        talk.SpawnPlace = headless.scenes().CreateObject("List");
        GameObject& status = headless.scenes().CreateObject("Status");
        talk.UIText = status.AddComponent<ui::Text>();
        // Rows without a usable preview are expected to show this sprite, as "back" in the lists
        // below.
        talk.defSprite = "back";
        return talk;
    }

    // Shows the page and waits, in real time, until every answer is in.
    void Show()
    {
        page->gameObject().SetActive(true);
        Settle();
    }
    // Runs frames until the HTTP module has nothing pending, for at most ten seconds. Running out
    // of time is not reported here; the checks that follow then fail on the incomplete page.
    void Settle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The page needs a frame to send its requests. Without this step the module could still be
        // idle and the loop would end at once.
        headless.Step();
        while (std::chrono::steady_clock::now() < deadline && !web.IsIdle()) {
            headless.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets the page act on the last answers.
        headless.Step();
    }

    // Turns the page's rows into comparable text. Rows whose object is gone are skipped, and the
    // rest are sorted by name, so the order in which answers arrive does not matter. Rows of equal
    // name stay in no fixed order.
    [[nodiscard]] std::vector<Shown> Entries()
    {
        std::vector<Shown> shown;
        for (const Handle<GameObject>& handle : page->loadedMods) {
            const GameObject* entry = handle.Get();
            if (entry == nullptr) {
                continue;
            }
            Shown row{entry->name(), "", "", ""};
            for (const Transform* child : entry->transform().children()) {
                const GameObject& part = child->gameObject();
                if (const auto* text = part.GetComponent<ui::Text>()) {
                    (part.name() == "Header" ? row.header : row.bottom) = text->text;
                }
                if (auto* image = part.GetComponent<ui::Image>()) {
                    // A sprite id the render scene does not know reads "none", otherwise the
                    // sprite's name is used. The pack's own picture also tells its pivot: at (0.5,
                    // 0.5) the field becomes "preview centred".
                    const SpriteData* sprite = render.scene().FindSprite(image->spriteId());
                    row.picture = sprite == nullptr ? "none" : sprite->name;
                    if (sprite != nullptr && sprite->name == "preview") {
                        row.picture += sprite->pivot == Vector2(0.5F, 0.5F) ? " centred" : " off centre";
                    }
                }
            }
            shown.push_back(row);
        }
        std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.name < b.name; });
        return shown;
    }

    // The log lines that begin with the text.
    [[nodiscard]] long Logged(std::string_view start) const
    {
        // Counts lines by how they begin, so a text in the middle of another message is not
        // counted.
        const std::vector<LogLine> lines = log.sink().Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const LogLine& line) { return line.text.starts_with(start); });
    }

    test::TempFolder loose;
    test::TempFolder repository;
    test::TempFolder data;
    // Declared ahead of the modules, which keep hold of its scenes and services and so have to be
    // destroyed first.
    test::HeadlessEngine headless;
    MemoryPreferences stored;
    // Built-in content comes from the source tree, while the device's own folder is a temporary
    // one that starts empty for each test.
    ContentFolders folders{SourceFolder() / "data", data.path()};
    HttpModule web{headless.engine().services(), std::make_shared<CurlHttpBackend>()};
    NullPlatformService platform{"/tmp"};
    RenderModule render{headless.scenes(), platform, std::make_unique<NullRenderService>(), "data"};
    LoadFiles* registry = nullptr;
    ServerTalk* page = nullptr;
    // Mutable so that the const method Logged() can reach the sink.
    mutable ScopedLogCapture log;
};

TEST_F(Packs_ModBrowser, TheRepositorysPacksAreListedByTheirFolderNames)
{
    test::PackServer server(SourceFolder() / "tests/support/pack_server.py", repository.path());
    // The address is known once the server runs, and the registry needs it before the page is
    // shown.
    registry->modRepository = server.Url("/");
    // A folder on the device without a description. It has no version or size to show and is
    // listed as "PC MOD" under its folder name.
    test::WriteFile(data / "mods/Loose/GFX/a.png", test::PngBytes(2, 2, Colors::white));
    Show();

    // Six names in the database and one folder on the device make seven candidates. "../x",
    // "Broken" and "SizeText" drop out, which leaves four rows. "Climb" loses just its picture and
    // falls back to the default.
    EXPECT_EQ(Entries(), (std::vector<Shown>{
                             {"Climb", "Climb", "Version: 1\n Size: 1", "back"},
                             {"Loose", "Loose", "PC MOD", "back"},
                             {"NoImage", "No Image", "Version: 2\n Size: 3", "back"},
                             {"TestPack", "Test Pack", "Version: 1.0\n Size: 12.5", "preview centred"},
                         }));
    EXPECT_FALSE(page->offline);
    EXPECT_FALSE(page->UIText->gameObject().activeSelf()) << "the status line hides with the first entry";
    EXPECT_TRUE(log.sink().Contains("No Image does not contain valid image, default will be used."));
    EXPECT_EQ(Logged("The pack name \"../x\" is skipped"), 1);
    EXPECT_EQ(Logged("The preview picture \"../../y\" is skipped"), 1);
    EXPECT_EQ(Logged("ERROR WHEN GETTING MOD: "), 2) << "the broken description and the size given as text";
}

TEST_F(Packs_ModBrowser, WithoutTheRepositoryThePacksOfTheDeviceAreListedAndThePageStaysOffline)
{
    std::string address;
    {
        // The server lives for this block alone, long enough to learn an address at which nobody
        // answers afterwards.
        test::PackServer gone(SourceFolder() / "tests/support/pack_server.py", repository.path());
        address = gone.Url("/");
    }
    registry->modRepository = address;
    // The description and the sound below go into the same folder, so it counts both as a fetched
    // pack and as a loose one.
    test::WriteFile(data / "mods/TestPack/Mod.json", R"({"ModName": "Test Pack", "Version": "1.0", "Size": 12.5})");
    test::WriteFile(data / "mods/TestPack/sfx/Door/DoorOpen1.mp3", test::WavBytes());
    Show();

    EXPECT_TRUE(page->offline);
    const std::vector<Shown> both = {
        {"TestPack", "Test Pack", "Version: 1.0\n Size: 12.5", "back"},
        {"TestPack", "TestPack", "PC MOD", "back"},
    };
    std::vector<Shown> shown = Entries();
    // Both rows have the same name, so the order left by Entries() is open. Sorting by the bottom
    // text from high to low puts "Version..." before "PC MOD", as V comes after P.
    std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.bottom > b.bottom; });
    EXPECT_EQ(shown, both) << "a folder with a description and loose folders is listed twice";
    EXPECT_TRUE(log.sink().Contains("SHOW OFFILINE MODS"));

    // A working repository is offered again, to show that the page stays offline by its own state
    // and not for want of an answer. The count of 2 also shows that reopening does not add the
    // device's rows a second time.
    test::PackServer back(SourceFolder() / "tests/support/pack_server.py", repository.path());
    registry->modRepository = back.Url("/");
    page->gameObject().SetActive(false);
    Show();
    EXPECT_TRUE(page->offline) << "opened again, the page stays offline";
    EXPECT_EQ(Entries().size(), 2U);
}

TEST_F(Packs_ModBrowser, AnAnswerForAClosedPageTouchesNothing)
{
    test::PackServer server(SourceFolder() / "tests/support/pack_server.py", repository.path());
    registry->modRepository = server.Url("/");
    // No frame runs between opening and closing. Settle() then gives anything that was requested
    // the time to arrive while the page is inactive.
    page->gameObject().SetActive(true);
    page->gameObject().SetActive(false);
    Settle();
    EXPECT_TRUE(page->loadedMods.empty());
    EXPECT_TRUE(page->SpawnPlace->transform().children().empty());
}

// Each case runs an object whose name picks the content and then looks at three effects: the scene
// that follows, the stored pack, and the cleared registry.
TEST_F(Packs_ModBrowser, RunningAnEntryStartsItsContentAnew)
{
    struct Case {
        const char* name;
        const char* entry;
        const char* scene;
        const char* storedMod;
    };
    const Case cases[] = {
        {"the built-in content keeps the stored pack", "original", "OriginalGame", "Earlier"},
        {"a pack is stored before its scene loads", "TestPack", "ModGame", "TestPack"},
    };
    for (const Case& c : cases) {
        // Set again for each case, so a value stored by the case before cannot pass for this one's
        // result.
        stored.SetString("mod", "Earlier");
        // RunMod is expected to clear the instance, so each case needs a registry that is present
        // beforehand.
        auto& content = headless.scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        content.SetEnabled(false);
        LoadFiles::instance = content;
        GameObject& entry = headless.scenes().CreateObject(c.entry);
        page->RunMod(entry);
        // The new scene is looked at after a frame, not straight after the call.
        headless.Step();
        EXPECT_EQ(headless.scenes().activeScene().name(), c.scene) << c.name;
        EXPECT_EQ(stored.GetString("mod"), c.storedMod) << c.name;
        EXPECT_FALSE(LoadFiles::instance) << c.name << ": the registry is made anew";
        // The scene change drops the old page with the objects of its scene, so the next case gets
        // a new one.
        page = &MakePage();
    }
}

} // namespace
} // namespace facility
