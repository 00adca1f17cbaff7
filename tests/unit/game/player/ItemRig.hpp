/*
 * Builds the world that the item tests share: a player rig extended with item templates, worn-gear
 * state, an inventory and the item-use meter. The constructor registers the component types, loads
 * the templates, creates and links the objects, and runs one frame at the end. After that a test
 * lays an item in the scene or takes it into a slot, and reads the result from the slots, the hub
 * message or the linked components. The scene inside the player rig owns all of these objects; the
 * pointers kept here only refer to them.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/EngineModules.hpp"
#include "engine/scene/ContentLoader.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/GameComponents.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/player/CellScript.hpp"
#include "game/player/Inventory.hpp"
#include "game/player/ItemScript.hpp"
#include "game/player/ItemStateUi.hpp"
#include "game/player/ItemsStatus.hpp"
#include "tests/unit/game/player/PlayerRig.hpp"

namespace facility::test {

// The player of PlayerRig with what they carry: the item templates of data/templates/items in the registry, the
// inventory with ten slots, the worn-equipment state with its document viewer and overlay, and the item-use
// meter of 20 steps. The body has its sound source and character controller.
class ItemRig {
public:
    ItemRig()
    {
        SceneManager& scenes = rig.headless.scenes();
        // Component types have to be registered before a template is loaded, since the loader
        // builds templates from this registry. These checks use EXPECT because the ASSERT macros
        // return from the function and cannot be used in a constructor.
        EXPECT_TRUE(RegisterEngineComponents(rig.headless.engine().components()));
        EXPECT_TRUE(RegisterGameComponents(rig.headless.engine().components()));
        ContentLoader loader(scenes, rig.headless.engine().components());
        registry = &rig.hub->gameObject().AddComponent<ResourcesManager>();
        for (const auto& file : std::filesystem::directory_iterator(SourceFolder() / "data/templates/items")) {
            EXPECT_TRUE(loader.LoadTemplate(file.path()).empty()) << file.path();
            // The id is the file name without its extension, so Lay("vest") needs a template file
            // called vest. Files come in no fixed order; look items up by id, never by position.
            registry->Objects.push_back({file.path().stem().string()});
        }
        rig.body->AddComponent<AudioSource>();
        controller = &rig.body->AddComponent<CharacterController>();

        GameObject& hud = scenes.CreateObject("Items");
        status = &hud.AddComponent<ItemsStatus>();
        inventory = &hud.AddComponent<Inventory>();
        inventory->itemStatus = status;
        status->documentObject = &scenes.CreateObject("Document", &hud.transform());
        status->documentObject->SetActive(false);
        status->overlay = &scenes.CreateObject("Overlay", &hud.transform());
        status->overlay->SetActive(false);
        GameObject& meterObject = scenes.CreateObject("ItemUseMeter", &hud.transform());
        meter = &meterObject.AddComponent<ItemStateUi>();
        // The meter needs one object for each step, since progress is read by counting those that
        // are shown. The whole meter is then hidden until an item is used.
        for (int step = 0; step < ItemStateUi::Steps; ++step) {
            meter->metters.emplace_back(&scenes.CreateObject("Step", &meterObject.transform()));
        }
        meterObject.SetActive(false);
        inventory->stateUI = meter;
        inventory->useit = &scenes.CreateObject("InHand", &hud.transform());
        for (int cell = 0; cell < 10; ++cell) {
            GameObject& slotObject = scenes.CreateObject("Slot", &hud.transform());
            slotObject.AddComponent<ui::Image>().SetEnabled(false);
            CellScript& slot = slotObject.AddComponent<CellScript>();
            // Matches the position in both slot lists, so slots[0] is cell 0.
            slot.cell = cell;
            slot.stateUI = meter;
            inventory->ics.emplace_back(&slot);
            slots.push_back(&slot);
        }
        // Runs only after all the links above are set, so the components meet their first frame
        // here fully connected.
        rig.Frame();
    }

    static std::filesystem::path SourceFolder()
    {
        // The test run can name the source folder in this variable; without it, tests have to be
        // started from the source folder for the templates to be found.
        const char* folder = std::getenv("FACILITY_SOURCE_DIR");
        return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::current_path();
    }

    // A world item of the template, lying at the point.
    ItemScript& Lay(const std::string& id, const Vector3& at = Vector3(0.0F))
    {
        const GameObject* original = registry->GetObject(id);
        EXPECT_NE(original, nullptr) << id;
        GameObject& item = rig.headless.scenes().Instantiate(*original, at, Quaternion(1.0F, 0.0F, 0.0F, 0.0F));
        return *item.GetComponent<ItemScript>();
    }
    // The item taken straight into the inventory, as a tap on it does.
    CellScript* Take(const std::string& id)
    {
        inventory->AddItem(Lay(id));
        // Returns the first used slot with this name, or null when the item was refused or acts
        // without being stored. If an equal item is already carried, its slot may be the one
        // returned.
        for (CellScript* slot : slots) {
            if (slot->used && slot->name == id) {
                return slot;
            }
        }
        return nullptr;
    }
    [[nodiscard]] std::string Message() const { return rig.hub->ShownText(); }
    [[nodiscard]] int Carried() const
    {
        int count = 0;
        for (const CellScript* slot : slots) {
            count += slot->used ? 1 : 0;
        }
        return count;
    }

    // Declared first and so destroyed last; the pointers below refer to objects in its scene and
    // are valid only while it lives.
    PlayerRig rig;
    ResourcesManager* registry = nullptr;
    CharacterController* controller = nullptr;
    ItemsStatus* status = nullptr;
    Inventory* inventory = nullptr;
    ItemStateUi* meter = nullptr;
    std::vector<CellScript*> slots;
};

} // namespace facility::test
