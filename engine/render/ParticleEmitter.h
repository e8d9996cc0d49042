#pragma once
// Weather and dust particles: small camera-facing quads simulated on game time and drawn by the
// renderer as instanced, blended quads. Rain and snow fill a box that follows the rendering
// camera (drops that leave it come back on the other side, so a fixed budget covers the view
// wherever the player drives); dust is puffed out behind a followed object while it moves.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

enum class ParticleKind { Rain = 0, Snow = 1, Dust = 2 };

class ParticleEmitter final : public Behaviour {
 public:
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;   // seconds; dust only
    float seed = 0.0f;  // 0..1, varies sway and size
  };

  ParticleKind kind = ParticleKind::Rain;
  int maxParticles = 1200;  // the budget; rain and snow always hold this many
  Vec3 area{36.0f, 18.0f, 36.0f};  // rain, snow: the box around the camera
  float speed = 11.0f;      // fall speed (rain, snow) or drift speed (dust), m/s
  float size = 0.025f;      // quad width, metres (dust: at birth; it grows)
  float length = 0.7f;      // rain: streak length, metres
  Color color{0.75f, 0.8f, 0.9f, 0.45f};
  float emitRate = 40.0f;   // dust: particles per second at full speed
  float lifetime = 1.6f;    // dust: seconds
  std::string followTag;    // dust: the first active object with this tag; empty for this object

  void Update() override;

  const std::vector<Particle>& particles() const { return particles_; }
  /// Width and height of particle i's quad and its colour (alpha fades for dust), as drawn.
  Vec2 QuadSize(const Particle& p) const;
  Color ColorOf(const Particle& p) const;

  static void reflect(Registry& r);

 private:
  void Fill(const Vec3& centre);
  void Wrap(Particle& p, const Vec3& centre) const;
  void Puff(float dt);

  std::vector<Particle> particles_;
  bool filled_ = false;
  float pending_ = 0.0f;  // dust particles owed to the emit rate
  Vec3 lastSource_{0.0f};
  bool haveSource_ = false;
};

}  // namespace eng
