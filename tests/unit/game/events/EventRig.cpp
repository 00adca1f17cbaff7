#include "tests/unit/game/events/EventRig.hpp"

#include "engine/backends/bullet/BulletPhysics.hpp"
#include "engine/backends/recast/RecastNavigation.hpp"
#include "engine/services/physics/BoxCollider.hpp"
#include "engine/services/physics/CharacterController.hpp"

namespace facility::test {

namespace {

const Vector3 FarAway(200.0F, 0.0F, 200.0F);

} // namespace

EventRig::EventRig() : physics(doors.scenes, CreateBulletPhysicsWorld(), CreateRecastNavigationWorld())
{
    doors.engine.engine().AddHooks(physics);
    achievements = &build.Object("Achievements").Add<GrantedAchievements>();
    squad = &build.Object("Squad").Add<ArrivingSquad>();
    player = &Body("Player", "Player");
}

// The engine belongs to the door rig, which outlives the physics member, so the hooks must come
// off before physics is destroyed.
EventRig::~EventRig() { doors.engine.engine().RemoveHooks(physics); }

void EventRig::DoorsWithButtons(std::vector<DoorScript*>& placed, std::vector<testhand*>& buttons)
{
    for (const char* name : {"DoorNorth", "DoorSouth"}) {
        // The fifth letter of the name tells the doors apart: 'N' puts one at 7.5, 'S' the other
        // at -7.5.
        DoorScript& door = doors.Door(name, {0.0F, 0.0F, name[4] == 'N' ? 7.5F : -7.5F});
        build.Object(std::string(name) + "Button");
        build.current().transform().SetParent(&door.transform());
        buttons.push_back(&build.Add<testhand>());
        buttons.back()->door = door;
        placed.push_back(&door);
    }
}

LevelObject& EventRig::Room(const std::string& tag, int eventState)
{
    build.Object(tag + "(Clone)").Tag(tag);
    auto& level = build.Add<LevelObject>();
    level.EventState = eventState;
    return level;
}

void EventRig::Volume(const Vector3& size)
{
    auto& box = build.Add<BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(size);
}

GameObject& EventRig::Body(const std::string& name, const std::string& tag)
{
    GameObject& body = build.Object(name).Tag(tag).At(FarAway).current();
    build.Add<CharacterController>();
    return body;
}

void EventRig::Put(GameObject& body, const Vector3& at)
{
    body.transform().SetPosition(at);
    RunFor(0.1);
}

} // namespace facility::test
