/*
 * Tests the component on the player that hides generated doors farther than fifty units away and
 * shows those within. It works from a list of doors that is refreshed separately from the passes
 * over it, so the tests control time closely to know whether the list is filled and whether a pass
 * has run. The last test covers the two end-area switches, which clear away the rest of the level,
 * turn the parts of the doors back on and remove the component.
 */
#include "game/machinery/Enable_Disable.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/render/Camera.hpp"
#include "engine/services/render/MeshRenderer.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/gameflow/LevelObject.hpp"
#include "game/machinery/testhand.hpp"
#include "tests/unit/game/machinery/DoorRig.hpp"

namespace facility {
namespace {

// Counts how often its object was shown and hidden.
struct Visibility final : Behaviour {
    static const ComponentType& StaticType()
    {
        static const ComponentType type = ComponentType::Define<Visibility>("Visibility");
        return type;
    }
    [[nodiscard]] const ComponentType& Type() const override { return StaticType(); }
    int shown = 0;
    int hidden = 0;

protected:
    // Raised by the engine when the object is switched on or off, so a needless SetActive that
    // changes nothing is not what these count.
    void OnEnable() override { ++shown; }
    void OnDisable() override { ++hidden; }
};

// The player's body at the origin with the distance activation, and the doors a test places.
struct Doors : test::DoorRig {
    GameObject* body = nullptr;
    Enable_Disable* activation = nullptr;

    Doors()
    {
        body = &scenes.CreateObject("Body");
        // Without this tag the component removes itself from its object.
        body->SetTag("Player");
        activation = &body->AddComponent<Enable_Disable>();
    }

    // Puts a door on the x axis, so with the body at the origin x is also its distance.
    DoorScript& Placed(const std::string& name, float x, bool generated = true, bool active = true)
    {
        DoorScript& door = Door(name, {x, 0.0F, 0.0F});
        door.DoorGeneration = generated;
        door.gameObject().SetActive(active);
        // Added after SetActive, so hiding a door during setup is not counted and FarHidden can be
        // expected to read 0 for both.
        door.gameObject().AddComponent<Visibility>();
        return door;
    }
    static const Visibility& Seen(const DoorScript& door) { return *door.GetComponent<Visibility>(); }
};

TEST(Door_Activation, OnlyGeneratedDoorsThatCrossFiftyUnitsChange)
{
    Doors rig;
    // Fifty itself still counts as near, while 50.01 is already too far.
    DoorScript& atFifty = rig.Placed("AtFifty", 50.0F);
    DoorScript& beyond = rig.Placed("Beyond", 50.01F);
    DoorScript& farHidden = rig.Placed("FarHidden", 80.0F, true, false);
    DoorScript& nearHidden = rig.Placed("NearHidden", 10.0F, true, false);
    DoorScript& ofARoom = rig.Placed("OfARoom", 80.0F, false);
    DoorScript& gone = rig.Placed("Gone", 90.0F);
    rig.engine.Step();
    rig.activation->updateObjects();
    // Long enough for the list to fill, yet short of the first pass at 3 s, so nothing has been
    // switched so far.
    rig.engine.RunFor(2.1);
    // Six doors were placed; the one belonging to a room is left out.
    ASSERT_EQ(rig.activation->doors.size(), 5U) << "hidden generated doors are listed too";
    // Destroyed while it is still listed, so the pass has to cope with an entry whose door is
    // gone.
    rig.scenes.Destroy(gone.gameObject());
    rig.engine.RunFor(1.0); // the first pass at 3 s

    EXPECT_TRUE(atFifty.gameObject().activeSelf());
    EXPECT_FALSE(beyond.gameObject().activeSelf());
    EXPECT_TRUE(nearHidden.gameObject().activeSelf());
    EXPECT_FALSE(farHidden.gameObject().activeSelf());
    EXPECT_TRUE(ofARoom.gameObject().activeSelf()) << "a room's own door follows its room";
    EXPECT_EQ(Doors::Seen(atFifty).hidden, 0);
    EXPECT_EQ(Doors::Seen(farHidden).shown, 0) << "a door already right is not touched";
    EXPECT_EQ(Doors::Seen(farHidden).hidden, 0);

    // From x = 75 the door at 80 is 5 away and must appear, while the one at 10 is 65 away and
    // must vanish. Check() runs the pass at once instead of waiting for the next one.
    rig.body->transform().SetPosition({75.0F, 0.0F, 0.0F});
    rig.activation->Check();
    EXPECT_TRUE(farHidden.gameObject().activeSelf()) << "a teleport followed by a pass";
    EXPECT_FALSE(nearHidden.gameObject().activeSelf());
}

TEST(Door_Activation, PassesFindNoDoorsUntilTheListIsRefreshed)
{
    Doors rig;
    DoorScript& far = rig.Placed("Far", 80.0F);
    rig.engine.RunFor(29.0);
    EXPECT_TRUE(far.gameObject().activeSelf()) << "passes at 3, 9, ... 27 s had an empty list";
    // 29 + 4.5 = 33.5 s, just past the pass at 33 s, which is the first to find the list filled.
    rig.engine.RunFor(4.5);
    EXPECT_FALSE(far.gameObject().activeSelf()) << "the list came at 30 s and the pass at 33 s";
}

TEST(Door_Activation, ItBelongsOnThePlayerAlone)
{
    test::DoorRig rig;
    GameObject& other = rig.scenes.CreateObject("NotThePlayer");
    other.AddComponent<Enable_Disable>();
    // Two frames leave time for the component to start and for its removal to take effect.
    rig.engine.Step();
    rig.engine.Step();
    EXPECT_EQ(other.GetComponent<Enable_Disable>(), nullptr);
}

TEST(Door_Activation, TheEndAreaSwitchesKeepTheirAreaAndThePlayerAndSwitchEverythingOn)
{
    struct Case {
        const char* name;
        // A pointer to the member function lets one test body run both switches.
        void (Enable_Disable::*switchOn)();
        const char* keptTag;
    };
    const Case cases[] = {
        {"Gate B", &Enable_Disable::EXIT1, "exit1"},
        {"Gate A", &Enable_Disable::gateA, "gateaentrance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doors rig;
        // The body is a level object like the rooms and the item, so its survival shows that the
        // switch spares the player.
        rig.body->AddComponent<LevelObject>();
        GameObject& kept = rig.scenes.CreateObject("KeptRoom");
        kept.SetTag(c.keptTag);
        kept.AddComponent<LevelObject>();
        GameObject& other = rig.scenes.CreateObject("OtherRoom");
        // The other room gets the tag of the opposite area, so a switch that keeps the wrong one
        // fails. Wrapping "exit1" in a string compares the text and not two pointers.
        other.SetTag(c.keptTag == std::string("exit1") ? "gateaentrance" : "exit1");
        other.AddComponent<LevelObject>();
        GameObject& item = rig.scenes.CreateObject("key1");
        item.AddComponent<LevelObject>();
        GameObject& camera = rig.scenes.CreateObject("MainCamera");
        camera.SetTag("MainCamera");
        auto& view = camera.AddComponent<Camera>();
        // Differs from the expected Skybox, so the switch itself has to change it.
        view.clearFlags = CameraClearFlags::SolidColor;
        DoorScript& door = rig.Placed("AreaDoor", 90.0F);
        auto& button = rig.scenes.CreateObject("Button", &door.transform()).AddComponent<testhand>();
        auto& renderer = door.gameObject().AddComponent<MeshRenderer>();
        auto& model = rig.scenes.CreateObject("Leaf", &door.transform()).AddComponent<SkinnedMeshRenderer>();
        auto& box = door.gameObject().AddComponent<BoxCollider>();
        rig.engine.Step();
        rig.activation->updateObjects();
        // Fills the list but stops before the first pass at 3 s, so the door at 90 is still active
        // when the switch runs.
        rig.engine.RunFor(2.1);
        // Turns off every kind of part a door may carry, on the door itself and on its children,
        // so each must be switched on again.
        for (Behaviour* part :
             std::vector<Behaviour*>{&door, &button, &renderer, &model, &box, door.anim.Get(), door.aud2.Get()}) {
            part->SetEnabled(false);
        }

        (rig.activation->*c.switchOn)();
        // Objects removed by the switch are no longer found once this frame has ended.
        rig.engine.Step();

        EXPECT_EQ(rig.scenes.Find("KeptRoom"), &kept);
        EXPECT_EQ(rig.scenes.Find("OtherRoom"), nullptr);
        EXPECT_EQ(rig.scenes.Find("key1"), nullptr);
        EXPECT_EQ(rig.scenes.Find("Body"), rig.body);
        EXPECT_EQ(view.farClipPlane, 150.0F);
        EXPECT_EQ(view.clearFlags, CameraClearFlags::Skybox);
        for (const Behaviour* part :
             std::vector<const Behaviour*>{&door, &button, &renderer, &model, &box, door.anim.Get(), door.aud2.Get()}) {
            EXPECT_TRUE(part->enabled()) << part->TypeName();
        }
        EXPECT_EQ(rig.body->GetComponent<Enable_Disable>(), nullptr);
        // Passes come six seconds apart, so ten seconds would include at least one, and it would
        // hide this door at 90.
        rig.engine.RunFor(10.0);
        EXPECT_TRUE(door.gameObject().activeSelf()) << "no pass hides a far door any more";
    }
}

} // namespace
} // namespace facility
