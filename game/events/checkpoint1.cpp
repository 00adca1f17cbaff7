/*
 * Plays a one-time wave and then removes the figure once it is out of sight. Start settles through
 * the rooms' EventState whether this checkpoint may play at all; if so, two chained timed calls,
 * Wait and Wait2, lead to playedAnim, which lets Update begin its visibility test. Every way out
 * goes through RemoveFigure, which also destroys this component.
 */
#include "game/events/checkpoint1.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/anim/Animation.hpp"
#include "engine/services/render/SkinnedMeshRenderer.hpp"
#include "game/events/RoomEventFrame.hpp"
#include "game/gameflow/LevelObject.hpp"

namespace facility {

namespace {

constexpr const char* RoomTag = "checkpoint1";
constexpr const char* Achievement = "1048";

// Inactive children are searched as well; a missing figure or animation gives null, and the
// callers then skip the clip but keep their timers going.
Animation* FigureAnimation(const Handle<GameObject>& figure)
{
    const GameObject* body = figure.Get();
    return body != nullptr ? body->GetComponentInChildren<Animation>(true) : nullptr;
}

} // namespace

const ComponentType& checkpoint1::StaticType()
{
    // Invoke refers to these methods by string, so the names here must match those in the Invoke
    // calls.
    static const ComponentType type = ComponentType::Define<checkpoint1>("checkpoint1")
                                          .Method("Wait", &checkpoint1::Wait)
                                          .Method("Wait2", &checkpoint1::Wait2);
    return type;
}

void checkpoint1::VisitFields(FieldVisitor& fields)
{
    fields.Field("vyr1048", vyr1048);
    fields.Field("hi", hi);
    fields.Field("idle", idle);
    fields.Field("playedAnim", playedAnim);
    fields.Field("lo", lo);
}

void checkpoint1::Start()
{
    LevelObject* level = lo.Get();
    if (level == nullptr) {
        Log::Warning("checkpoint1: no level object; the figure stays still");
        return;
    }
    // If another checkpoint has already started its event, this one takes over state 1 and falls
    // into the removal below, so it stays removed when restored.
    if (RoomEventFrame::AnotherRoomReached(scenes(), RoomTag, *level, 1)) {
        level->EventState = 1;
    }
    if (level->EventState != 0) {
        RemoveFigure();
        return;
    }
    playedAnim = false;
    RoomEventFrame::GrantAchievement(scenes(), Achievement);
    if (Animation* animation = FigureAnimation(vyr1048)) {
        animation->Play(hi);
    }
    // The wave gets 3 s and the idle clip 4 s, so the figure can go 7 s after the start at the
    // earliest.
    Invoke("Wait", WaveSeconds);
    level->EventState = 1;
}

void checkpoint1::Update()
{
    if (!playedAnim) {
        return;
    }
    const GameObject* figure = vyr1048.Get();
    const SkinnedMeshRenderer* mesh =
        figure != nullptr ? figure->GetComponentInChildren<SkinnedMeshRenderer>() : nullptr;
    // A missing figure or mesh counts as unseen, so the event still ends instead of waiting
    // forever.
    if (mesh == nullptr || !mesh->isVisible()) {
        RemoveFigure();
    }
}

void checkpoint1::Wait()
{
    if (Animation* animation = FigureAnimation(vyr1048)) {
        animation->CrossFade(idle, IdleFadeSeconds);
    }
    Invoke("Wait2", IdleSeconds);
}

void checkpoint1::Wait2() { playedAnim = true; }

void checkpoint1::RemoveFigure() { RoomEventFrame::RemoveEvent(*this, {vyr1048.Get()}); }

} // namespace facility
