/*
 * Holds the bodies of the five programs behind a frame: shadow depth, lit scene, sky, edge
 * smoothing and UI. They carry no #version line, since CompileStage puts it and the defines in
 * front; both stages of a scene program need the same defines, because vUv and vShadow exist only
 * under them. The depth pass fills the map that the scene's fragment stage compares against. Sky
 * and FXAA read no vertex attributes: vertex ids 0, 1 and 2 give clip corners (-1,-1), (3,-1) and
 * (-1,3), one triangle that covers the screen.
 */
#pragma once
// GLSL 330 sources of the renderer. Lighting and fog are worked out per vertex: software
// rasterisers spend their time per pixel, so the fragment stage only multiplies and mixes.
// SHADOWS is 0 (none), 1 (four filtered lookups half a texel out: smooth edges) or 2 (the same
// four a whole texel out: soft edges); TEXTURED samples _MainTex.

namespace eng::gl::shaders {

inline constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aUvTransform;
layout(location = 9) in vec4 aEmission;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFog;  // mode, density, start, end
uniform float uEmissionScale;
uniform int uSpotCount;
uniform vec4 uSpotPosition[4];   // xyz, and the range in metres
uniform vec4 uSpotDirection[4];  // unit xyz, and the cosine of the cone's half angle
uniform vec3 uSpotColor[4];      // colour times strength

out vec4 vColor;
out vec3 vEmission;
out vec3 vAmbient;
out vec3 vDirect;
out float vFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform vec2 uShadowBias;  // x: one shadow texel in metres; y: one metre in map depth units
out vec3 vShadow;
#endif

void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Normals go through the cofactor matrix (the inverse transpose up to scale), so non-uniform
  // scale keeps them perpendicular; a mirroring model flips them back outward.
  mat3 m = mat3(model);
  vec3 n = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * aNormal;
  n *= sign(dot(m[0], cross(m[1], m[2])));
  n /= max(length(n), 1e-20);

  vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vDirect = uSunColor * max(dot(n, uToSun), 0.0);
  // Spot lights (headlights) add to the unshadowed light: the sun's map knows nothing of them.
  for (int i = 0; i < uSpotCount; ++i) {
    vec3 toLamp = uSpotPosition[i].xyz - world.xyz;
    float d = max(length(toLamp), 1e-3);
    vec3 l = toLamp / d;
    float cone = smoothstep(uSpotDirection[i].w, mix(uSpotDirection[i].w, 1.0, 0.5), dot(-l, uSpotDirection[i].xyz));
    // Per vertex, so a linear fall-off: long road segments still catch light at their far ends.
    float fall = clamp(1.0 - d / uSpotPosition[i].w, 0.0, 1.0);
    // A road lit from lamp height meets the light almost edge on; any face turned to the lamp
    // takes it whole, or the lit road would vanish a few metres out.
    vAmbient += uSpotColor[i] * (cone * fall * smoothstep(0.0, 0.1, dot(n, l)));
  }
  vColor = aColor;
  vEmission = aEmission.rgb * uEmissionScale;

  float d = distance(world.xyz, uCameraPos);
  float visible = 1.0;
  if (uFog.x == 1.0) {
    visible = clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
  } else if (uFog.x == 2.0) {
    visible = exp(-uFog.y * d);
  } else if (uFog.x == 3.0) {
    float k = uFog.y * d;
    visible = exp(-k * k);
  }
  vFog = visible;
#ifdef TEXTURED
  vUv = aUv * aUvTransform.xy + aUvTransform.zw;
#endif
#if SHADOWS
  // Slope-scaled bias: a face turned away from the sun spans more depth per texel, so both the
  // push along the normal and the depth bias grow with the angle; a face square to the sun needs
  // almost none, which keeps contact shadows attached (no peter-panning).
  float cosL = clamp(dot(n, uToSun), 0.0, 1.0);
  float sinL = sqrt(1.0 - cosL * cosL);
  float slope = min(sinL / max(cosL, 0.05), 6.0);
  vShadow = (uShadowMatrix * vec4(world.xyz + n * (uShadowBias.x * (0.4 + 1.2 * sinL)), 1.0)).xyz;
  vShadow.z -= uShadowBias.x * uShadowBias.y * (0.5 + 0.7 * slope);
#endif
  gl_Position = uViewProj * world;
}
)";

// The shadow lookup scales only the direct sun, so ambient and spot light survive in shade. Map
// coordinate 0.95 gives reach 0.9, halfway through the fade, so a lit value of 0.5 counts as 0.75.
// Depth is capped at 1, so a point past the map's far plane compares as if it lay on it. Fog
// colour is multiplied by alpha as well, or a half-transparent surface in thick fog would add the
// full fog colour to what is behind it. Emission is not, so it still adds light at alpha 0, though
// fog hides it.
inline constexpr const char* kSceneFragment = R"(
in vec4 vColor;
in vec3 vEmission;
in vec3 vAmbient;
in vec3 vDirect;
in float vFog;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#endif
uniform vec3 uFogColor;
out vec4 fragColor;

void main() {
  vec4 albedo = vColor;
#ifdef TEXTURED
  albedo *= texture(uTexture, vUv);
#endif
  vec3 direct = vDirect;
#if SHADOWS
  // Only fragments inside the map and facing the sun pay for the lookups.
  vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
  float reach = max(edge.x, edge.y);
  if (reach < 1.0 && dot(vDirect, vDirect) > 1e-6) {
    vec3 p = vec3(vShadow.xy, min(vShadow.z, 1.0));
    // Each lookup is itself a 2×2 bilinear compare, so four of them half a texel out make a
    // smooth 3×3 tent with no stair steps; soft shadows spread the same four a whole texel out
    // (a 4×4 tent), which costs no more than hard ones.
#if SHADOWS == 2
    float t = 2.0 * uShadowTexel;
#else
    float t = uShadowTexel;
#endif
    float lit = texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0));
    lit *= 0.25;
    // Fade out towards the edge of the shadowed area instead of ending on a line.
    direct *= mix(lit, 1.0, smoothstep(0.8, 1.0, reach));
  }
#endif
  // Premultiplied by alpha (opaque draws have alpha 1), with emission added on top.
  vec3 c = albedo.rgb * (vAmbient + direct) * albedo.a + vEmission;
  fragColor = vec4(mix(uFogColor * albedo.a, c, vFog), albedo.a);
}
)";

// Attribute locations skip from 0 to 3 to match the scene shader, so the same mesh and instance
// layout serves both. The model matrix must be applied as it is there, or shadows would drift from
// their casters; the bias is added on the scene side and not here.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without a colour output. No texture or alpha is read, so a caster throws the
// shadow of its whole geometry, even where its texture is transparent.
inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Full-screen anti-aliasing after the scene, before the UI: one triangle over the screen and a
// compact FXAA (luma edges, one search step along the edge). Flat areas leave after five taps,
// which is what keeps it affordable on a software rasteriser.
inline constexpr const char* kFxaaVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fetches go by gl_FragCoord, so the viewport must start at 0,0 and match uScene in size. The
// contrast needed is an eighth of the brightest luma, with 0.0312 as the floor for dark areas: at
// 0.8 it is 0.1. The blur runs along the edge: with luma 1 on the left and 0 on the right, dir is
// (0, 2), reduce is 0.0625, and the scaled (0, 32) is clamped to 8 texels upright. reduce also
// keeps the divisor above zero. rgbB reaches 4 texels each way; if its luma leaves the
// neighbourhood's range it has crossed into something else, and the closer rgbA is used.
inline constexpr const char* kFxaaFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  // The neighbourhood by unfiltered fetches: on a software rasteriser a filtered lookup costs
  // several times a fetch, and most pixels leave after these five.
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 hi = textureSize(uScene, 0) - 1;
  vec3 rgbM = texelFetch(uScene, p, 0).rgb;
  float lumaNW = dot(texelFetch(uScene, clamp(p + ivec2(-1, -1), ivec2(0), hi), 0).rgb, kLuma);
  float lumaNE = dot(texelFetch(uScene, clamp(p + ivec2(1, -1), ivec2(0), hi), 0).rgb, kLuma);
  float lumaSW = dot(texelFetch(uScene, clamp(p + ivec2(-1, 1), ivec2(0), hi), 0).rgb, kLuma);
  float lumaSE = dot(texelFetch(uScene, clamp(p + ivec2(1, 1), ivec2(0), hi), 0).rgb, kLuma);
  float lumaM = dot(rgbM, kLuma);
  float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
  float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
  // The target already holds the scene itself, so a flat pixel is left as it is. A discard, unlike
  // a return, allows llvmpipe to skip the rest of the shader for a block whose pixels all leave.
  if (lumaMax - lumaMin < max(0.0312, lumaMax * 0.125)) discard;
  vec2 dir = vec2(-((lumaNW + lumaNE) - (lumaSW + lumaSE)), (lumaNW + lumaSW) - (lumaNE + lumaSE));
  float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
  float rcpMin = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * rcpMin, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 rgbA = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                     texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 rgbB = rgbA * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
  float lumaB = dot(rgbB, kLuma);
  fragColor = vec4((lumaB < lumaMin || lumaB > lumaMax) ? rgbA : rgbB, 1.0);
}
)";

// The sky behind everything: drawn after the opaque scene at the far plane, so only pixels that
// nothing covers pay for it. The ray of each corner is interpolated; the sun adds a glow and a disc.
inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - uCameraPos;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray arrives unnormalised, because it interpolates linearly only that way, and is made unit
// length per pixel. Below the horizon up stays 0, so the horizon colour continues downward; the
// square root brings the zenith in early, half of it at d.y 0.25. The two squarings raise toward
// to the eighth power for the glow, and the disc fades out between about 2.1 and 3.1 degrees from
// the sun. Fog is mixed in last so it also veils a low sun, and is gone by up 0.35. The vertex
// stage puts the sky at depth 1, so over a buffer cleared to 1 the depth test must accept equal
// values.
inline constexpr const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;  // colour times the sun's strength, 0 at night
uniform vec4 uFogColor;  // rgb, and how much fog hides the horizon
out vec4 fragColor;
void main() {
  vec3 d = normalize(vRay);
  float up = max(d.y, 0.0);
  vec3 c = mix(uHorizon, uZenith, sqrt(up));
  float toward = max(dot(d, uToSun), 0.0);
  float glow = toward * toward;
  glow *= glow;
  c += uSunColor * (0.22 * glow * glow * (1.0 - up) + smoothstep(0.9985, 0.9993, toward));
  c = mix(c, uFogColor.rgb, uFogColor.a * (1.0 - smoothstep(0.0, 0.35, up)));
  fragColor = vec4(c, 1.0);
}
)";

// Positions are in the units of uScreen, from the top left with y downward, hence the flipped y.
// On a 1280 by 720 screen (0, 0) maps to (-1, 1), (640, 360) to the centre and (1280, 720) to (1,
// -1). Every vertex has depth 0, so stacking has to come from draw order.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is sampled for each fragment, so a plain coloured quad needs a white texel under its
// uv. The product keeps the alpha form its inputs share: premultiplied times premultiplied stays
// premultiplied, and the blend function has to match.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace eng::gl::shaders
