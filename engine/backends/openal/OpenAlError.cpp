/*
 * Turns OpenAL's error flag into a yes-or-no answer plus a warning, so a caller checks right after
 * the calls whose step it names.
 */
#include "engine/backends/openal/OpenAlError.hpp"

#include <AL/al.h>

#include <string>

#include "engine/core/Log.hpp"

namespace facility {

bool AlSucceeded(std::string_view step)
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) {
        return true;
    }
    const ALchar* name = alGetString(error);
    Log::Warning("audio: OpenAL error " + std::string(name != nullptr ? name : "unknown") + " while " +
                 std::string(step));
    return false;
}

} // namespace facility
