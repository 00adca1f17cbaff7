/*
 * Replaces screen images with the running content pack's pictures, one image or a list at a time,
 * through the shared LoadFiles instance.
 */
#include "game/gameflow/PackBackgrounds.hpp"

#include "engine/services/ui/Image.hpp"
#include "game/content/LoadFiles.hpp"

namespace facility {

bool PackRunning()
{
    // While there is no LoadFiles instance, the answer is the same as for the built-in content.
    const LoadFiles* content = LoadFiles::instance.Get();
    return content != nullptr && !content->original;
}

void TakePackPicture(const Handle<ui::Image>& image, std::string_view picture)
{
    LoadFiles* content = LoadFiles::instance.Get();
    ui::Image* shown = image.Get();
    if (content == nullptr || content->original || shown == nullptr) {
        return;
    }
    content->GetSprite(picture, *shown);
}

void TakePackPicture(const std::vector<Handle<ui::Image>>& images, std::string_view picture)
{
    for (const Handle<ui::Image>& image : images) {
        TakePackPicture(image, picture);
    }
}

} // namespace facility
