#pragma once
// The quality table: what each level 0..4 costs on the GPU.
namespace eng::gl {

enum class ShadowMode { None, Hard, Soft };

struct QualitySettings {
  ShadowMode shadows = ShadowMode::None;
  int shadowMapSize = 0;        // texels per side
  float shadowDistance = 0.0f;  // metres around the camera that get shadows
  int msaaSamples = 0;          // requested; the renderer caps it at what the context allows
  float drawDistance = 500.0f;  // far plane and culling distance, metres
  bool trilinear = false;       // blend between mipmap levels (else the nearest level)
  bool fxaa = false;            // smooth edges after the scene when there is no multisampling
};

constexpr int kQualityLevels = 5;

/// Settings of a quality level; levels outside 0..4 are clamped.
QualitySettings QualityFor(int level);

}  // namespace eng::gl
