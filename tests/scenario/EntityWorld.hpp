#pragma once

// The built-in content on a floor of 120 by 120 at height 0, with the engine's modules running headless (real
// physics and navigation, frustum visibility from the player's camera, recorded sound), the content registry
// with the built-in sound table, the hub, and the player body "FPSController" standing at the origin looking
// along +z. Entities are placed from their real templates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/common/GameApp.hpp"
#include "engine/app/EngineModules.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/audio/AudioModule.hpp"
#include "engine/services/audio/NullAudioService.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/gameflow/RoomTemplates.hpp"
#include "game/player/FirstPersonController.hpp"
#include "game/player/Health.hpp"
#include "tests/scenario/AllComponents.hpp"
#include "tests/support/HeadlessEngine.hpp"
#include "tests/support/TempFolder.hpp"
#include "tests/unit/game/gameflow/HubTexts.hpp"

namespace facility::test {

class EntityWorld {
public:
    EntityWorld()
    {
        modules = std::make_unique<EngineModules>(headless.engine(),
                                                  EngineModuleSettings{.headless = true,
                                                                       .contentFolder = GameApp::DefaultContentFolder(),
                                                                       .networkTransport = false,
                                                                       .dataFolder = data.path()});
        LoadBuiltInContent(scenes(), headless.engine().components());
        folders = ContentFolders{GameApp::DefaultContentFolder(), data.path()};
        headless.engine().services().Provide(folders);
        content = &scenes().CreateObject("LoadFiles").AddComponent<LoadFiles>();
        content->SetEnabled(false);
        hub = &scenes().CreateObject("RoomTemplates").AddComponent<RoomTemplates>();
        GiveHubTexts(scenes(), *hub);
        Floor({0.0F, -0.5F, 0.0F}, {120.0F, 1.0F, 120.0F});
        player = &Place("FPSController", {0.0F, 0.95F, 0.0F});
        headless.Step();
        health = player->GetComponent<Health>();
    }
    ~EntityWorld()
    {
        scenes().DestroyAllObjects();
        modules.reset();
        Health::notarget = false;
    }
    EntityWorld(const EntityWorld&) = delete;
    EntityWorld& operator=(const EntityWorld&) = delete;

    [[nodiscard]] SceneManager& scenes() { return headless.scenes(); }

    GameObject& Place(const std::string& templateName, const Vector3& at, float yaw = 0.0F)
    {
        const GameObject* original = scenes().FindTemplate(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        return scenes().Instantiate(*original, at, Euler(0.0F, yaw, 0.0F));
    }

    GameObject& Floor(const Vector3& centre, const Vector3& size, const std::string& name = "Floor")
    {
        GameObject& box = scenes().CreateObject(name);
        box.transform().SetPosition(centre);
        box.AddComponent<BoxCollider>().SetSize(size);
        return box;
    }

    // Turns the player's body to face along the yaw (0 looks along +z).
    void Face(float yaw)
    {
        player->transform().SetRotation(Euler(0.0F, yaw, 0.0F));
        if (auto* controller = player->GetComponent<FirstPersonController>()) {
            controller->SetYVector(yaw);
        }
    }

    // The names of the clips played once over a source, and started with Play, since the last Forget.
    [[nodiscard]] std::vector<std::string> OneShots() const { return Calls(AudioOp::PlayOneShot); }
    [[nodiscard]] std::vector<std::string> Plays() const { return Calls(AudioOp::Play); }
    void Forget()
    {
        forgotten = Recorder().CallsOf(AudioOp::PlayOneShot).size();
        forgottenPlays = Recorder().CallsOf(AudioOp::Play).size();
    }

    TempFolder data;
    HeadlessEngine headless;
    std::unique_ptr<EngineModules> modules;
    ContentFolders folders;
    LoadFiles* content = nullptr;
    RoomTemplates* hub = nullptr;
    GameObject* player = nullptr;
    Health* health = nullptr;

private:
    [[nodiscard]] const NullAudioService& Recorder() const
    {
        return dynamic_cast<const NullAudioService&>(modules->audio().service());
    }
    [[nodiscard]] std::vector<std::string> Calls(AudioOp op) const
    {
        std::vector<std::string> names;
        const std::vector<AudioCall> calls = Recorder().CallsOf(op);
        const std::size_t from = op == AudioOp::PlayOneShot ? forgotten : forgottenPlays;
        for (std::size_t at = from; at < calls.size(); ++at) {
            names.push_back(calls[at].clip);
        }
        return names;
    }

    std::size_t forgotten = 0;
    std::size_t forgottenPlays = 0;
};

} // namespace facility::test
