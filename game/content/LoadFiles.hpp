#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/audio/AudioClip.hpp"
#include "engine/services/render/RenderIds.hpp"
#include "game/content/GameModSounds.hpp"
#include "game/content/PackTexture.hpp"
#include "game/gameflow/VYRLoadingScreenData.hpp"

namespace facility {

class Archive;
class GameObject;
class ArchiveLibrary;
class Image;
class PackFolder;
class Preferences;
class SlideGUI;
class SpriteRenderer;
struct ContentFolders;

namespace ui {
class Image;
}

// The content registry: the one object, for the whole run, that holds the active content (the sound table and
// the pictures of a content pack). It lives in the resource-loading scenes, "OriginalGame" for the built-in
// content and "ModGame" for a pack, and survives every later scene load. With the built-in content it goes
// straight on to the menu; with a pack it first loads the pack, downloading from the pack repository what the
// device lacks, and then goes on to the menu. docs/content-packs.md describes the pack files.
//
// The built-in sound table is made from the stand-in recipes of the built-in content when the registry wakes
// (each clip's sound is generated on its first play); the registry owns those clips and a pack's clips.
class LoadFiles final : public Behaviour {
    FACILITY_COMPONENT(LoadFiles)

    // The active content.
    struct GameMod {
        using GameModSounds = facility::GameModSounds;

        std::string modName;
        // The pack's pictures in the order they were loaded.
        std::vector<PackTexture> textures;
        GameModSounds sounds;
        // The pack's opened picture and sound files; the sound file stays open for the rest of the run.
        std::shared_ptr<Archive> GFX;
        std::shared_ptr<Archive> SFX;
    };

    // A picture file a pack may replace, and the named materials (data/materials) whose main texture it replaces.
    struct GameTextures {
        std::string textureName;
        std::vector<std::string> materials;

        void VisitFields(FieldVisitor& fields)
        {
            fields.Field("textureName", textureName);
            fields.Field("materials", materials);
        }
    };

    // Every pack file is read under these caps.
    static constexpr std::size_t MaxPackFileBytes = 256U * 1024U * 1024U;
    static constexpr std::size_t MaxSoundBytes = 64U * 1024U * 1024U;
    static constexpr std::size_t MaxPictureBytes = 32U * 1024U * 1024U;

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
    // The pack files still to download, each once, in the order they were found missing.
    std::vector<std::string> notLoadedBundles;
    std::vector<GameTextures> materials;
    // The progress bars of the current download and of the whole pack.
    Handle<SlideGUI> Slid;
    Handle<SlideGUI> Slid2;
    // The base address of the pack repository (ends with "/"), and the address the pack's files come from.
    std::string modRepository = "https://packs.facility-game.net/";
    std::string DomainPath;
    // The extension of a pack's sound files; a pack start puts a "." before it.
    std::string fileExtensionAudio = "mp3";
    // The length of the download queue when a chain of downloads starts.
    int notLoaded = 0;
    // The pack is a folder of plain files rather than packed assets.
    bool pcmod = false;
    // The loading tips a pack brings; the loading screen shows them instead of its own.
    std::vector<VYRLoadingScreenData> loadingScreenData;

    void VisitFields(FieldVisitor& fields) override;

    // The first clip of the list, in list order, that exists and whose name contains the text (letter case
    // counts); none when nothing matches.
    static Handle<AudioClip> GetClip(const std::vector<Handle<AudioClip>>& list, std::string_view text);
    // The same by whole name.
    static Handle<AudioClip> GetClp(const std::vector<Handle<AudioClip>>& list, std::string_view text);

    // The pack chain, from the check of what the device holds to the menu hop.
    void CheckJson();
    void DownloadFileFromURL(const std::string& address, const std::string& name);
    void WWWAssetBundle(std::string_view name);
    void DownloadFile(const std::string& name);
    void DownloadFileCompleted(const Status& notice);
    void ClearSounds();
    void LoadSounds();
    // One sound file of the active pack ("SFX/Door/DoorOpen1.mp3"), named after its last path segment.
    Handle<AudioClip> GetSound(std::string_view path);
    void LoadTextures();
    void AssignTextures();
    // Reads the pack's loading tips from its opened "other" file and closes it.
    void LoadOther(const std::filesystem::path& file, const std::shared_ptr<Archive>& other);

    // Sets the image's (or renderer's) sprite to every pack picture whose name up to its first "." equals `name`
    // up to its first "."; the last match wins, and with no match the sprite stays as it was.
    void GetSprite(std::string_view name, ui::Image& image);
    void GetSprite(std::string_view name, SpriteRenderer& renderer);
    // A sprite of the first such pack picture, or the fallback.
    [[nodiscard]] SpriteId GetSprite(std::string_view name, SpriteId fallback);
    // The image form on the object's UI image, else the renderer form on its sprite renderer.
    void GetSprite(std::string_view name, const GameObject& object);
    // The same three by whole picture name.
    void GetSpriteFullName(std::string_view name, ui::Image& image);
    void GetSpriteFullName(std::string_view name, SpriteRenderer& renderer);
    [[nodiscard]] SpriteId GetSpriteFullName(std::string_view name, SpriteId fallback);
    // The first pack picture whose name contains `name` up to its first "."; none when nothing matches.
    [[nodiscard]] const PackTexture* GetTex(std::string_view name) const;
    // The first pack picture whose name in lower case equals `name` up to its first "." in lower case.
    [[nodiscard]] const PackTexture* GetTextureFile(std::string_view name) const;
    // A sprite over the whole picture, pivot at its lower left corner, 100 pixels per unit, named after it.
    [[nodiscard]] SpriteId SpriteOf(const PackTexture& picture);

    // Loaders for single pictures and sounds: the picture "Assets/" + file of the opened picture file, appended
    // to the pack's pictures; a picture file of the device set as a material's texture; a picture, a sprite or
    // a clip read from a file of the device.
    void BundleTexture(std::string_view file);
    void GetTextureFromStorage(const std::filesystem::path& path, MaterialId material, std::string_view property);
    [[nodiscard]] std::optional<PackTexture> GetTexFromStorage_1(const std::filesystem::path& path);
    [[nodiscard]] SpriteId GetSpriteFromStorage_1(const std::filesystem::path& path);
    [[nodiscard]] Handle<AudioClip> GetAudioClipFromStorage_1(const std::filesystem::path& path);

    // The pack's folder on the device: persistent data folder + "/mods/" + the pack's name.
    [[nodiscard]] std::filesystem::path PackPath() const;
    // The menu hop: leaves for the menu scene that "mainMenuStyle" selects.
    void originalVoid();

    // The overall download progress of a chain of `queued` files, `remaining` of them still queued (the current
    // one included), the current one `percent` done.
    [[nodiscard]] static float OverallProgress(int queued, std::size_t remaining, float percent);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine StartPack();
    void HopToMenuSoon();
    // The custom rooms were built before the registry existed: their meshes take their textures from it once its
    // own are in place.
    void AssignCustomRoomTextures();
    Routine LoadLoosePictures(std::vector<std::filesystem::path> files);
    void FillBuiltInSounds();
    // The archive of a pack file, or an error; a file that is already open is handed back as it is.
    Result<std::shared_ptr<Archive>> OpenPackFile(std::string_view name);
    // Counts a failed opening; the second one of the same file ends the chain with the error shown.
    bool GiveUpOn(std::string_view name);
    void Queue(std::string_view name);
    void SetBar(const Handle<SlideGUI>& bar, float value);
    void AppendPicture(Image picture);
    [[nodiscard]] std::optional<PackTexture> MakeTexture(Image picture);
    [[nodiscard]] Handle<AudioClip> MakeClip(std::vector<std::uint8_t> bytes, std::string name);
    [[nodiscard]] Preferences& preferences() const;
    [[nodiscard]] const ContentFolders& folders() const;
    [[nodiscard]] ArchiveLibrary* archives() const;

    std::vector<std::unique_ptr<AudioClip>> builtInClips;
    std::vector<std::unique_ptr<AudioClip>> packClips;
    // One sprite per pack picture, made on its first look-up.
    std::vector<std::pair<TextureId, SpriteId>> sprites;
    std::vector<TextureId> madeTextures;
    // Failed openings of each pack file in this pack start.
    std::map<std::string, int, std::less<>> failedOpens;
    bool chainStopped = false;
};

} // namespace facility
