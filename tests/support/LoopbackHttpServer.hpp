/*
 * Gives a test a small HTTP server whose replies, including the faulty ones, are fixed in advance
 * by path. The constructor opens the listening socket and then starts a thread that accepts,
 * answers and closes connections until the destructor sets the stop flag. The routes and the port
 * are settled before the thread starts and do not change afterwards, so only the flag has to be
 * atomic.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>

namespace facility::test {

enum class RouteKind { Serve, Stall, Truncate };

struct Route {
    int status = 200;
    std::string body;
    RouteKind behaviour = RouteKind::Serve;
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
        // Port 0 lets the system choose a free port, which is read back below for Url, so tests
        // running side by side do not collide.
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
        // Joined before the listener is closed, so the thread cannot poll a descriptor that is
        // already gone.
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
            // Waits at most 10 ms at a time, so a change of the stop flag is noticed soon even
            // when nobody connects.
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
        // Reads up to the blank line that ends the headers; the size limit ends the loop for a
        // request that never sends one.
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // The path is the text between the first two spaces, so "GET /a HTTP/1.1" gives "/a". The
        // method is ignored.
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const auto found = routes.find(path);
        const Route route = found != routes.end() ? found->second : Route{404, "Not Found"};
        if (route.behaviour == RouteKind::Stall) {
            WaitForTheClientToHangUp(connection);
            return;
        }
        const std::string head = "HTTP/1.1 " + std::to_string(route.status) +
                                 " Status\r\nContent-Length: " + std::to_string(route.body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        // The length announced above is that of the whole body, so a truncated body of 10 bytes
        // promises 10 and sends 5.
        const std::size_t bodyBytes =
            route.behaviour == RouteKind::Truncate ? route.body.size() / 2 : route.body.size();
        SendAll(connection, head + route.body.substr(0, bodyBytes));
    }

    void WaitForTheClientToHangUp(int connection)
    {
        while (!stop) {
            pollfd waiting{connection, POLLIN, 0};
            char byte = 0;
            // Whatever the client still sends is read and dropped; zero or an error from recv
            // means it has gone.
            if (::poll(&waiting, 1, 10) > 0 && ::recv(connection, &byte, 1, 0) <= 0) {
                return;
            }
        }
    }

    static void SendAll(int connection, const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // One call may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a
            // closed connection into an error result, where SIGPIPE would end the test process.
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

} // namespace facility::test
