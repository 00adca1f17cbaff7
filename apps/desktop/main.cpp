/*
 * Starts the game on a desktop: it parses the command line, answers help and version itself, and
 * otherwise creates the game and runs it, exiting with 2 for a bad command line, 1 when the game
 * cannot be created and the run's own status otherwise.
 */
#include <csignal>
#include <cstdio>
#include <string_view>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/core/Log.hpp"

namespace {

facility::GameApp* running = nullptr;

void StopOnSignal(int /*signal*/)
{
    if (running != nullptr) {
        running->Quit();
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto line = facility::CommandLine::Parse(args);
    if (!line.ok()) {
        std::fprintf(stderr, "facility: %s (see --help)\n", line.error().c_str());
        return 2;
    }
    if (line->help) {
        const std::string usage = facility::CommandLine::Usage();
        std::fwrite(usage.data(), 1, usage.size(), stdout);
        return 0;
    }
    if (line->version) {
        std::puts("facility 0.1.0");
        return 0;
    }
    facility::Log::AddSink(std::make_shared<facility::ConsoleLogSink>());
    auto app = facility::GameApp::Create({*line, facility::GameApp::DefaultContentFolder()});
    if (!app.ok()) {
        std::fprintf(stderr, "facility: %s\n", app.error().c_str());
        return 1;
    }
    running = app->get();
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    const int status = (*app)->Run();
    // Cleared while the app still exists, so a signal that comes during its destruction finds no
    // pointer to follow.
    running = nullptr;
    return status;
}
