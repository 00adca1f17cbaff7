/*
 * Registers the content registry, builds its built-in sound table, finds clips by name, leaves for
 * the menu and releases the sprites and textures it made. Waking fills the table slot by slot
 * through a visitor that follows the recipe file, so the sounds are in place before the start
 * chooses between built-in content and a pack. The table holds only handles; the clips themselves
 * belong to the registry's lists.
 */
#include "game/content/LoadFiles.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "game/content/ClipLookup.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/MenuHop.hpp"
#include "game/content/SlideGUI.hpp"
#include "game/content/StandInClips.hpp"
#include "game/content/StandInSounds.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

constexpr double menuHopDelay = 0.5;

// Keeps one name per entry, empty for a missing clip, so that an index found among the names is
// also valid in the clip list.
std::vector<std::string> NamesOf(const std::vector<Handle<AudioClip>>& list)
{
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const Handle<AudioClip>& entry : list) {
        const AudioClip* clip = entry.Get();
        names.push_back(clip != nullptr ? clip->name() : std::string());
    }
    return names;
}

Handle<AudioClip> At(const std::vector<Handle<AudioClip>>& list, std::optional<std::size_t> index)
{
    return index ? list[*index] : Handle<AudioClip>();
}

// Fills every slot of a table with the built-in clips of its recipes, making each clip as it goes.
class BuiltInFiller final : public GameModSounds::Visitor {
public:
    BuiltInFiller(AudioService& service, const StandInSounds& sounds, std::vector<std::unique_ptr<AudioClip>>& clips)
        : audio(service), recipes(sounds), owned(clips)
    {}

    void Clip(std::string_view slot, Handle<AudioClip>& clip) override
    {
        const std::vector<Handle<AudioClip>> made = MakeSlot(slot);
        // A single slot takes the first clip made. If that one failed, the slot stays empty even
        // when later recipes worked.
        clip = made.empty() ? Handle<AudioClip>() : made.front();
    }
    void List(std::string_view slot, std::vector<Handle<AudioClip>>& clips) override { clips = MakeSlot(slot); }

private:
    // Makes the clips of the next recipe group. Groups are matched to slots by the order of the
    // visit, not by `slot`, which serves the log only; one filler is therefore good for a single
    // visit of the table.
    std::vector<Handle<AudioClip>> MakeSlot(std::string_view slot)
    {
        std::vector<Handle<AudioClip>> made;
        for (const StandInClip& recipe : recipes.Clips(index++)) {
            Result<std::unique_ptr<AudioClip>> clip = MakeStandInClip(audio, recipe, recipes.SampleRate());
            if (!clip) {
                Log::Error("Cannot make the built-in clip " + recipe.name + " of " + std::string(slot) + ": " +
                           clip.error());
                // The empty entry keeps the later clips at their positions in the list.
                made.emplace_back();
                continue;
            }
            // The handle is taken before ownership moves to `owned`; the move leaves the clip at
            // the same address.
            made.emplace_back(clip->get());
            owned.push_back(std::move(clip).value());
        }
        return made;
    }

    AudioService& audio;
    const StandInSounds& recipes;
    std::vector<std::unique_ptr<AudioClip>>& owned;
    std::size_t index = 0;
};

} // namespace

Handle<LoadFiles> LoadFiles::instance;

const ComponentType& LoadFiles::StaticType()
{
    // The name "originalVoid" must stay equal to the one HopToMenuSoon passes to Invoke.
    static const ComponentType type = ComponentType::Define<LoadFiles>("LoadFiles")
                                          .Method("originalVoid", &LoadFiles::originalVoid)
                                          .Method("CheckJson", &LoadFiles::CheckJson)
                                          .Method("AssignTextures", &LoadFiles::AssignTextures);
    return type;
}

// `SelectedMod` is not among the visited fields: its sounds and pictures are filled while the game
// runs.
void LoadFiles::VisitFields(FieldVisitor& fields)
{
    fields.Field("original", original);
    fields.Field("gameMods", gameMods);
    fields.Field("selectedMod", selectedMod);
    fields.Field("downloading", downloading);
    fields.Field("notLoadedBundles", notLoadedBundles);
    fields.Field("materials", materials);
    fields.Field("Slid", Slid);
    fields.Field("Slid2", Slid2);
    fields.Field("modRepository", modRepository);
    fields.Field("DomainPath", DomainPath);
    fields.Field("fileExtensionAudio", fileExtensionAudio);
    fields.Field("notLoaded", notLoaded);
    fields.Field("pcmod", pcmod);
}

Handle<AudioClip> LoadFiles::GetClip(const std::vector<Handle<AudioClip>>& list, std::string_view text)
{
    return At(list, FindClipByPart(NamesOf(list), text));
}

Handle<AudioClip> LoadFiles::GetClp(const std::vector<Handle<AudioClip>>& list, std::string_view text)
{
    return At(list, FindClipByName(NamesOf(list), text));
}

// Start calls this directly for built-in content; a pack reaches it through HopToMenuSoon.
void LoadFiles::originalVoid()
{
    Preferences& stored = preferences();
    // Multisampling is off after every start-up; the settings panel turns it on again.
    stored.SetInt(AntiAliasPreference, 0);
    LoadMainMenuByStyle(scenes(), stored);
}

// The pack's pictures are in place: the menu follows half a second later.
void LoadFiles::HopToMenuSoon() { Invoke("originalVoid", menuHopDelay); }

void LoadFiles::Awake()
{
    instance = this;
    // A pack start needs this as well, because the slots it keeps go on using these clips.
    FillBuiltInSounds();
}

// If several registries exist, the one enabled last is the registered one.
void LoadFiles::OnEnable() { instance = this; }

void LoadFiles::FillBuiltInSounds()
{
    const std::filesystem::path file = folders().builtIn / "sounds" / "stand-ins.json";
    const Result<std::shared_ptr<const StandInSounds>> recipes = StandInSounds::LoadShared(file);
    // Without recipes the slots are left as they are and the start still goes on.
    if (!recipes) {
        Log::Error("The built-in sounds cannot be read: " + recipes.error());
        return;
    }
    // The filler keeps a reference to the recipes, so `recipes` has to live until the visit is
    // over.
    BuiltInFiller filler(scenes().services().Get<AudioService>(), **recipes, builtInClips);
    SelectedMod.sounds.Visit(filler);
}

void LoadFiles::OnDestroy()
{
    RenderModule* render = scenes().services().Find<RenderModule>();
    // With no render module there is nothing to release the ids from.
    if (render == nullptr) {
        return;
    }
    // Sprites go before the textures they were made over.
    for (const auto& [texture, sprite] : sprites) {
        render->scene().DestroySprite(sprite);
    }
    for (const TextureId texture : madeTextures) {
        render->scene().DestroyTexture(texture);
    }
}

Preferences& LoadFiles::preferences() const { return scenes().services().Get<Preferences>(); }

const ContentFolders& LoadFiles::folders() const { return scenes().services().Get<ContentFolders>(); }

} // namespace facility
