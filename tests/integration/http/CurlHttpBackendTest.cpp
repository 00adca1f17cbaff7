/*
 * Runs the HTTP client on its curl backend against a loopback server and checks what callers get
 * back: bodies, error texts, progress and files on disk. The fixture's routes answer normally,
 * fail, stall or break off half-way. Each test hands its requests to the client, pumps it with
 * DrainUntilIdle until nothing is pending, and then inspects what the callbacks collected.
 */
#include "engine/backends/curl/CurlHttpBackend.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/services/http/HttpClient.hpp"
#include "tests/support/LoopbackHttpServer.hpp"

namespace facility {
namespace {

using test::LoopbackHttpServer;
using test::Route;
using test::RouteKind;

// Calls Drain until the client is idle and returns true, or gives up after ten seconds and returns
// false, so a transfer that hangs fails the test instead of blocking the run. The steady clock
// keeps the limit independent of changes to the system time.
bool DrainUntilIdle(HttpClient& client)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        client.Drain();
        if (client.IsIdle()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class Http_Curl : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps runs at the same time out of each other's folder, which TearDown
        // deletes whole.
        folder = std::filesystem::temp_directory_path() / ("facility-curl-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    // The length is given because the text holds zero bytes. Without it the string would end at
    // the first one, after 8 of the 16 bytes.
    const std::string picture{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
    const std::string pack = std::string(600 * 1024, 'p');
    // Declared after picture and pack, whose values its routes copy during construction.
    LoopbackHttpServer server{{{"/Database.json", {200, R"({"names": ["Lab"]})"}},
                               {"/Lab.png", {200, picture}},
                               {"/Lab.zip", {200, pack}},
                               {"/Cut.zip", {200, pack, RouteKind::Truncate}},
                               {"/Stall.json", {200, "", RouteKind::Stall}},
                               {"/Broken", {500, "oops"}}}};
    HttpClient client{std::make_shared<CurlHttpBackend>()};
};

TEST_F(Http_Curl, GetsTextAndPictureBytes)
{
    std::vector<HttpResult> results;
    // The checks read the results by index, so they also require that answers are delivered in the
    // order of the requests.
    client.Get({server.Url("/Database.json")}, [&results](const HttpResult& result) { results.push_back(result); });
    client.Get({server.Url("/Lab.png")}, [&results](const HttpResult& result) { results.push_back(result); });
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(results.size(), 2U);
    ASSERT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].status, 200);
    EXPECT_EQ(results[0].Text(), R"({"names": ["Lab"]})");
    ASSERT_TRUE(results[1].ok) << results[1].error;
    EXPECT_EQ(results[1].Text(), picture);
}

TEST_F(Http_Curl, AnswersOutside2xxAndStallsAreErrors)
{
    std::vector<HttpResult> results;
    const auto keep = [&results](const HttpResult& result) { results.push_back(result); };
    client.Get({server.Url("/Missing.json")}, keep);
    client.Get({server.Url("/Broken")}, keep);
    HttpRequest stall{server.Url("/Stall.json")};
    // One second ends the stalled request well inside the ten seconds DrainUntilIdle allows.
    stall.lowSpeedTimeoutSeconds = 1.0;
    client.Get(stall, keep);
    HttpRequest capped{server.Url("/Lab.zip")};
    // The pack is 600 * 1024 = 614400 bytes, far above this cap of 1024.
    capped.maxBytes = 1024;
    client.Get(capped, keep);
    client.Get({"file:///etc/hostname"}, keep);
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(results.size(), 5U);
    EXPECT_EQ(results[0].error, "HTTP 404");
    // A failed answer hands over its status as error text and no body.
    EXPECT_TRUE(results[0].bytes.empty());
    EXPECT_EQ(results[1].error, "HTTP 500");
    EXPECT_FALSE(results[2].ok) << "a server that never answers times out";
    EXPECT_FALSE(results[3].ok) << "larger than the cap";
    EXPECT_FALSE(results[4].ok) << "only web addresses are fetched";
}

TEST_F(Http_Curl, DownloadArrivesWithProgressAndAFailedOneLeavesNothing)
{
    std::vector<std::uint64_t> progress;
    std::vector<Status> done;
    client.Download(
        {server.Url("/Lab.zip")}, folder / "Lab.zip",
        [&progress](std::uint64_t received, std::uint64_t /*total*/) { progress.push_back(received); },
        [&done](const Status& status) { done.push_back(status); });
    // The empty braces stand for the progress callback, which is left out here.
    client.Download({server.Url("/Cut.zip")}, folder / "Cut.zip", {},
                    [&done](const Status& status) { done.push_back(status); });
    client.Download({server.Url("/Gone.zip")}, folder / "Gone.zip", {},
                    [&done](const Status& status) { done.push_back(status); });
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(done.size(), 3U);
    EXPECT_TRUE(done[0]) << done[0].message();
    EXPECT_FALSE(progress.empty());
    // The last report has to equal the full body, 614400 bytes, so progress may not stop short of
    // the end.
    EXPECT_EQ(progress.back(), pack.size());
    EXPECT_EQ(std::filesystem::file_size(folder / "Lab.zip"), pack.size());
    EXPECT_FALSE(done[1]) << "the server closed half-way";
    EXPECT_FALSE(done[2]);
    EXPECT_EQ(done[2].message(), "HTTP 404");
    // Lists the whole folder, so a partial file of the cut transfer, a saved 404 page or a
    // leftover under a temporary name would each fail the comparison.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}),
              std::vector<std::filesystem::path>{folder / "Lab.zip"});
}

} // namespace
} // namespace facility
