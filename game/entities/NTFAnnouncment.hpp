#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/interfaces/SquadArrival.hpp"

namespace facility {

class AudioSource;

// The public-address announcer of the task-force squad, one scene object with its own source. Once the squad has
// come it speaks two fixed lines 100 s apart, then a threat line every 50 s until only the list's last line is
// left, which closes the series 50 s later; the line that the VYR-173 entity is contained can come at any time.
// Which lines were spoken travels in the saved game. It also brings in the squad when a room entry calls it.
class NTFAnnouncment final : public Behaviour, public SquadArrival {
    FACILITY_COMPONENT(NTFAnnouncment)

    // The positions in `runned`: the two fixed lines, then the threat lines 1 to 4.
    static constexpr std::size_t FirstLine = 0;
    static constexpr std::size_t SecondLine = 1;
    static constexpr std::size_t FinalLine = 5;
    static constexpr std::size_t Flags = 6;
    static constexpr std::string_view ThreatPrefix = "ThreatAnnounc";

    Handle<AudioSource> audio;
    Handle<AudioClip> contain173;
    Handle<AudioClip> after1;
    Handle<AudioClip> after2;
    std::vector<Handle<AudioClip>> Threat_standart;
    std::vector<Handle<AudioClip>> Threat;
    std::vector<bool> runned = std::vector<bool>(Flags, false);

    void VisitFields(FieldVisitor& fields) override;

    void StartNTF();
    // After a restore has put `runned` back: the series starts again from where it was.
    void LoadSave();
    void VYR173Captured();
    // Not heard in the pocket dimension, behind the VYR-860 door or in the VYR-1499 dimension.
    void Play(const Handle<AudioClip>& clip);
    Routine Run(double seconds);

    void SquadArrives() override;

protected:
    void Awake() override;

private:
    // Marks the drawn threat line spoken and gives the next wait, or none when the series is over.
    [[nodiscard]] std::optional<double> NextLine();
    void MarkThreatSpoken(const AudioClip& clip, std::size_t position);

    RoutineHandle running;
};

} // namespace facility
