// Feeds arbitrary bytes to the template and scene reader, with every component type of the engine and the game
// known, so that lists of records and copied templates are read too: it must report problems, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/EngineModules.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/GameComponents.hpp"

namespace {

const facility::ComponentRegistry& Registry()
{
    static const facility::ComponentRegistry registry = [] {
        facility::ComponentRegistry all;
        (void)facility::RegisterEngineComponents(all);
        (void)facility::RegisterGameComponents(all);
        return all;
    }();
    return registry;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    facility::Log::SetMinimumLevel(facility::LogLevel::Error);
    facility::Time time;
    facility::SceneManager scenes(time);
    facility::ContentLoader loader(scenes, Registry());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)loader.LoadTemplateText("Door", R"({"children": [{"name": "Frame"}]})", "Door.json");
    (void)loader.LoadTemplateText("Fuzz", text, "fuzz.json");
    (void)loader.LoadSceneText("Fuzz", text, "fuzz.json");
    return 0;
}
