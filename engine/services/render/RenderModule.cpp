/*
 * Runs a frame's rendering in a fixed order: copy component state into the scene, mirror and draw
 * the interface, render, free entries whose owners are gone, present. Components reach the scene
 * by two paths, a list synced each phase and the scene's change feed, and the resting flag marks
 * those that left the first for the second. Own ties resources to owners through handles, which is
 * how FreeOrphans later finds what to release.
 */
#include "engine/services/render/RenderModule.hpp"

#include "engine/core/FrameStats.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/services/platform/PlatformService.hpp"
#include "engine/services/render/RenderComponent.hpp"
#include "engine/services/ui/UiMirror.hpp"

namespace facility {

// The renderer is set up before the assets, which are built on its scene. The folder is copied
// into the assets, not moved, because the font path still needs it.
RenderModule::RenderModule(SceneManager& scenes, PlatformService& platform, std::unique_ptr<RenderService> renderer,
                           std::string contentFolder)
    : sceneManager(scenes), window(platform), renderService(std::move(renderer)),
      sharedAssets(renderService->Scene(), contentFolder, renderService->DrawsTexturePixels()),
      changesReader(scenes.changes().AddReader()), fontFile(contentFolder + "/" + FontAtlas::builtInFontFile)
{
    Services& services = scenes.services();
    services.Provide<RenderModule>(*this);
    services.Provide<RenderService>(*renderService);
    services.Provide<RenderAssets>(sharedAssets);
    services.Provide<UiSystem>(interface);
}

// The services are withdrawn in the body, while the members they refer to still exist.
RenderModule::~RenderModule()
{
    Services& services = sceneManager.services();
    services.Withdraw<UiSystem>(interface);
    services.Withdraw<RenderAssets>(sharedAssets);
    services.Withdraw<RenderService>(*renderService);
    services.Withdraw<RenderModule>(*this);
    sceneManager.changes().RemoveReader(changesReader);
}

void RenderModule::Own(const Component& owner, Resource resource)
{
    owned.push_back({Handle<Component>(const_cast<Component&>(owner)), resource});
}

void RenderModule::Track(RenderComponent& component)
{
    if (component.FollowsEveryFrame()) {
        tracked.emplace_back(component);
    }
}

void RenderModule::Render()
{
    const int width = window.Width();
    const int height = window.Height();
    scene().SetScreenSize(width, height);
    interface.SetScreenSize(width, height);
    {
        const FrameStats::Timer timer(sceneManager.services().Find<FrameStats>(), FrameStats::Phase::RenderSync,
                                      FrameStats::Phase::Draw);
        SyncComponents();
    }
    if (MirrorInterface(sceneManager, interface) > 0) {
        LoadFonts();
    }
    interface.Draw(scene());
    renderService->Render();
    // Runs after the draw, so an entry whose owner has gone stays in the scene until this frame's
    // rendering is done.
    FreeOrphans();
    // The platform is told only of a change: a steady target of 60 is passed once. As
    // passedFrameRate starts at 0, a target of 0 is passed only after another value was.
    if (const int target = scene().Quality().targetFrameRate; target != passedFrameRate) {
        window.SetTargetFrameRate(target);
        passedFrameRate = target;
    }
    window.Present();
}

void RenderModule::SyncComponents()
{
    RenderScene& target = scene();
    // By index: a sync may make a component's first entry, which joins the list behind the ones kept so far.
    std::size_t kept = 0;
    // Kept handles are packed towards the front. Of five handles with the second gone and the
    // fourth not drawn, the first, third and fifth end in slots 0, 1 and 2 and the list shrinks to
    // 3. The count kept never passes i, so no unread handle is overwritten.
    for (std::size_t i = 0; i < tracked.size(); ++i) {
        RenderComponent* component = tracked[i].Get();
        if (component == nullptr) {
            continue;
        }
        // Synced before the drawn check, so a component that was switched off gets one last copy
        // that carries this state into its entry.
        component->SyncToScene(target);
        if (component->IsDrawn()) {
            tracked[kept++] = tracked[i];
        } else {
            component->resting = true;
        }
    }
    tracked.resize(kept);
    // Must follow the resize, which would otherwise cut off the woken components appended here.
    SyncChangedObjects();
}

void RenderModule::SyncChangedObjects()
{
    RenderScene& target = scene();
    // Children take their pose and active state from their parents, so a change to one object
    // means walking everything under it.
    const auto syncTree = [this, &target](GameObject& root, const auto& self) -> void {
        for (const auto& component : root.components()) {
            RenderComponent* render = AsRenderComponent(*component);
            if (render == nullptr || !render->HasEntry()) {
                continue;
            }
            if (render->SyncsOnChange()) {
                render->SyncToScene(target);
            } else if (render->resting && render->IsDrawn()) {
                // Clearing the flag keeps a second visit in the same read, as when a parent and
                // its child are both named, from listing the component twice.
                render->resting = false;
                tracked.emplace_back(*render);
                render->SyncToScene(target);
            }
        }
        for (Transform* child : root.transform().children()) {
            self(child->gameObject(), self);
        }
    };
    sceneManager.changes().Read(changesReader, [&syncTree](GameObject& object) { syncTree(object, syncTree); });
}

RenderComponent* RenderModule::AsRenderComponent(Component& component)
{
    const bool render = renderTypes.Of(component.Type(),
                                       [&component] { return dynamic_cast<RenderComponent*>(&component) != nullptr; });
    return render ? static_cast<RenderComponent*>(&component) : nullptr;
}

void RenderModule::FreeOrphans()
{
    // An owner goes only in a destroy flush: until the scene has removed something, nothing is orphaned.
    const std::uint64_t removals = sceneManager.removals();
    if (removals == removalsSeen) {
        return;
    }
    removalsSeen = removals;
    std::erase_if(owned, [this](const Owned& entry) {
        if (entry.owner) {
            return false;
        }
        Release(entry.resource);
        return true;
    });
}

void RenderModule::Release(const Resource& resource)
{
    RenderScene& target = scene();
    std::visit(
        [&](const auto& id) {
            using Id = std::decay_t<decltype(id)>;
            if constexpr (std::is_same_v<Id, CameraId>) {
                target.DestroyCamera(id);
            } else if constexpr (std::is_same_v<Id, RendererId>) {
                target.DestroyRenderer(id);
            } else if constexpr (std::is_same_v<Id, LightId>) {
                target.DestroyLight(id);
            } else if constexpr (std::is_same_v<Id, LensFlareId>) {
                target.DestroyLensFlare(id);
            } else if constexpr (std::is_same_v<Id, ParticleSystemId>) {
                target.DestroyParticleSystem(id);
            } else if constexpr (std::is_same_v<Id, MaterialId>) {
                target.DestroyMaterial(id);
            } else if constexpr (std::is_same_v<Id, MeshId>) {
                target.DestroyMesh(id);
            } else {
                // Only UiElementId gets here, and it belongs to the interface, not the scene. A
                // new kind of scene id needs its own branch above.
                interface.Destroy(id);
            }
        },
        resource);
}

void RenderModule::LoadFonts()
{
    if (!fontTried) {
        // Set before the read, so an unreadable file costs one attempt and one warning. The bytes
        // then stay empty and BakeFontSize turns later requests away.
        fontTried = true;
        Result<std::vector<std::uint8_t>> bytes = FontAtlas::ReadFontFile(fontFile);
        if (!bytes.ok()) {
            Log::Warning("interface texts are not drawn: " + bytes.error());
            return;
        }
        fontBytes = std::move(bytes).value();
        BakeFontSize(FontAtlas::bakeHeights[0]);
    }
    for (const float height : interface.TakeMissingFontSizes()) {
        BakeFontSize(height);
    }
}

void RenderModule::BakeFontSize(float height)
{
    // The height is recorded before the bake, so a size that fails is neither tried nor reported
    // again.
    if (fontBytes.empty() || !bakedFontSizes.insert(height).second) {
        return;
    }
    const std::string problem = bakedFontSizes.size() == 1 ? "interface texts are not drawn: "
                                                           : "large interface texts are drawn from a smaller font: ";
    Result<FontAtlas> font = FontAtlas::Build(fontBytes, height);
    if (!font.ok()) {
        Log::Warning(problem + font.error());
        return;
    }
    const Result<TextureId> atlas = scene().CreateTexture(font->TakeAtlasImage());
    if (!atlas.ok()) {
        Log::Warning(problem + atlas.error());
        return;
    }
    interface.AddFontSize(std::make_shared<const FontAtlas>(std::move(font).value()), *atlas);
}

} // namespace facility
