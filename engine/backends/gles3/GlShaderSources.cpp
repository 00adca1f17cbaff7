/*
 * Assembles GLSL ES source text for the scene, full-screen, flare and overlay passes. Each
 * function returns one complete stage starting with the shared header, and scene variants come
 * from defines placed ahead of a common body. A vertex and fragment stage used together must agree
 * on their varyings, and the attribute locations must match the vertex buffers that feed them.
 */
#include "engine/backends/gles3/GlShaderSources.hpp"

#include "engine/services/render/ShaderNames.hpp"

namespace facility::GlShaderSources {

namespace {

// A light with w 0 is directional: xyz is the way it shines, hence the negation. Others fade with
// the square of the remaining range, so at distance 5 of range 10 the factor is 0.25. A mesh
// without normals has zero ones and gets ambient light only. Fog holds a switch, start and end:
// from 10 to 30, a fragment at 20 is half fog. The 1e-4 floors prevent division by zero.
constexpr const char* sceneFragmentBody = R"(
precision highp float;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in float v_eyeDistance;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_ambient;
uniform int u_lightCount;
uniform vec4 u_lightPosition[MAX_LIGHTS];
uniform vec3 u_lightColor[MAX_LIGHTS];
uniform float u_lightRange[MAX_LIGHTS];
uniform vec3 u_fog;
uniform vec3 u_fogColor;
out vec4 fragColor;

vec3 Lighting(vec3 normal) {
    vec3 total = u_ambient;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) {
            break;
        }
        vec3 toLight;
        float attenuation = 1.0;
        if (u_lightPosition[i].w == 0.0) {
            toLight = -normalize(u_lightPosition[i].xyz);
        } else {
            vec3 offset = u_lightPosition[i].xyz - v_world;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-4);
            float falloff = clamp(1.0 - distance / max(u_lightRange[i], 1e-4), 0.0, 1.0);
            attenuation = falloff * falloff;
        }
        total += u_lightColor[i] * max(dot(normal, toLight), 0.0) * attenuation;
    }
    return total;
}

void main() {
    vec4 base = u_color;
#ifdef TEXTURED
    base *= texture(u_mainTex, v_uv);
#endif
#ifdef CUTOUT
    if (base.a <= 0.0) {
        discard;
    }
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    float normalLength = length(v_normal);
    vec3 normal = normalLength > 1e-4 ? v_normal / normalLength : vec3(0.0);
    rgb *= Lighting(normal);
#endif
    if (u_fog.x > 0.5) {
        float visible = clamp((u_fog.z - v_eyeDistance) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, visible);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// The version directive must be the first thing in the source, so everything else is appended to
// this.
std::string Header() { return "#version 300 es\n#define MAX_LIGHTS " + std::to_string(maxLights) + "\n"; }

} // namespace

// Locations 0 to 2, 4 and 5 match the layout GlResources uploads; 3, the second uv set, is not
// read. Weights are used as given, so they should sum to 1. The texture transform scales by xy,
// then shifts by zw: 0.5 with scale 2 and offset 0.25 becomes 1.25. Eye distance is the straight
// line to the camera, not the depth.
std::string SceneVertex(bool skinned)
{
    const std::string skinning =
        skinned ? "#define SKINNED\n#define MAX_JOINTS " + std::to_string(maxJoints) + "\n" : "";
    return Header() + skinning + R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
#ifdef SKINNED
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_joints[MAX_JOINTS];
#endif
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat3 u_normalMatrix;
uniform vec4 u_textureTransform;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out float v_eyeDistance;
void main() {
    vec4 position = vec4(a_position, 1.0);
    vec3 normal = a_normal;
#ifdef SKINNED
    mat4 skin = a_weights.x * u_joints[int(a_joints.x)] + a_weights.y * u_joints[int(a_joints.y)] +
                a_weights.z * u_joints[int(a_joints.z)] + a_weights.w * u_joints[int(a_joints.w)];
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
    vec4 world = u_model * position;
    vec4 eye = u_view * world;
    v_world = world.xyz;
    v_normal = u_normalMatrix * normal;
    v_uv = a_uv * u_textureTransform.xy + u_textureTransform.zw;
    v_eyeDistance = length(eye.xyz);
    gl_Position = u_projection * eye;
}
)";
}

// Returns an empty string for an unknown name, which the caller has to check for. The plain colour
// shader is known but needs no defines, so it passes through the last test with none.
std::string SceneFragment(std::string_view shader)
{
    std::string defines;
    if (shader == ShaderNames::diffuse || shader == ShaderNames::standard) {
        defines = "#define LIT\n#define TEXTURED\n";
    } else if (shader == ShaderNames::unlitTexture) {
        defines = "#define TEXTURED\n";
    } else if (shader == ShaderNames::sprite) {
        defines = "#define TEXTURED\n#define CUTOUT\n";
    } else if (shader != ShaderNames::unlitColor) {
        return {};
    }
    return Header() + defines + sceneFragmentBody;
}

// Expects corners from -1 to 1. The rectangle is a centre and half-size in clip space, so (0, 0,
// 1, 1) covers the whole viewport.
std::string ScreenVertex()
{
    return Header() + R"(
layout(location = 0) in vec2 a_position;
uniform vec4 u_rect;
out vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(u_rect.xy + a_position * u_rect.zw, 0.0, 1.0);
}
)";
}

// Intensity scales the colour only; alpha is copied unchanged.
std::string CopyFragment()
{
    return Header() + R"(
precision mediump float;
in vec2 v_uv;
uniform sampler2D u_source;
uniform float u_intensity;
out vec4 fragColor;
void main() {
    vec4 colour = texture(u_source, v_uv);
    fragColor = vec4(colour.rgb * u_intensity, colour.a);
}
)";
}

std::string FlareFragment()
{
    return Header() + R"(
precision mediump float;
in vec2 v_uv;
uniform vec4 u_color;
out vec4 fragColor;
void main() {
    float glow = max(1.0 - length(v_uv * 2.0 - 1.0), 0.0);
    fragColor = vec4(u_color.rgb * glow * glow * u_color.a, 1.0);
}
)";
}

// Positions are in the units of u_screenSize with y upwards: at width 800, x 400 maps to 0, and y
// 0 is the bottom edge.
std::string OverlayVertex()
{
    return Header() + R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// With a white texture the result is the plain vertex colour.
std::string OverlayFragment()
{
    return Header() + R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 fragColor;
void main() {
    fragColor = texture(u_texture, v_uv) * v_color;
}
)";
}

} // namespace facility::GlShaderSources
