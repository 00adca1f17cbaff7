#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/render/RenderIds.hpp"
#include "game/content/ModDatabase.hpp"
#include "game/content/ModDescription.hpp"

namespace facility {

class GameObject;
class Image;

namespace ui {
class Text;
}

// The mod browser, the menu's page of content packs: when the page is shown it asks the pack repository for its
// list of packs and each pack's description and preview, and shows one entry per pack as its data arrive; when
// the repository cannot be reached it lists the pack folders of the device instead. Loose packs on the device are
// always listed too, as "PC MOD". Choosing an entry runs that pack (`RunMod`).
//
// Everything the repository sends is outside content: names are checked as single file names, descriptions
// and pictures are read under caps, and an answer that arrives after the page was closed touches nothing.
class ServerTalk final : public Behaviour {
    FACILITY_COMPONENT(ServerTalk)

    static constexpr std::size_t MaxPreviewBytes = 8U * 1024U * 1024U;

    // The base of the requests: the repository's address, or the device's packs folder once offline.
    std::string Domain;
    // The repository was not reachable; stays set while the page exists.
    bool offline = false;
    std::optional<facility::ModDatabase> ModDatabase;
    std::vector<ModDescription> Mods;
    // The entry template, with the children "Header", "Bottom" and "Image" and a button on itself.
    Handle<GameObject> Panel;
    Handle<GameObject> SpawnPlace;
    // The built-in picture of an entry without a preview of its own.
    std::string defSprite;
    Handle<ui::Text> UIText;
    std::vector<Handle<GameObject>> loadedMods;

    void VisitFields(FieldVisitor& fields) override;

    // Runs the pack of the entry: the content and the services that hold it are made anew for it.
    void RunMod(const GameObject& entry);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using TextAnswer = void (*)(ServerTalk& page, const Result<std::string>& text, const std::string& pack);
    using BytesAnswer = void (*)(ServerTalk& page, const Result<std::vector<std::uint8_t>>& bytes,
                                 const ModDescription& description, const std::string& pack);

    void GetModDatabase();
    void GetAvailableMods();
    void AddModData(const std::string& pack);
    void addMod(const ModDescription& description, const std::string& pack);
    void GetOriginalGameMods();
    void ShowEntry(const std::string& pack, const std::string& header, const std::string& bottom, SpriteId preview);
    void SetStatus(const std::string& text, bool shown);

    void FetchText(const std::string& address, const std::string& pack, TextAnswer onText);
    void FetchPreview(const std::string& address, const ModDescription& description, const std::string& pack);
    [[nodiscard]] SpriteId MakePreview(const std::vector<std::uint8_t>& bytes);
    [[nodiscard]] std::filesystem::path PacksFolder() const;
    [[nodiscard]] std::string RepositoryBase() const;

    // Counts the page's showings: an answer for an earlier showing is dropped.
    std::uint64_t showing = 0;
    std::vector<TextureId> previewTextures;
    std::vector<SpriteId> previewSprites;
};

} // namespace facility
