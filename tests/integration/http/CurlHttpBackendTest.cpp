#include "engine/backends/curl/CurlHttpBackend.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/services/http/HttpClient.hpp"

namespace facility {
namespace {

enum class Behaviour { Serve, Stall, Truncate };

struct Route {
    int status = 200;
    std::string body;
    Behaviour behaviour = Behaviour::Serve;
};

// A static web server on 127.0.0.1 for one test, one connection at a time. A stalled route accepts the
// request and never answers; a truncated one promises the whole body and closes after half of it.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(std::map<std::string, Route> served) : routes(std::move(served))
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener, 4);
        socklen_t length = sizeof(address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        thread = std::thread([this] { Run(); });
    }

    ~LoopbackHttpServer()
    {
        stop = true;
        thread.join();
        ::close(listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    void Run()
    {
        while (!stop) {
            pollfd waiting{listener, POLLIN, 0};
            if (::poll(&waiting, 1, 10) <= 0) {
                continue;
            }
            const int connection = ::accept(listener, nullptr, nullptr);
            if (connection >= 0) {
                Answer(connection);
                ::close(connection);
            }
        }
    }

    void Answer(int connection)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const auto found = routes.find(path);
        const Route route = found != routes.end() ? found->second : Route{404, "Not Found"};
        if (route.behaviour == Behaviour::Stall) {
            WaitForTheClientToHangUp(connection);
            return;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(route.status) +
                                 " Status\r\nContent-Length: " + std::to_string(route.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::size_t bodyBytes =
            route.behaviour == Behaviour::Truncate ? route.body.size() / 2 : route.body.size();
        SendAll(connection, head + route.body.substr(0, bodyBytes));
    }

    void WaitForTheClientToHangUp(int connection)
    {
        while (!stop) {
            pollfd waiting{connection, POLLIN, 0};
            char byte = 0;
            if (::poll(&waiting, 1, 10) > 0 && ::recv(connection, &byte, 1, 0) <= 0) {
                return;
            }
        }
    }

    static void SendAll(int connection, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t count = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(count);
        }
    }

    std::map<std::string, Route> routes;
    int listener = -1;
    std::uint16_t port = 0;
    std::atomic<bool> stop{false};
    std::thread thread;
};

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
        folder = std::filesystem::temp_directory_path() / ("facility-curl-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    const std::string picture{"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16};
    const std::string pack = std::string(600 * 1024, 'p');
    LoopbackHttpServer server{{{"/Database.json", {200, R"({"names": ["Lab"]})"}},
                               {"/Lab.png", {200, picture}},
                               {"/Lab.zip", {200, pack}},
                               {"/Cut.zip", {200, pack, Behaviour::Truncate}},
                               {"/Stall.json", {200, "", Behaviour::Stall}},
                               {"/Broken", {500, "oops"}}}};
    HttpClient client{std::make_shared<CurlHttpBackend>()};
};

TEST_F(Http_Curl, GetsTextAndPictureBytes)
{
    std::vector<HttpResult> results;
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
    stall.lowSpeedTimeoutSeconds = 1.0;
    client.Get(stall, keep);
    HttpRequest capped{server.Url("/Lab.zip")};
    capped.maxBytes = 1024;
    client.Get(capped, keep);
    client.Get({"file:///etc/hostname"}, keep);
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(results.size(), 5U);
    EXPECT_EQ(results[0].error, "HTTP 404");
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
    client.Download({server.Url("/Cut.zip")}, folder / "Cut.zip", {},
                    [&done](const Status& status) { done.push_back(status); });
    client.Download({server.Url("/Gone.zip")}, folder / "Gone.zip", {},
                    [&done](const Status& status) { done.push_back(status); });
    ASSERT_TRUE(DrainUntilIdle(client));
    ASSERT_EQ(done.size(), 3U);
    EXPECT_TRUE(done[0]) << done[0].message();
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), pack.size());
    EXPECT_EQ(std::filesystem::file_size(folder / "Lab.zip"), pack.size());
    EXPECT_FALSE(done[1]) << "the server closed half-way";
    EXPECT_FALSE(done[2]);
    EXPECT_EQ(done[2].message(), "HTTP 404");
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}),
              std::vector<std::filesystem::path>{folder / "Lab.zip"});
}

} // namespace
} // namespace facility
