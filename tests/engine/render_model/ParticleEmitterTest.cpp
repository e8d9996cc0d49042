// Particle emitters as the renderer will draw them: how many particles, where, and for how long.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace eng;

struct Particles : ::testing::Test {
  testsupport::TempDir data;
  Engine engine{EngineConfig{.dataDir = data.path(), .seed = 3, .seeded = true}};
  Particles() { engine.NewScene("Test"); }
  void Seconds(double s) {
    for (int i = 0; i < int(s * 60 + 0.5); ++i) engine.Frame(1.0 / 60);
  }
  static bool Inside(const Vec3& p, const Vec3& centre, const Vec3& area) {
    const Vec3 d = glm::abs(p - centre);
    return d.x <= area.x * 0.5f + 1e-3f && d.y <= area.y * 0.5f + 1e-3f && d.z <= area.z * 0.5f + 1e-3f;
  }
};

// Rain and snow keep their whole budget in the box around the camera, wherever it goes, and move.
TEST_F(Particles, RainAndSnowFillTheirBudgetAroundTheCameraAsItMoves) {
  GameObject& cam = GameObject::Create("Camera");
  cam.AddComponent<Camera>();
  for (ParticleKind kind : {ParticleKind::Rain, ParticleKind::Snow}) {
    cam.transform().SetPosition(Vec3(0.0f, 5.0f, 0.0f));
    GameObject& o = GameObject::Create("Weather");
    ParticleEmitter& e = o.AddComponent<ParticleEmitter>();
    e.kind = kind;
    e.maxParticles = 300;
    e.area = Vec3(20.0f, 10.0f, 20.0f);
    Seconds(0.1);
    ASSERT_EQ(e.particles().size(), 300u);
    const Vec3 before = e.particles()[0].position;
    cam.transform().SetPosition(Vec3(500.0f, 5.0f, -300.0f));  // a long drive away
    Seconds(0.5);
    EXPECT_EQ(e.particles().size(), 300u);
    EXPECT_NE(e.particles()[0].position, before);
    for (const auto& p : e.particles()) ASSERT_TRUE(Inside(p.position, Vec3(500.0f, 5.0f, -300.0f), e.area));
    DestroyImmediate(&o);
  }
}

// Dust comes only while the followed vehicle moves, from behind it, and settles after its lifetime.
TEST_F(Particles, DustPuffsBehindAMovingVehicleOnlyAndFades) {
  GameObject& truck = GameObject::Create("Truck");
  truck.tag = "Player";
  ParticleEmitter& dust = GameObject::Create("Dust").AddComponent<ParticleEmitter>();
  dust.kind = ParticleKind::Dust;
  dust.followTag = "Player";
  dust.maxParticles = 50;
  dust.emitRate = 40.0f;
  dust.lifetime = 1.0f;
  Seconds(1.0);
  EXPECT_TRUE(dust.particles().empty()) << "a vehicle standing still raises no dust";

  for (int i = 0; i < 30; ++i) {  // half a second at 12 m/s along +z
    truck.transform().SetPosition(Vec3(0.0f, 0.0f, 0.2f * float(i + 1)));
    engine.Frame(1.0 / 60);
  }
  ASSERT_FALSE(dust.particles().empty());
  EXPECT_LE(dust.particles().size(), 50u);
  for (const auto& p : dust.particles()) EXPECT_LT(p.position.z, 6.0f) << "behind the vehicle";
  const auto& oldest = dust.particles().front();
  EXPECT_GT(dust.ColorOf(oldest).w, 0.0f);
  EXPECT_LT(dust.ColorOf(oldest).w, dust.color.w) << "fading";
  EXPECT_GT(dust.QuadSize(oldest).x, dust.size) << "puffs grow as they age";

  Seconds(1.2);  // standing again
  EXPECT_TRUE(dust.particles().empty()) << "every puff has settled";
}

}  // namespace
