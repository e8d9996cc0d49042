#pragma once
// Game math: GLM types plus the few helpers the game needs.
// Space: +Y up, +Z forward, +X right. Euler angles in degrees, applied Z (roll), then X (pitch),
// then Y (yaw); a positive yaw turns +Z toward +X.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

/// Rotation from Euler angles in degrees (roll about Z, then pitch about X, then yaw about Y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees, each in [0, 360), that QuatFromEuler turns back into q.
Vec3 EulerFromQuat(const Quat& q);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
/// Interpolates angles in degrees along the shorter way round.
float LerpAngle(float a, float b, float t);
/// Signed difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);
/// Moves current toward target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);

}  // namespace eng
