// Feeds arbitrary bytes to the template reader: it must report problems, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/scene/SceneManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    facility::Log::SetMinimumLevel(facility::LogLevel::Error);
    facility::Time time;
    facility::SceneManager scenes(time);
    const facility::ComponentRegistry registry;
    facility::ContentLoader loader(scenes, registry);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)loader.LoadTemplateText("Fuzz", text, "fuzz.json");
    (void)loader.LoadSceneText("Fuzz", text, "fuzz.json");
    return 0;
}
