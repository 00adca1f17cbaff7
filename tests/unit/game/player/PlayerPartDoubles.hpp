/*
 * Supplies scriptable answers for three game interfaces, so player code can be tested with no real
 * screen, save files or inventory. Each type is a Behaviour as well as an implementation of its
 * interface, so it can be placed on a scene object. Tests set the public fields to choose the
 * answers, or read them to see what was requested.
 */
#pragma once

// Recording doubles of the parts the player reaches that are not built yet: the death screen, the saved-game
// service and the worn items. Each keeps what was asked of it.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "game/interfaces/DeathScreen.hpp"
#include "game/interfaces/SavedGames.hpp"
#include "game/interfaces/WornEquipment.hpp"
#include "tests/unit/game/gameflow/HubStandIns.hpp"

namespace facility::test {

struct RecordingDeathScreen final : Behaviour, DeathScreen {
    FACILITY_STAND_IN(RecordingDeathScreen)
    std::vector<std::string> shown;
    void Show(const std::string& deathMessage) override { shown.push_back(deathMessage); }
    // Derived from the list, so after the first Show it stays true until a test clears the list.
    [[nodiscard]] bool isShowing() const override { return !shown.empty(); }
};

struct RecordingSavedGames final : Behaviour, SavedGames {
    FACILITY_STAND_IN(RecordingSavedGames)
    std::string name;
    // Both a setting for the test and the target of SetCanSave, so a call from the tested code
    // overrides what the test chose.
    bool allowed = true;
    [[nodiscard]] bool IsSaveAllowed() const override { return allowed; }
    [[nodiscard]] bool HeldCanMove173() const override { return true; }
    void SetCanSave(bool can) override { allowed = can; }
    [[nodiscard]] std::string CurrentSaveName() const override { return name; }
    bool Save() override { return true; }
    void SetSaveName(const std::string& saveName) override { name = saveName; }
    // Loading fails for every name, even one just passed to SaveGame, because saves report success
    // without keeping anything.
    bool LoadGame(const std::string& /*saveName*/) override { return false; }
    bool SaveGame(const std::string& /*name*/) override { return true; }
};

struct WornEquipmentDouble final : Behaviour, WornEquipment {
    FACILITY_STAND_IN(WornEquipmentDouble)
    int code = 0;
    bool wears427 = false;
    float worn427 = 0.0F;
    // Starts at 1, unlike the other fields, which start as nothing worn.
    int vest = 1;
    [[nodiscard]] int wornCode() const override { return code; }
    [[nodiscard]] bool amuletInUse() const override { return wears427; }
    [[nodiscard]] float amuletTime() const override { return worn427; }
    [[nodiscard]] int armour() const override { return vest; }
};

} // namespace facility::test
