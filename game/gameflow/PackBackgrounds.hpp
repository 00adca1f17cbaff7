#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"

namespace facility {

namespace ui {
class Image;
}

// The end-of-run screens and the achievements page take a content pack's art: with a pack running, an image takes
// the pack's picture of that name ("pausemenu.jpg", "menublack.jpg" ...); where the pack has none, the built-in
// one stays. With the built-in content nothing changes.
void TakePackPicture(const Handle<ui::Image>& image, std::string_view picture);
void TakePackPicture(const std::vector<Handle<ui::Image>>& images, std::string_view picture);
// A content pack runs instead of the built-in content.
[[nodiscard]] bool PackRunning();

} // namespace facility
