#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.hpp"
#include "engine/services/audio/AudioClip.hpp"

namespace facility {

class Component;
class GameObject;
class SceneManager;

// What the player's components ask of the other parts of the game: the hub, the difficulty, the saved game,
// the death screen, the music, the door activation, the worn items and the entities that react to the
// player. Those parts are reached by their type and field names, as the data files name them, so the player
// never depends on their classes; a part that is missing from the scene answers with its defaults.
namespace PlayerNeighbours {

// The first component of that type on an active object of the scene; null when there is none.
Component* FindByType(const SceneManager& scenes, std::string_view typeName);
// The first component of that type on the object itself.
Component* FindOnObject(const GameObject& object, std::string_view typeName);
// Runs a method registered by name on the component; false when it has none of that name.
bool CallMethod(Component& component, std::string_view method);

// The room the player is in (`RoomTemplates.roomName`); empty without a hub.
std::string RoomName(const SceneManager& scenes);
// Puts the text on the hub's HUD message line (`RoomTemplates.ShowText`).
void ShowText(SceneManager& scenes, const std::string& text);
// The text of a language key in the chosen language (`GameLanguage.l`); the key itself without one.
std::string Text(std::string_view key);

// The game runs on the hardest difficulty (`GM.hard`).
bool HardestDifficulty(const SceneManager& scenes);
// The current saved game's name (`SaveLoad.saveName`), with or without its ".sav".
std::string SaveName(const SceneManager& scenes);
// Switches saving on or off (`SaveLoad.canSave`).
void SetCanSave(const SceneManager& scenes, bool canSave);
// Opens the death screen with the message (`DieScreen.Show`).
void ShowDeathScreen(SceneManager& scenes, const std::string& message);

// The VYR-106 entity goes back to waiting (`VYR106AI.stop`).
void StopVYR106(const SceneManager& scenes);
// Every VYR-173 entity takes its move while the player's eyes are shut (`VYR173AI.BlinkMoveVYR173`).
void LetVYR173Move(const SceneManager& scenes);
// The VYR-008 chamber reacts to a blink while the player is in its room (`VYR008.Blink`).
void VYR008Blink(const SceneManager& scenes);
// The music controller stops (`Ambience.Stop`) or is asked for a track (`Ambience.WhatPlay`).
void StopAmbience(const SceneManager& scenes);
void PlayAmbience(SceneManager& scenes, std::string_view track);
// The doors near the player are switched on again after a teleport (`Enable_Disable.Check` on the player).
void CheckDoorActivation(const GameObject& player);

// What the player wears (`ItemsStatus.instance`), with the values of a player who wears nothing.
struct WornItems {
    int s1 = 0; // worn item code
    bool using427 = false;
    float timer427 = 0.0F;
    int wearingVest = 1; // 1 no vest, 2 vest, 3 fine vest
};
WornItems Worn(const SceneManager& scenes);

// The body is the local player of the network game (or not yet networked), not a remote player's copy.
bool IsLocalPlayer(const GameObject& player);
// Switches the body's character collider (`CharacterController`) on or off.
void SetCharacterColliderEnabled(const GameObject& player, bool enabled);

// The object's sound source: a one-shot over what it plays.
void PlayOneShot(const GameObject& object, const Handle<AudioClip>& clip, float volumeScale = 1.0F);
// Its own clip: set and played, looping or not; stopped from looping (a playing clip finishes).
void PlayClip(const GameObject& object, const Handle<AudioClip>& clip, bool loop);
void SetLooping(const GameObject& object, bool loop);
bool IsPlaying(const GameObject& object);
void SetVolume(const GameObject& object, float volume);

} // namespace PlayerNeighbours

} // namespace facility
