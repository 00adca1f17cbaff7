// The content registry's pack chain: what the device holds, the downloads of what it lacks, and the sounds.
#include <algorithm>

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/archive/Archive.hpp"
#include "engine/services/archive/ArchiveLibrary.hpp"
#include "engine/services/audio/AudioClipLoader.hpp"
#include "engine/services/audio/AudioDecoder.hpp"
#include "engine/services/audio/AudioService.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ModName.hpp"
#include "game/content/PackFolder.hpp"
#include "game/content/SlideGUI.hpp"
#include "game/content/SoundSlots.hpp"
#include "game/content/StartupScenes.hpp"

namespace facility {

namespace {

namespace fs = std::filesystem;

constexpr double packStartDelay = 2.0;
constexpr std::string_view descriptionFile = "Mod.json";
constexpr std::string_view soundFile = "sfx";
constexpr std::string_view pictureFile = "gfx";
constexpr std::string_view tipsFile = "other";
constexpr std::string_view assetRoot = "Assets/";

// Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string LastSegment(std::string_view path) { return std::string(path.substr(path.rfind('/') + 1)); }

// Empties the slots a pack refills and keeps the few that hold on to the built-in content.
class PackClearer final : public GameModSounds::Visitor {
public:
    void Clip(std::string_view slot, Handle<AudioClip>& clip) override
    {
        if (!Kept(slot)) {
            clip = {};
        }
    }
    void List(std::string_view slot, std::vector<Handle<AudioClip>>& clips) override
    {
        if (!Kept(slot)) {
            clips.clear();
        }
    }

private:
    static bool Kept(std::string_view slot)
    {
        const std::optional<std::size_t> index = FindSoundSlot(slot);
        // A slot name missing from the slot table counts as not kept and is emptied.
        return index && SoundSlots()[*index].packStart == PackStart::Kept;
    }
};

// Reads every slot's pack files: a list slot gets one entry per file in row order (empty for a missing file), a
// clip slot the clip of its one file.
class PackFiller final : public GameModSounds::Visitor {
public:
    PackFiller(LoadFiles& registry, std::string_view extension) : content(registry), audioExtension(extension) {}

    void Clip(std::string_view slot, Handle<AudioClip>& clip) override
    {
        const std::vector<std::string> files = FilesOf(slot);
        // A slot without pack files keeps the clip it has; one whose file is missing becomes
        // empty, since GetSound then returns an empty handle.
        if (!files.empty()) {
            clip = content.GetSound(files.front() + audioExtension);
        }
    }
    void List(std::string_view slot, std::vector<Handle<AudioClip>>& clips) override
    {
        for (const std::string& file : FilesOf(slot)) {
            // An empty handle is added for a missing file too, so the positions in the list match
            // the file rows.
            clips.push_back(content.GetSound(file + audioExtension));
        }
    }

private:
    static std::vector<std::string> FilesOf(std::string_view slot)
    {
        const std::optional<std::size_t> index = FindSoundSlot(slot);
        return index ? ExpandPackFiles(SoundSlots()[*index].packFiles) : std::vector<std::string>{};
    }

    LoadFiles& content;
    std::string audioExtension;
};

} // namespace

// Chooses the route: built-in content leaves for the menu at once, while a pack runs as a
// coroutine because it has to wait.
void LoadFiles::Start()
{
    // The registry may sit below another object, so its root is what must survive the coming scene
    // loads.
    scenes().DontDestroyOnLoad(transform().root().gameObject());
    if (original) {
        AssignCustomRoomTextures();
        originalVoid();
        return;
    }
    StartCoroutine(StartPack());
}

// Prepares a pack start: resets the state of the chain, reads the chosen pack and lists the pack
// folders, then waits before the first check of the device.
Routine LoadFiles::StartPack()
{
    SetBar(Slid, 0.0F);
    // "mp3" becomes ".mp3", which the filler appends as it is to names such as
    // "SFX/Door/DoorOpen1". The field is changed in place, so this must run once only.
    fileExtensionAudio = "." + fileExtensionAudio;
    const fs::path packs = folders().persistent / "mods";
    // A failure is logged and the start goes on; a later step that needs the folder reports its
    // own error.
    if (Status created = CreateFolders(packs); !created) {
        Log::Error("Cannot create the packs folder " + packs.string() + ": " + created.message());
    }
    const Preferences& stored = preferences();
    // An absent preference is passed as nullopt, which keeps it distinct from a stored empty name.
    selectedMod = SelectedModName(
        stored.HasKey(ModPreference) ? std::optional<std::string>(stored.GetString(ModPreference)) : std::nullopt);
    gameMods.clear();
    if (Result<std::vector<std::string>> found = ListFolder(packs, {ListKind::Folders, {}}); found) {
        gameMods = std::move(found).value();
    }
    pcmod = false;
    failedOpens.clear();
    chainStopped = false;

    co_await WaitSeconds(packStartDelay);
    // PackPath builds on this name, so it has to be set before CheckJson runs.
    SelectedMod.modName = selectedMod;
    DomainPath = modRepository + selectedMod + "/" + std::string(assetRoot);
    CheckJson();
}

fs::path LoadFiles::PackPath() const { return folders().persistent / "mods" / SelectedMod.modName; }

// Decides how the pack is read. A description file on the device leads to loading at once;
// otherwise a "sfx" or "gfx" subfolder marks a pack of loose files; otherwise the description is
// downloaded, and its completion resumes the chain at ClearSounds.
void LoadFiles::CheckJson()
{
    const fs::path pack = PackPath();
    // Passing an error code keeps the file check from throwing; a failed check counts as no file.
    std::error_code error;
    if (fs::is_regular_file(pack / descriptionFile, error)) {
        ClearSounds();
        return;
    }
    if (Status created = CreateFolders(pack); !created) {
        Log::Error("Cannot create the pack folder " + pack.string() + ": " + created.message());
    }
    if (PackFolder(pack).FirstSubfolder({"sfx", "gfx"})) {
        Log::Info("Detected PC MOD");
        pcmod = true;
        ClearSounds();
        return;
    }
    // A pack already marked as loose files is not fetched from the repository.
    if (pcmod) {
        return;
    }
    // The description lies directly in the pack's repository folder, not below "Assets/" like the
    // files DownloadFile fetches.
    DownloadFileFromURL(modRepository + selectedMod + "/" + std::string(descriptionFile), std::string(descriptionFile));
}

void LoadFiles::DownloadFileFromURL(const std::string& address, const std::string& name)
{
    // DownloadFileCompleted tells by this text which file has arrived, so it is set before
    // anything can complete.
    downloading = name;
    const fs::path target = PackPath() / name;
    if (Status created = CreateFolders(target.parent_path()); !created) {
        // Early failures take the same path as a failed download, so the error reaches the status
        // line.
        DownloadFileCompleted(created);
        return;
    }
    HttpModule* web = scenes().services().Find<HttpModule>();
    if (web == nullptr) {
        DownloadFileCompleted(Status::Error("this build has no web access"));
        return;
    }
    HttpRequest request;
    request.url = address;
    request.maxBytes = MaxPackFileBytes;
    // No progress callback is given, so the bars do not move for this file. The handle lets a
    // completion that arrives after the registry is destroyed do nothing.
    web->Download(*this, std::move(request), target, nullptr, [self = Handle<LoadFiles>(*this)](const Status& done) {
        if (LoadFiles* registry = self.Get()) {
            registry->DownloadFileCompleted(done);
        }
    });
}

// One step of the chain for packed files. It queues what is missing and, if the file called `name`
// is there, opens it and passes control on: sounds, then pictures, then tips. If it could not pass
// on, it starts the downloads; when the last is done the chain begins again at ClearSounds. With
// "sfx" present and "gfx" and "other" missing, the sounds load first, the next step queues both
// files, and after them the sounds are loaded again.
void LoadFiles::WWWAssetBundle(std::string_view name)
{
    const fs::path pack = PackPath();
    std::error_code error;
    const auto exists = [&](std::string_view file) { return fs::is_regular_file(pack / file, error); };
    if (!exists(soundFile)) {
        Queue(soundFile);
    }
    if (name == soundFile && exists(soundFile)) {
        if (Result<std::shared_ptr<Archive>> opened = OpenPackFile(soundFile); opened) {
            SelectedMod.SFX = std::move(opened).value();
            LoadSounds();
            return;
        }
        if (GiveUpOn(soundFile)) {
            return;
        }
        // The first failed opening puts the file back in the queue for a fresh copy. The code then
        // goes on to the checks below, so other missing files join the same round of downloads.
        Queue(soundFile);
    }
    if (!exists(pictureFile)) {
        Queue(pictureFile);
    } else if (name == pictureFile) {
        if (Result<std::shared_ptr<Archive>> opened = OpenPackFile(pictureFile); opened) {
            SelectedMod.GFX = std::move(opened).value();
            LoadTextures();
            return;
        }
        if (GiveUpOn(pictureFile)) {
            return;
        }
        Queue(pictureFile);
    }
    if (!exists(tipsFile)) {
        Queue(tipsFile);
    } else if (name == tipsFile) {
        if (Result<std::shared_ptr<Archive>> opened = OpenPackFile(tipsFile); opened) {
            LoadOther(pack / tipsFile, *opened);
            return;
        }
        if (GiveUpOn(tipsFile)) {
            return;
        }
        Queue(tipsFile);
    }
    if (!notLoadedBundles.empty()) {
        // Fixed for the whole round, while the queue itself shrinks; OverallProgress needs both
        // numbers.
        notLoaded = static_cast<int>(notLoadedBundles.size());
        DownloadFile(notLoadedBundles.front());
    }
}

// Downloads one queued file into the pack folder. The name stays in the queue until the download
// succeeds, which is why the progress count includes the current file.
void LoadFiles::DownloadFile(const std::string& name)
{
    downloading = name;
    const fs::path target = PackPath() / name;
    if (Status created = CreateFolders(target.parent_path()); !created) {
        DownloadFileCompleted(created);
        return;
    }
    Log::Info(DomainPath + name);
    HttpModule* web = scenes().services().Find<HttpModule>();
    if (web == nullptr) {
        DownloadFileCompleted(Status::Error("this build has no web access"));
        return;
    }
    HttpRequest request;
    request.url = DomainPath + name;
    request.maxBytes = MaxPackFileBytes;
    const Handle<LoadFiles> self(*this);
    web->Download(
        *this, std::move(request), target,
        [self](std::uint64_t received, std::uint64_t total) {
            LoadFiles* registry = self.Get();
            if (registry == nullptr) {
                return;
            }
            // 64 of 256 bytes give 25. A total of 0 allows no share, so the bar stays at 0.
            const float percent =
                total > 0 ? static_cast<float>(static_cast<double>(received) * 100.0 / static_cast<double>(total))
                          : 0.0F;
            registry->SetBar(registry->Slid2,
                             OverallProgress(registry->notLoaded, registry->notLoadedBundles.size(), percent));
            registry->SetBar(registry->Slid, percent);
        },
        [self](const Status& done) {
            if (LoadFiles* registry = self.Get()) {
                registry->DownloadFileCompleted(done);
            }
        });
}

// Moves the chain on after a download: to the next queued file, or back to ClearSounds when the
// queue is empty or the description has arrived.
void LoadFiles::DownloadFileCompleted(const Status& notice)
{
    // The error text replaces the file name for the status line, and the chain ends here with the
    // file still queued.
    if (!notice) {
        Log::Error(notice.message());
        downloading = notice.message();
        return;
    }
    if (const auto queued = std::find(notLoadedBundles.begin(), notLoadedBundles.end(), downloading);
        queued != notLoadedBundles.end()) {
        // Erased before the next download starts, so that `remaining` counts only files not yet
        // finished.
        notLoadedBundles.erase(queued);
        if (!notLoadedBundles.empty()) {
            DownloadFile(notLoadedBundles.front());
        } else {
            SetBar(Slid2, 0.0F);
            // Cleared before ClearSounds, which may start another download and set the name anew.
            downloading.clear();
            ClearSounds();
        }
    }
    // The description file is never put in the queue, so it is recognised by name here.
    if (downloading.find(descriptionFile) != std::string::npos) {
        ClearSounds();
    }
}

// With 3 files queued, the first at 50 percent gives (0 * 100 + 50) / 3, about 16.7, and the last
// at 50 percent gives (2 * 100 + 50) / 3, about 83.3.
float LoadFiles::OverallProgress(int queued, std::size_t remaining, float percent)
{
    // One file runs from 50 to 100, as the second of two would.
    const int files = std::max(queued, 1);
    // A single file is counted as two with one done: 0 percent gives (100 + 0) / 2 = 50 and 100
    // percent gives 100. The maximum above also keeps the divisor from being 0.
    const int counted = files == 1 ? 2 : files;
    const int done = counted - static_cast<int>(files == 1 ? 1 : remaining);
    return (static_cast<float>(done) * 100.0F + percent) / static_cast<float>(counted);
}

// Entry point of each loading pass: empties the table and the pack's clips, then starts with the
// sounds. It can run more than once in a pack start, as it follows every finished round of
// downloads.
void LoadFiles::ClearSounds()
{
    // Once GiveUpOn has stopped the chain, a new pass would only hide the error it shows.
    if (chainStopped) {
        return;
    }
    PackClearer clearer;
    // The table lets go of its handles before the clips behind them are destroyed.
    SelectedMod.sounds.Visit(clearer);
    // The clips of an earlier pass of this chain are no longer in the table.
    packClips.clear();
    if (!pcmod) {
        WWWAssetBundle(soundFile);
        return;
    }
    Log::Info("Loading PC Sounds");
    LoadSounds();
}

// Fills the table from the pack, then hands over to the pictures: directly for loose files,
// through the archive step for a packed one.
void LoadFiles::LoadSounds()
{
    PackFiller filler(*this, fileExtensionAudio);
    SelectedMod.sounds.Visit(filler);
    if (pcmod) {
        LoadTextures();
        return;
    }
    WWWAssetBundle(pictureFile);
}

// Finds one sound in the opened archive or in the pack's folder. Any failure gives an empty
// handle, so one bad file costs one sound and not the whole pack.
Handle<AudioClip> LoadFiles::GetSound(std::string_view path)
{
    if (!pcmod) {
        // Archive entries carry the "Assets/" prefix; loose files lie directly below the pack
        // folder.
        const std::string entry = std::string(assetRoot) + std::string(path);
        if (SelectedMod.SFX == nullptr || !SelectedMod.SFX->Contains(entry)) {
            return {};
        }
        Result<std::vector<std::uint8_t>> bytes = SelectedMod.SFX->Read(entry, MaxSoundBytes);
        if (!bytes) {
            Log::Warning("Cannot read the pack sound " + entry + ": " + bytes.error());
            return {};
        }
        return MakeClip(std::move(bytes).value(), LastSegment(path));
    }
    const PackFolder pack(PackPath());
    const fs::path file = pack.path() / fs::path(std::string(path));
    if (!pack.HoldsFile(file)) {
        Log::Info("Cant Find: " + std::string(path));
        return {};
    }
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MaxSoundBytes);
    if (!bytes) {
        Log::Warning("Cannot read the pack sound " + file.string() + ": " + bytes.error());
        return {};
    }
    return MakeClip(std::move(bytes).value(), LastSegment(path));
}

Handle<AudioClip> LoadFiles::GetAudioClipFromStorage_1(const fs::path& path)
{
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, MaxSoundBytes);
    if (!bytes) {
        Log::Warning("Cannot read the sound " + path.string() + ": " + bytes.error());
        return {};
    }
    // Named after the full path here, while GetSound uses the last segment.
    return MakeClip(std::move(bytes).value(), path.string());
}

// Decodes the bytes into a clip that `packClips` owns and returns a handle to it. The handle goes
// empty or stale-free only by that ownership, so the clip lives until the next ClearSounds or the
// end of the registry.
Handle<AudioClip> LoadFiles::MakeClip(std::vector<std::uint8_t> bytes, std::string name)
{
    AudioService* audio = scenes().services().Find<AudioService>();
    const AudioDecoder* decoder = scenes().services().Find<AudioDecoder>();
    if (audio == nullptr || decoder == nullptr) {
        Log::Warning("No sound decoder: the pack sound " + name + " is left out");
        return {};
    }
    Result<AudioClipId> made = LoadAudioClip(*audio, *decoder, std::move(bytes), name);
    if (!made) {
        Log::Warning("The pack sound " + name + " cannot be decoded: " + made.error());
        return {};
    }
    const std::optional<AudioClipInfo> info = audio->ClipInfo(*made);
    if (!info) {
        // No AudioClip owns the id yet, so it has to be destroyed by hand.
        audio->DestroyClip(*made);
        return {};
    }
    // The list holds pointers, so its growth does not move clips that handles already refer to.
    packClips.push_back(std::make_unique<AudioClip>(*audio, *made, *info));
    return packClips.back().get();
}

// Reports why a file did not open and leaves the decision to try again to GiveUpOn.
Result<std::shared_ptr<Archive>> LoadFiles::OpenPackFile(std::string_view name)
{
    ArchiveLibrary* library = archives();
    if (library == nullptr) {
        return Status::Error("this build cannot open pack files");
    }
    Result<std::shared_ptr<Archive>> opened = library->Open(PackPath() / name);
    if (!opened) {
        Log::Warning("Cannot open the pack file " + (PackPath() / name).string() + ": " + opened.error());
    }
    return opened;
}

// The count lasts across the passes of a pack start. The first failure gives 1 and returns false,
// so the caller queues the file again; if the new copy fails too, the count is 2 and the chain
// stops.
bool LoadFiles::GiveUpOn(std::string_view name)
{
    const auto found = failedOpens.find(name);
    const int failures = (found != failedOpens.end() ? found->second : 0) + 1;
    failedOpens.insert_or_assign(std::string(name), failures);
    if (failures < 2) {
        return false;
    }
    chainStopped = true;
    // `downloading` feeds the status line, so the player sees this message.
    downloading = "Cannot open pack file '" + std::string(name) + "'";
    Log::Error(downloading);
    return true;
}

void LoadFiles::Queue(std::string_view name)
{
    // A name queued twice would be downloaded twice and would raise the file count behind the
    // overall progress.
    if (std::find(notLoadedBundles.begin(), notLoadedBundles.end(), name) == notLoadedBundles.end()) {
        notLoadedBundles.emplace_back(name);
    }
}

void LoadFiles::SetBar(const Handle<SlideGUI>& bar, float value)
{
    // A scene may have no such bar; the value is then dropped.
    if (SlideGUI* slider = bar.Get()) {
        slider->SetValue(value);
    }
}

ArchiveLibrary* LoadFiles::archives() const { return scenes().services().Find<ArchiveLibrary>(); }

} // namespace facility
