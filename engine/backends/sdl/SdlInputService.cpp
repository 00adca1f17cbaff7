/*
 * Hands the gathered input over in the order it was pushed, and copies clipboard text out of SDL's
 * buffer.
 */
#include "engine/backends/sdl/SdlInputService.hpp"

#include <SDL.h>

#include <algorithm>

namespace facility {

void SdlInputService::Poll(std::vector<InputEvent>& events)
{
    std::move(gathered.begin(), gathered.end(), std::back_inserter(events));
    // Moving leaves the elements in the vector, so without this the next call would deliver them
    // again.
    gathered.clear();
}

std::string SdlInputService::ClipboardText()
{
    char* text = SDL_GetClipboardText();
    if (text == nullptr) {
        return {};
    }
    std::string copied = text;
    SDL_free(text);
    return copied;
}

} // namespace facility
