#pragma once

#include <cstdlib>
#include <filesystem>

#include "engine/app/Engine.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "game/GameComponents.hpp"

namespace facility::bench {

// Registers every component type and loads the built-in content of the source tree's data folder into the
// engine, as the game does at start-up; false when either fails.
inline bool LoadBuiltInContent(Engine& engine)
{
    if (!RegisterEngineComponents(engine.components()) || !RegisterGameComponents(engine.components())) {
        return false;
    }
    const char* source = std::getenv("FACILITY_SOURCE_DIR");
    const std::filesystem::path root =
        source != nullptr ? std::filesystem::path(source) : std::filesystem::current_path();
    ContentLoader loader(engine.scenes(), engine.components());
    return loader.LoadFolder(root / "data").empty();
}

} // namespace facility::bench
