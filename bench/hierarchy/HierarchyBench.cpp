// What a deep scene graph costs per frame: 1,000 leaves, each a spinning trigger volume, under a
// chain of ancestors 1 or 64 levels deep. Each frame holds one physics step, so the world pose
// of every leaf is read (and pushed to the physics world) once per frame, as in play. The
// depth-64 frame is compared with the depth-1 frame of the same run (target <= 1.5x): world
// poses are cached and refreshed only below what moved, so depth alone should cost little.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/Registry.h"

namespace {

using namespace eng;

class Spin : public Behaviour {
 public:
  void Update() override { transform().Rotate(Vec3(0, 90.0f * Time::deltaTime(), 0)); }
  static void reflect(Registry& r) { r.Component<Spin>("BenchSpin").Base<Behaviour>(); }
};
TRUCK_REFLECT(Spin);

void BM_SpinningTriggersUnderAncestors(benchmark::State& state) {
  const int depth = int(state.range(0));
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  Transform* parent = nullptr;
  for (int i = 0; i < depth; ++i) {
    GameObject& a = GameObject::Create("Level" + std::to_string(i), parent);
    a.transform().SetLocalPosition(Vec3(0.5f, 0, 0));
    parent = &a.transform();
  }
  for (int i = 0; i < 1000; ++i) {
    GameObject& leaf = GameObject::Create("Leaf" + std::to_string(i), parent);
    leaf.transform().SetLocalPosition(Vec3(float(i % 40) * 3, 0, float(i / 40) * 3));
    leaf.AddComponent<BoxCollider>().isTrigger = true;
    leaf.AddComponent<Spin>();
  }
  for (int i = 0; i < 3; ++i) e.Frame(0.02);  // bodies built, first-frame callbacks done
  for (auto _ : state) e.Frame(0.02);
}
BENCHMARK(BM_SpinningTriggersUnderAncestors)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
