// The sounds the built-in rooms place for themselves, in a whole new game: once the rooms stand, each placed
// source plays the clip its `LoadSound` gave it, and the component is gone.
#include <gtest/gtest.h>

#include <string>

#include "apps/common/GameApp.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "game/content/LoadSound.hpp"
#include "game/facility/MapGenerator.hpp"
#include "game/facility/Rooms.hpp"
#include "game/facility/SoundPlacements.hpp"
#include "game/gameflow/VYRLoading.hpp"
#include "tests/scenario/GameAppFixture.hpp"

namespace facility {
namespace {

// The clip a placement's look-up finds: its name, or the rumble the chamber plays by its special name.
std::string ExpectedClip(const SoundPlacement& placement)
{
    return placement.name == "VYR106Rumble" ? "Rumble" : std::string(placement.name);
}

class Scenario_PlacedSounds : public test::GameAppFixture {};

TEST_F(Scenario_PlacedSounds, EveryPlacedSourcePlaysItsClipOnceTheRoomsStand)
{
    GameApp::Settings settings = HeadlessSettings();
    settings.options.newGame = true;
    settings.options.seed = "abc";
    settings.options.noTap = true;
    Start(settings);
    ASSERT_FALSE(HasFatalFailure());
    // Every room stands active once the generator reports; the culling sets in with the player's body.
    const MapGenerator* generator = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            const auto* loading = scenes().FindObjectOfType<VYRLoading>(true);
            generator = scenes().FindObjectOfType<MapGenerator>(true);
            return loading != nullptr && generator != nullptr && loading->RoomsSpawned &&
                   !generator->spawnedRooms.empty();
        },
        1000))
        << "the rooms stand";
    RunUntil([] { return false; }, 2);

    int heard = 0;
    for (const Handle<Rooms>& room : generator->spawnedRooms) {
        for (const SoundPlacement& placement : SoundPlacements()) {
            if (placement.templateName != room->roomName) {
                continue;
            }
            SCOPED_TRACE(room->roomName + "/" + std::string(placement.object));
            const Transform* carrier = room->transform().Find(placement.object);
            ASSERT_NE(carrier, nullptr);
            EXPECT_EQ(carrier->gameObject().GetComponent<LoadSound>(), nullptr) << "it acts once and goes";
            const auto* source = carrier->gameObject().GetComponent<AudioSource>();
            ASSERT_NE(source, nullptr);
            ASSERT_TRUE(source->clip);
            EXPECT_EQ(source->clip->name(), ExpectedClip(placement));
            EXPECT_TRUE(source->isPlaying());
            ++heard;
        }
    }
    EXPECT_GE(heard, 8) << "the forced rooms of every facility carry placed sounds";

    // The tiles of the maintenance tunnels below their room drip.
    const Transform* tunnels = nullptr;
    for (const Handle<Rooms>& room : generator->spawnedRooms) {
        tunnels = room->roomName == "room2tunnel" ? room->transform().Find("Tunnels") : tunnels;
    }
    ASSERT_NE(tunnels, nullptr) << "every facility has its tunnels";
    ASSERT_GT(tunnels->childCount(), 0);
    for (const Transform* tile : tunnels->children()) {
        const Transform* ambience = tile->Find("Ambience");
        ASSERT_NE(ambience, nullptr) << tile->name();
        const auto* source = ambience->gameObject().GetComponent<AudioSource>();
        ASSERT_TRUE(source != nullptr && source->clip) << tile->name();
        EXPECT_EQ(source->clip->name(), "drip") << tile->name();
        EXPECT_TRUE(source->isPlaying()) << tile->name();
    }
}

} // namespace
} // namespace facility
