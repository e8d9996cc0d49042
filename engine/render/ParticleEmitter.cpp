/*
 * Moves weather and dust particles once per Update. Rain and snow are created together by Fill and
 * then recycled by Wrap around the camera, or around this object when no camera is rendering. Dust
 * instead ages, is erased at the end of its lifetime and is replaced by Puff. QuadSize and ColorOf
 * change nothing; they derive the look from a particle's seed and age.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"

namespace eng {

namespace {

Vec3 CameraCentre(const Transform& fallback) {
  if (Camera* c = Camera::Rendering()) return c->transform().GetPosition();
  return fallback.GetPosition();
}

}  // namespace

void ParticleEmitter::Fill(const Vec3& centre) {
  const int n = std::clamp(maxParticles, 0, 20000);
  particles_.resize(static_cast<size_t>(n));
  for (Particle& p : particles_) {
    p.position = centre + Vec3(Random::Range(-0.5f, 0.5f) * area.x, Random::Range(-0.5f, 0.5f) * area.y,
                               Random::Range(-0.5f, 0.5f) * area.z);
    p.seed = Random::value();
    // The seed spreads fall speeds over 80 to 120 percent: 8.8 to 13.2 at speed 11.
    p.velocity = Vec3(0.0f, -speed * (0.8f + 0.4f * p.seed), 0.0f);
  }
  filled_ = true;
}

void ParticleEmitter::Wrap(Particle& p, const Vec3& centre) const {
  for (int axis = 0; axis < 3; ++axis) {
    const float extent = std::max(area[axis], 0.1f);
    float d = p.position[axis] - centre[axis] + extent * 0.5f;
    // Using floor wraps from either side and over any distance. With extent 36 and centre 0,
    // position 20 gives d = 38, then 2, and ends at -16; position -19 gives d = -1, then 35, and
    // ends at 17.
    d -= std::floor(d / extent) * extent;
    p.position[axis] = centre[axis] - extent * 0.5f + d;
  }
}

void ParticleEmitter::Puff(float dt) {
  GameObject* source = &gameObject();
  if (!followTag.empty()) source = GameObject::FindWithTag(followTag);
  if (!source) return;
  const Vec3 at = source->transform().GetPosition();
  const float moved = haveSource_ ? glm::length(at - lastSource_) : 0.0f;
  // Stored before the dt test, so movement during a paused frame is not counted as speed later.
  lastSource_ = at;
  haveSource_ = true;
  if (dt <= 0.0f) return;
  // Faster driving kicks up more dust; standing still kicks up none.
  const float pace = Clamp01((moved / dt - 1.5f) / 10.0f);
  pending_ += emitRate * pace * dt;
  const Vec3 back = -source->transform().Forward();
  const Vec3 side = source->transform().Right();
  while (pending_ >= 1.0f && static_cast<int>(particles_.size()) < maxParticles) {
    pending_ -= 1.0f;
    Particle p;
    p.seed = Random::value();
    const float across = Random::Range(-1.0f, 1.0f);
    p.position = at + back * 2.2f + side * (across * 1.1f) + Vec3(0.0f, 0.2f, 0.0f);
    p.velocity = back * (speed * 0.3f) + side * (across * 0.6f) + Vec3(0.0f, speed * (0.3f + 0.3f * p.seed), 0.0f);
    particles_.push_back(p);
  }
  if (pending_ >= 1.0f) pending_ = 0.0f;  // over budget: drop what is owed rather than bunch it up
}

void ParticleEmitter::Update() {
  const float dt = Time::deltaTime();
  if (kind == ParticleKind::Dust) {
    for (Particle& p : particles_) {
      p.age += dt;
      p.position += p.velocity * dt;
      // The exponential makes the slowdown over a second the same at any frame rate: about 22
      // percent of the velocity is left.
      p.velocity *= std::exp(-1.5f * dt);  // air drag
    }
    // Expired particles go before Puff runs, so their places in the budget are free for new ones.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    Puff(dt);
    return;
  }
  const Vec3 centre = CameraCentre(transform());
  // Must use the same clamp as Fill; otherwise a maxParticles above 20000 would refill the box
  // every frame.
  if (!filled_ || static_cast<int>(particles_.size()) != std::clamp(maxParticles, 0, 20000)) Fill(centre);
  const double t = Time::time();
  for (Particle& p : particles_) {
    Vec3 v = p.velocity;
    if (kind == ParticleKind::Snow) {
      // Flakes drift and sway as they fall.
      const float phase = static_cast<float>(t) * (0.8f + p.seed) + p.seed * 40.0f;
      v.x += std::sin(phase) * 0.6f;
      v.z += std::cos(phase * 0.7f) * 0.6f;
    }
    p.position += v * dt;
    Wrap(p, centre);
  }
}

Vec2 ParticleEmitter::QuadSize(const Particle& p) const {
  switch (kind) {
    case ParticleKind::Rain: return Vec2(size, length * (0.8f + 0.4f * p.seed));
    case ParticleKind::Snow: return Vec2(size * (0.7f + 0.6f * p.seed));
    case ParticleKind::Dust: {
      // Grows from 1 to 3.5 times size over the lifetime; the lower bound avoids dividing by zero.
      const float grown = size * (1.0f + 2.5f * Clamp01(p.age / std::max(lifetime, 1e-3f)));
      return Vec2(grown);
    }
  }
  return Vec2(size);
}

Color ParticleEmitter::ColorOf(const Particle& p) const {
  if (kind != ParticleKind::Dust) return color;
  const float life = Clamp01(p.age / std::max(lifetime, 1e-3f));
  // Fades in over the first eighth of a second, so puffs do not pop into view, while fading out
  // linearly over the lifetime.
  return Color(Vec3(color), color.w * (1.0f - life) * std::min(1.0f, p.age * 8.0f));
}

void ParticleEmitter::reflect(Registry& r) {
  r.Enum<ParticleKind>("ParticleKind", {{"Rain", ParticleKind::Rain}, {"Snow", ParticleKind::Snow}, {"Dust", ParticleKind::Dust}});
  using Self = ParticleEmitter;
  r.Component<Self>("ParticleEmitter").Base<Behaviour>()
      TRUCK_FIELDS(kind, maxParticles, area, speed, size, length, color, emitRate, lifetime, followTag);
}

TRUCK_REFLECT(ParticleEmitter);

}  // namespace eng
