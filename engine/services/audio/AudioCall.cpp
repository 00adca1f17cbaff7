/*
 * Gives each audio operation its name as text; the names are string literals, so the returned
 * views stay valid for the whole run.
 */
#include "engine/services/audio/AudioCall.hpp"

namespace facility {

std::string_view AudioOpName(AudioOp op)
{
    // Without a default case, compilers that warn about unhandled enum values can point here when
    // an operation is added.
    switch (op) {
    case AudioOp::CreateClip:
        return "CreateClip";
    case AudioOp::DestroyClip:
        return "DestroyClip";
    case AudioOp::CreateSource:
        return "CreateSource";
    case AudioOp::DestroySource:
        return "DestroySource";
    case AudioOp::SetClip:
        return "SetClip";
    case AudioOp::Play:
        return "Play";
    case AudioOp::PlayOneShot:
        return "PlayOneShot";
    case AudioOp::Stop:
        return "Stop";
    case AudioOp::Pause:
        return "Pause";
    case AudioOp::UnPause:
        return "UnPause";
    case AudioOp::SetLoop:
        return "SetLoop";
    case AudioOp::SetVolume:
        return "SetVolume";
    case AudioOp::SetPitch:
        return "SetPitch";
    case AudioOp::SetPositional:
        return "SetPositional";
    case AudioOp::SetDistances:
        return "SetDistances";
    case AudioOp::SetListenerVolume:
        return "SetListenerVolume";
    case AudioOp::PauseAll:
        return "PauseAll";
    case AudioOp::ResumeAll:
        return "ResumeAll";
    case AudioOp::Ended:
        return "Ended";
    }
    // Reached only by a value that matches no case, such as an integer cast to AudioOp, so that
    // every path returns a printable name.
    return "?";
}

} // namespace facility
