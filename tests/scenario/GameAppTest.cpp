/*
 * Starts the whole application headless and checks how it starts, runs and ends, through what it
 * leaves behind: the active scene, the exit code of Run, the files in the data folder and the log.
 * Create gives either an app or an error text, so a test looks at ok() before it uses the app.
 * Where files are checked, the app lives in an inner scope and is gone before they are read.
 */
#include "apps/common/GameApp.hpp"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "tests/support/TempFolder.hpp"

namespace facility {
namespace {

// The settings carry only the path of the folder, which stays with the caller and has to outlive
// the app. A test changes the returned settings before it hands them to Create.
GameApp::Settings Headless(const test::TempFolder& data)
{
    GameApp::Settings settings{{}, GameApp::DefaultContentFolder()};
    settings.options.headless = true;
    settings.options.fixedDt = 0.02F;
    settings.options.dataDir = data.path().string();
    return settings;
}

TEST(Scenario_GameApp, StartsOnTheFirstSceneAndReachesTheMenu)
{
    const test::TempFolder data;
    auto app = GameApp::Create(Headless(data));
    ASSERT_TRUE(app.ok()) << app.error();
    // The scene is checked before each step, so the loop ends as soon as the menu is active and
    // after 10 steps at the latest. The expectation below then tells the two apart.
    for (int frame = 0; frame < 10 && (*app)->engine().scenes().activeScene().name() != "MainMenuClassic"; ++frame) {
        (*app)->Step();
    }
    EXPECT_EQ((*app)->engine().scenes().activeScene().name(), "MainMenuClassic");
    // The fallback of -1 separates a missing entry from a stored 0.
    EXPECT_EQ((*app)->preferences().GetInt("mainMenuStyle", -1), 0) << "the default menu style is stored";
}

TEST(Scenario_GameApp, RunStopsAtTheFrameLimitAndKeepsThePreferences)
{
    const test::TempFolder data;
    auto settings = Headless(data);
    settings.options.frames = 5;
    {
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 0);
        EXPECT_EQ((*app)->engine().time().frameCount(), 5);
    }
    // Looked for after the app is destroyed, so a write at the end of Run or during destruction
    // both count.
    EXPECT_TRUE(std::filesystem::exists(data.path() / "preferences.json"));
}

TEST(Scenario_GameApp, StatsGoToTheNamedFileWhenTheRunEnds)
{
    const test::TempFolder data;
    auto settings = Headless(data);
    settings.options.frames = 5;
    settings.options.stats = (data.path() / "frame.json").string();
    {
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 0);
    }
    std::ifstream file(settings.options.stats);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto figures = Json::Parse(text);
    ASSERT_TRUE(figures.ok()) << figures.error();
    EXPECT_EQ(figures->GetInt("frames"), 5);
    EXPECT_GT(figures->Get("phases").Get("draw").GetFloat("meanMs"), 0.0F) << "even a headless frame draws";
    EXPECT_GT(figures->GetFloat("peakResidentMB"), 1.0F);
}

TEST(Scenario_GameApp, RefusesAContentFolderWithProblems)
{
    const test::TempFolder data;
    auto settings = Headless(data);
    settings.contentFolder = data.path() / "content";
    std::filesystem::create_directories(settings.contentFolder / "scenes");
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before Create reads the folder.
    std::ofstream(settings.contentFolder / "scenes" / "Broken.json") << "{ not json";
    const auto app = GameApp::Create(settings);
    ASSERT_FALSE(app.ok());
    // The broken scene is the one file in this folder, hence the count of 1.
    EXPECT_NE(app.error().find("has 1 problems"), std::string::npos) << app.error();
}

TEST(Scenario_GameApp, HostingOnAPortInUseIsAFailedStart)
{
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(holder, 0);
    // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then tells
    // which one it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    const test::TempFolder data;
    auto settings = Headless(data);
    settings.options.newGame = true;
    settings.options.hostPort = port;
    // A backstop only: if the failed hosting did not end the run, it would go on to 20 s and miss
    // the 5 s bound below instead of hanging.
    settings.options.seconds = 20.0F;
    ScopedLogCapture log;
    {
        auto app = GameApp::Create(settings);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_EQ((*app)->Run(), 1);
        EXPECT_LT((*app)->engine().time().time(), 5.0) << "the run ends once hosting failed";
    }
    // Closed only after the app is gone, so the port stays taken for the whole run.
    close(holder);
    const std::string expected = "--host " + std::to_string(port) + ": could not open UDP port " + std::to_string(port);
    const auto lines = log.sink().Lines();
    // The count shows that the failure is reported once, and the check below that this line is an
    // error naming the port.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const LogLine& line) { return line.text.starts_with("--host "); }),
        1);
    EXPECT_TRUE(log.sink().Contains(LogLevel::Error, expected));
}

} // namespace
} // namespace facility
