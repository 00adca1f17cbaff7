/*
 * Lets player code query and command other parts of the game through free functions that hold no
 * state of their own. Some parts are found by scanning the scene for a type name, then read or
 * called by field or method name; others, such as the hub, the language and the difficulty, are
 * reached through their classes. Lookups run anew on each call, so no pointer is kept between
 * calls. When a target is absent, commands do nothing and queries return a fallback.
 */
#include "game/player/PlayerNeighbours.hpp"

#include <optional>
#include <variant>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldAccess.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioSource.hpp"
#include "engine/services/net/NetworkObject.hpp"
#include "engine/services/physics/CharacterController.hpp"
#include "game/content/GameLanguage.hpp"
#include "game/gameflow/GM.hpp"
#include "game/gameflow/RoomTemplates.hpp"

namespace facility::PlayerNeighbours {

namespace {

// Reads a field by name as exactly T. A null component, an unknown field and a value of another
// type all give nullopt, so callers can chain value_or directly onto a failed lookup.
template <typename T>
std::optional<T> Read(Component* component, std::string_view field)
{
    if (component == nullptr) {
        return std::nullopt;
    }
    const std::optional<FieldValue> value = ReadField(*component, field);
    // No conversion takes place: a field held as a float does not satisfy Read<int>.
    if (!value || !std::holds_alternative<T>(*value)) {
        return std::nullopt;
    }
    return std::get<T>(*value);
}

// Unlike FindByType this does not stop at the first match, so several entities of one type all get
// the call. Components without the method are passed over, as the result of CallMethod is ignored.
void CallOnEvery(const SceneManager& scenes, std::string_view typeName, std::string_view method)
{
    for (Component* component : scenes.FindObjectsOfType<Component>()) {
        if (component->TypeName() == typeName) {
            CallMethod(*component, method);
        }
    }
}

} // namespace

// Walks the scene's components until a name matches, so the cost grows with the scene. With
// several matches, the order of FindObjectsOfType decides which is returned.
Component* FindByType(const SceneManager& scenes, std::string_view typeName)
{
    for (Component* component : scenes.FindObjectsOfType<Component>()) {
        if (component->TypeName() == typeName) {
            return component;
        }
    }
    return nullptr;
}

// The object keeps ownership of its components; the returned pointer is borrowed and must not
// outlive the component.
Component* FindOnObject(const GameObject& object, std::string_view typeName)
{
    for (const auto& component : object.components()) {
        if (component->TypeName() == typeName) {
            return component.get();
        }
    }
    return nullptr;
}

bool CallMethod(Component& component, std::string_view method)
{
    // Only methods registered with the component's type can be found, as NoclipController does for
    // "EnableNoclip".
    const ComponentType::Invocable* call = component.Type().FindMethod(method);
    if (call == nullptr) {
        return false;
    }
    (*call)(component);
    return true;
}

std::string RoomName(const SceneManager& /*scenes*/)
{
    const RoomTemplates* hub = RoomTemplates::instance.Get();
    return hub != nullptr ? hub->roomName : std::string();
}

void ShowText(SceneManager& /*scenes*/, const std::string& text)
{
    if (RoomTemplates* hub = RoomTemplates::instance.Get()) {
        hub->ShowText(text);
    }
}

std::string Text(std::string_view key)
{
    // Falling back to the key keeps a label readable when no language object exists.
    if (GameLanguage* language = GameLanguage::l.Get()) {
        return (*language)[key];
    }
    return std::string(key);
}

bool HardestDifficulty(const SceneManager& scenes)
{
    // Without a GM in the scene the answer is false, so callers get the ordinary difficulty.
    const GM* difficulty = scenes.FindObjectOfType<GM>();
    return difficulty != nullptr && difficulty->hard;
}

std::string SaveName(const SceneManager& scenes)
{
    // FindByType may return null here; Read accepts that and the name becomes empty.
    return Read<std::string>(FindByType(scenes, "SaveLoad"), "saveName").value_or("");
}

void SetCanSave(const SceneManager& scenes, bool canSave)
{
    if (Component* saves = FindByType(scenes, "SaveLoad")) {
        (void)WriteField(*saves, "canSave", FieldValue{canSave});
    }
}

void ShowDeathScreen(SceneManager& /*scenes*/, const std::string& message) { Log::Info("DieScreen.Show: " + message); }

void StopVYR106(const SceneManager& scenes)
{
    if (Component* vyr106 = FindByType(scenes, "VYR106AI")) {
        CallMethod(*vyr106, "stop");
    }
}

// Goes through CallOnEvery because more than one such entity may be in the scene, whereas the
// other entity calls here stop at the first.
void LetVYR173Move(const SceneManager& scenes) { CallOnEvery(scenes, "VYR173AI", "BlinkMoveVYR173"); }

void VYR008Blink(const SceneManager& scenes)
{
    if (Component* chamber = FindByType(scenes, "VYR008")) {
        CallMethod(*chamber, "Blink");
    }
}

void StopAmbience(const SceneManager& scenes)
{
    if (Component* ambience = FindByType(scenes, "Ambience")) {
        CallMethod(*ambience, "Stop");
    }
}

void PlayAmbience(SceneManager& /*scenes*/, std::string_view track)
{
    Log::Info("Ambience.WhatPlay: " + std::string(track));
}

void CheckDoorActivation(const GameObject& player)
{
    if (Component* doors = FindOnObject(player, "Enable_Disable")) {
        CallMethod(*doors, "Check");
    }
}

// Each field falls back on its own, so one unreadable field does not discard the others. With no
// ItemsStatus at all the result is s1 0, using427 false, timer427 0 and wearingVest 1.
WornItems Worn(const SceneManager& scenes)
{
    Component* items = FindByType(scenes, "ItemsStatus");
    WornItems worn;
    worn.s1 = Read<int>(items, "s1").value_or(worn.s1);
    worn.using427 = Read<bool>(items, "using427").value_or(worn.using427);
    worn.timer427 = Read<float>(items, "timer427").value_or(worn.timer427);
    worn.wearingVest = Read<int>(items, "wearingVest").value_or(worn.wearingVest);
    return worn;
}

bool IsLocalPlayer(const GameObject& player)
{
    const auto* networked = player.GetComponent<NetworkObject>();
    // Only a spawned network object that is not the local player's gives false. A body without
    // one, as in a game played alone, counts as local.
    return networked == nullptr || !networked->IsSpawned() || networked->IsLocalPlayer();
}

void SetCharacterColliderEnabled(const GameObject& player, bool enabled)
{
    if (auto* collider = player.GetComponent<CharacterController>()) {
        collider->SetEnabled(enabled);
    }
}

void PlayOneShot(const GameObject& object, const Handle<AudioClip>& clip, float volumeScale)
{
    // An empty clip handle is skipped as well as a missing source, so callers may pass an unset
    // sound.
    if (auto* source = object.GetComponent<AudioSource>(); source != nullptr && clip) {
        source->PlayOneShot(clip, volumeScale);
    }
}

void PlayClip(const GameObject& object, const Handle<AudioClip>& clip, bool loop)
{
    if (auto* source = object.GetComponent<AudioSource>(); source != nullptr && clip) {
        // The clip and loop flag are set before Play, so playback starts with the new sound and
        // not the previous one.
        source->clip = clip;
        source->loop = loop;
        source->Play();
    }
}

void SetLooping(const GameObject& object, bool loop)
{
    // Only the flag changes; Play and Stop are not called.
    if (auto* source = object.GetComponent<AudioSource>()) {
        source->loop = loop;
    }
}

bool IsPlaying(const GameObject& object)
{
    const auto* source = object.GetComponent<AudioSource>();
    return source != nullptr && source->isPlaying();
}

void SetVolume(const GameObject& object, float volume)
{
    if (auto* source = object.GetComponent<AudioSource>()) {
        source->volume = volume;
    }
}

} // namespace facility::PlayerNeighbours
