#pragma once
// GLSL 330 sources of the renderer. Lighting and fog are worked out per vertex: software
// rasterisers spend their time per pixel, so the fragment stage only multiplies and mixes.
// SHADOWS is 0 (none), 1 (one filtered lookup) or 2 (four lookups); TEXTURED samples _MainTex.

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

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec4 uFog;  // mode, density, start, end

out vec4 vColor;
out vec3 vAmbient;
out vec3 vDirect;
out float vFog;
#ifdef TEXTURED
out vec2 vUv;
#endif
#if SHADOWS
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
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
  vColor = aColor;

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
  vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kSceneFragment = R"(
in vec4 vColor;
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
#if SHADOWS == 2
    float t = uShadowTexel;
    float lit = 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                        texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
#else
    float lit = texture(uShadowMap, p);
#endif
    // Fade out towards the edge of the shadowed area instead of ending on a line.
    direct *= mix(lit, 1.0, smoothstep(0.8, 1.0, reach));
  }
#endif
  vec3 c = albedo.rgb * (vAmbient + direct);
  fragColor = vec4(mix(uFogColor, c, vFog), albedo.a);
}
)";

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

inline constexpr const char* kDepthFragment = R"(
void main() {}
)";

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
