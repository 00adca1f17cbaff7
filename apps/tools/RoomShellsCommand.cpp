/*
 * Writes the built-in room templates as JSON files below a data folder. RunRoomShells goes through
 * the shell descriptions, builds a template from each and passes it to WriteTemplate, then does
 * the same for the placeholder. The first file that fails ends the run with status 1, and the
 * templates written before it stay.
 */
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "apps/tools/ToolCommand.hpp"
#include "engine/core/AtomicWrite.hpp"
#include "game/facility/RoomShells.hpp"

namespace facility::tool {

namespace {

bool WriteTemplate(const std::filesystem::path& file, const Json& content)
{
    std::error_code error;
    // The error code only keeps this call from throwing; whether the template was stored is
    // decided by the write that follows.
    std::filesystem::create_directories(file.parent_path(), error);
    if (Status written = WriteFileAtomic(file, TemplateText(content)); !written) {
        std::fprintf(stderr, "facility-tool room-shells: %s: %s\n", file.string().c_str(), written.message().c_str());
        return false;
    }
    return true;
}

// Writes the room templates the level generator asks for, each a shell built from its description, and the
// room placeholder, so the built-in rooms always follow one contract.
int RunRoomShells(std::span<const std::string_view> args)
{
    if (args.size() > 1) {
        std::fputs("usage: facility-tool room-shells [DATA_FOLDER]\n", stderr);
        return 2;
    }
    // The default is relative, so without an argument the files go below the current working
    // directory.
    const std::filesystem::path folder = args.empty() ? std::filesystem::path("data") : std::filesystem::path(args[0]);
    const std::filesystem::path templates = folder / "templates";
    int written = 0;
    for (const RoomShellSpec& spec : RoomShellSpecs()) {
        if (!WriteTemplate(templates / "rooms" / (spec.roomName + ".json"), RoomShellTemplate(spec))) {
            return 1;
        }
        ++written;
    }
    // The placeholder goes to "facility" rather than "rooms" and is not part of the count printed
    // at the end.
    if (!WriteTemplate(templates / "facility" / (std::string(RoomPlaceholderTemplate) + ".json"), RoomPlaceholder())) {
        return 1;
    }
    std::printf("room-shells: %d room templates and the placeholder written to %s\n", written,
                templates.string().c_str());
    return 0;
}

const ToolCommand command("room-shells",
                          "room-shells [DATA_FOLDER]\n      write the room templates the level generator asks for and "
                          "the room\n      placeholder below DATA_FOLDER/templates (default: data)",
                          RunRoomShells);

} // namespace

} // namespace facility::tool
