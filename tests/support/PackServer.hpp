#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace facility::test {

// The content-pack tests' web server: Python's standard-library server with our handler
// (tests/support/pack_server.py) serving `root` on 127.0.0.1. Write `root`/.routes to make a path stall, cut
// its body short or answer with an error status. The server stops with this object (its standard input closes,
// and it is killed if it does not go within a few seconds).
class PackServer {
public:
    PackServer(const std::filesystem::path& script, const std::filesystem::path& root)
    {
        int input[2];
        int output[2];
        if (::pipe(input) != 0 || ::pipe(output) != 0) {
            throw std::runtime_error("no pipe for the pack server");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string scriptPath = script.string();
        const std::string rootPath = root.string();
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>(scriptPath.c_str()),
                        const_cast<char*>(rootPath.c_str()), nullptr};
        const int spawned = ::posix_spawnp(&process, "python3", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        toServer = input[1];
        fromServer = output[0];
        if (spawned != 0) {
            process = 0;
            throw std::runtime_error("python3 cannot be started");
        }
        port = ReadPort();
    }
    ~PackServer()
    {
        ::close(toServer);
        for (int tries = 0; tries < 300; ++tries) {
            if (::waitpid(process, nullptr, WNOHANG) == process) {
                ::close(fromServer);
                return;
            }
            ::usleep(10000);
        }
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
        ::close(fromServer);
    }
    PackServer(const PackServer&) = delete;
    PackServer& operator=(const PackServer&) = delete;

    [[nodiscard]] std::string Url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    // The server's first line, "port N", within ten seconds.
    int ReadPort()
    {
        std::string line;
        while (line.find('\n') == std::string::npos) {
            pollfd waiting{fromServer, POLLIN, 0};
            char buffer[64];
            if (::poll(&waiting, 1, 10000) <= 0) {
                throw std::runtime_error("the pack server did not start");
            }
            const ssize_t got = ::read(fromServer, buffer, sizeof(buffer));
            if (got <= 0) {
                throw std::runtime_error("the pack server ended at its start");
            }
            line.append(buffer, static_cast<std::size_t>(got));
        }
        return std::stoi(line.substr(line.find(' ') + 1));
    }

    pid_t process = 0;
    int toServer = -1;
    int fromServer = -1;
    int port = 0;
};

} // namespace facility::test
