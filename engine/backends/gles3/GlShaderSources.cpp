#include "engine/backends/gles3/GlShaderSources.hpp"

#include "engine/services/render/ShaderNames.hpp"

namespace facility::GlShaderSources {

namespace {

constexpr const char* sceneFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec2 v_uv2;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform sampler2D u_normalMap;
uniform sampler2D u_specularMap;
uniform sampler2D u_lightMap;
uniform sampler2DShadow u_shadowAtlas;
uniform vec3 u_cameraPosition;
uniform vec3 u_ambient;
// x strength, y shininess, z 1 with a normal map, w 1 with a light map.
uniform vec4 u_surface;
uniform int u_lightCount;
// xyz position (direction of a directional light); w 0 directional, 1 point, 2 spot.
uniform vec4 u_lightPosition[MAX_LIGHTS];
// xyz direction; w cosine of half the cone.
uniform vec4 u_lightDirection[MAX_LIGHTS];
uniform vec3 u_lightColor[MAX_LIGHTS];
// x range, y cosine where the cone starts to fade, z shadow slot or -1.
uniform vec3 u_lightParams[MAX_LIGHTS];
uniform mat4 u_shadowMatrix[MAX_SHADOWS];
// The slot's square in the atlas: xy lowest corner, zw highest.
uniform vec4 u_shadowRect[MAX_SHADOWS];
uniform float u_shadowTexel;
uniform vec3 u_fog;
uniform vec3 u_fogColor;
out vec4 fragColor;

// The surface normal bent by the normal map, in a frame built from the screen-space change of position and uv, so
// meshes need no tangents.
vec3 SurfaceNormal(vec3 normal) {
    if (u_surface.z < 0.5) {
        return normal;
    }
    vec3 dp1 = dFdx(v_world);
    vec3 dp2 = dFdy(v_world);
    vec2 duv1 = dFdx(v_uv);
    vec2 duv2 = dFdy(v_uv);
    vec3 dp2perp = cross(dp2, normal);
    vec3 dp1perp = cross(normal, dp1);
    vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
    vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
    float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-12));
    vec3 mapped = texture(u_normalMap, v_uv).xyz * 2.0 - 1.0;
    // The cross products above turn the other way in the left-handed world, so both axes come out reversed.
    vec3 bent = -(t * mapped.x + b * mapped.y) * scale + normal * mapped.z;
    float bentLength = length(bent);
    return bentLength > 1e-4 ? bent / bentLength : normal;
}

float Shadow(int slot, vec3 normal) {
    vec4 projected = u_shadowMatrix[slot] * vec4(v_world + normal * 0.04, 1.0);
    if (projected.w <= 0.0) {
        return 1.0;
    }
    vec3 point = projected.xyz / projected.w;
    vec4 rect = u_shadowRect[slot];
    if (point.x <= rect.x || point.y <= rect.y || point.x >= rect.z || point.y >= rect.w || point.z >= 1.0) {
        return 1.0;
    }
    float lit = 0.0;
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            vec2 offset = (vec2(float(x), float(y)) - 0.5) * u_shadowTexel;
            vec2 at = clamp(point.xy + offset, rect.xy, rect.zw);
            lit += texture(u_shadowAtlas, vec3(at, point.z));
        }
    }
    return lit * 0.25;
}

// The light a surface receives, and the highlights it reflects (which its own colour does not tint).
vec3 Lighting(vec3 normal, float specularStrength, out vec3 highlights) {
    vec3 total = u_ambient;
    highlights = vec3(0.0);
    if (u_surface.w > 0.5) {
        total += texture(u_lightMap, v_uv2).rgb;
    }
    vec3 toEye = normalize(u_cameraPosition - v_world);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount) {
            break;
        }
        vec4 place = u_lightPosition[i];
        vec3 params = u_lightParams[i];
        vec3 toLight;
        float attenuation = 1.0;
        if (place.w < 0.5) {
            toLight = -normalize(place.xyz);
        } else {
            vec3 offset = place.xyz - v_world;
            float distance = length(offset);
            toLight = offset / max(distance, 1e-4);
            float falloff = clamp(1.0 - distance / max(params.x, 1e-4), 0.0, 1.0);
            attenuation = falloff * falloff;
            if (place.w > 1.5) {
                float cosine = dot(-toLight, u_lightDirection[i].xyz);
                attenuation *= smoothstep(u_lightDirection[i].w, params.y, cosine);
            }
        }
        float diffuse = max(dot(normal, toLight), 0.0);
        if (diffuse <= 0.0 || attenuation <= 0.0) {
            continue;
        }
        if (params.z >= 0.0) {
            attenuation *= Shadow(int(params.z), normal);
        }
        vec3 halfway = normalize(toLight + toEye);
        float specular = specularStrength * pow(max(dot(normal, halfway), 0.0), u_surface.y);
        total += u_lightColor[i] * attenuation * diffuse;
        highlights += u_lightColor[i] * attenuation * specular;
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
    normal = SurfaceNormal(normal);
    float specularStrength = u_surface.x * texture(u_specularMap, v_uv).r;
    vec3 highlights;
    rgb = rgb * Lighting(normal, specularStrength, highlights) + highlights;
#endif
    // Fog by each pixel's own distance: across a large face the distance is far from linear.
    if (u_fog.x > 0.5) {
        float eyeDistance = length(v_world - u_cameraPosition);
        float visible = clamp((u_fog.z - eyeDistance) / max(u_fog.z - u_fog.y, 1e-4), 0.0, 1.0);
        rgb = mix(u_fogColor, rgb, visible);
    }
    fragColor = vec4(rgb, base.a);
}
)";

std::string Header()
{
    return "#version 300 es\n#define MAX_LIGHTS " + std::to_string(maxLights) + "\n#define MAX_SHADOWS " +
           std::to_string(maxShadows) + "\n";
}

} // namespace

std::string SceneVertex(bool skinned)
{
    const std::string skinning =
        skinned ? "#define SKINNED\n#define MAX_JOINTS " + std::to_string(maxJoints) + "\n" : "";
    return Header() + skinning + R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec2 a_uv2;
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
out vec2 v_uv2;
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
    v_world = world.xyz;
    v_normal = u_normalMatrix * normal;
    v_uv = a_uv * u_textureTransform.xy + u_textureTransform.zw;
    v_uv2 = a_uv2;
    gl_Position = u_projection * (u_view * world);
}
)";
}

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

std::string ShadowVertex()
{
    return Header() + R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_model;
uniform mat4 u_lightViewProjection;
void main() {
    gl_Position = u_lightViewProjection * (u_model * vec4(a_position, 1.0));
}
)";
}

std::string ShadowFragment()
{
    return Header() + R"(
precision mediump float;
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";
}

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

std::string FlareVertex()
{
    return Header() + R"(
layout(location = 0) in vec2 a_position;
uniform vec4 u_rect;
uniform float u_depth;
out vec2 v_uv;
void main() {
    v_uv = a_position * 0.5 + 0.5;
    gl_Position = vec4(u_rect.xy + a_position * u_rect.zw, u_depth, 1.0);
}
)";
}

std::string SkyVertex()
{
    return Header() + R"(
layout(location = 0) in vec2 a_position;
uniform mat4 u_clipToDirection;
out vec3 v_direction;
void main() {
    vec4 far = u_clipToDirection * vec4(a_position, 1.0, 1.0);
    v_direction = far.xyz / far.w;
    gl_Position = vec4(a_position, 1.0, 1.0);
}
)";
}

std::string SkyFragment()
{
    return Header() + R"(
precision highp float;
in vec3 v_direction;
uniform sampler2D u_sky;
uniform vec4 u_color;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(v_direction);
    // Longitude across the picture from behind (0) through +z (0.5); latitude from below (0) to above (1).
    vec2 uv = vec2(atan(direction.x, direction.z) / 6.2831853 + 0.5, asin(clamp(direction.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    fragColor = vec4(textureLod(u_sky, uv, 0.0).rgb * u_color.rgb, 1.0);
}
)";
}

std::string ParticleVertex()
{
    return Header() + R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_placeAndSize;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec4 eye = u_view * vec4(a_placeAndSize.xyz, 1.0);
    eye.xy += a_corner * a_placeAndSize.w;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_projection * eye;
}
)";
}

std::string ParticleFragment()
{
    return Header() + R"(
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
// 1 draws a soft round puff where the material has no texture.
uniform float u_round;
out vec4 fragColor;
void main() {
    vec4 colour = texture(u_texture, v_corner + 0.5) * v_color * u_color;
    if (u_round > 0.5) {
        colour.a *= smoothstep(0.5, 0.2, length(v_corner));
    }
    fragColor = colour;
}
)";
}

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
