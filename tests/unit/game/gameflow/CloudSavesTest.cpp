// The menu's import of the player's cloud saved games into the saves folder, over a scripted account.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/services/gameservices/FakeAdsBackend.hpp"
#include "engine/services/gameservices/FakeGameServicesBackend.hpp"
#include "engine/services/gameservices/GameServicesModule.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/GPlayService.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/gameflow/SaveGameCodec.hpp"
#include "game/gameflow/SaveGameFiles.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Produces a readable saved game; the time is the mark by which a test tells one save from another
// after the import.
Bytes SavedGame(const std::string& time)
{
    LevelSaveable record;
    record.SaveVersion = 8;
    record.SaveTime = time;
    return WriteLevelSaveable(record).value();
}

// Runs the menu over a scripted account, with a temporary folder as the data folder. The test
// keeps its share of the account, so it can add cloud saves after the module has been built.
struct CloudRun {
    std::shared_ptr<FakeGameServicesBackend> account = std::make_shared<FakeGameServicesBackend>();
    std::shared_ptr<FakeAdsBackend> ads = std::make_shared<FakeAdsBackend>();
    test::TempFolder data;
    ContentFolders folders{"data", data.path()};
    test::HeadlessEngine headless;
    GameServicesModule module{headless.engine().services(), account, ads};
    GameStart* menu = nullptr;
    ScopedLogCapture log;

    CloudRun()
    {
        headless.engine().AddHooks(module);
        // The folders are provided before the menu exists, so that it finds them from its first
        // frame on.
        headless.scenes().services().Provide(folders);
        headless.scenes().CreateObject("GPlayService").AddComponent<GPlayService>();
        menu = &headless.scenes().CreateObject("Canvas").AddComponent<GameStart>();
        for (int frame = 0; frame < 3; ++frame) {
            headless.Step();
        }
    }
    ~CloudRun()
    {
        // The objects go while the module is still hooked in, so their teardown can still use its
        // services.
        headless.scenes().DestroyAllObjects();
        headless.engine().RemoveHooks(module);
    }
    CloudRun(const CloudRun&) = delete;
    CloudRun& operator=(const CloudRun&) = delete;

    // The import does not finish within the call: the account's answers arrive over later frames,
    // and ten are enough for the three saves used here.
    void Import()
    {
        menu->LoadCloudSaves();
        for (int frame = 0; frame < 10; ++frame) {
            headless.Step();
        }
    }
    [[nodiscard]] std::vector<std::string> Saves() const
    {
        std::vector<std::string> names;
        // Iterating a missing folder would throw, and the folder may not exist before the first
        // save is written.
        if (std::filesystem::exists(data / "saves")) {
            for (const auto& file : std::filesystem::directory_iterator(data / "saves")) {
                names.push_back(file.path().filename().string());
            }
        }
        // Directory order is unspecified, so the names are sorted to make the comparison stable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(Gameflow_CloudSaves, EachCloudSaveBecomesOneSavedGameFile)
{
    CloudRun run;
    ASSERT_TRUE(run.menu->CloudSavesAvailable());
    run.account->AddCloudSave("x", SavedGame("first"));
    run.account->AddCloudSave("y.sav", SavedGame("second"));
    // Joined to the saves folder, this name would lead one level up, to outside.sav in the data
    // folder; the check below looks for that file there.
    run.account->AddCloudSave("../outside", SavedGame("third"));
    run.Import();
    EXPECT_EQ(run.Saves(), (std::vector<std::string>{"x.sav", "y.sav"})) << "\".sav\" is added only when missing";
    EXPECT_TRUE(run.log.sink().Contains(LogLevel::Warning,
                                        "GameStart.LoadCloudSaves: the cloud save name \"../outside\" is refused"));
    EXPECT_FALSE(std::filesystem::exists(run.data / "outside.sav"));
    // The lookup takes the name without its extension. Reading the save back shows that the file
    // holds the second block, not just that a file with the right name exists.
    const Result<LevelSaveable> read = ReadSaveGame(run.data.path(), "y");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->SaveTime, "second");
}

TEST(Gameflow_CloudSaves, AnUnreadableBlockStopsTheImportAndKeepsWhatCameBefore)
{
    CloudRun run;
    run.account->AddCloudSave("a", SavedGame("1"));
    // Three bytes that do not make a saved game, placed between two good ones. The save before it
    // is kept, and the good one after it is never written.
    run.account->AddCloudSave("b", Bytes{1, 2, 3});
    run.account->AddCloudSave("c", SavedGame("3"));
    run.Import();
    EXPECT_EQ(run.Saves(), (std::vector<std::string>{"a.sav"}));
    EXPECT_TRUE(run.log.sink().Contains(
        LogLevel::Warning, "GameStart.LoadCloudSaves: the cloud save \"b\" is unreadable; the import stops"));
}

} // namespace
} // namespace facility
