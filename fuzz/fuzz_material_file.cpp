// Reads the input as a material file. Whatever is accepted must name a known shader, keep its colour in range and
// name its textures by plain names.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/services/render/MaterialFile.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace {

bool Plain(const std::string& name) { return name.find_first_of("/\\") == std::string::npos && name != ".."; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto material = facility::MaterialFile::Parse(text, "fuzz.json");
    if (!material) {
        return 0;
    }
    bool sound = facility::ShaderNames::IsKnown(material->shader);
    for (int i = 0; i < 4; ++i) {
        sound = sound && material->color[i] >= 0.0F && material->color[i] <= 1.0F;
    }
    for (const std::string* name :
         {&material->mainTexture, &material->normalMap, &material->specularMap, &material->lightMap}) {
        sound = sound && Plain(*name);
    }
    sound = sound && std::isfinite(material->textureScale.x) && std::isfinite(material->textureScale.y);
    if (!sound) {
        __builtin_trap();
    }
    return 0;
}
