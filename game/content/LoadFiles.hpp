#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "game/content/GameModSounds.hpp"

namespace facility {

class Preferences;
class SlideGUI;
struct ContentFolders;

// The content registry: the one object, for the whole run, that holds the active content (the sound table and
// the pictures of a content pack). It lives in the resource-loading scenes, "OriginalGame" for the built-in
// content and "ModGame" for a pack, and survives every later scene load. With the built-in content it goes
// straight on to the menu; with a pack it first loads the pack.
//
// The built-in sound table is made from the stand-in recipes of the built-in content when the registry wakes
// (each clip's sound is generated on its first play); the registry owns those clips. Pictures are kept by name until
// the renderer can hold textures.
class LoadFiles final : public Behaviour {
    FACILITY_COMPONENT(LoadFiles)

    // The active content.
    struct GameMod {
        using GameModSounds = facility::GameModSounds;

        std::string modName;
        // The pack's pictures in the order they were loaded, by name.
        std::vector<std::string> textures;
        GameModSounds sounds;
    };

    // The registered registry: set when it wakes and whenever it is enabled, never cleared (it reads as empty
    // once the registry is destroyed).
    static Handle<LoadFiles> instance;

    // On in "OriginalGame" (built-in content), off in "ModGame" (a content pack).
    bool original = true;
    // The pack folders found when a pack start begins.
    std::vector<std::string> gameMods;
    GameMod SelectedMod;
    // The pack to load, from the stored preference "mod".
    std::string selectedMod;
    // The pack file being downloaded, or the text of the last download error.
    std::string downloading;
    std::vector<std::string> notLoadedBundles;
    // The progress bars of the current download and of the whole pack.
    Handle<SlideGUI> Slid;
    Handle<SlideGUI> Slid2;
    // The base address of the pack repository (a setting: no address is built in), and the address the pack's
    // files come from.
    std::string modRepository;
    std::string DomainPath;
    // The extension of a pack's sound files; a pack start puts a "." before it.
    std::string fileExtensionAudio = "mp3";
    int notLoaded = 0;
    // The pack is a folder of plain files rather than packed assets.
    bool pcmod = false;

    void VisitFields(FieldVisitor& fields) override;

    // The first clip of the list, in list order, that exists and whose name contains the text (letter case
    // counts); none when nothing matches.
    static Handle<AudioClip> GetClip(const std::vector<Handle<AudioClip>>& list, std::string_view text);
    // The same by whole name.
    static Handle<AudioClip> GetClp(const std::vector<Handle<AudioClip>>& list, std::string_view text);

    // Sets `sprite` to every pack picture whose name up to its first "." equals `name` up to its first "."; the
    // last match wins, and with no match the sprite stays as it was. Serves images and sprite renderers alike.
    void GetSprite(std::string_view name, std::string& sprite) const;
    // The first such pack picture, or the fallback.
    [[nodiscard]] std::string GetSprite(std::string_view name, std::string_view fallback) const;
    // The first pack picture whose name contains `name` up to its first "."; none when nothing matches.
    [[nodiscard]] std::optional<std::string> GetTex(std::string_view name) const;

    // The menu hop: leaves for the menu scene that "mainMenuStyle" selects.
    void originalVoid();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    Routine StartPack();
    void FallBackToBuiltIn();
    void FillBuiltInSounds();
    [[nodiscard]] Preferences& preferences() const;
    [[nodiscard]] const ContentFolders& folders() const;

    std::vector<std::unique_ptr<AudioClip>> builtInClips;
};

} // namespace facility
