/*
 * Holds the table of built-in sound placements and compares it with the loaded templates.
 * CheckSoundPlacements goes through the rows in order, looks up the template and lets Check
 * inspect the object below its root. A row adds at most one problem, the first one found, and the
 * next row is checked whatever the outcome. An empty result means that every row is in place. The
 * templates are only read, and a sound that has no row here goes unchecked.
 */
#include "game/facility/SoundPlacements.hpp"

#include <array>
#include <string>

#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/LoadSound.hpp"
#include "game/machinery/DoorScript.hpp"

namespace facility {

namespace {

constexpr int RoomAmbience = LoadSound::RoomAmbience;
constexpr int Alarm = LoadSound::Alarm;
constexpr int Checkpoint = LoadSound::Checkpoint;

// A template may have several rows, one for each object: room2nuke has an ambience and an alarm.
// If that template is missing, each of its rows reports it.
constexpr std::array placements = {
    SoundPlacement{"room2servers", "Ambience", RoomAmbience, "servers1"},
    SoundPlacement{"room2servers2", "Ambience", RoomAmbience, "servers1"},
    SoundPlacement{"room3servers", "Ambience", RoomAmbience, "servers1"},
    SoundPlacement{"room3servers2", "Ambience", RoomAmbience, "servers1"},
    SoundPlacement{"tunnel", "Ambience", RoomAmbience, "rumble"},
    SoundPlacement{"mt_deadend", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_straight", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_corner", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_threeway", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_fourway", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_elevator", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"mt_entrance", "Ambience", RoomAmbience, "drip"},
    SoundPlacement{"room2nuke", "Ambience", RoomAmbience, "lowdrone"},
    SoundPlacement{"room2nuke", "WarningSpeaker", Alarm, "Alarm4"},
    SoundPlacement{"room079", "Ambience", RoomAmbience, "lowdrone"},
    SoundPlacement{"008", "Ambience", RoomAmbience, "pulsing"},
    SoundPlacement{"914", "Ambience", RoomAmbience, "ventilation"},
    SoundPlacement{"room1162", "Ambience", RoomAmbience, "ventilation"},
    SoundPlacement{"room049", "Generator", RoomAmbience, "fuelpump"},
    SoundPlacement{"room2sroom", "Ambience", RoomAmbience, "Camera"},
    SoundPlacement{"room035", "GasPipes", RoomAmbience, "Hiss"},
    SoundPlacement{"coffin", "Ambience", RoomAmbience, "895"},
    // The name alone chooses this sound; the type is never read.
    SoundPlacement{"room106", "Chamber", RoomAmbience, "VYR106Rumble"},
    SoundPlacement{"DoorCheckpoint", "Door", Checkpoint, ""},
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The problem with one placement, or an empty text when it is in place.
std::string Check(const SoundPlacement& placement, const GameObject& root)
{
    const Transform* carrier = root.transform().Find(placement.object);
    if (carrier == nullptr) {
        return "the object is missing";
    }
    const GameObject& object = carrier->gameObject();
    bool placed = false;
    // One match among the object's LoadSounds is enough, and others beside it are ignored. Type
    // and name must match in the same component; the right type on one and the right name on
    // another do not count.
    for (const LoadSound* sound : object.GetComponents<LoadSound>()) {
        placed = placed || (sound->type == placement.type && sound->name == placement.name);
    }
    if (!placed) {
        return "it needs a LoadSound of type " + std::to_string(placement.type) + " named " + Quoted(placement.name);
    }
    // A checkpoint row is checked for a door and not for an AudioSource, so it has to leave before
    // the last test.
    if (placement.type == Checkpoint) {
        return object.GetComponent<DoorScript>() != nullptr ? "" : "the siren needs a DoorScript beside it";
    }
    return object.GetComponent<AudioSource>() != nullptr ? "" : "the sound needs an AudioSource beside it";
}

} // namespace

std::span<const SoundPlacement> SoundPlacements() { return placements; }

std::vector<ContentProblem> CheckSoundPlacements(const SceneManager& scenes)
{
    std::vector<ContentProblem> problems;
    for (const SoundPlacement& placement : placements) {
        const std::string name(placement.templateName);
        const GameObject* root = scenes.FindTemplate(name);
        if (root == nullptr) {
            // The row ends here, since Check needs a root to search.
            problems.push_back({"templates", "", "", "the template " + Quoted(name) + " carries a placed sound"});
            continue;
        }
        if (const std::string problem = Check(placement, *root); !problem.empty()) {
            // The path joins both names, as in "room2nuke/WarningSpeaker".
            problems.push_back({"templates", name + "/" + std::string(placement.object), "LoadSound", problem});
        }
    }
    return problems;
}

} // namespace facility
