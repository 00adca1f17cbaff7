// The content registry's pack pictures: loading them, replacing material textures, and the look-ups by name.
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/archive/Archive.hpp"
#include "engine/services/archive/ArchiveLibrary.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/RenderModule.hpp"
#include "engine/services/render/SpriteRenderer.hpp"
#include "engine/services/ui/Image.hpp"
#include "game/content/LoadFiles.hpp"
#include "game/content/PackFolder.hpp"
#include "game/gameflow/LoadingScreenDescriptions.hpp"
#include "game/interfaces/CustomRoomLoader.hpp"

namespace facility {

namespace {

namespace fs = std::filesystem;

// BundleTexture puts this before the name it is given, so "UI/menu.png" is read from the entry
// "Assets/UI/menu.png".
constexpr std::string_view assetRoot = "Assets/";

// A picture name up to its first ".": "menublack.jpg" and "menublack" both give "menublack".
std::string_view Stem(std::string_view name) { return name.substr(0, name.find('.')); }

// A bundle picture is named after its file stem: "Assets/UI/menublack.jpg" gives "menublack".
std::string FileStem(std::string_view path)
{
    // Without a "/" rfind gives npos, and npos + 1 wraps round to 0, so the whole path counts as
    // the file name.
    const std::string_view file = path.substr(path.rfind('/') + 1);
    // Only the last extension goes: "a.b.jpg" gives "a.b", where Stem would give "a".
    return std::string(file.substr(0, file.rfind('.')));
}

// The name is set only on a decoded picture; a failure goes back with its error for the caller to
// log.
Result<Image> DecodePicture(std::span<const std::uint8_t> bytes, std::string name)
{
    Result<Image> picture = DecodeImage(bytes, ImageLimits{});
    if (picture) {
        picture->name = std::move(name);
    }
    return picture;
}

} // namespace

// Takes one of two routes: the pack's archive, read in one go, or loose files, read by a coroutine
// over many frames. Both must end in AssignTextures even when no picture loads, because that is
// where the hop to the menu is asked for.
void LoadFiles::LoadTextures()
{
    Log::Info("Loading Textures.");
    if (!pcmod) {
        if (SelectedMod.GFX != nullptr) {
            // A picture that cannot be decoded costs only itself. Names lose their extension here,
            // which suits AssignTextures, as it adds ".jpg" or ".png" back before it compares.
            for (ArchiveEntry& entry : SelectedMod.GFX->ReadAllOfKind({".png", ".jpg"}, MaxPictureBytes)) {
                Result<Image> picture = DecodePicture(entry.bytes, FileStem(entry.path));
                if (!picture) {
                    Log::Warning("The pack picture " + entry.path + " is refused: " + picture.error());
                    continue;
                }
                AppendPicture(std::move(picture).value());
            }
        }
        if (ArchiveLibrary* library = archives()) {
            library->Close(PackPath() / "gfx");
        }
        // From here on BundleTexture returns at its null check, so it can add pictures only while
        // the archive is still held.
        SelectedMod.GFX.reset();
        AssignTextures();
        return;
    }
    const PackFolder pack(PackPath());
    const std::optional<fs::path> gfx = pack.FirstSubfolder({"gfx"});
    std::vector<fs::path> files;
    // Without a "gfx" folder the list is empty, but the coroutine still starts and reaches
    // AssignTextures.
    for (fs::path& file : gfx ? pack.PicturesBelow(*gfx) : std::vector<fs::path>{}) {
        // Light maps stay with the rooms they were baked for.
        if (file.extension() == ".png" && file.string().find("_lm") != std::string::npos) {
            continue;
        }
        files.push_back(std::move(file));
    }
    // The list is moved into the coroutine, which goes on running after this method's locals are
    // gone.
    StartCoroutine(LoadLoosePictures(std::move(files)));
}

// One picture a frame, so a large pack does not stop the loading screen; the pictures keep the listing's order.
Routine LoadFiles::LoadLoosePictures(std::vector<fs::path> files)
{
    const PackFolder pack(PackPath());
    for (const fs::path& file : files) {
        co_await NextFrame();
        // Frames pass between the listing and this read, so the file is checked again just before
        // it is opened.
        if (!pack.HoldsFile(file)) {
            Log::Info("Cant Find File: " + file.string());
            continue;
        }
        Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(file, MaxPictureBytes);
        // Loose pictures keep their extension in the name, such as "wall.png". A failed read
        // passes its status on, so the one check below reports read and decode errors alike.
        Result<Image> picture = bytes ? DecodePicture(*bytes, file.filename().string()) : Result<Image>(bytes.status());
        if (!picture) {
            Log::Error(file.string() + ": " + picture.error());
            continue;
        }
        AppendPicture(std::move(picture).value());
    }
    AssignTextures();
}

// Replaces the main texture of the listed materials, then lets the custom rooms do theirs, and
// last asks for the menu. Call it once the picture list is complete, since pictures added later
// are not assigned. With no renderer no material is found, but the remaining steps still run.
void LoadFiles::AssignTextures()
{
    RenderModule* render = scenes().services().Find<RenderModule>();
    for (const GameTextures& entry : materials) {
        for (const PackTexture& picture : SelectedMod.textures) {
            // A picture named "wall" serves an entry whose textureName is "wall.jpg" or
            // "wall.png". The search goes on after a match, so a later picture with the same name
            // replaces an earlier one.
            if (picture.name + ".jpg" != entry.textureName && picture.name + ".png" != entry.textureName) {
                continue;
            }
            for (const std::string& name : entry.materials) {
                Material* material =
                    render != nullptr ? render->scene().FindMaterial(render->assets().NamedMaterial(name)) : nullptr;
                if (material != nullptr) {
                    material->SetTexture("_MainTex", TextureRef{.texture = picture.texture});
                }
            }
        }
    }
    AssignCustomRoomTextures();
    Log::Info("Textures Assigned. Loading Scene!");
    HopToMenuSoon();
}

void LoadFiles::AssignCustomRoomTextures()
{
    for (CustomRoomLoader* rooms : scenes().FindObjectsOfType<CustomRoomLoader>(true)) {
        rooms->AssignRoomTextures();
    }
}

void LoadFiles::LoadOther(const fs::path& file, const std::shared_ptr<Archive>& other)
{
    // Each way out of this method has to call this, and only after the last read, because the tip
    // pictures come from the same archive as the descriptions.
    const auto close = [&] {
        if (ArchiveLibrary* library = archives()) {
            library->Close(file);
        }
    };
    const std::string descriptions(LoadingScreenDescriptions::FileName);
    if (other == nullptr || !other->Contains(descriptions)) {
        close();
        return;
    }
    Result<std::vector<std::uint8_t>> bytes = other->Read(descriptions, LoadingScreenDescriptions::MaxFileBytes);
    Result<std::vector<VYRLoadingScreenData>> entries =
        bytes ? LoadingScreenDescriptions::Parse(
                    std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
              : Result<std::vector<VYRLoadingScreenData>>(bytes.status());
    if (!entries) {
        Log::Warning("The pack's loading tips are refused: " + entries.error());
        close();
        return;
    }
    // A tip whose picture cannot be read or decoded is still added, with an empty sprite.
    for (VYRLoadingScreenData& entry : *entries) {
        if (!entry.image.empty()) {
            Result<std::vector<std::uint8_t>> picture = other->Read(entry.image, MaxPictureBytes);
            Result<Image> decoded =
                picture ? DecodePicture(*picture, FileStem(entry.image)) : Result<Image>(picture.status());
            std::optional<PackTexture> texture = decoded ? MakeTexture(std::move(decoded).value()) : std::nullopt;
            if (!texture) {
                Log::Warning("The loading tip picture " + entry.image +
                             " is left out: " + (decoded ? std::string("no renderer") : decoded.error()));
            }
            // The tip's texture is not added to SelectedMod.textures, so the look-ups by name do
            // not find it; the sprite is the tip's only link to it.
            entry.imageSprite = texture ? SpriteOf(*texture) : SpriteId{};
        }
        loadingScreenData.push_back(std::move(entry));
    }
    close();
}

// Look-ups

void LoadFiles::GetSprite(std::string_view name, ui::Image& image)
{
    // The loop does not stop at a match, so the last picture with the stem stays on the image.
    // With no match the image keeps the sprite it had.
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && Stem(picture.name) == Stem(name)) {
            image.SetSprite(SpriteOf(picture));
        }
    }
}

void LoadFiles::GetSprite(std::string_view name, SpriteRenderer& renderer)
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && Stem(picture.name) == Stem(name)) {
            renderer.SetSprite(SpriteOf(picture));
        }
    }
}

// Unlike the overloads that set a component, this returns the first match in list order.
SpriteId LoadFiles::GetSprite(std::string_view name, SpriteId fallback)
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && Stem(picture.name) == Stem(name)) {
            return SpriteOf(picture);
        }
    }
    return fallback;
}

// An Image is preferred, and the SpriteRenderer is looked for only when there is none. An object
// with neither is left alone.
void LoadFiles::GetSprite(std::string_view name, const GameObject& object)
{
    if (ui::Image* image = object.GetComponent<ui::Image>()) {
        GetSprite(name, *image);
    } else if (SpriteRenderer* renderer = object.GetComponent<SpriteRenderer>()) {
        GetSprite(name, *renderer);
    }
}

// Compares the whole name, case and extension included: "menublack" does not find "menublack.jpg",
// though GetSprite would.
void LoadFiles::GetSpriteFullName(std::string_view name, ui::Image& image)
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && picture.name == name) {
            image.SetSprite(SpriteOf(picture));
        }
    }
}

void LoadFiles::GetSpriteFullName(std::string_view name, SpriteRenderer& renderer)
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && picture.name == name) {
            renderer.SetSprite(SpriteOf(picture));
        }
    }
}

SpriteId LoadFiles::GetSpriteFullName(std::string_view name, SpriteId fallback)
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && picture.name == name) {
            return SpriteOf(picture);
        }
    }
    return fallback;
}

// Matches any picture whose name contains the stem, so "door.jpg" can find "olddoor"; the first in
// list order wins. The pointer leads into SelectedMod.textures, so use it before that list
// changes.
const PackTexture* LoadFiles::GetTex(std::string_view name) const
{
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && picture.name.find(Stem(name)) != std::string::npos) {
            return &picture;
        }
    }
    return nullptr;
}

// Ignores ASCII case, and cuts only the asked name to its stem: "Menu.png" becomes "menu" and
// finds a picture named "MENU". The pointer has the same limits as the one from GetTex.
const PackTexture* LoadFiles::GetTextureFile(std::string_view name) const
{
    const std::string wanted = ToLowerAscii(Stem(name));
    for (const PackTexture& picture : SelectedMod.textures) {
        if (!picture.name.empty() && ToLowerAscii(picture.name) == wanted) {
            return &picture;
        }
    }
    return nullptr;
}

// Makes one sprite for a texture and hands out the same one on later calls. Pictures without a
// texture get an empty id and are not stored, so they cannot match one another in the search.
SpriteId LoadFiles::SpriteOf(const PackTexture& picture)
{
    for (const auto& [texture, made] : sprites) {
        if (texture == picture.texture) {
            return made;
        }
    }
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (render == nullptr || !picture.texture) {
        return {};
    }
    // The sprite covers the whole picture, and at 100 pixels per unit a 200 by 100 picture
    // measures 2 by 1 units.
    const SpriteId sprite = render->scene().CreateSprite(SpriteData{
        .name = picture.name,
        .texture = picture.texture,
        .rect = {0.0F, 0.0F, static_cast<float>(picture.width), static_cast<float>(picture.height)},
        .pivot = {0.0F, 0.0F},
        .pixelsPerUnit = 100.0F,
    });
    sprites.emplace_back(picture.texture, sprite);
    return sprite;
}

// Loaders that single pictures and sounds go through

void LoadFiles::BundleTexture(std::string_view file)
{
    const std::string entry = std::string(assetRoot) + std::string(file);
    if (SelectedMod.GFX == nullptr) {
        return;
    }
    Result<std::vector<std::uint8_t>> bytes = SelectedMod.GFX->Read(entry, MaxPictureBytes);
    // The name keeps its extension here: "UI/menu.png" is stored as "menu.png", while LoadTextures
    // would store "menu".
    Result<Image> picture =
        bytes ? DecodePicture(*bytes, std::string(file.substr(file.rfind('/') + 1))) : Result<Image>(bytes.status());
    if (!picture) {
        Log::Warning("The pack picture " + entry + " is refused: " + picture.error());
        return;
    }
    AppendPicture(std::move(picture).value());
}

// The picture is named after its full path and goes only to the caller, not into
// SelectedMod.textures. A failure is logged here or in MakeTexture, so callers need only test for
// an empty result.
std::optional<PackTexture> LoadFiles::GetTexFromStorage_1(const fs::path& path)
{
    Result<std::vector<std::uint8_t>> bytes = ReadFileBytes(path, MaxPictureBytes);
    Result<Image> picture = bytes ? DecodePicture(*bytes, path.string()) : Result<Image>(bytes.status());
    if (!picture) {
        Log::Error(path.string() + ": " + picture.error());
        return std::nullopt;
    }
    return MakeTexture(std::move(picture).value());
}

void LoadFiles::GetTextureFromStorage(const fs::path& path, MaterialId materialId, std::string_view property)
{
    std::optional<PackTexture> texture = GetTexFromStorage_1(path);
    RenderModule* render = scenes().services().Find<RenderModule>();
    Material* material = render != nullptr ? render->scene().FindMaterial(materialId) : nullptr;
    // Both checks are needed: without a renderer the texture can hold a value while there is no
    // material to set it on.
    if (texture && material != nullptr) {
        material->SetTexture(property, TextureRef{.texture = texture->texture});
    }
}

// Each call reads and decodes the file again, so keep the id if the sprite is needed more than
// once. A failed load gives an empty id.
SpriteId LoadFiles::GetSpriteFromStorage_1(const fs::path& path)
{
    const std::optional<PackTexture> texture = GetTexFromStorage_1(path);
    return texture ? SpriteOf(*texture) : SpriteId{};
}

void LoadFiles::AppendPicture(Image picture)
{
    if (std::optional<PackTexture> texture = MakeTexture(std::move(picture))) {
        SelectedMod.textures.push_back(std::move(*texture));
    }
}

// A run without a renderer keeps the picture's name and size, so the look-ups by name still answer.
std::optional<PackTexture> LoadFiles::MakeTexture(Image picture)
{
    // The name and size are copied before the picture is moved into CreateTexture; the warning
    // below relies on that copy of the name.
    PackTexture texture{.name = picture.name, .texture = {}, .width = picture.width, .height = picture.height};
    RenderModule* render = scenes().services().Find<RenderModule>();
    if (render == nullptr) {
        return texture;
    }
    Result<TextureId> made = render->scene().CreateTexture(std::move(picture));
    if (!made) {
        Log::Warning("The pack picture " + texture.name + " cannot be made a texture: " + made.error());
        return std::nullopt;
    }
    texture.texture = *made;
    // Records textures that are in no picture list too, such as those of loading tips and single
    // files.
    madeTextures.push_back(*made);
    return texture;
}

} // namespace facility
