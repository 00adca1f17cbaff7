#pragma once

#include <string_view>

namespace facility {

class SpriteRenderer;

namespace ui {
class Image;
}

// Shows a picture that a content pack may replace. The built-in picture is the sprite named `builtIn`; while a
// content pack runs, the pack's picture named `packName` takes its place where the pack has one (its first
// match, as LoadFiles::GetSprite with a fallback gives it), and the built-in one stays where it has none. An empty
// `packName` always shows the built-in picture.
void ShowPackPicture(ui::Image& image, std::string_view builtIn, std::string_view packName);
void ShowPackPicture(SpriteRenderer& renderer, std::string_view builtIn, std::string_view packName);

} // namespace facility
