/*
 * Draws the scene's cameras through OpenGL ES 3, then lays the interface quads over the window and
 * writes the screenshots asked for. Start must succeed first: it builds the programs and buffers
 * that the drawing methods share, and Render does nothing until then. For each camera, opaque
 * meshes are drawn as they are met, sprites are held back and sorted, and lens flares are added on
 * top. A camera with post effects draws into its own scratch target, kept by camera id between
 * frames, and is then copied to its real destination. The helpers change global GL state, so most
 * passes set what they need and put the opaque state back when done.
 */
#include "engine/backends/gles3/Gles3RenderService.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gles3/GlShaderSources.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

namespace {

// Position 3, normal 3, texture coordinate 2 and a last pair that DrawSprite fills with zeros.
// This must equal the sum of the sizes given for spriteArray in Start.
constexpr int floatsPerSpriteVertex = 10;

// The program must already be current, because glUniform calls write to the program in use.
// GL_FALSE fits glm, which stores matrices by column as GL expects.
void SetMatrix(GlProgram& program, const char* name, const Matrix4& matrix)
{
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(matrix));
}

// The shader name alone decides this; a colour with low alpha does not make a material transparent
// here.
bool IsTransparent(const Material& material) { return material.shader == ShaderNames::sprite; }

// The state that meshes expect and that other passes restore. Clockwise triangles are front faces.
// It leaves the scissor test alone, so a pass that changes that must put it back itself.
void SetOpaqueState()
{
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
}

// Depth testing is not touched, so this relies on SetOpaqueState having turned it on: sprites are
// hidden by nearer meshes but, with depth writes off, do not hide one another.
void SetTransparentState()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

// Blending is left as it was, so a caller that wants it turns it on afterwards. The scissor test
// goes off too, and DrawFlares has to enable it again.
void SetScreenPassState()
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

// Makes a vertex array over one interleaved float buffer, with attribute locations 0, 1, 2 and so
// on in the order of the sizes. For {2, 2, 4} the stride is 8 floats, or 32 bytes, and the
// attributes start at bytes 0, 8 and 16. The caller owns both the returned array and the buffer,
// and deletes them.
std::uint32_t MakeVertexArray(std::uint32_t& buffer, const std::vector<float>& data, bool dynamic,
                              std::initializer_list<int> sizes)
{
    GLuint array = 0;
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // The full stride has to be known before the first attribute is described, hence two passes
    // over the sizes.
    int stride = 0;
    for (const int size : sizes) {
        stride += size;
    }
    GLuint attribute = 0;
    std::size_t offset = 0;
    for (const int size : sizes) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(size);
        ++attribute;
    }
    glBindVertexArray(0);
    return array;
}

} // namespace

// The GL context must still be current here. Without a completed Start there are no arrays,
// buffers or sampler to delete.
Gles3RenderService::~Gles3RenderService()
{
    if (!started) {
        return;
    }
    for (auto& [id, history] : histories) {
        history.scratch.Release();
        history.accumulated.Release();
    }
    glDeleteVertexArrays(1, &screenQuadArray);
    glDeleteBuffers(1, &screenQuadBuffer);
    glDeleteVertexArrays(1, &spriteArray);
    glDeleteBuffers(1, &spriteBuffer);
    glDeleteSamplers(1, &clampSampler);
    glDeleteVertexArrays(1, &overlayArray);
    glDeleteBuffers(1, &overlayBuffer);
}

// Any failure returns before the started flag is set, which keeps Render, RenderCamera and
// ReadFrame from using half-built resources.
Status Gles3RenderService::Start()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // epoxy gives the version as ten times the major number plus the minor one, so ES 3.0 is 30
    // and passes while ES 2.0 is 20 and fails. The null test comes first because the string is
    // missing when no context is current.
    if (version == nullptr || epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        return Status::Error("no OpenGL ES 3 context is current");
    }
    for (const std::string_view shader : ShaderNames::all) {
        const std::string fragment = GlShaderSources::SceneFragment(shader);
        // A shader name without a fragment source gets no program; UseMaterial then returns null
        // for it and the draw is skipped.
        if (fragment.empty()) {
            continue;
        }
        // Both variants share the fragment stage and are stored under the same name in two maps,
        // so UseMaterial can pick one by whether joints are given.
        Result<GlProgram> program = GlProgram::Build(shader, GlShaderSources::SceneVertex(), fragment);
        Result<GlProgram> skinned = GlProgram::Build(shader, GlShaderSources::SceneVertex(true), fragment);
        if (!program || !skinned) {
            return !program ? program.status() : skinned.status();
        }
        programs.emplace(std::string(shader), std::move(program).value());
        skinnedPrograms.emplace(std::string(shader), std::move(skinned).value());
    }
    Result<GlProgram> copy =
        GlProgram::Build(ShaderNames::brightness, GlShaderSources::ScreenVertex(), GlShaderSources::CopyFragment());
    Result<GlProgram> flare =
        GlProgram::Build("flare", GlShaderSources::ScreenVertex(), GlShaderSources::FlareFragment());
    Result<GlProgram> overlay =
        GlProgram::Build("overlay", GlShaderSources::OverlayVertex(), GlShaderSources::OverlayFragment());
    // All three results are checked before any is moved from, so value() is only reached on a
    // success.
    for (const Result<GlProgram>* built : {&copy, &flare, &overlay}) {
        if (!*built) {
            return built->status();
        }
    }
    copyProgram = std::move(copy).value();
    flareProgram = std::move(flare).value();
    overlayProgram = std::move(overlay).value();
    // Starts without data, as FlushOverlay gives the buffer a new size with every batch. The sizes
    // are position, texture coordinate and colour, 8 floats a vertex.
    overlayArray = MakeVertexArray(overlayBuffer, {}, true, {2, 2, 4});
    resources.Start();
    // Two triangles that cover clip space from -1 to 1 on both axes.
    screenQuadArray = MakeVertexArray(screenQuadBuffer, {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1}, false, {2});
    // Room for one quad: 6 vertices of 10 floats, 240 bytes. It must be allocated here because
    // DrawSprite overwrites it with glBufferSubData, which cannot enlarge a buffer.
    spriteArray =
        MakeVertexArray(spriteBuffer, std::vector<float>(6U * floatsPerSpriteVertex, 0.0F), true, {3, 3, 2, 2});
    // A sampler bound to a texture unit overrides the texture's own filter and wrap settings.
    // DrawSprite uses this one so that the picture's edges do not blend with texels from the
    // opposite side.
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    started = true;
    Log::Info(std::string("Renderer: ") + version + " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return Status::Ok();
}

// Draws a whole frame. The order matters: stale resources go first, cameras follow in the scene's
// draw order, the overlay covers them, and screenshots come last so that they include it.
void Gles3RenderService::Render()
{
    drawCalls = 0;
    if (!started) {
        return;
    }
    resources.Prune(scene);
    // Gives back the targets of cameras that have left the scene. erase returns the next entry, so
    // the iterator is advanced by hand only when an entry stays.
    for (auto entry = histories.begin(); entry != histories.end();) {
        if (scene.FindCamera(entry->first) != nullptr) {
            ++entry;
            continue;
        }
        entry->second.scratch.Release();
        entry->second.accumulated.Release();
        entry = histories.erase(entry);
    }
    const std::vector<CameraId> cameras = scene.CamerasInDrawOrder();
    // With no camera nothing else would clear the window, and the overlay would be drawn over old
    // contents. The clear reaches the whole window because DrawCamera and DrawOverlay leave the
    // scissor test off.
    if (cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, scene.ScreenWidth(), scene.ScreenHeight());
        glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraId camera : cameras) {
        DrawCamera(camera);
    }
    scene.CompleteRenderPhase(cameras);
    DrawOverlay();
    TakeScreenshots();
}

// Draws one camera outside the frame loop. Its draws add to the running drawCalls count, which
// only Render resets. The check for a missing camera is needed because DrawCamera dereferences the
// lookup without testing it.
void Gles3RenderService::RenderCamera(CameraId camera)
{
    if (!started || scene.FindCamera(camera) == nullptr) {
        return;
    }
    DrawCamera(camera);
    scene.NoteCameraRendered(camera);
}

// Does nothing for a camera without an entry, so DrawCamera can call it on each draw that has no
// post effects.
void Gles3RenderService::ReleaseHistory(CameraId id)
{
    const auto found = histories.find(id);
    if (found == histories.end()) {
        return;
    }
    found->second.scratch.Release();
    found->second.accumulated.Release();
    histories.erase(found);
}

// Draws one camera to the window or to its target texture. The id must belong to an existing
// camera. Scratch drawing starts at pixel (0, 0) with the camera's size, and ApplyPostEffects
// moves the result to the camera's rectangle; without effects the rectangle is used directly.
void Gles3RenderService::DrawCamera(CameraId id)
{
    const CameraState& camera = *scene.FindCamera(id);
    std::uint32_t finalFramebuffer = 0;
    // Framebuffer 0 is the window. A camera whose target cannot be had draws nothing rather than
    // falling back to the window.
    if (!camera.targetTexture.IsEmpty()) {
        const GlTarget* target = resources.Target(scene, camera.targetTexture);
        if (target == nullptr) {
            return;
        }
        finalFramebuffer = target->framebuffer;
    }
    const Rect rect = scene.CameraPixelRect(id);
    const auto width = static_cast<int>(rect.width);
    const auto height = static_cast<int>(rect.height);
    // Sizes are cut to whole pixels, so a width of 0.6 becomes 0 and the camera is skipped. This
    // also keeps the aspect division below away from a zero height.
    if (width < 1 || height < 1) {
        return;
    }
    const bool postEffects = camera.brightness.enabled || camera.motionBlur.enabled;
    if (!postEffects) {
        ReleaseHistory(id);
    }
    // The index operator creates the entry on first use; it then lives until the effects go off or
    // the camera leaves the scene.
    CameraHistory* history = postEffects ? &histories[id] : nullptr;
    if (history != nullptr) {
        if (!history->scratch.Ensure(width, height, true)) {
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, history->scratch.framebuffer);
        glViewport(0, 0, width, height);
        glScissor(0, 0, width, height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
        glViewport(static_cast<int>(rect.x), static_cast<int>(rect.y), width, height);
        glScissor(static_cast<int>(rect.x), static_cast<int>(rect.y), width, height);
    }
    // glClear ignores the viewport but obeys the scissor box, so without this a camera covering
    // half the window would clear all of it.
    glEnable(GL_SCISSOR_TEST);
    Clear(camera);

    CameraPass pass;
    pass.view = ViewMatrix(camera.worldMatrix);
    pass.projection =
        ProjectionMatrix(camera.fieldOfView, rect.width / rect.height, camera.nearClipPlane, camera.farClipPlane);
    pass.frustum = CalculateFrustumPlanes(pass.projection * pass.view);
    // The fourth column of the world matrix holds the camera's translation.
    pass.position = Vector3(camera.worldMatrix[3]);
    DrawRenderers(pass);
    // Flares come after the sprites because they are added to the finished colours, and before the
    // post effects so that blur and brightness apply to them too.
    DrawFlares(pass, camera);
    if (history != nullptr) {
        ApplyPostEffects(camera, *history, finalFramebuffer, rect);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Depth writes are switched on first because glClear leaves the depth buffer unchanged while the
// depth mask is off. The skybox case fills with one flat sky colour at full alpha; the depth case
// keeps the colours already there.
void Gles3RenderService::Clear(const CameraState& camera)
{
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: {
        const Color& sky = scene.Settings().skyColor;
        glClearColor(sky.r, sky.g, sky.b, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    case CameraClearFlags::SolidColor: {
        const Color& background = camera.backgroundColor;
        glClearColor(background.r, background.g, background.b, background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        return;
    case CameraClearFlags::Nothing:
        return;
    }
}

// Draws what the camera can see in two rounds. The enabled lights are gathered once for SetLights
// to choose from, opaque meshes are drawn during the walk, and transparent renderers are only
// noted, to be sorted and drawn afterwards.
void Gles3RenderService::DrawRenderers(const CameraPass& pass)
{
    frameLights.clear();
    scene.ForEachLight([this](LightId, const LightState& light) {
        if (light.enabled) {
            frameLights.push_back(light);
        }
    });
    sprites.clear();
    SetOpaqueState();
    scene.ForEachRenderer([&](RendererId id, const RendererState& renderer) {
        if (!renderer.enabled) {
            return;
        }
        const Bounds bounds = scene.WorldBounds(id);
        if (!TestPlanesAABB(pass.frustum, bounds)) {
            return;
        }
        // The first material decides for the whole renderer: if it is transparent, every submesh
        // is drawn in the sorted round. A renderer with a sprite goes there whatever its material.
        const Material* first = renderer.materials.empty() ? nullptr : scene.FindMaterial(renderer.materials.front());
        if (!renderer.sprite.IsEmpty() || (first != nullptr && IsTransparent(*first))) {
            // Depth is the offset from the camera to the centre of the bounds, measured along the
            // third axis of the inverted view matrix, so a sideways shift does not change it.
            const float depth = glm::dot(bounds.Center() - pass.position, Vector3(glm::inverse(pass.view)[2]));
            sprites.push_back({id, depth});
            return;
        }
        DrawMesh(pass, renderer, bounds);
    });
    // Blending depends on what is already in the picture, so the order of drawing matters: the
    // largest depth goes first.
    std::sort(sprites.begin(), sprites.end(),
              [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });
    SetTransparentState();
    for (const SpriteDraw& draw : sprites) {
        // The lookup is used without a test because the ids were collected from the same scene
        // earlier in this call.
        const RendererState& renderer = *scene.FindRenderer(draw.renderer);
        const Bounds bounds = scene.WorldBounds(draw.renderer);
        // An entry without a sprite is here because its first material uses the sprite shader; it
        // still draws its mesh, but in the transparent state.
        if (renderer.sprite.IsEmpty()) {
            DrawMesh(pass, renderer, bounds);
        } else {
            DrawSprite(pass, renderer, bounds);
        }
    }
    SetOpaqueState();
}

// Makes the material's program current and fills its uniforms, or returns null with no GL state
// changed when the shader name has no program. Joints select the skinned variant; an empty span
// selects the plain one. Vertex arrays are left alone, so DrawMesh can keep its array bound across
// calls.
GlProgram* Gles3RenderService::UseMaterial(const CameraPass& pass, const Material& material, const Matrix4& model,
                                           const Bounds& bounds, const Color& tint, std::span<const Matrix4> joints)
{
    auto& variants = joints.empty() ? programs : skinnedPrograms;
    const auto found = variants.find(material.shader);
    if (found == variants.end()) {
        return nullptr;
    }
    GlProgram& program = found->second;
    glUseProgram(program.Id());
    if (!joints.empty()) {
        // The shader array holds maxJoints matrices, so a mesh with 60 joints sends its first 48.
        const auto count = static_cast<GLsizei>(std::min<std::size_t>(joints.size(), GlShaderSources::maxJoints));
        glUniformMatrix4fv(program.Uniform("u_joints"), count, GL_FALSE, glm::value_ptr(joints.front()));
    }
    SetMatrix(program, "u_model", model);
    SetMatrix(program, "u_view", pass.view);
    SetMatrix(program, "u_projection", pass.projection);
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling. A
    // model stretched by (2, 1, 1) gives a normal scale of (0.5, 1, 1).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(program.Uniform("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(program.Uniform("u_textureTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    const Color color = material.color * tint;
    glUniform4f(program.Uniform("u_color"), color.r, color.g, color.b, color.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(scene, material.mainTexture));
    glUniform1i(program.Uniform("u_mainTex"), 0);

    const SceneSettings& settings = scene.Settings();
    glUniform3f(program.Uniform("u_ambient"), settings.ambientLight.r, settings.ambientLight.g,
                settings.ambientLight.b);
    // Fog travels in one vector: the on switch as 1 or 0, then the start and end distances.
    glUniform3f(program.Uniform("u_fog"), settings.fog ? 1.0F : 0.0F, settings.fogStartDistance,
                settings.fogEndDistance);
    glUniform3f(program.Uniform("u_fogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    SetLights(program, bounds.Center());
    return &program;
}

// Picks at most maxLights lights for one object and sends them to the current program. It reads
// frameLights, so DrawRenderers must have filled that for this pass.
void Gles3RenderService::SetLights(GlProgram& program, const Vector3& near)
{
    // Directional lights first, then the point lights closest to what is drawn; ties keep the scene's order.
    nearestLights.clear();
    for (std::size_t i = 0; i < frameLights.size(); ++i) {
        const LightState& light = frameLights[i];
        // A distance is never below zero, so -1 puts directional lights ahead. Each weight is
        // paired with its index, and pairs compare by index when weights tie. A point light 5
        // away, a directional one and a point light 3 away, at indices 0, 1 and 2, come out as 1,
        // 2, 0.
        const float weight = light.type == LightType::Directional ? -1.0F : glm::distance(light.position, near);
        nearestLights.emplace_back(weight, i);
    }
    const int count = std::min(static_cast<int>(frameLights.size()), GlShaderSources::maxLights);
    // Only the first count entries need to be in order; the rest are never read.
    std::partial_sort(nearestLights.begin(), nearestLights.begin() + count, nearestLights.end());
    // The arrays start as zeros and are uploaded at full length, so unused slots do not carry
    // values over from the previous object.
    std::array<float, 4U * GlShaderSources::maxLights> positions{};
    std::array<float, 3U * GlShaderSources::maxLights> colors{};
    std::array<float, GlShaderSources::maxLights> ranges{};
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const LightState& light = frameLights[nearestLights[index].second];
        const bool directional = light.type == LightType::Directional;
        const Vector3 place = directional ? light.direction : light.position;
        positions[index * 4] = place.x;
        positions[index * 4 + 1] = place.y;
        positions[index * 4 + 2] = place.z;
        // The fourth component marks what the other three mean: 0 for a direction, 1 for a
        // position.
        positions[index * 4 + 3] = directional ? 0.0F : 1.0F;
        colors[index * 3] = light.color.r * light.intensity;
        colors[index * 3 + 1] = light.color.g * light.intensity;
        colors[index * 3 + 2] = light.color.b * light.intensity;
        ranges[index] = light.range;
    }
    glUniform1i(program.Uniform("u_lightCount"), count);
    glUniform4fv(program.Uniform("u_lightPosition"), GlShaderSources::maxLights, positions.data());
    glUniform3fv(program.Uniform("u_lightColor"), GlShaderSources::maxLights, colors.data());
    glUniform1fv(program.Uniform("u_lightRange"), GlShaderSources::maxLights, ranges.data());
}

// Draws each submesh with its own material. A missing mesh or an empty material list draws
// nothing, and a submesh whose material or program is missing is passed over while the others
// still draw.
void Gles3RenderService::DrawMesh(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds)
{
    const GlMesh* mesh = resources.Mesh(scene, renderer.mesh);
    if (mesh == nullptr || renderer.materials.empty()) {
        return;
    }
    // A mesh bends only when it has joint weights and its renderer gives the joints' matrices.
    const std::span<const Matrix4> joints =
        mesh->skin != 0 ? std::span<const Matrix4>(renderer.jointMatrices) : std::span<const Matrix4>();
    glBindVertexArray(mesh->vertexArray);
    for (std::size_t sub = 0; sub < mesh->subMeshes.size(); ++sub) {
        // Submeshes beyond the last material reuse it: three submeshes with two materials take
        // materials 0, 1 and 1. The early return for an empty list keeps the subtraction from
        // wrapping.
        const MaterialId materialId = renderer.materials[std::min(sub, renderer.materials.size() - 1)];
        const Material* material = scene.FindMaterial(materialId);
        if (material == nullptr || mesh->subMeshes[sub].count == 0) {
            continue;
        }
        if (UseMaterial(pass, *material, renderer.worldMatrix, bounds, Color(1.0F), joints) == nullptr) {
            continue;
        }
        // With an index buffer bound, the last argument is an offset in bytes. A submesh starting
        // at index 300 begins at byte 1200.
        glDrawElements(GL_TRIANGLES, mesh->subMeshes[sub].count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(mesh->subMeshes[sub].first) *
                                                     sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glBindVertexArray(0);
}

// Builds a quad in the object's own space from the sprite's rectangle and pivot, and lets the
// world matrix place it. It expects the transparent state, where culling is off and the quad shows
// from both sides.
void Gles3RenderService::DrawSprite(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds)
{
    const SpriteData* sprite = scene.FindSprite(renderer.sprite);
    const Image* image = sprite == nullptr ? nullptr : scene.FindTexture(sprite->texture);
    if (image == nullptr || sprite->pixelsPerUnit <= 0.0F) {
        return;
    }
    Material material;
    // Works on a copy, so the texture settings changed below do not reach the scene's material.
    // Without a material of its own the renderer gets the plain sprite shader.
    if (const Material* own = renderer.materials.empty() ? nullptr : scene.FindMaterial(renderer.materials.front())) {
        material = *own;
    } else {
        material.shader = std::string(ShaderNames::sprite);
    }
    material.mainTexture = {sprite->texture, {}};
    // The quad's coordinates already select the sprite's part of the texture, so the material's
    // own offset and scale must not move them again.
    material.mainTextureOffset = Vector2(0.0F);
    material.mainTextureScale = Vector2(1.0F);

    // Pixels become world units here. A 64 by 32 rectangle at 32 pixels per unit is 2 by 1, and a
    // pivot of (0.5, 0.5) puts its corners at (-1, -0.5) and (1, 0.5).
    const Vector2 size = Vector2(sprite->rect.width, sprite->rect.height) / sprite->pixelsPerUnit;
    const Vector2 min = -sprite->pivot * size;
    const Vector2 max = min + size;
    const auto textureWidth = static_cast<float>(image->width);
    const auto textureHeight = static_cast<float>(image->height);
    // The rectangle is in texture pixels and is scaled to the range 0 to 1: x 64 and width 64 in a
    // texture 256 wide run from 0.25 to 0.5.
    const Vector2 uvMin{sprite->rect.x / textureWidth, sprite->rect.y / textureHeight};
    const Vector2 uvMax{(sprite->rect.x + sprite->rect.width) / textureWidth,
                        (sprite->rect.y + sprite->rect.height) / textureHeight};
    const std::vector<float> quad = {
        min.x, min.y, 0, 0, 0, -1, uvMin.x, uvMin.y, 0, 0, max.x, min.y, 0, 0, 0, -1, uvMax.x, uvMin.y, 0, 0,
        max.x, max.y, 0, 0, 0, -1, uvMax.x, uvMax.y, 0, 0, min.x, min.y, 0, 0, 0, -1, uvMin.x, uvMin.y, 0, 0,
        max.x, max.y, 0, 0, 0, -1, uvMax.x, uvMax.y, 0, 0, min.x, max.y, 0, 0, 0, -1, uvMin.x, uvMax.y, 0, 0,
    };
    if (UseMaterial(pass, material, renderer.worldMatrix, bounds, renderer.spriteColor) == nullptr) {
        return;
    }
    glBindSampler(0, clampSampler);
    glBindVertexArray(spriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer);
    // Every sprite reuses this storage. GL carries out commands in order, so a draw already issued
    // still sees the data it was given.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quad.size() * sizeof(float)), quad.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
    glBindVertexArray(0);
    // The sampler would otherwise stay on unit 0 and override the wrapping of every texture drawn
    // there later.
    glBindSampler(0, 0);
}

// Adds a glow for each enabled flare whose centre is in view. With the depth test off, scene
// geometry does not hide it.
void Gles3RenderService::DrawFlares(const CameraPass& pass, const CameraState& camera)
{
    const Matrix4 worldToClip = pass.projection * pass.view;
    bool any = false;
    scene.ForEachLensFlare([&](LensFlareId, const LensFlareState& flare) {
        if (!flare.enabled || flare.brightness <= 0.0F) {
            return;
        }
        const Vector4 clip = worldToClip * Vector4(flare.position, 1.0F);
        // Under a perspective projection w is the distance in front of the camera, so this drops
        // flares behind it or nearer than the near plane before the division by w.
        if (clip.w <= camera.nearClipPlane) {
            return;
        }
        const Vector2 ndc = Vector2(clip) / clip.w;
        // Only the centre is tested, so a flare disappears as a whole once its centre leaves the
        // picture.
        if (std::abs(ndc.x) > 1.0F || std::abs(ndc.y) > 1.0F) {
            return;
        }
        // State is set up at the first visible flare, so a camera without any pays nothing. The
        // scissor test is turned on again to keep the glow inside the camera's rectangle, and the
        // blend adds light without weighing it by alpha.
        if (!any) {
            SetScreenPassState();
            glEnable(GL_SCISSOR_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glUseProgram(flareProgram.Id());
            glBindVertexArray(screenQuadArray);
            any = true;
        }
        const float size = 0.25F * flare.brightness;
        // The ratio of the two projection scales is width over height. Dividing by it keeps the
        // glow round: brightness 2 gives a size of 0.5, and at 16:9 the horizontal size becomes
        // about 0.28.
        const float aspect = pass.projection[1][1] / pass.projection[0][0];
        glUniform4f(flareProgram.Uniform("u_rect"), ndc.x, ndc.y, size / aspect, size);
        glUniform4f(flareProgram.Uniform("u_color"), flare.color.r, flare.color.g, flare.color.b, flare.color.a);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls;
    });
    if (any) {
        glBindVertexArray(0);
        SetOpaqueState();
    }
}

// Draws the texture over the whole current viewport. Framebuffer, viewport and blending are the
// caller's choice, which lets ApplyPostEffects use it both for accumulating and for the final
// copy.
void Gles3RenderService::DrawScreenQuad(std::uint32_t sourceTexture, float intensity)
{
    glUseProgram(copyProgram.Id());
    glUniform4f(copyProgram.Uniform("u_rect"), 0.0F, 0.0F, 1.0F, 1.0F);
    glUniform1f(copyProgram.Uniform("u_intensity"), intensity);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
    glUniform1i(copyProgram.Uniform("u_source"), 0);
    glBindVertexArray(screenQuadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++drawCalls;
}

// Takes the picture from scratch, through the accumulated target when blur is on, to the final
// framebuffer. Brightness is applied only in the last copy; inside the accumulated picture it
// would build up from frame to frame.
void Gles3RenderService::ApplyPostEffects(const CameraState& camera, CameraHistory& history,
                                          std::uint32_t finalFramebuffer, const Rect& rect)
{
    SetScreenPassState();
    std::uint32_t source = history.scratch.color;
    // If the accumulated target cannot be had, the other branch runs and the frame is shown
    // without blur.
    if (camera.motionBlur.enabled && history.accumulated.Ensure(history.scratch.width, history.scratch.height, false)) {
        // The accumulated picture keeps blurAmount of itself and takes the rest from the new frame.
        glBindFramebuffer(GL_FRAMEBUFFER, history.accumulated.framebuffer);
        glViewport(0, 0, history.accumulated.width, history.accumulated.height);
        // The first frame has nothing to mix with, so it is copied as it is.
        if (history.hasHistory) {
            const float amount = std::clamp(camera.motionBlur.blurAmount, 0.0F, MotionBlurEffect::maxBlurAmount);
            glEnable(GL_BLEND);
            glBlendColor(0.0F, 0.0F, 0.0F, amount);
            // The new frame is weighted by one minus the amount and the stored picture by the
            // amount. At 0.5, a stored 0.8 and a new 0.2 give 0.4 + 0.1 = 0.5.
            glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
        }
        DrawScreenQuad(source, 1.0F);
        // The final copy must replace what is in the destination, not mix with it.
        glDisable(GL_BLEND);
        history.hasHistory = true;
        source = history.accumulated.color;
    } else {
        // A blur switched off gives its accumulated picture back; switched on again it starts afresh.
        history.accumulated.Release();
        history.hasHistory = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, finalFramebuffer);
    glViewport(static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
               static_cast<int>(rect.height));
    DrawScreenQuad(source, camera.brightness.enabled ? camera.brightness.intensity : 1.0F);
    SetOpaqueState();
}

// Draws the interface quads to the window in list order, so later quads blend over earlier ones.
// Vertices pile up until the texture or clip changes, and each run then goes out through
// FlushOverlay.
void Gles3RenderService::DrawOverlay()
{
    const std::vector<OverlayQuad>& quads = scene.Overlay();
    if (quads.empty()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, scene.ScreenWidth(), scene.ScreenHeight());
    SetScreenPassState();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(overlayProgram.Id());
    glUniform2f(overlayProgram.Uniform("u_screenSize"), static_cast<float>(scene.ScreenWidth()),
                static_cast<float>(scene.ScreenHeight()));
    glUniform1i(overlayProgram.Uniform("u_texture"), 0);
    glBindVertexArray(overlayArray);
    // Quads in a row that share a texture and a clip go in one draw.
    std::vector<float> vertices;
    std::size_t batchStart = 0;
    std::uint32_t batchTexture = 0;
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const OverlayQuad& quad = quads[i];
        const std::uint32_t texture = resources.Texture(scene, quad.texture);
        const OverlayQuad& first = quads[batchStart];
        // Two unclipped quads match whatever their clip rectangles hold, since those are not used.
        const bool sameClip =
            quad.clipped == first.clipped &&
            (!quad.clipped || (quad.clip.x == first.clip.x && quad.clip.y == first.clip.y &&
                               quad.clip.width == first.clip.width && quad.clip.height == first.clip.height));
        // The flush comes before this quad's vertices are added, so they open the next batch. With
        // textures 5, 5, 7 the flush at the third quad draws 12 vertices, and the one after the
        // loop draws the last 6. The index test spares the first quad, when batchTexture is not
        // yet set.
        if (i > batchStart && (texture != batchTexture || !sameClip)) {
            FlushOverlay(vertices, batchTexture, first);
            batchStart = i;
        }
        batchTexture = texture;
        const float u0 = quad.uv.x;
        const float v0 = quad.uv.y;
        const float u1 = quad.uv.x + quad.uv.width;
        const float v1 = quad.uv.y + quad.uv.height;
        // The corners turned about the centre: bottom left, bottom right, top right, top left.
        const Vector2 centre{quad.rect.x + quad.rect.width * 0.5F, quad.rect.y + quad.rect.height * 0.5F};
        const Vector2 half{quad.rect.width * 0.5F, quad.rect.height * 0.5F};
        const float cosine = std::cos(quad.angle);
        const float sine = std::sin(quad.angle);
        // Turns a corner about the centre by an angle in radians. With half sizes 10 and 5 and a
        // quarter turn, corner (1, 1) moves from (10, 5) to (-5, 10).
        const auto corner = [&](float sx, float sy) {
            const Vector2 local{sx * half.x, sy * half.y};
            return centre + Vector2(local.x * cosine - local.y * sine, local.x * sine + local.y * cosine);
        };
        const Vector2 a = corner(-1, -1);
        const Vector2 b = corner(1, -1);
        const Vector2 d = corner(1, 1);
        const Vector2 e = corner(-1, 1);
        const Color& c = quad.color;
        // Each quad adds 48 floats: six vertices of 8, forming the triangles a, b, d and a, d, e.
        vertices.insert(vertices.end(), {a.x, a.y, u0, v0, c.r, c.g, c.b, c.a, b.x, b.y, u1, v0, c.r, c.g, c.b, c.a,
                                         d.x, d.y, u1, v1, c.r, c.g, c.b, c.a, a.x, a.y, u0, v0, c.r, c.g, c.b, c.a,
                                         d.x, d.y, u1, v1, c.r, c.g, c.b, c.a, e.x, e.y, u0, v1, c.r, c.g, c.b, c.a});
    }
    // The last run has no later quad to trigger its flush. The list is not empty here, so the
    // index is valid.
    FlushOverlay(vertices, batchTexture, quads[batchStart]);
    glBindVertexArray(0);
    // A clipped last batch leaves the scissor test on, which would cut the next clear of the
    // window.
    glDisable(GL_SCISSOR_TEST);
    SetOpaqueState();
}

// Draws one batch and empties the vector for the next. The overlay program and vertex array must
// already be bound, and the given quad supplies the clip for the whole batch.
void Gles3RenderService::FlushOverlay(std::vector<float>& vertices, std::uint32_t texture, const OverlayQuad& first)
{
    if (vertices.empty()) {
        return;
    }
    if (first.clipped) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<int>(first.clip.x), static_cast<int>(first.clip.y), static_cast<int>(first.clip.width),
                  static_cast<int>(first.clip.height));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer);
    // Replaces the buffer's storage, so a batch may be of any length. The vertex array refers to
    // the buffer by name and needs no new setup.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8U));
    ++drawCalls;
    vertices.clear();
}

// Only queues the path; the file is written at the end of the next Render that runs after Start.
void Gles3RenderService::RequestScreenshot(std::string path) { pendingScreenshots.push_back(std::move(path)); }

// Reads the window's framebuffer as RGBA bytes, with the bottom row first as glReadPixels delivers
// it. Framebuffer 0 stays bound afterwards.
Result<Image> Gles3RenderService::ReadFrame()
{
    if (!started) {
        return Result<Image>::Error("the renderer has not started");
    }
    Image frame;
    frame.name = "frame";
    frame.width = scene.ScreenWidth();
    frame.height = scene.ScreenHeight();
    // Four bytes a pixel: 1280 by 720 takes 3,686,400. The cast comes first so that the product is
    // worked out in size_t rather than int.
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4U);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed without padding, which the size of the pixel buffer counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        return Result<Image>::Error("reading the frame back failed");
    }
    return frame;
}

// One read of the frame serves all queued paths. The queue is emptied even when a write fails, so
// a failed screenshot is logged once and not tried again.
void Gles3RenderService::TakeScreenshots()
{
    if (pendingScreenshots.empty()) {
        return;
    }
    const Result<Image> frame = ReadFrame();
    for (const std::string& path : pendingScreenshots) {
        const Status written = frame ? WritePngFile(path, *frame) : frame.status();
        if (written) {
            Log::Info("Screenshot saved to " + path);
        } else {
            Log::Error("Screenshot " + path + " failed: " + written.message());
        }
    }
    pendingScreenshots.clear();
}

} // namespace facility
