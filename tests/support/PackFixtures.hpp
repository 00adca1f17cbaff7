#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Color.hpp"

namespace facility::test {

// Small content-pack files made in code: a short WAV sound, a PNG picture of one colour.
std::string WavBytes(int samples = 200);
std::string PngBytes(int width, int height, const Color& color);
void WriteFile(const std::filesystem::path& file, const std::string& bytes);

// A loose pack of a few sounds and pictures: "SFX/Door/DoorOpen1.mp3" and "DoorOpen3.mp3" (the second is missing),
// "SFX/Horror/Horror8.mp3", "GFX/menublack.png" (red, 4 by 2), "GFX/UI/handsymbol.png", "preview.png" and
// "Loadingscreens/loadingscreens.txt" with two tips, the second showing "Loadingscreens/tip.png".
void WriteLoosePack(const std::filesystem::path& folder);

// Runs `facility-tool pack make` (the program at `tool`) and answers whether it succeeded.
bool MakePack(const std::filesystem::path& tool, const std::filesystem::path& loose, const std::filesystem::path& out,
              const std::string& options = {});

} // namespace facility::test
