#pragma once

#include <string>

#include "engine/scene/Behaviour.hpp"

namespace facility {

// The hand-over record: the main menu fills it and loads the game scene, whose loading screen reads it to
// decide how the game starts. It is the only thing that crosses from the menu into the game.
class MainMenuPreferences final : public Behaviour {
    FACILITY_COMPONENT(MainMenuPreferences)

    std::string loadSave;     // saved game to restore; empty for none
    int mapSeed = 0;          // GameStart::GetIntFromSeed of originalSeed
    std::string originalSeed; // the seed as typed
    std::string saveName;     // the name the game will be saved under
    std::string mapName;      // facility map file to load; wins over loadSave
    bool intro = false;       // play the opening sequence
    bool easy = false;
    bool normal = false;
    bool hard = false;
    std::string ip; // host to join
    int port = 0;   // port typed for joining, 0 to 65535
    bool server = false;

    void VisitFields(FieldVisitor& fields) override;

protected:
    // Survives scene loads from here on. Only one record exists: an older one left over from an earlier visit
    // to the menu is destroyed, so the loading screen never reads a stale choice.
    void Start() override;
};

} // namespace facility
