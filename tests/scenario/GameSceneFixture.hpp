#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "game/content/ResourcesManager.hpp"
#include "game/facility/Rooms.hpp"
#include "game/gameflow/SaveLoad.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "game/machinery/DoorNeighbours.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility::test {

// The game scene "GRID_Generation" opened without a hand-over record (the hub, the template registry, the
// saved-game service, the map root and the loading screen, and no level), with templates placed by hand.
class GameSceneFixture : public GameAppFixture {
protected:
    // The game scene with nothing built: no hand-over record, so the loading screen stays quiet.
    void OpenGameScene()
    {
        Start(HeadlessSettings());
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(RunUntil([&] { return scenes().activeScene().name() == "MainMenuClassic"; }, 20));
        scenes().LoadScene("GRID_Generation");
        app->Step();
        saves = scenes().FindObjectOfType<SaveLoad>(true);
        ASSERT_NE(saves, nullptr);
        mapRoot = DoorNeighbours::MapRoot(scenes());
        ASSERT_NE(mapRoot, nullptr);
        loading = scenes().FindObjectOfType<VYRLoading>(true);
        ASSERT_NE(loading, nullptr);
        loading->gameObject().SetActive(false);
    }

    // A template of the registry placed as the level builders place it; rooms go below the map root.
    GameObject& Place(const std::string& id, const Vector3& at = Vector3(0.0F), float yaw = 0.0F)
    {
        const GameObject* original = ResourcesManager::instance->GetObject(id);
        EXPECT_NE(original, nullptr) << id;
        GameObject& placed = scenes().Instantiate(*original, at, Euler(0.0F, yaw, 0.0F));
        if (placed.GetComponent<Rooms>() != nullptr) {
            placed.transform().SetParent(&mapRoot->transform());
        }
        return placed;
    }

    SaveLoad* saves = nullptr;
    GameObject* mapRoot = nullptr;
    VYRLoading* loading = nullptr;
};

} // namespace facility::test
