/*
 * Keeps what the renderer draws in tables addressed by generational ids, where looking up a stale
 * id gives null. Renderer visibility is worked out in batches: creating a renderer or fetching a
 * writable one queues it, and CompleteRenderPhase refreshes the queued ones and retests the whole
 * tested list when the camera frustums changed. IsVisible only reads that result. Code that writes
 * to a renderer must fetch it anew in each phase, because a pointer kept from an earlier one
 * queues nothing.
 */
#include "engine/services/render/RenderScene.hpp"

#include <algorithm>
#include <utility>

#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

namespace {

// With no frustums the answer is false, so a phase without cameras hides each renderer that
// depends on testing.
bool SeenByAny(const std::vector<FrustumPlanes>& frustums, const Bounds& worldBounds)
{
    return std::any_of(frustums.begin(), frustums.end(),
                       [&](const FrustumPlanes& planes) { return TestPlanesAABB(planes, worldBounds); });
}

} // namespace

void RenderScene::SetScreenSize(int width, int height)
{
    // A window of 0 by 0 counts as 1 by 1, which gives the camera rectangles a positive screen
    // size to work from.
    screenWidth = std::max(width, 1);
    screenHeight = std::max(height, 1);
}

Result<MeshId> RenderScene::CreateMesh(MeshData data)
{
    if (Status valid = data.Validate(); !valid) {
        return valid;
    }
    // Bounds set by the caller are replaced, since LocalBounds and the visibility tests read them
    // from the mesh.
    data.RecalculateBounds();
    return meshes.Insert({std::move(data), nextRevision++});
}

Status RenderScene::UpdateMesh(MeshId id, MeshData data)
{
    MeshEntry* entry = meshes.Get(id);
    if (entry == nullptr) {
        return Status::Error("no such mesh");
    }
    if (Status valid = data.Validate(); !valid) {
        return valid;
    }
    data.RecalculateBounds();
    // Compared before the old data is overwritten below. Equal bounds spare a recheck of every
    // renderer, and a flag set by an earlier change is kept.
    boundsSourcesChanged = boundsSourcesChanged || data.bounds != entry->data.bounds;
    *entry = {std::move(data), nextRevision++};
    return Status::Ok();
}

const MeshData* RenderScene::FindMesh(MeshId id) const
{
    const MeshEntry* entry = meshes.Get(id);
    return entry == nullptr ? nullptr : &entry->data;
}

// Erase stands left of the || because the right side is skipped once the left is true. With the
// flag first, a mesh destroyed after another bounds change would stay in the table.
void RenderScene::DestroyMesh(MeshId id) { boundsSourcesChanged = meshes.Erase(id) || boundsSourcesChanged; }

std::uint64_t RenderScene::Revision(MeshId id) const
{
    const MeshEntry* entry = meshes.Get(id);
    return entry == nullptr ? 0 : entry->revision;
}

std::uint64_t RenderScene::Revision(TextureId id) const
{
    const TextureEntry* entry = textures.Get(id);
    return entry == nullptr ? 0 : entry->revision;
}

Result<TextureId> RenderScene::CreateTexture(Image image)
{
    // The cast makes the product a size_t: 2 by 3 pixels need 24 values, while 30000 by 30000 need
    // 3600000000, more than a 32-bit int holds.
    if (image.IsEmpty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4U) {
        return Result<TextureId>::Error("texture '" + image.name + "' has no pixels or the wrong number of them");
    }
    return textures.Insert({std::move(image), nextRevision++});
}

Result<TextureId> RenderScene::CreateTextureOfSize(Image image)
{
    if (image.IsEmpty() || !image.pixels.empty()) {
        return Result<TextureId>::Error("texture '" + image.name + "' has no size or has pixels");
    }
    return textures.Insert({std::move(image), nextRevision++});
}

Status RenderScene::UpdateTexture(TextureId id, Image image)
{
    TextureEntry* entry = textures.Get(id);
    if (entry == nullptr) {
        return Status::Error("no such texture");
    }
    // Checked before the entry is touched, so a refused image leaves the old texture and its
    // revision as they were.
    if (image.IsEmpty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4U) {
        return Status::Error("texture '" + image.name + "' has no pixels or the wrong number of them");
    }
    *entry = {std::move(image), nextRevision++};
    return Status::Ok();
}

const Image* RenderScene::FindTexture(TextureId id) const
{
    const TextureEntry* entry = textures.Get(id);
    return entry == nullptr ? nullptr : &entry->image;
}

void RenderScene::DestroyTexture(TextureId id) { textures.Erase(id); }

Result<RenderTextureId> RenderScene::CreateRenderTexture(RenderTextureDesc desc)
{
    if (desc.width < 1 || desc.height < 1 || desc.width > maxRenderTextureSize || desc.height > maxRenderTextureSize) {
        return Result<RenderTextureId>::Error("render texture size " + std::to_string(desc.width) + "x" +
                                              std::to_string(desc.height) + " is out of range");
    }
    return renderTextures.Insert(desc);
}

const RenderTextureDesc* RenderScene::FindRenderTexture(RenderTextureId id) const { return renderTextures.Get(id); }

void RenderScene::DestroyRenderTexture(RenderTextureId id) { renderTextures.Erase(id); }

SpriteId RenderScene::CreateSprite(SpriteData sprite) { return sprites.Insert(std::move(sprite)); }

const SpriteData* RenderScene::FindSprite(SpriteId id) const { return sprites.Get(id); }

void RenderScene::DestroySprite(SpriteId id) { boundsSourcesChanged = sprites.Erase(id) || boundsSourcesChanged; }

Result<MaterialId> RenderScene::CreateMaterial(std::string_view shader)
{
    if (!ShaderNames::IsKnown(shader)) {
        return Result<MaterialId>::Error("no shader named '" + std::string(shader) + "'");
    }
    Material material;
    material.shader = std::string(shader);
    return materials.Insert(std::move(material));
}

MaterialId RenderScene::CopyMaterial(MaterialId source)
{
    const Material* original = materials.Get(source);
    if (original == nullptr) {
        return {};
    }
    // The original lies in the same table that Insert adds to, so it is copied out first and the
    // insertion does not depend on that pointer staying valid.
    Material copy = *original;
    return materials.Insert(std::move(copy));
}

Material* RenderScene::FindMaterial(MaterialId id) { return materials.Get(id); }

const Material* RenderScene::FindMaterial(MaterialId id) const { return materials.Get(id); }

void RenderScene::DestroyMaterial(MaterialId id) { materials.Erase(id); }

// The number taken here stays with the camera and settles ties of equal depth in
// CamerasInDrawOrder.
CameraId RenderScene::CreateCamera(const CameraState& state) { return cameras.Insert({state, nextRevision++}); }

CameraState* RenderScene::FindCamera(CameraId id)
{
    CameraEntry* entry = cameras.Get(id);
    return entry == nullptr ? nullptr : &entry->state;
}

const CameraState* RenderScene::FindCamera(CameraId id) const
{
    const CameraEntry* entry = cameras.Get(id);
    return entry == nullptr ? nullptr : &entry->state;
}

void RenderScene::DestroyCamera(CameraId id) { cameras.Erase(id); }

RendererId RenderScene::CreateRenderer(RendererState state)
{
    RendererEntry entry;
    entry.state = std::move(state);
    const RendererId id = renderers.Insert(std::move(entry));
    NoteRendererChanged(id, *renderers.Get(id));
    return id;
}

RendererState* RenderScene::FindRenderer(RendererId id)
{
    RendererEntry* entry = renderers.Get(id);
    if (entry == nullptr) {
        return nullptr;
    }
    // Queued even if the caller only reads, because later writes through the pointer cannot be
    // noticed. The const overload queues nothing.
    NoteRendererChanged(id, *entry);
    return &entry->state;
}

void RenderScene::NoteRendererChanged(RendererId id, RendererEntry& entry)
{
    // The flag keeps an id in the list only once, however often the renderer is fetched before the
    // next refresh.
    if (!entry.changed) {
        entry.changed = true;
        changedRenderers.push_back(id);
    }
}

const RendererState* RenderScene::FindRenderer(RendererId id) const
{
    const RendererEntry* entry = renderers.Get(id);
    return entry == nullptr ? nullptr : &entry->state;
}

void RenderScene::DestroyRenderer(RendererId id)
{
    if (RendererEntry* entry = renderers.Get(id)) {
        // Must come before Erase, because StopTesting counts on each tested slot naming a live
        // renderer. An id still waiting in changedRenderers may stay there: CompleteRenderPhase
        // skips those it no longer finds.
        StopTesting(*entry);
        renderers.Erase(id);
    }
}

LightId RenderScene::CreateLight(const LightState& state) { return lights.Insert(state); }

LightState* RenderScene::FindLight(LightId id) { return lights.Get(id); }

void RenderScene::DestroyLight(LightId id) { lights.Erase(id); }

ParticleSystemId RenderScene::CreateParticleSystem(ParticleSystemState state)
{
    return particleSystems.Insert(std::move(state));
}

ParticleSystemState* RenderScene::FindParticleSystem(ParticleSystemId id) { return particleSystems.Get(id); }

void RenderScene::DestroyParticleSystem(ParticleSystemId id) { particleSystems.Erase(id); }

LensFlareId RenderScene::CreateLensFlare(const LensFlareState& state) { return lensFlares.Insert(state); }

LensFlareState* RenderScene::FindLensFlare(LensFlareId id) { return lensFlares.Get(id); }

void RenderScene::DestroyLensFlare(LensFlareId id) { lensFlares.Erase(id); }

Rect RenderScene::CameraPixelRect(CameraId id) const
{
    const CameraState* camera = FindCamera(id);
    if (camera == nullptr) {
        return {};
    }
    // A camera whose target texture is unset or destroyed falls back to the screen size.
    if (const RenderTextureDesc* target = renderTextures.Get(camera->targetTexture)) {
        return PixelRect(*camera, target->width, target->height);
    }
    return PixelRect(*camera, screenWidth, screenHeight);
}

Matrix4 RenderScene::CameraWorldToClip(CameraId id) const
{
    const CameraState* camera = FindCamera(id);
    return camera == nullptr ? Matrix4(1.0F) : WorldToClipMatrix(*camera, CameraPixelRect(id));
}

FrustumPlanes RenderScene::CameraFrustum(CameraId id) const { return CalculateFrustumPlanes(CameraWorldToClip(id)); }

std::vector<CameraId> RenderScene::CamerasInDrawOrder() const
{
    struct Candidate {
        CameraId id;
        float depth;
        std::uint64_t sequence;
    };
    std::vector<Candidate> candidates;
    cameras.ForEach([&](CameraId id, const CameraEntry& entry) {
        if (entry.state.enabled && !entry.state.frustumOnly) {
            candidates.push_back({id, entry.state.depth, entry.sequence});
        }
    });
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // Lower depth draws first, and the older camera wins a tie. Cameras created with depths 1,
        // 0 and 1 are drawn second, first, third. The sequence is needed because std::sort does
        // not keep the order of equal elements.
        return a.depth != b.depth ? a.depth < b.depth : a.sequence < b.sequence;
    });
    std::vector<CameraId> order;
    order.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        order.push_back(candidate.id);
    }
    return order;
}

Bounds RenderScene::LocalBounds(const RendererState& state) const
{
    if (state.localBounds) {
        return *state.localBounds;
    }
    if (const MeshData* mesh = FindMesh(state.mesh)) {
        return mesh->bounds;
    }
    if (const SpriteData* sprite = sprites.Get(state.sprite)) {
        // A sprite of 200 by 100 pixels at 100 pixels per unit with its pivot at (0.5, 0.5)
        // measures 2 by 1 and spans (-1, -0.5) to (1, 0.5), flat in z. Without a positive
        // pixelsPerUnit it shrinks to a point instead of dividing by zero.
        const float unit = sprite->pixelsPerUnit > 0.0F ? 1.0F / sprite->pixelsPerUnit : 0.0F;
        const Vector2 size{sprite->rect.width * unit, sprite->rect.height * unit};
        const Vector2 min = -sprite->pivot * size;
        return Bounds::FromMinMax({min, 0.0F}, {min + size, 0.0F});
    }
    return {};
}

Bounds RenderScene::WorldBounds(RendererId id) const
{
    const RendererState* state = FindRenderer(id);
    return state == nullptr ? Bounds{} : LocalBounds(*state).Transformed(state->worldMatrix);
}

void RenderScene::NoteCameraRendered(CameraId id)
{
    if (cameras.Contains(id)) {
        manuallyRendered.push_back(id);
    }
}

void RenderScene::CompleteRenderPhase(std::span<const CameraId> drawnCameras)
{
    std::vector<FrustumPlanes> frustums;
    const auto addFrustum = [&](CameraId id) {
        const CameraState* camera = FindCamera(id);
        if (camera != nullptr && !camera->frustumOnly) {
            frustums.push_back(CameraFrustum(id));
        }
    };
    std::for_each(drawnCameras.begin(), drawnCameras.end(), addFrustum);
    std::for_each(manuallyRendered.begin(), manuallyRendered.end(), addFrustum);
    manuallyRendered.clear();

    // A changed or destroyed mesh or sprite does not tell which renderers use it, so every
    // renderer is queued. RefreshRenderer then recomputes world bounds only for those whose own
    // bounds really differ.
    if (boundsSourcesChanged) {
        boundsSourcesChanged = false;
        renderers.ForEach([this](RendererId id, RendererEntry& entry) { NoteRendererChanged(id, entry); });
    }
    // The lists are compared in order, so a camera added, removed or drawn in another order counts
    // as a moved view too.
    const bool viewMoved = frustums != lastFrustums;
    for (const RendererId id : changedRenderers) {
        if (RendererEntry* entry = renderers.Get(id)) {
            // After a move the loop below tests the whole list anyway, so null tells
            // RefreshRenderer to bring the bounds up to date and leave out the test.
            RefreshRenderer(id, *entry, viewMoved ? nullptr : &frustums);
        }
    }
    changedRenderers.clear();
    if (!viewMoved) {
        return;
    }
    // Runs after the refreshes, so that slots added or moved there are tested with their new
    // bounds.
    for (TestedRenderer& renderer : tested) {
        renderer.visible = SeenByAny(frustums, renderer.worldBounds);
    }
    lastFrustums = std::move(frustums);
}

void RenderScene::RefreshRenderer(RendererId id, RendererEntry& entry, const std::vector<FrustumPlanes>* frustums)
{
    entry.changed = false;
    const RendererState& state = entry.state;
    // The answer is fixed here without a frustum test, so the renderer leaves the tested list and
    // keeps it in its entry. ForceVisible wins even over a disabled renderer; the other cases that
    // get here are hidden.
    if (state.visibilityOverride != VisibilityOverride::None || !state.enabled) {
        StopTesting(entry);
        entry.visible = state.visibilityOverride == VisibilityOverride::ForceVisible;
        return;
    }
    const Bounds local = LocalBounds(state);
    if (entry.testedSlot == NotTested) {
        entry.testedSlot = static_cast<std::uint32_t>(tested.size());
        tested.push_back({local.Transformed(state.worldMatrix), id});
    } else if (local != entry.boundsFrom || state.worldMatrix != entry.matrixFrom) {
        // Redone only when an input of the transform changed, which keeps a renderer that was
        // fetched but not altered cheap.
        tested[entry.testedSlot].worldBounds = local.Transformed(state.worldMatrix);
    }
    entry.boundsFrom = local;
    entry.matrixFrom = state.worldMatrix;
    TestedRenderer& renderer = tested[entry.testedSlot];
    if (frustums != nullptr) {
        renderer.visible = SeenByAny(*frustums, renderer.worldBounds);
    }
}

void RenderScene::StopTesting(RendererEntry& entry)
{
    if (entry.testedSlot == NotTested) {
        return;
    }
    const std::uint32_t slot = entry.testedSlot;
    entry.testedSlot = NotTested;
    // The last element fills the gap, so the list stays dense without shifting. Removing A from A,
    // B, C moves C to slot 0, and C's entry must then learn its new slot or it would read past the
    // end. The last element itself is just popped.
    if (slot + 1 != tested.size()) {
        tested[slot] = tested.back();
        renderers.Get(tested[slot].id)->testedSlot = slot;
    }
    tested.pop_back();
}

bool RenderScene::IsVisible(RendererId id) const
{
    const RendererEntry* entry = renderers.Get(id);
    if (entry == nullptr) {
        return false;
    }
    // A tested renderer's answer lives in its slot, an overridden or disabled one's in the entry.
    // Both date from the last CompleteRenderPhase, so later changes do not show yet.
    return entry->testedSlot == NotTested ? entry->visible : tested[entry->testedSlot].visible;
}

} // namespace facility
