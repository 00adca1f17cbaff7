#pragma once

#include <string>
#include <string_view>

namespace facility {

namespace ui {
class Text;
}

// The screens' texts are templates of the scene with placeholders ("DIFF", "ROOM_COUNT" ...): every place of
// `what` in `text`, left to right, becomes `with`; what a replacement put in is not searched again.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with);

// The template a screen fills into a text object: the text of its language key when the object has one, else its
// own text. The screen owns the text from then on, so the key is not applied over the filled text later.
[[nodiscard]] std::string TakeTemplate(ui::Text& text);
// The screen writes the text itself from now on: a language key on the object is no longer applied.
void OwnText(ui::Text& text);

} // namespace facility
