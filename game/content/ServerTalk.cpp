/*
 * Fills the page of content packs and starts the pack the player picks. Each showing runs one
 * chain: the database gives the pack names, each name leads to a description, the description may
 * lead to a picture, and the result is one entry in the list. Two fetch helpers hide whether the
 * data come from the web or the device, so the later steps are the same for both. The `offline`
 * flag and `Domain` select the source and must be settled before packs are asked for. Web answers
 * come back later, so they carry the value of `showing` they were asked under and are dropped once
 * it has changed.
 */
#include "game/content/ServerTalk.hpp"

#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Preferences.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/http/HttpModule.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/ui/Button.hpp"
#include "engine/services/ui/Image.hpp"
#include "engine/services/ui/Text.hpp"
#include "game/content/ContentFolders.hpp"
#include "game/content/GPlayService.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/ModName.hpp"
#include "game/content/PackFolder.hpp"
#include "game/content/StartupScenes.hpp"
#include "game/gameflow/GameStart.hpp"
#include "game/interfaces/CustomRoomLoader.hpp"

namespace facility {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view loadingList = "Loading Mod List\nPlease Wait";
constexpr std::string_view databaseError = "Error when getting mod database: \n";
constexpr std::string_view looseBottom = "PC MOD";
constexpr std::string_view activePackPicture = "Achv055";
// The cap of the database also bounds every Mod.json, since both are read through `FetchText`.
constexpr std::size_t maxTextBytes = ModDatabase::MaxBytes;

// Looks at direct children only and stops at the first one with the name. If that child has no
// `T`, the answer is null even when a later child of the same name has one, so callers check for
// null.
template <typename T>
T* Child(const GameObject& entry, std::string_view name)
{
    for (Transform* child : entry.transform().children()) {
        if (child->gameObject().name() == name) {
            return child->gameObject().GetComponent<T>();
        }
    }
    return nullptr;
}

// A pack name from outside becomes a folder and part of an address: anything but a plain name is left out.
bool Acceptable(const std::string& name, std::string_view what)
{
    if (Status valid = CheckModName(name); !valid) {
        Log::Warning("The " + std::string(what) + " \"" + name + "\" is skipped: " + valid.message());
        return false;
    }
    return true;
}

} // namespace

const ComponentType& ServerTalk::StaticType()
{
    static const ComponentType type = ComponentType::Define<ServerTalk>("ServerTalk");
    return type;
}

void ServerTalk::VisitFields(FieldVisitor& fields)
{
    // `Mods` and `ModDatabase` are not visited; `OnEnable` empties both and the fetches fill them
    // again.
    fields.Field("Domain", Domain);
    fields.Field("offline", offline);
    fields.Field("Panel", Panel);
    fields.Field("SpawnPlace", SpawnPlace);
    fields.Field("defSprite", defSprite);
    fields.Field("UIText", UIText);
    fields.Field("loadedMods", loadedMods);
}

// Showing the page
void ServerTalk::OnEnable()
{
    // Must come before the first request, because each request copies the new value. For example,
    // the first showing asks under 1, closing makes it 2 and reopening 3, so a late answer marked
    // 1 is no longer taken.
    ++showing;
    for (const Handle<GameObject>& entry : loadedMods) {
        // An entry may already be gone, in which case its handle gives null and there is nothing
        // to destroy.
        if (GameObject* shown = entry.Get()) {
            scenes().Destroy(*shown);
        }
    }
    loadedMods.clear();
    SetStatus(std::string(loadingList), true);
    Mods.clear();
    ModDatabase.reset();
    // Set anew for each showing, because an offline pass replaces it with the packs folder. File
    // names are appended directly, so the base has to end in its own separator.
    Domain = RepositoryBase();
    GetModDatabase();
}

// Changing the count here makes answers stale as soon as the page closes, not only when it is
// opened again.
void ServerTalk::OnDisable() { ++showing; }

void ServerTalk::OnDestroy()
{
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (render == nullptr) {
        return;
    }
    // Sprites go before the textures they were made from. Both lists hold what `MakePreview`
    // created over all showings, as `OnEnable` destroys the entries but leaves their pictures
    // alone.
    for (const SpriteId sprite : previewSprites) {
        render->scene().DestroySprite(sprite);
    }
    for (const TextureId texture : previewTextures) {
        render->scene().DestroyTexture(texture);
    }
}

void ServerTalk::GetModDatabase()
{
    // Once a showing has failed to get the database, later ones skip the request and go straight
    // to the device.
    if (offline) {
        GetAvailableMods();
        return;
    }
    // The answer is a plain function pointer, so the lambda captures nothing and gets the page as
    // a parameter. The pack name is empty because this request belongs to no pack.
    FetchText(Domain + "Database.json", {}, [](ServerTalk& page, const Result<std::string>& text, const std::string&) {
        // The type is written with its namespace because the member `ModDatabase` hides its name
        // inside the class. A failed fetch is turned into a failed parse, so one branch below
        // handles both.
        Result<facility::ModDatabase> database =
            text ? facility::ModDatabase::Parse(*text) : Result<facility::ModDatabase>(text.status());
        if (!database) {
            Log::Warning("ERROR WHEN GETTING MOD DATABASE: \n" + database.error());
            Log::Info("SHOW OFFILINE MODS");
            page.SetStatus(std::string(databaseError) + database.error(), true);
            // Has to be set before `GetAvailableMods` runs below, which reads it to choose between
            // the names of the database and the folders of the device.
            page.offline = true;
        } else {
            Log::Info("Got data: " + *text);
            page.ModDatabase = std::move(database).value();
        }
        page.GetAvailableMods();
    });
}

void ServerTalk::GetAvailableMods()
{
    Log::Info(std::string("Getting Mod List, offline state: ") + (offline ? "True" : "False"));
    if (offline) {
        // The trailing slash matters: `AddModData` and `addMod` join the pack name straight onto
        // `Domain`.
        Domain = PacksFolder().string() + "/";
        if (Result<std::vector<std::string>> folders = ListFolder(PacksFolder(), {ListKind::Folders, {}}); folders) {
            for (const std::string& pack : *folders) {
                // Offline, each call reads its files and adds its entry before it returns, so
                // entries follow the order of the folder listing. Online they follow the order in
                // which answers arrive.
                AddModData(pack);
            }
        }
    } else if (ModDatabase) {
        for (const std::string& pack : ModDatabase->names) {
            Log::Info("Trying to add mod: " + pack);
            AddModData(pack);
        }
    }
    // Runs in both modes, and also when the folder listing above failed or the database named no
    // packs.
    GetOriginalGameMods();
}

void ServerTalk::AddModData(const std::string& pack)
{
    // Checked before the name is joined into an address or path. A refused name drops this pack
    // only, and the loop of the caller goes on.
    if (!Acceptable(pack, "pack name")) {
        return;
    }
    FetchText(Domain + pack + "/Mod.json", pack,
              [](ServerTalk& page, const Result<std::string>& text, const std::string& name) {
                  Result<ModDescription> description =
                      text ? ModDescription::Parse(*text) : Result<ModDescription>(text.status());
                  // A pack without a readable description gets no entry and is not counted in
                  // `Mods`.
                  if (!description) {
                      Log::Warning("ERROR WHEN GETTING MOD: \n" + description.error());
                      return;
                  }
                  page.addMod(*description, name);
              });
}

void ServerTalk::addMod(const ModDescription& description, const std::string& pack)
{
    // Added before any entry is shown, because `ShowEntry` compares the size of this list with the
    // number of names in the database.
    Mods.push_back(description);
    if (description.Image.empty()) {
        Log::Info(description.ModName + " does not contain valid image, default will be used.");
        ShowEntry(pack, description.ModName, description.Bottom(), {});
        return;
    }
    // The picture name comes from the description, so it gets the same check as a pack name. A
    // refused picture costs the entry only its preview; the pack can still be chosen.
    if (!Acceptable(description.Image, "preview picture")) {
        ShowEntry(pack, description.ModName, description.Bottom(), {});
        return;
    }
    FetchPreview(Domain + pack + "/" + description.Image, description, pack);
}

void ServerTalk::GetOriginalGameMods()
{
    Log::Info("Getting PC mods");
    Result<std::vector<std::string>> folders = ListFolder(PacksFolder(), {ListKind::Folders, {}});
    if (!folders) {
        return;
    }
    for (const std::string& pack : *folders) {
        // A folder counts as a loose pack when a "sfx" or "gfx" subfolder is found in it. No
        // description is read, so the folder name serves as the header too.
        if (PackFolder(PacksFolder() / pack).FirstSubfolder({"sfx", "gfx"})) {
            ShowEntry(pack, pack, std::string(looseBottom), {});
        }
    }
}

// One entry under the list's parent, named after its pack; an empty preview shows the default picture.
void ServerTalk::ShowEntry(const std::string& pack, const std::string& header, const std::string& bottom,
                           SpriteId preview)
{
    const GameObject* panel = Panel.Get();
    GameObject* parent = SpawnPlace.Get();
    if (panel == nullptr || parent == nullptr) {
        return;
    }
    // The first entry hides the status text. With no entry at all, the loading or error message
    // stays on the page.
    SetStatus({}, false);
    GameObject& entry = scenes().Instantiate(*panel, parent->transform());
    // `RunMod` takes the pack to start from this object name, so it must stay the exact folder
    // name and not the displayed title.
    entry.SetName(pack);
    if (ui::Text* title = Child<ui::Text>(entry, "Header")) {
        title->text = header;
    }
    if (ui::Text* details = Child<ui::Text>(entry, "Bottom")) {
        details->text = bottom;
    }
    if (ui::Image* picture = Child<ui::Image>(entry, "Image")) {
        if (preview) {
            picture->SetSprite(preview);
        } else {
            // The default is given as a sprite name, while a preview is given as the id of a
            // sprite made at run time.
            picture->sprite = defSprite;
        }
        // Comes after both branches, so it applies to entries with a preview of their own as well.
        if (LoadFiles* content = LoadFiles::instance.Get(); content != nullptr && !content->original) {
            content->GetSprite(activePackPicture, *picture);
        }
    }
    if (ui::Button* choose = entry.GetComponent<ui::Button>()) {
        // The listener lives longer than this call, so it keeps handles and looks up the page and
        // the entry at the moment of the click.
        choose->onClick.AddListener([self = Handle<ServerTalk>(*this), chosen = Handle<GameObject>(entry)] {
            ServerTalk* page = self.Get();
            const GameObject* shown = chosen.Get();
            if (page != nullptr && shown != nullptr) {
                page->RunMod(*shown);
            }
        });
    }
    // Switched on only once the texts, picture and listener are in place.
    entry.SetActive(true);
    // `OnEnable` finds the entries to destroy through this list; an entry left out would remain
    // beside those of the next showing.
    loadedMods.emplace_back(entry);
    // Affects the log only. `Mods` holds the descriptions that could be read, so with three names
    // and one unreadable description it stops at 2 and the line is not written.
    if (ModDatabase && Mods.size() == ModDatabase->names.size()) {
        Log::Info("ALL MODS LOADED");
    }
}

void ServerTalk::RunMod(const GameObject& entry)
{
    // Rooms, services and content registry of the running game are destroyed before the scene is
    // loaded, so the next game does not start with the old pack's objects.
    for (CustomRoomLoader* rooms : scenes().FindObjectsOfType<CustomRoomLoader>(true)) {
        rooms->DestroyWithRooms();
    }
    if (GPlayService* services = scenes().FindObjectOfType<GPlayService>(true)) {
        scenes().Destroy(services->gameObject());
    }
    if (LoadFiles* registry = LoadFiles::instance.Get()) {
        scenes().Destroy(registry->gameObject());
    }
    const std::string& pack = entry.name();
    // Loose packs reach `ShowEntry` without a name check, so it is made here, before the name is
    // stored. A refused name starts the original game.
    if (pack != OriginalContentName && Acceptable(pack, "pack name")) {
        if (Preferences* stored = scenes().services().Find<Preferences>()) {
            // The preference is what hands the pack name on, since `LoadScene` is given only the
            // scene. It must therefore be written first.
            stored->SetString(ModPreference, pack);
        }
        scenes().LoadScene(ModGameScene);
    } else {
        scenes().LoadScene(OriginalGameScene);
    }
    // Left for last, because `pack` refers to the name held by an entry of the menu's own page.
    if (GameStart* menu = scenes().FindObjectOfType<GameStart>(true)) {
        scenes().Destroy(menu->gameObject());
    }
}

void ServerTalk::SetStatus(const std::string& text, bool shown)
{
    ui::Text* status = UIText.Get();
    if (status == nullptr) {
        return;
    }
    // Hiding leaves the old text in place, so callers may pass an empty one.
    if (shown) {
        status->text = text;
    }
    status->gameObject().SetActive(shown);
}

// Online a web request; offline a file of the device, which answers at once.
void ServerTalk::FetchText(const std::string& address, const std::string& pack, TextAnswer onText)
{
    if (offline) {
        // Here `onText` runs before `FetchText` returns; callers must have their state ready
        // before they call.
        onText(*this, ReadFileText(fs::path(address), maxTextBytes), pack);
        return;
    }
    HttpModule* web = scenes().services().Find<HttpModule>();
    if (web == nullptr) {
        // A missing web module is reported like a failed request, so for the database it leads to
        // the offline list.
        onText(*this, Status::Error("this build has no web access"), pack);
        return;
    }
    HttpRequest request;
    request.url = address;
    request.maxBytes = maxTextBytes;
    web->Get(*this, std::move(request),
             [self = Handle<ServerTalk>(*this), asked = showing, pack, onText](const HttpResult& result) {
                 ServerTalk* page = self.Get();
                 // The handle covers a page that was destroyed, the count one that was closed or
                 // reopened since the request.
                 if (page == nullptr || page->showing != asked) {
                     return;
                 }
                 onText(*page,
                        result.ok ? Result<std::string>(result.Text())
                                  : Result<std::string>(Status::Error(result.error)),
                        pack);
             });
}

void ServerTalk::FetchPreview(const std::string& address, const ModDescription& description, const std::string& pack)
{
    // The common end of all three ways out of this method. A picture that fails to arrive or to
    // decode leaves `preview` empty, and the entry is still shown.
    const auto show = [](ServerTalk& page, const Result<std::vector<std::uint8_t>>& bytes, const ModDescription& shown,
                         const std::string& name, const std::string& from) {
        SpriteId preview{};
        if (!bytes) {
            Log::Warning("ERROR WHEN GETTING IMAGE: \n" + bytes.error());
            Log::Info("TRACE: =" + from);
        } else {
            preview = page.MakePreview(*bytes);
        }
        page.ShowEntry(name, shown.ModName, shown.Bottom(), preview);
    };
    if (offline) {
        show(*this, ReadFileBytes(fs::path(address), MaxPreviewBytes), description, pack, address);
        return;
    }
    HttpModule* web = scenes().services().Find<HttpModule>();
    if (web == nullptr) {
        show(*this, Status::Error("this build has no web access"), description, pack, address);
        return;
    }
    HttpRequest request;
    request.url = address;
    request.maxBytes = MaxPreviewBytes;
    web->Get(*this, std::move(request),
             [self = Handle<ServerTalk>(*this), asked = showing, description, pack, address,
              show](const HttpResult& result) {
                 ServerTalk* page = self.Get();
                 if (page == nullptr || page->showing != asked) {
                     return;
                 }
                 // Reached only after the check above, so no texture is created for a showing that
                 // has ended.
                 show(*page,
                      result.ok ? Result<std::vector<std::uint8_t>>(result.bytes)
                                : Result<std::vector<std::uint8_t>>(Status::Error(result.error)),
                      description, pack, address);
             });
}

// The picture as a sprite over all of it, pivot in its middle, 100 pixels per unit; none when it cannot be read.
SpriteId ServerTalk::MakePreview(const std::vector<std::uint8_t>& bytes)
{
    Result<Image> picture = DecodeImage(bytes, ImageLimits{});
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (!picture || render == nullptr) {
        Log::Warning("The preview picture is refused: " + (picture ? std::string("no renderer") : picture.error()));
        return {};
    }
    // The size is read now because the picture is moved into the texture below.
    const float width = static_cast<float>(picture->width);
    const float height = static_cast<float>(picture->height);
    Result<TextureId> texture = render->scene().CreateTexture(std::move(picture).value());
    if (!texture) {
        return {};
    }
    // Recorded at once, so `OnDestroy` can release it.
    previewTextures.push_back(*texture);
    // At 100 pixels per unit, a picture of 256 by 128 pixels becomes a sprite of 2.56 by 1.28
    // units.
    const SpriteId sprite = render->scene().CreateSprite(SpriteData{.name = "preview",
                                                                    .texture = *texture,
                                                                    .rect = {0.0F, 0.0F, width, height},
                                                                    .pivot = {0.5F, 0.5F},
                                                                    .pixelsPerUnit = 100.0F});
    previewSprites.push_back(sprite);
    return sprite;
}

fs::path ServerTalk::PacksFolder() const { return scenes().services().Get<ContentFolders>().persistent / "mods"; }

std::string ServerTalk::RepositoryBase() const
{
    const LoadFiles* content = LoadFiles::instance.Get();
    return content != nullptr ? content->modRepository : std::string();
}

} // namespace facility
