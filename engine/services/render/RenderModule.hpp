#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/scene/ChangeFeed.hpp"
#include "engine/scene/ComponentTypeCache.hpp"
#include "engine/scene/FrameHooks.hpp"
#include "engine/services/render/RenderAssets.hpp"
#include "engine/services/render/RenderService.hpp"
#include "engine/services/ui/UiSystem.hpp"

namespace facility {

class Component;
class ComponentType;
class PlatformService;
class RenderComponent;
class SceneManager;

// The render phase of the frame. It owns the renderer, the shared render assets and the user interface, and
// offers all three (and itself) to components through the scene's services. Each render phase it copies every
// camera, renderer, light and lens flare component into the render scene, mirrors the interface objects into the
// interface, draws the cameras by depth with the interface over them, takes requested screenshots, frees the
// entries of components that are gone and shows the frame, paced to the quality settings' frame-rate target.
class RenderModule final : public FrameHooks {
public:
    // An entry in the render scene or the interface that belongs to a component.
    using Resource =
        std::variant<CameraId, RendererId, LightId, LensFlareId, ParticleSystemId, MaterialId, MeshId, UiElementId>;

    // Textures named by templates are read from `contentFolder` + "/textures/", the interface's font from its
    // "fonts" folder.
    RenderModule(SceneManager& scenes, PlatformService& platform, std::unique_ptr<RenderService> renderer,
                 std::string contentFolder);
    ~RenderModule() override;
    RenderModule(const RenderModule&) = delete;
    RenderModule& operator=(const RenderModule&) = delete;

    [[nodiscard]] RenderService& service() { return *renderService; }
    [[nodiscard]] RenderScene& scene() { return renderService->Scene(); }
    [[nodiscard]] RenderAssets& assets() { return sharedAssets; }
    [[nodiscard]] UiSystem& ui() { return interface; }

    // Saves the picture of the next render phase to a PNG file.
    void RequestScreenshot(std::string path) { renderService->RequestScreenshot(std::move(path)); }

    // The entry is freed at the first render phase after its owner is gone.
    void Own(const Component& owner, Resource resource);
    // The component is copied into the render scene every render phase while it is drawn, or, when it syncs on
    // change, in the render phases after a change to its object. A component that follows every frame rests while
    // it is not drawn (its entry stays switched off) until the change feed names its object again: room culling
    // switches most of a level off.
    void Track(RenderComponent& component);

    void Render() override;

private:
    struct Owned {
        Handle<Component> owner;
        Resource resource;
    };

    void SyncComponents();
    // The components that sync on change, and the resting ones drawn again, on the objects the scene's change feed
    // names and under them.
    void SyncChangedObjects();
    // The component as a render component, or null; told by its type, which is cast once.
    [[nodiscard]] RenderComponent* AsRenderComponent(Component& component);
    void FreeOrphans();
    void Release(const Resource& resource);
    // Reads the font once, then bakes each size the interface's texts asked for that is not baked yet.
    void LoadFonts();
    void BakeFontSize(float height);

    SceneManager& sceneManager;
    PlatformService& window;
    std::unique_ptr<RenderService> renderService;
    RenderAssets sharedAssets;
    UiSystem interface;
    std::vector<Owned> owned;
    std::uint64_t removalsSeen = 0; // the scene's removal count when FreeOrphans last looked
    std::vector<Handle<RenderComponent>> tracked;
    ComponentTypeCache<bool> renderTypes; // whether each component type is a render component
    ChangeFeed::Reader changesReader;
    std::string fontFile;
    std::vector<std::uint8_t> fontBytes;
    std::set<float> bakedFontSizes;
    bool fontTried = false;
    int passedFrameRate = 0; // the quality settings' frame-rate target last handed to the platform
};

} // namespace facility
