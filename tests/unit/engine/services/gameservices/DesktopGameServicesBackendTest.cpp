/*
 * Runs the desktop backend against a temporary data folder, sometimes directly and sometimes
 * behind GameServices. Unlocked ids go into a file in that folder, and a later backend on the same
 * folder starts from what the file holds. When GameServices sits in between, answers are delivered
 * by Drain, so the tests drain before they look at them.
 */
#include "engine/services/gameservices/DesktopGameServicesBackend.hpp"

#include <gtest/gtest.h>

#include "engine/core/FileSystem.hpp"
#include "engine/services/gameservices/GameServices.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

using Ids = std::set<std::string, std::less<>>;

TEST(GameServices_Desktop, UnlocksAreKeptInTheDataFolderAcrossRuns)
{
    test::TempFolder data;
    {
        auto desktop = std::make_shared<DesktopGameServicesBackend>(data.path());
        GameServices services(desktop);
        bool signedIn = false;
        services.Init([&signedIn](bool answer) { signedIn = answer; });
        services.Drain();
        ASSERT_TRUE(signedIn);
        services.Unlock("keter");
        services.Unlock("omni");
        EXPECT_EQ(desktop->unlocked(), (Ids{"keter", "omni"}));
    }
    // The first backend is gone by now, so "omni" can reach this one only through the file.
    // "keter" is unlocked a second time and must not add a second line to it.
    auto nextRun = std::make_shared<DesktopGameServicesBackend>(data.path());
    nextRun->Init("", [](bool /*signedIn*/) {});
    nextRun->Unlock("keter");
    nextRun->Unlock("snav");
    EXPECT_EQ(nextRun->unlocked(), (Ids{"keter", "omni", "snav"}));
    const auto lines = ReadFileLines(data.path() / DesktopGameServicesBackend::FileName, 1024);
    ASSERT_TRUE(lines.ok()) << lines.error();
    EXPECT_EQ(*lines, (std::vector<std::string>{"keter", "omni", "snav"}));
}

TEST(GameServices_Desktop, AnIdThatWouldSplitTheRecordIsRefused)
{
    test::TempFolder data;
    DesktopGameServicesBackend desktop(data.path());
    desktop.Init("", [](bool /*signedIn*/) {});
    // The record holds one id per line, so this id would come back as two. It is refused whole:
    // not even the part before the line break is kept.
    desktop.Unlock("keter\nomni");
    EXPECT_TRUE(desktop.unlocked().empty());
}

TEST(GameServices_Desktop, TheScreenIsTheGamesOwnPageAndThereIsNoCloud)
{
    test::TempFolder data;
    auto desktop = std::make_shared<DesktopGameServicesBackend>(data.path());
    int pagesShown = 0;
    desktop->SetAchievementsScreen([&pagesShown] { ++pagesShown; });
    GameServices services(desktop);
    services.Init();
    services.Drain();
    services.ShowAchievementsUI();
    EXPECT_EQ(pagesShown, 1);

    std::vector<std::string> answers;
    // Both callbacks read the error without checking for success first, so they rely on the
    // desktop backend failing every cloud request.
    services.FetchSavedGameNames(
        [&answers](const Result<std::vector<std::string>>& names) { answers.push_back(names.error()); });
    services.OpenSavedGame("slot1", [&answers](const Status& opened) { answers.push_back(opened.message()); });
    services.Drain();
    EXPECT_EQ(answers, (std::vector<std::string>{"no cloud saved games on this computer",
                                                 "no cloud saved games on this computer"}));
}

} // namespace
} // namespace facility
