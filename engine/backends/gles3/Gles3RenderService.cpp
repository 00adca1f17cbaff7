#include "engine/backends/gles3/Gles3RenderService.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backends/gles3/GlShaderSources.hpp"
#include "engine/core/Log.hpp"
#include "engine/services/render/CameraMath.hpp"
#include "engine/services/render/ImageCodec.hpp"
#include "engine/services/render/LightSelection.hpp"
#include "engine/services/render/QualityProfile.hpp"
#include "engine/services/render/ShaderNames.hpp"

namespace facility {

namespace {

constexpr int floatsPerSpriteVertex = 10;
// Texture units of a lit draw.
constexpr int mainTextureUnit = 0;
constexpr int normalMapUnit = 1;
constexpr int specularMapUnit = 2;
constexpr int lightMapUnit = 3;
constexpr int shadowAtlasUnit = 4;
// How far behind the visible shadow area a directional light still finds casters.
constexpr float shadowCasterReach = 60.0F;
constexpr float defaultStandardSpecular = 0.3F;
constexpr float defaultGlossiness = 0.5F;
static_assert(1 + QualityProfile::mostSpotShadows <= GlShaderSources::maxShadows, "the shadow map holds every slot");

void SetMatrix(GlProgram& program, const char* name, const Matrix4& matrix)
{
    glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(matrix));
}

bool IsTransparent(const Material& material)
{
    return material.shader == ShaderNames::sprite || material.blend != BlendMode::Opaque;
}

void SetBlendFor(const Material& material)
{
    if (material.blend == BlendMode::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

constexpr int floatsPerParticle = 8;
constexpr float flareDepthLead = 0.3F;
constexpr float lowestRenderScale = 0.25F;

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

void SetTransparentState()
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
}

void SetScreenPassState()
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
}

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
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    glDeleteVertexArrays(1, &particleArray);
    glDeleteBuffers(1, &particleCorners);
    glDeleteBuffers(1, &particleInstances);
    sceneTarget.Release();
}

bool Gles3RenderService::SceneTarget::Ensure(int targetWidth, int targetHeight, int targetSamples)
{
    if (framebuffer != 0 && width == targetWidth && height == targetHeight && samples == targetSamples) {
        return true;
    }
    Release();
    const auto storage = [&](std::uint32_t& buffer, GLenum format, int count) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, targetWidth, targetHeight);
    };
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    storage(colorBuffer, GL_RGBA8, targetSamples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    storage(depthBuffer, GL_DEPTH_COMPONENT24, targetSamples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (targetSamples > 0) {
        // A multisampled picture is resolved at its own size before it is stretched onto the screen.
        glGenFramebuffers(1, &resolveFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        storage(resolveBuffer, GL_RGBA8, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveBuffer);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width = targetWidth;
    height = targetHeight;
    samples = targetSamples;
    if (!complete) {
        Release();
    }
    return complete;
}

void Gles3RenderService::SceneTarget::Release()
{
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteFramebuffers(1, &resolveFramebuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteRenderbuffers(1, &resolveBuffer);
    *this = {};
}

Status Gles3RenderService::Start()
{
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr || epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        return Status::Error("no OpenGL ES 3 context is current");
    }
    for (const std::string_view shader : ShaderNames::all) {
        const std::string fragment = GlShaderSources::SceneFragment(shader);
        if (fragment.empty()) {
            continue;
        }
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
        GlProgram::Build("flare", GlShaderSources::FlareVertex(), GlShaderSources::FlareFragment());
    Result<GlProgram> overlay =
        GlProgram::Build("overlay", GlShaderSources::OverlayVertex(), GlShaderSources::OverlayFragment());
    Result<GlProgram> shadow =
        GlProgram::Build("shadow", GlShaderSources::ShadowVertex(), GlShaderSources::ShadowFragment());
    Result<GlProgram> sky = GlProgram::Build("sky", GlShaderSources::SkyVertex(), GlShaderSources::SkyFragment());
    Result<GlProgram> particles =
        GlProgram::Build("particles", GlShaderSources::ParticleVertex(), GlShaderSources::ParticleFragment());
    for (const Result<GlProgram>* built : {&copy, &flare, &overlay, &shadow, &sky, &particles}) {
        if (!*built) {
            return built->status();
        }
    }
    copyProgram = std::move(copy).value();
    flareProgram = std::move(flare).value();
    overlayProgram = std::move(overlay).value();
    shadowProgram = std::move(shadow).value();
    skyProgram = std::move(sky).value();
    particleProgram = std::move(particles).value();
    particleArray = MakeVertexArray(
        particleCorners, {-0.5F, -0.5F, 0.5F, -0.5F, 0.5F, 0.5F, -0.5F, -0.5F, 0.5F, 0.5F, -0.5F, 0.5F}, false, {2});
    // Each particle's position and size, then its colour, step once per square.
    glBindVertexArray(particleArray);
    glGenBuffers(1, &particleInstances);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
    constexpr GLsizei particleStride = floatsPerParticle * sizeof(float);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    overlayArray = MakeVertexArray(overlayBuffer, {}, true, {2, 2, 4});
    resources.Start();
    screenQuadArray = MakeVertexArray(screenQuadBuffer, {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1}, false, {2});
    spriteArray =
        MakeVertexArray(spriteBuffer, std::vector<float>(6U * floatsPerSpriteVertex, 0.0F), true, {3, 3, 2, 2});
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lit shaders always sample a shadow map, so there is a small empty one before any light casts.
    if (!EnsureShadowAtlas(16)) {
        return Status::Error("the renderer cannot make a shadow map");
    }
    started = true;
    Log::Info(std::string("Renderer: ") + version + " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return Status::Ok();
}

void Gles3RenderService::Render()
{
    drawCalls = 0;
    if (!started) {
        return;
    }
    resources.Prune(scene);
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
    if (cameras.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, scene.ScreenWidth(), scene.ScreenHeight());
        glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    frameTarget = PrepareSceneTarget();
    for (const CameraId camera : cameras) {
        DrawCamera(camera);
    }
    PresentSceneTarget();
    frameTarget = nullptr;
    scene.CompleteRenderPhase(cameras);
    DrawOverlay();
    TakeScreenshots();
}

void Gles3RenderService::RenderCamera(CameraId camera)
{
    if (!started || scene.FindCamera(camera) == nullptr) {
        return;
    }
    DrawCamera(camera);
    scene.NoteCameraRendered(camera);
}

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

float Gles3RenderService::SceneScale() const
{
    const QualitySettings& quality = const_cast<RenderScene&>(scene).Quality();
    const float scale = std::clamp(quality.renderScale, lowestRenderScale, 1.0F) *
                        QualityProfile::ForLevel(quality.qualityLevel).renderScale;
    return std::clamp(scale, lowestRenderScale, 1.0F);
}

Gles3RenderService::SceneTarget* Gles3RenderService::PrepareSceneTarget()
{
    const float scale = SceneScale();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const int samples = std::clamp(scene.Quality().antiAliasing, 0, static_cast<int>(most));
    if (scale >= 1.0F && samples <= 1) {
        sceneTarget.Release();
        return nullptr;
    }
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(scene.ScreenWidth()) * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(scene.ScreenHeight()) * scale)));
    if (!sceneTarget.Ensure(width, height, samples > 1 ? samples : 0)) {
        Log::Warning("Renderer: no off-screen target of " + std::to_string(width) + "x" + std::to_string(height) +
                     "; drawing on the screen");
        return nullptr;
    }
    return &sceneTarget;
}

void Gles3RenderService::PresentSceneTarget()
{
    if (frameTarget == nullptr) {
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    std::uint32_t source = frameTarget->framebuffer;
    if (frameTarget->resolveFramebuffer != 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameTarget->resolveFramebuffer);
        glBlitFramebuffer(0, 0, frameTarget->width, frameTarget->height, 0, 0, frameTarget->width, frameTarget->height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = frameTarget->resolveFramebuffer;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameTarget->width, frameTarget->height, 0, 0, scene.ScreenWidth(), scene.ScreenHeight(),
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++drawCalls;
}

void Gles3RenderService::DrawCamera(CameraId id)
{
    const CameraState& camera = *scene.FindCamera(id);
    std::uint32_t finalFramebuffer = 0;
    Rect rect = scene.CameraPixelRect(id);
    if (!camera.targetTexture.IsEmpty()) {
        const GlTarget* target = resources.Target(scene, camera.targetTexture);
        if (target == nullptr) {
            return;
        }
        finalFramebuffer = target->framebuffer;
    } else if (frameTarget != nullptr) {
        finalFramebuffer = frameTarget->framebuffer;
        const float scaleX = static_cast<float>(frameTarget->width) / static_cast<float>(scene.ScreenWidth());
        const float scaleY = static_cast<float>(frameTarget->height) / static_cast<float>(scene.ScreenHeight());
        rect = {rect.x * scaleX, rect.y * scaleY, rect.width * scaleX, rect.height * scaleY};
    }
    const auto width = static_cast<int>(rect.width);
    const auto height = static_cast<int>(rect.height);
    if (width < 1 || height < 1) {
        return;
    }
    CameraPass pass;
    pass.view = ViewMatrix(camera.worldMatrix);
    pass.projection =
        ProjectionMatrix(camera.fieldOfView, rect.width / rect.height, camera.nearClipPlane, camera.farClipPlane);
    pass.frustum = CalculateFrustumPlanes(pass.projection * pass.view);
    pass.position = Vector3(camera.worldMatrix[3]);
    CollectLights();
    RenderShadows(pass, camera);

    const bool postEffects = camera.brightness.enabled || camera.motionBlur.enabled;
    if (!postEffects) {
        ReleaseHistory(id);
    }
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
    glEnable(GL_SCISSOR_TEST);
    Clear(camera);
    if (camera.clearFlags == CameraClearFlags::Skybox) {
        DrawSky(pass);
    }
    DrawRenderers(pass);
    DrawFlares(pass, camera);
    if (history != nullptr) {
        ApplyPostEffects(camera, *history, finalFramebuffer, rect);
    }
    glDisable(GL_SCISSOR_TEST);
}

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

void Gles3RenderService::CollectLights()
{
    frameLights.clear();
    scene.ForEachLight([this](LightId, const LightState& light) {
        if (light.enabled) {
            frameLights.push_back(light);
        }
    });
    frameShadowSlots.assign(frameLights.size(), -1);
    shadowSlots.clear();
}

bool Gles3RenderService::EnsureShadowAtlas(int size)
{
    if (size == shadowAtlasSize) {
        return true;
    }
    if (shadowTexture == 0) {
        glGenTextures(1, &shadowTexture);
        glGenFramebuffers(1, &shadowFramebuffer);
    }
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowAtlasSize = complete ? size : 0;
    return complete;
}

void Gles3RenderService::RenderShadows(const CameraPass& pass, const CameraState& camera)
{
    const SceneSettings& settings = scene.Settings();
    const QualityProfile profile = QualityProfile::ForLevel(scene.Quality().qualityLevel);
    const float distance = std::min(settings.shadowDistance, camera.farClipPlane);
    if (!settings.realtimeShadows || distance <= 0.0F || profile.shadowResolution <= 0) {
        return;
    }
    // The directional light first, then the spot lights whose reach comes nearest the camera.
    int directional = -1;
    std::vector<std::pair<float, std::size_t>> spots;
    for (std::size_t i = 0; i < frameLights.size(); ++i) {
        const LightState& light = frameLights[i];
        if (!light.shadows) {
            continue;
        }
        if (light.type == LightType::Directional && profile.directionalShadows && directional < 0) {
            directional = static_cast<int>(i);
        }
        const float gap = glm::distance(light.position, pass.position) - light.range;
        if (light.type == LightType::Spot && gap < distance) {
            spots.emplace_back(gap, i);
        }
    }
    std::stable_sort(spots.begin(), spots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    spots.resize(std::min(spots.size(), static_cast<std::size_t>(profile.maxSpotShadows)));
    if (directional < 0 && spots.empty()) {
        return;
    }
    if (!EnsureShadowAtlas(profile.shadowResolution * 2)) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, shadowAtlasSize, shadowAtlasSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both faces cast: the room shells are boxes seen from inside and quads have one side.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0F, 4.0F);
    glUseProgram(shadowProgram.Id());
    if (directional >= 0) {
        const LightState& light = frameLights[static_cast<std::size_t>(directional)];
        const Vector3 forward = glm::normalize(Vector3(camera.worldMatrix[2]));
        const float radius = distance * 0.5F;
        const Vector3 centre = pass.position + forward * radius;
        const Vector3 direction = glm::normalize(light.direction);
        const Vector3 up = std::abs(direction.y) > 0.99F ? Vector3(0.0F, 0.0F, 1.0F) : Vector3(0.0F, 1.0F, 0.0F);
        const Matrix4 view = glm::lookAtLH(centre - direction * (radius + shadowCasterReach), centre, up);
        const Matrix4 projection =
            glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0F, 2.0F * radius + shadowCasterReach);
        RenderShadowSlot(static_cast<std::size_t>(directional), projection * view);
    }
    for (const auto& [gap, index] : spots) {
        const LightState& light = frameLights[index];
        const Vector3 direction = glm::normalize(light.direction);
        const Vector3 up = std::abs(direction.y) > 0.99F ? Vector3(0.0F, 0.0F, 1.0F) : Vector3(0.0F, 1.0F, 0.0F);
        const Matrix4 view = glm::lookAtLH(light.position, light.position + direction, up);
        const float angle = glm::radians(std::clamp(light.spotAngle, 1.0F, 170.0F));
        const Matrix4 projection = glm::perspectiveLH_NO(angle, 1.0F, 0.05F, std::max(light.range, 0.1F));
        RenderShadowSlot(index, projection * view);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
    SetOpaqueState();
}

void Gles3RenderService::RenderShadowSlot(std::size_t light, const Matrix4& lightViewProjection)
{
    const int slot = static_cast<int>(shadowSlots.size());
    const int tile = shadowAtlasSize / 2;
    const int tileX = slot % 2;
    const int tileY = slot / 2;
    glViewport(tileX * tile, tileY * tile, tile, tile);
    SetMatrix(shadowProgram, "u_lightViewProjection", lightViewProjection);
    const FrustumPlanes frustum = CalculateFrustumPlanes(lightViewProjection);
    scene.ForEachRenderer([&](RendererId id, const RendererState& renderer) {
        if (!renderer.enabled || renderer.mesh.IsEmpty() || !renderer.sprite.IsEmpty()) {
            return;
        }
        const Material* first = renderer.materials.empty() ? nullptr : scene.FindMaterial(renderer.materials.front());
        if (first == nullptr || IsTransparent(*first) || !TestPlanesAABB(frustum, scene.WorldBounds(id))) {
            return;
        }
        const GlMesh* mesh = resources.Mesh(scene, renderer.mesh);
        if (mesh == nullptr || mesh->subMeshes.empty()) {
            return;
        }
        const GlMesh::Range& last = mesh->subMeshes.back();
        SetMatrix(shadowProgram, "u_model", renderer.worldMatrix);
        glBindVertexArray(mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, last.first + last.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    });
    // Clip space to the tile's square of the atlas, depth to [0, 1].
    const float scale = 1.0F / 2.0F;
    const Vector3 offset{static_cast<float>(tileX) * scale, static_cast<float>(tileY) * scale, 0.0F};
    Matrix4 toAtlas = glm::translate(Matrix4(1.0F), offset) * glm::scale(Matrix4(1.0F), Vector3(scale, scale, 1.0F));
    toAtlas = toAtlas * glm::translate(Matrix4(1.0F), Vector3(0.5F)) * glm::scale(Matrix4(1.0F), Vector3(0.5F));
    const float texel = 1.0F / static_cast<float>(shadowAtlasSize);
    shadowSlots.push_back({toAtlas * lightViewProjection, Vector4(offset.x + texel, offset.y + texel,
                                                                  offset.x + scale - texel, offset.y + scale - texel)});
    frameShadowSlots[light] = slot;
}

void Gles3RenderService::DrawRenderers(const CameraPass& pass)
{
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
        const Material* first = renderer.materials.empty() ? nullptr : scene.FindMaterial(renderer.materials.front());
        if (!renderer.sprite.IsEmpty() || (first != nullptr && IsTransparent(*first))) {
            const float depth = glm::dot(bounds.Center() - pass.position, Vector3(glm::inverse(pass.view)[2]));
            sprites.push_back({id, depth});
            return;
        }
        DrawMesh(pass, renderer, bounds);
    });
    std::sort(sprites.begin(), sprites.end(),
              [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });
    SetTransparentState();
    for (const SpriteDraw& draw : sprites) {
        const RendererState& renderer = *scene.FindRenderer(draw.renderer);
        const Bounds bounds = scene.WorldBounds(draw.renderer);
        if (renderer.sprite.IsEmpty()) {
            DrawMesh(pass, renderer, bounds);
        } else {
            DrawSprite(pass, renderer, bounds);
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawParticles(pass);
    SetOpaqueState();
}

void Gles3RenderService::DrawSky(const CameraPass& pass)
{
    const SceneSettings& settings = scene.Settings();
    if (settings.skyTexture.IsEmpty() || scene.FindTexture(settings.skyTexture) == nullptr) {
        return;
    }
    SetScreenPassState();
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(skyProgram.Id());
    // Clip space back to a direction in the world: the view without its position.
    Matrix4 rotation = pass.view;
    rotation[3] = Vector4(0.0F, 0.0F, 0.0F, 1.0F);
    SetMatrix(skyProgram, "u_clipToDirection", glm::inverse(pass.projection * rotation));
    const Color& tint = settings.skyColor;
    glUniform4f(skyProgram.Uniform("u_color"), tint.r, tint.g, tint.b, 1.0F);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(scene, settings.skyTexture));
    glUniform1i(skyProgram.Uniform("u_sky"), 0);
    glBindVertexArray(screenQuadArray);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++drawCalls;
    SetOpaqueState();
}

void Gles3RenderService::DrawParticles(const CameraPass& pass)
{
    const Vector3 forward = Vector3(glm::inverse(pass.view)[2]);
    scene.ForEachParticleSystem([&](ParticleSystemId, const ParticleSystemState& system) {
        if (!system.enabled || system.particles.empty() || !TestPlanesAABB(pass.frustum, system.bounds)) {
            return;
        }
        const Material* material = scene.FindMaterial(system.material);
        const bool additive = material == nullptr || material->blend == BlendMode::Additive;
        // Blended particles go farthest first; added light does not care about order.
        particleData.clear();
        std::vector<const ParticleInstance*> order;
        order.reserve(system.particles.size());
        for (const ParticleInstance& particle : system.particles) {
            order.push_back(&particle);
        }
        if (!additive) {
            std::sort(order.begin(), order.end(), [&](const ParticleInstance* a, const ParticleInstance* b) {
                return glm::dot(a->position - pass.position, forward) > glm::dot(b->position - pass.position, forward);
            });
        }
        for (const ParticleInstance* particle : order) {
            const Color& c = particle->color;
            particleData.insert(particleData.end(), {particle->position.x, particle->position.y, particle->position.z,
                                                     particle->size, c.r, c.g, c.b, c.a});
        }
        glUseProgram(particleProgram.Id());
        SetMatrix(particleProgram, "u_view", pass.view);
        SetMatrix(particleProgram, "u_projection", pass.projection);
        const Color tint = material != nullptr ? material->color : Color(1.0F);
        glUniform4f(particleProgram.Uniform("u_color"), tint.r, tint.g, tint.b, tint.a);
        const bool textured = material != nullptr && !material->mainTexture.IsEmpty();
        glUniform1f(particleProgram.Uniform("u_round"), textured ? 0.0F : 1.0F);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, resources.Texture(scene, textured ? material->mainTexture : TextureRef{}));
        glUniform1i(particleProgram.Uniform("u_texture"), 0);
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(particleArray);
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleData.size() * sizeof(float)), particleData.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(order.size()));
        ++drawCalls;
    });
    glBindVertexArray(0);
}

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
        const auto count = static_cast<GLsizei>(std::min<std::size_t>(joints.size(), GlShaderSources::maxJoints));
        glUniformMatrix4fv(program.Uniform("u_joints"), count, GL_FALSE, glm::value_ptr(joints.front()));
    }
    SetMatrix(program, "u_model", model);
    SetMatrix(program, "u_view", pass.view);
    SetMatrix(program, "u_projection", pass.projection);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(program.Uniform("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(program.Uniform("u_textureTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                material.mainTextureOffset.x, material.mainTextureOffset.y);
    const Color color = material.color * tint;
    glUniform4f(program.Uniform("u_color"), color.r, color.g, color.b, color.a);
    glActiveTexture(GL_TEXTURE0 + mainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, resources.Texture(scene, material.mainTexture));
    glUniform1i(program.Uniform("u_mainTex"), mainTextureUnit);
    BindSurfaceMaps(program, material);
    glUniform3f(program.Uniform("u_cameraPosition"), pass.position.x, pass.position.y, pass.position.z);

    const SceneSettings& settings = scene.Settings();
    glUniform3f(program.Uniform("u_ambient"), settings.ambientLight.r, settings.ambientLight.g,
                settings.ambientLight.b);
    glUniform3f(program.Uniform("u_fog"), settings.fog ? 1.0F : 0.0F, settings.fogStartDistance,
                settings.fogEndDistance);
    glUniform3f(program.Uniform("u_fogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    SetLights(program, bounds);
    return &program;
}

void Gles3RenderService::BindSurfaceMaps(GlProgram& program, const Material& material)
{
    const TextureRef normalMap = material.GetTexture(normalMapProperty);
    const TextureRef lightMap = material.GetTexture(lightMapProperty);
    const bool standard = material.shader == ShaderNames::standard;
    const float specular = material.GetFloat(specularProperty, standard ? defaultStandardSpecular : 0.0F);
    const float gloss = std::clamp(material.GetFloat(glossinessProperty, defaultGlossiness), 0.0F, 1.0F);
    glUniform4f(program.Uniform("u_surface"), specular, 2.0F + 126.0F * gloss * gloss,
                normalMap.IsEmpty() ? 0.0F : 1.0F, lightMap.IsEmpty() ? 0.0F : 1.0F);
    const std::pair<int, TextureRef> maps[] = {{normalMapUnit, normalMap},
                                               {specularMapUnit, material.GetTexture(specularMapProperty)},
                                               {lightMapUnit, lightMap}};
    for (const auto& [unit, map] : maps) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, resources.Texture(scene, map));
    }
    glUniform1i(program.Uniform("u_normalMap"), normalMapUnit);
    glUniform1i(program.Uniform("u_specularMap"), specularMapUnit);
    glUniform1i(program.Uniform("u_lightMap"), lightMapUnit);
    glActiveTexture(GL_TEXTURE0 + shadowAtlasUnit);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(program.Uniform("u_shadowAtlas"), shadowAtlasUnit);
    glActiveTexture(GL_TEXTURE0);
}

void Gles3RenderService::SetLights(GlProgram& program, const Bounds& bounds)
{
    const QualityProfile profile = QualityProfile::ForLevel(scene.Quality().qualityLevel);
    PickLights(frameLights, bounds, std::min(profile.maxLightsPerDraw, GlShaderSources::maxLights), lightScratch,
               pickedLights);
    constexpr auto most = static_cast<std::size_t>(GlShaderSources::maxLights);
    std::array<float, 4U * most> positions{};
    std::array<float, 4U * most> directions{};
    std::array<float, 3U * most> colors{};
    std::array<float, 3U * most> params{};
    for (std::size_t i = 0; i < pickedLights.size(); ++i) {
        const LightState& light = frameLights[pickedLights[i]];
        const bool directional = light.type == LightType::Directional;
        const Vector3 place = directional ? light.direction : light.position;
        const float kind = directional ? 0.0F : (light.type == LightType::Spot ? 2.0F : 1.0F);
        const float halfAngle = glm::radians(std::clamp(light.spotAngle, 1.0F, 179.0F)) * 0.5F;
        const Vector3 direction = glm::length(light.direction) > 0.0F ? glm::normalize(light.direction) : Vec3::forward;
        std::copy_n(glm::value_ptr(Vector4(place, kind)), 4, positions.begin() + static_cast<std::ptrdiff_t>(i * 4));
        std::copy_n(glm::value_ptr(Vector4(direction, std::cos(halfAngle))), 4,
                    directions.begin() + static_cast<std::ptrdiff_t>(i * 4));
        colors[i * 3] = light.color.r * light.intensity;
        colors[i * 3 + 1] = light.color.g * light.intensity;
        colors[i * 3 + 2] = light.color.b * light.intensity;
        // The cone's edge fades over its outer fifth.
        params[i * 3] = light.range;
        params[i * 3 + 1] = std::cos(halfAngle * 0.8F);
        params[i * 3 + 2] = static_cast<float>(frameShadowSlots[pickedLights[i]]);
    }
    glUniform1i(program.Uniform("u_lightCount"), static_cast<int>(pickedLights.size()));
    glUniform4fv(program.Uniform("u_lightPosition"), GlShaderSources::maxLights, positions.data());
    glUniform4fv(program.Uniform("u_lightDirection"), GlShaderSources::maxLights, directions.data());
    glUniform3fv(program.Uniform("u_lightColor"), GlShaderSources::maxLights, colors.data());
    glUniform3fv(program.Uniform("u_lightParams"), GlShaderSources::maxLights, params.data());
    std::array<float, 16U * GlShaderSources::maxShadows> matrices{};
    std::array<float, 4U * GlShaderSources::maxShadows> rects{};
    for (std::size_t i = 0; i < shadowSlots.size(); ++i) {
        std::copy_n(glm::value_ptr(shadowSlots[i].atlasMatrix), 16,
                    matrices.begin() + static_cast<std::ptrdiff_t>(i * 16));
        std::copy_n(glm::value_ptr(shadowSlots[i].rect), 4, rects.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    glUniformMatrix4fv(program.Uniform("u_shadowMatrix"), GlShaderSources::maxShadows, GL_FALSE, matrices.data());
    glUniform4fv(program.Uniform("u_shadowRect"), GlShaderSources::maxShadows, rects.data());
    glUniform1f(program.Uniform("u_shadowTexel"),
                shadowAtlasSize > 0 ? 1.0F / static_cast<float>(shadowAtlasSize) : 0.0F);
}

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
        const MaterialId materialId = renderer.materials[std::min(sub, renderer.materials.size() - 1)];
        const Material* material = scene.FindMaterial(materialId);
        if (material == nullptr || mesh->subMeshes[sub].count == 0) {
            continue;
        }
        if (UseMaterial(pass, *material, renderer.worldMatrix, bounds, Color(1.0F), joints) == nullptr) {
            continue;
        }
        SetBlendFor(*material);
        glDrawElements(GL_TRIANGLES, mesh->subMeshes[sub].count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(mesh->subMeshes[sub].first) *
                                                     sizeof(std::uint32_t)));
        ++drawCalls;
    }
    glBindVertexArray(0);
}

void Gles3RenderService::DrawSprite(const CameraPass& pass, const RendererState& renderer, const Bounds& bounds)
{
    const SpriteData* sprite = scene.FindSprite(renderer.sprite);
    const Image* image = sprite == nullptr ? nullptr : scene.FindTexture(sprite->texture);
    if (image == nullptr || sprite->pixelsPerUnit <= 0.0F) {
        return;
    }
    Material material;
    if (const Material* own = renderer.materials.empty() ? nullptr : scene.FindMaterial(renderer.materials.front())) {
        material = *own;
    } else {
        material.shader = std::string(ShaderNames::sprite);
    }
    material.mainTexture = {sprite->texture, {}};
    material.mainTextureOffset = Vector2(0.0F);
    material.mainTextureScale = Vector2(1.0F);

    const Vector2 size = Vector2(sprite->rect.width, sprite->rect.height) / sprite->pixelsPerUnit;
    const Vector2 min = -sprite->pivot * size;
    const Vector2 max = min + size;
    const auto textureWidth = static_cast<float>(image->width);
    const auto textureHeight = static_cast<float>(image->height);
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
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quad.size() * sizeof(float)), quad.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCalls;
    glBindVertexArray(0);
    glBindSampler(0, 0);
}

void Gles3RenderService::DrawFlares(const CameraPass& pass, const CameraState& camera)
{
    const Matrix4 worldToClip = pass.projection * pass.view;
    bool any = false;
    scene.ForEachLensFlare([&](LensFlareId, const LensFlareState& flare) {
        if (!flare.enabled || flare.brightness <= 0.0F) {
            return;
        }
        const Vector4 clip = worldToClip * Vector4(flare.position, 1.0F);
        if (clip.w <= camera.nearClipPlane) {
            return;
        }
        const Vector2 ndc = Vector2(clip) / clip.w;
        if (std::abs(ndc.x) > 1.0F || std::abs(ndc.y) > 1.0F) {
            return;
        }
        if (!any) {
            SetScreenPassState();
            glEnable(GL_SCISSOR_TEST);
            // The glow stands at its source's depth, so whatever was drawn in front of the source hides it.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_BLEND);
            glBlendFunc(GL_ONE, GL_ONE);
            glUseProgram(flareProgram.Id());
            glBindVertexArray(screenQuadArray);
            any = true;
        }
        const float size = 0.25F * flare.brightness;
        const float aspect = pass.projection[1][1] / pass.projection[0][0];
        glUniform4f(flareProgram.Uniform("u_rect"), ndc.x, ndc.y, size / aspect, size);
        // Tested a little in front of the source, so the lamp that carries it does not hide it.
        const Vector3 toCamera = pass.position - flare.position;
        const float towards = std::min(flareDepthLead, glm::length(toCamera) * 0.5F);
        const Vector3 front =
            flare.position + (glm::length(toCamera) > 0.0F ? glm::normalize(toCamera) : Vector3(0.0F)) * towards;
        const Vector4 frontClip = worldToClip * Vector4(front, 1.0F);
        glUniform1f(flareProgram.Uniform("u_depth"), std::clamp(frontClip.z / frontClip.w, -1.0F, 1.0F));
        glUniform4f(flareProgram.Uniform("u_color"), flare.color.r, flare.color.g, flare.color.b, flare.color.a);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls;
    });
    if (any) {
        glBindVertexArray(0);
        SetOpaqueState();
    }
}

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

void Gles3RenderService::ApplyPostEffects(const CameraState& camera, CameraHistory& history,
                                          std::uint32_t finalFramebuffer, const Rect& rect)
{
    SetScreenPassState();
    std::uint32_t source = history.scratch.color;
    if (camera.motionBlur.enabled && history.accumulated.Ensure(history.scratch.width, history.scratch.height, false)) {
        // The accumulated picture keeps blurAmount of itself and takes the rest from the new frame.
        glBindFramebuffer(GL_FRAMEBUFFER, history.accumulated.framebuffer);
        glViewport(0, 0, history.accumulated.width, history.accumulated.height);
        if (history.hasHistory) {
            const float amount = std::clamp(camera.motionBlur.blurAmount, 0.0F, MotionBlurEffect::maxBlurAmount);
            glEnable(GL_BLEND);
            glBlendColor(0.0F, 0.0F, 0.0F, amount);
            glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
        }
        DrawScreenQuad(source, 1.0F);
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
        const bool sameClip =
            quad.clipped == first.clipped &&
            (!quad.clipped || (quad.clip.x == first.clip.x && quad.clip.y == first.clip.y &&
                               quad.clip.width == first.clip.width && quad.clip.height == first.clip.height));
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
        const auto corner = [&](float sx, float sy) {
            const Vector2 local{sx * half.x, sy * half.y};
            return centre + Vector2(local.x * cosine - local.y * sine, local.x * sine + local.y * cosine);
        };
        const Vector2 a = corner(-1, -1);
        const Vector2 b = corner(1, -1);
        const Vector2 d = corner(1, 1);
        const Vector2 e = corner(-1, 1);
        const Color& c = quad.color;
        vertices.insert(vertices.end(), {a.x, a.y, u0, v0, c.r, c.g, c.b, c.a, b.x, b.y, u1, v0, c.r, c.g, c.b, c.a,
                                         d.x, d.y, u1, v1, c.r, c.g, c.b, c.a, a.x, a.y, u0, v0, c.r, c.g, c.b, c.a,
                                         d.x, d.y, u1, v1, c.r, c.g, c.b, c.a, e.x, e.y, u0, v1, c.r, c.g, c.b, c.a});
    }
    FlushOverlay(vertices, batchTexture, quads[batchStart]);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    SetOpaqueState();
}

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
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / 8U));
    ++drawCalls;
    vertices.clear();
}

void Gles3RenderService::RequestScreenshot(std::string path) { pendingScreenshots.push_back(std::move(path)); }

Result<Image> Gles3RenderService::ReadFrame()
{
    if (!started) {
        return Result<Image>::Error("the renderer has not started");
    }
    Image frame;
    frame.name = "frame";
    frame.width = scene.ScreenWidth();
    frame.height = scene.ScreenHeight();
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height * 4U);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    if (glGetError() != GL_NO_ERROR) {
        return Result<Image>::Error("reading the frame back failed");
    }
    return frame;
}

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
