// Name-addressed calls against their direct baselines, measured in one run.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

using namespace eng;

namespace {

struct Counter : Behaviour {
  int hits = 0;
  // Out of line, so the baseline is a real call and not an inlined increment.
  [[gnu::noinline]] virtual void Hit() { ++hits; }
  void Tick() {}
  static void reflect(Registry& r) { using Self = Counter; r.Component<Self>("BenchCounter").Base<Behaviour>() TRUCK_METHODS(Hit, Tick); }
};
TRUCK_REFLECT(Counter);
struct Bystander : Behaviour {
  void Other() {}
  static void reflect(Registry& r) { using Self = Bystander; r.Component<Self>("BenchBystander").Base<Behaviour>() TRUCK_METHODS(Other); }
};
TRUCK_REFLECT(Bystander);

// Baseline: the same work through a virtual call the compiler cannot inline.
void BM_DirectVirtualCall(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  auto& o = GameObject::Create("O");
  o.AddComponent<Bystander>();
  Counter* c = &o.AddComponent<Counter>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(c);  // the compiler cannot know the dynamic type
    c->Hit();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DirectVirtualCall);

// A message by (pre-interned) name to an object with three components, one of which receives it.
void BM_MessageByName(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  auto& o = GameObject::Create("O");
  o.AddComponent<Bystander>();
  o.AddComponent<Counter>();
  const Name hit("Hit");
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.SendMessage(hit.id));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MessageByName);

// The same message by text: the name is looked up on each send.
void BM_MessageByText(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  auto& o = GameObject::Create("O");
  o.AddComponent<Bystander>();
  o.AddComponent<Counter>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.SendMessage("Hit"));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MessageByText);

// Two names sent in turn to one object, with state.range(0) further components that receive
// neither, ahead of the receiver: each object remembers the receivers of a few names, so neither
// send rescans the components.
void BM_TwoNamesInTurn(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  auto& o = GameObject::Create("O");
  for (int64_t i = 0; i < state.range(0); ++i) o.AddComponent<Bystander>();
  o.AddComponent<Counter>();
  const Name hit("Hit"), tick("Tick");
  bool odd = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.SendMessage(odd ? tick.id : hit.id));
    odd = !odd;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwoNamesInTurn)->Arg(0)->Arg(10)->Arg(50);

// A frame over 10,000 objects with a behaviour each; with state.range(0) set, each also has a
// pending scheduled call that is not due for an hour.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  for (int i = 0; i < 10000; ++i) {
    auto& c = GameObject::Create("O").AddComponent<Counter>();
    if (state.range(0)) c.Invoke("Tick", 3600.0f);
  }
  e.Frame(1.0 / 60);
  for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
