/*
 * Exercises HttpClient with backends that serve a folder, play scripted answers or block on a
 * gate. A worker thread runs the transfers, and callbacks run on the test thread whenever it
 * drains, so tests loop through DrainUntilIdle before reading results. Downloads are also checked
 * on disk: the target file must be either complete or untouched, with no stray file beside it.
 * FailingSteps replaces single file operations to reach the error paths of that last step.
 */
#include "engine/services/http/HttpClient.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/FileSystem.hpp"
#include "engine/services/http/FakeHttpBackend.hpp"
#include "engine/services/http/FolderHttpBackend.hpp"

namespace facility {
namespace {

// The worker thread answers in real time; the main thread drains until everything has been delivered.
bool DrainUntilIdle(HttpClient& client)
{
    // The deadline turns a request that never completes into a failed test instead of a hang. The
    // steady clock keeps it independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        client.Drain();
        // Checked after Drain, so that a true result means the callbacks have already run and
        // their results can be read.
        if (client.IsIdle()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened reads as
// an empty string, so comparing with real content also proves that the file exists.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists a folder so that a test can show that a download left no temporary file behind.
std::vector<std::string> Names(const std::filesystem::path& folder) { return ListFolder(folder).value(); }

class Http_Client : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random suffix keeps test processes that run at the same time out of each other's
        // folders, since TearDown removes the whole tree.
        folder = std::filesystem::temp_directory_path() / ("facility-http-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder / "served");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any backend reads it.
        std::ofstream(folder / "served" / "Database.json") << R"({"names": ["Lab"]})";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

TEST_F(Http_Client, FolderBackendServesFilesAndAnswers404Otherwise)
{
    HttpClient client(std::make_shared<FolderHttpBackend>(folder / "served"));
    std::vector<HttpResult> results;
    const auto keep = [&results](const HttpResult& result) { results.push_back(result); };
    // The query is not part of the file name: this must find Database.json.
    client.Get({"http://mods.example/Database.json?v=2"}, keep);
    client.Get({"http://mods.example/Missing.json"}, keep);
    // The path climbs out of the served folder and back to a file that does exist, so the 404
    // comes from refusing the path and not from a missing file.
    client.Get({"http://mods.example/../served/Database.json"}, keep);
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(results.size(), 3U);
    EXPECT_TRUE(results[0].ok) << results[0].error;
    EXPECT_EQ(results[0].Text(), R"({"names": ["Lab"]})");
    EXPECT_FALSE(results[1].ok);
    EXPECT_EQ(results[1].status, 404);
    EXPECT_EQ(results[1].error, "HTTP 404");
    EXPECT_EQ(results[2].status, 404);
}

TEST_F(Http_Client, DownloadReportsProgressAndArrivesWhole)
{
    auto web = std::make_shared<FakeHttpBackend>();
    const std::string pack(100 * 1024, 'z');
    web->Script("http://mods.example/Lab.zip", {200, pack});
    HttpClient client(web);
    std::vector<std::uint64_t> progress;
    std::vector<Status> done;
    client.Download(
        {"http://mods.example/Lab.zip"}, folder / "Lab.zip",
        [&progress](std::uint64_t received, std::uint64_t total) {
            EXPECT_EQ(total, 100U * 1024U);
            progress.push_back(received);
        },
        [&done](const Status& status) { done.push_back(status); });
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(done.size(), 1U);
    EXPECT_TRUE(done[0]) << done[0].message();
    // The body is 100 * 1024 = 102400 bytes, large enough to arrive in several pieces. One single
    // report at the end would not count as progress.
    EXPECT_GE(progress.size(), 2U);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), pack.size());
    EXPECT_EQ(ReadFile(folder / "Lab.zip"), pack);
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"Lab.zip", "served"}));
}

TEST_F(Http_Client, FailedDownloadLeavesNothingBehindAndKeepsTheOldFile)
{
    auto web = std::make_shared<FakeHttpBackend>();
    web->Script("http://mods.example/gone", {404, "Not Found"});
    web->Script("http://mods.example/cut", {200, std::string(1000, 'c'), FakeHttpFailure::Truncate});
    web->Script("http://mods.example/stall", {200, "late", FakeHttpFailure::TimeOut});
    web->Script("http://mods.example/huge", {200, std::string(5000, 'h')});
    struct Case {
        const char* name;
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"404", "http://mods.example/gone", "HTTP 404"},
        {"truncated", "http://mods.example/cut", "the transfer ended early"},
        {"time-out", "http://mods.example/stall", "timed out"},
        {"over the cap", "http://mods.example/huge", "the answer is larger than 1000 bytes"},
        {"unscripted", "http://mods.example/nothing", "HTTP 404"},
    };
    HttpClient client(web);
    for (const Case& c : cases) {
        const std::filesystem::path target = folder / "Mod.json";
        // Written anew in each round, so every case starts with an old file that the failure could
        // damage.
        std::ofstream(target) << "old";
        std::vector<Status> done;
        HttpRequest request{c.url};
        // The truncated body is exactly 1000 bytes, which is within the cap, so it fails for being
        // cut short; the 5000-byte body is the one that exceeds it.
        request.maxBytes = 1000;
        client.Download(request, target, {}, [&done](const Status& status) { done.push_back(status); });
        ASSERT_TRUE(DrainUntilIdle(client)) << c.name;
        ASSERT_EQ(done.size(), 1U) << c.name;
        EXPECT_EQ(done[0].message(), c.error) << c.name;
        EXPECT_EQ(ReadFile(target), "old") << c.name;
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"Mod.json", "served"})) << c.name;
    }
}

// The real file steps, except that one of them fails.
class FailingSteps : public FileSteps {
public:
    enum class Step { Write, Sync, Rename };
    // Picks the one operation that fails. The others go through to the real FileSteps, so a
    // failure in Rename happens after the bytes were really written and synced.
    explicit FailingSteps(Step failing) : failAt(failing) {}

    Status Write(int fd, std::string_view bytes) override
    {
        // An injected failure skips the real write altogether, so no bytes reach the file
        // descriptor.
        return failAt == Step::Write ? Injected() : FileSteps::Write(fd, bytes);
    }
    Status Sync(int fd) override { return failAt == Step::Sync ? Injected() : FileSteps::Sync(fd); }
    Status Rename(const std::filesystem::path& from, const std::filesystem::path& to) override
    {
        return failAt == Step::Rename ? Injected() : FileSteps::Rename(from, to);
    }

private:
    static Status Injected() { return Status::Error("injected failure"); }

    Step failAt;
};

TEST_F(Http_Client, ADownloadWhoseFileCannotBeWrittenKeepsTheOldFile)
{
    auto web = std::make_shared<FakeHttpBackend>();
    web->Script("http://mods.example/Mod.json", {200, R"({"name": "new"})"});
    for (const auto failing : {FailingSteps::Step::Write, FailingSteps::Step::Sync, FailingSteps::Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        const std::filesystem::path target = folder / "Mod.json";
        std::ofstream(target) << "old";
        // Declared before the client, so it is destroyed after it and stays valid for as long as
        // the client can use it.
        FailingSteps steps(failing);
        HttpClient client(web, steps);
        std::vector<Status> done;
        client.Download({"http://mods.example/Mod.json"}, target, {},
                        [&done](const Status& status) { done.push_back(status); });
        ASSERT_TRUE(DrainUntilIdle(client));
        ASSERT_EQ(done.size(), 1U);
        // Searches for the text instead of comparing it whole, because the client may put its own
        // words around the reason.
        EXPECT_NE(done[0].message().find("injected failure"), std::string::npos) << done[0].message();
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(Names(folder), (std::vector<std::string>{"Mod.json", "served"}));
    }
}

// Holds its first request until the test opens the gate, so a test can act while a request is running.
class GatedBackend : public HttpBackend {
public:
    HttpOutcome Fetch(const HttpRequest& /*request*/, HttpSink& sink) override
    {
        {
            // The lock lives in an inner block, so it is released before the sink is called. One
            // condition variable serves two kinds of waiter, the test waiting for started and the
            // worker waiting for open; notify_all makes sure that the right one wakes.
            std::unique_lock lock(mutex);
            started = true;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        const std::uint8_t byte = 'x';
        // A false from the sink asks the backend to stop, which is how a cancelled transfer ends
        // early.
        if (!sink.Progress(0, 1) || !sink.Write({&byte, 1})) {
            return {200, "the transfer was stopped"};
        }
        return {200, ""};
    }

    void WaitUntilStarted()
    {
        std::unique_lock lock(mutex);
        // The predicate also covers a Fetch that began before this call: started is already true
        // then, and the wait returns at once.
        changed.wait(lock, [this] { return started; });
    }

    void Open()
    {
        std::lock_guard lock(mutex);
        // Never set back to false, so requests that start later pass straight through the gate.
        open = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool open = false;
};

TEST_F(Http_Client, CancelledRequestsEndInOneCompletionEach)
{
    auto gate = std::make_shared<GatedBackend>();
    HttpClient client(gate);
    std::vector<std::string> outcomes;
    const auto record = [&outcomes](const HttpResult& result) { outcomes.push_back(result.ok ? "ok" : result.error); };
    const HttpRequestId running = client.Get({"http://a"}, record);
    // Without this wait the first request might still be queued, and cancelling it would not test
    // a transfer in progress.
    gate->WaitUntilStarted();
    const HttpRequestId queued = client.Get({"http://b"}, record);
    client.Get({"http://c"}, record);
    client.Cancel(queued);
    client.Cancel(running);
    // Opened only after both cancellations; otherwise the running request could finish as "ok"
    // first. The stopped transfer is reported as "Cancelled", not with the backend's own text, and
    // the third request is unaffected.
    gate->Open();
    ASSERT_TRUE(DrainUntilIdle(client));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"Cancelled", "Cancelled", "ok"}));
}

} // namespace
} // namespace facility
