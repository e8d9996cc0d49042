// Name-addressed calls against their direct baselines, measured in one run.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

#include <string>
#include <vector>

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

// Eight receivers of eight names on one type, so a mix of names never meets a type without the
// name it is sent.
struct Receiver : Behaviour {
  int hits = 0;
  void M0() { ++hits; }
  void M1() { ++hits; }
  void M2() { ++hits; }
  void M3() { ++hits; }
  void M4() { ++hits; }
  void M5() { ++hits; }
  void M6() { ++hits; }
  void M7() { ++hits; }
  static void reflect(Registry& r) {
    using Self = Receiver;
    r.Component<Self>("BenchReceiver").Base<Behaviour>() TRUCK_METHODS(M0, M1, M2, M3, M4, M5, M6, M7);
  }
};
TRUCK_REFLECT(Receiver);

// range(0) names sent in turn (1, 2 or 8) to an object of range(1) components (its Transform,
// bystanders that receive none of them, and one receiver last): against BM_DirectVirtualCall, the
// same one-receiver work as a plain virtual call. A mix of names is what game code sends (a
// controller's "Activate", "Reset", "OnHit" ...), so no name may be cheaper for being the last one.
void BM_MessageNamesInTurn(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  auto& o = GameObject::Create("O");
  for (int64_t i = 0; i + 2 < state.range(1); ++i) o.AddComponent<Bystander>();
  auto& receiver = o.AddComponent<Receiver>();
  std::vector<NameId> names;
  for (int64_t i = 0; i < state.range(0); ++i) names.push_back(Name("M" + std::to_string(i)).id);
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(o.SendMessage(names[next]));
    next = next + 1 == names.size() ? 0 : next + 1;
    benchmark::ClobberMemory();
  }
  if (receiver.hits != int(state.iterations())) state.SkipWithError("a message missed its receiver");
}
BENCHMARK(BM_MessageNamesInTurn)->ArgsProduct({{1, 2, 8}, {3, 10, 50}});

// One behaviour with a per-frame Update, as a game's scripts have.
struct Ticker : Behaviour {
  int frames = 0;
  void Tick() {}
  void Update() override { ++frames; }
  static void reflect(Registry& r) { using Self = Ticker; r.Component<Self>("BenchTicker").Base<Behaviour>() TRUCK_METHODS(Tick); }
};
TRUCK_REFLECT(Ticker);

// A frame over 10,000 objects with a behaviour each that runs Update every frame; with
// state.range(0) set, each also has a pending scheduled call that is not due for an hour. Both
// frames do the same per-behaviour work, so the ratio is what the pending calls add.
void BM_FrameWithPendingCalls(benchmark::State& state) {
  Engine e{EngineConfig{}};
  e.NewScene("Bench");
  std::vector<Ticker*> all;
  for (int i = 0; i < 10000; ++i) {
    auto& c = GameObject::Create("O").AddComponent<Ticker>();
    if (state.range(0)) c.Invoke("Tick", 3600.0f);
    all.push_back(&c);
  }
  e.Frame(1.0 / 60);
  const int before = all.front()->frames;
  for (auto _ : state) e.Frame(1.0 / 60);
  if (all.front()->frames - before != int(state.iterations())) state.SkipWithError("Update did not run every frame");
}
BENCHMARK(BM_FrameWithPendingCalls)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
