#pragma once

#include <filesystem>

namespace facility {

// Where the content components read from: the built-in content shipped with the game (data/: language files,
// sound recipes) and the player's persistent data folder (content packs, saves). The app provides one through
// the engine's services.
struct ContentFolders {
    // The folder of the persistent data folder that every screenshot goes to, a key's and a script's alike.
    static constexpr const char* ScreenshotFolder = "screenshots";

    std::filesystem::path builtIn;
    std::filesystem::path persistent;
};

} // namespace facility
