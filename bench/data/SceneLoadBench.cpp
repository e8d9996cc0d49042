// A full scene load against parsing the same file with nlohmann::json alone, in the same run.
// The scene: 5,000 nested objects (50 roots, 9 children each, 10 grandchildren each), each with
// a pose and one small component with a few fields and a reference (absolute or relative).
// Each iteration times both; the counters report milliseconds per load and the ratio
// load / parse (target <= 3x). The old scene is cleared outside the timed part.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/JsonText.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/reflect/Registry.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The generated scene gives each object one of these. The names registered in reflect are the ones
// Object writes as the component's "type" and field keys, so a rename has to be made in both
// places.
class BenchMover : public eng::Behaviour {
 public:
  float speed = 1;
  int lane = 0;
  std::string label;
  eng::Ref<eng::GameObject> next;
  static void reflect(eng::Registry& r) {
    using Self = BenchMover;
    r.Component<Self>("BenchMover")
        .Base<eng::Behaviour>()
        TRUCK_FIELDS(speed, lane, label, next);
  }
};
TRUCK_REFLECT(BenchMover);

// Pose and field values come from n by remainder, so they vary yet are the same on every run: n =
// 100 gives position [3, 0, 9], rotation 100, speed 2.5 and lane 0. The name and next strings are
// pasted in unescaped, so they must hold no quotes or backslashes. The children text is already
// comma-joined, and when it is empty the key is left out.
std::string Object(const std::string& name, int n, const std::string& next, const std::string& children) {
  std::string s = "{\"name\": \"" + name + "\", \"transform\": {\"position\": [" + std::to_string(n % 97) + ", 0, " +
                  std::to_string(n % 13) + "], \"rotation\": [0, " + std::to_string(n % 360) + ", 0]}, ";
  s += "\"components\": [{\"type\": \"BenchMover\", \"fields\": {\"speed\": " + std::to_string(n % 7) + ".5, \"lane\": " +
       std::to_string(n % 4) + ", \"label\": \"mover " + std::to_string(n) + "\", \"next\": \"" + next + "\"}}]";
  if (!children.empty()) s += ", \"children\": [" + children + "]";
  return s + "}";
}

// Builds the text from the inside out, so numbers run children first: R0's first grandchild is 1,
// its C0 is 11 and R0 itself is 100. The total left in count is 50 * (1 + 9 * (1 + 10)) = 5,000,
// which LoadVsParse checks against the engine.
std::string GeneratedScene(int& count) {
  constexpr int kRoots = 50, kChildren = 9, kGrand = 10;
  std::string roots;
  count = 0;
  for (int r = 0; r < kRoots; ++r) {
    std::string children;
    for (int c = 0; c < kChildren; ++c) {
      std::string grand;
      for (int g = 0; g < kGrand; ++g) {
        // Each grandchild points at its next sibling and the last at its parent: G3 gets "../G4",
        // G9 gets "..".
        const std::string next = g + 1 < kGrand ? "../G" + std::to_string(g + 1) : "..";
        grand += (g ? "," : "") + Object("G" + std::to_string(g), ++count, next, "");
      }
      // An absolute path into the next root, wrapping at the end: C3 of R49 points to /R0/C3/G0.
      // For the other roots the target stands later in the file than the reference.
      const std::string next = "/R" + std::to_string((r + 1) % kRoots) + "/C" + std::to_string(c) + "/G0";
      children += (c ? "," : "") + Object("C" + std::to_string(c), ++count, next, grand);
    }
    roots += (r ? "," : "") + Object("R" + std::to_string(r), ++count, "./C0", children);
  }
  // The leading comment line is not strict JSON, so the plain nlohmann parses have to pass true
  // for ignore_comments.
  return "// generated\n{\"objects\": [" + roots + "]}";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text(fs::file_size(file), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  return text;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void LoadVsParse(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("truckgame-bench-data-" + std::to_string(getpid()));
  const fs::path content = dir / "content";
  fs::create_directories(content / "scenes");
  int objects = 0;
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // anything reads it. The call also sets objects.
  std::ofstream(content / "scenes/Generated.json") << GeneratedScene(objects);
  std::ofstream(content / "build.json") << R"({"scenes": ["Generated"]})";
  const fs::path file = content / "scenes/Generated.json";

  double parseMs = 0, loadMs = 0;
  {
    // The inner block destroys the engine before its directory is removed below.
    eng::Engine engine(eng::EngineConfig{.dataDir = dir / "data", .contentDir = content});
    engine.SetSceneSource(std::make_unique<eng::JsonSceneSource>(content));
    for (auto _ : state) {
      auto t0 = Clock::now();
      // Reading the file is inside the timed span, so parse_ms covers file to DOM.
      nlohmann::json doc = nlohmann::json::parse(ReadAll(file), nullptr, true, true);
      benchmark::DoNotOptimize(doc);
      auto t1 = Clock::now();
      // Freed between t1 and t2, so the DOM's teardown counts in neither figure.
      doc = nullptr;

      engine.NewScene("Empty");
      auto t2 = Clock::now();
      std::string error;
      if (!engine.LoadSceneNow(0, error)) {
        state.SkipWithError(error.c_str());
        break;
      }
      auto t3 = Clock::now();
      parseMs += Ms(t1 - t0);
      loadMs += Ms(t3 - t2);
      // A load that dropped objects would look fast, so a wrong count fails the run.
      if (engine.objectCount() != size_t(objects)) {
        state.SkipWithError("the scene did not load every object");
        break;
      }
    }
  }
  fs::remove_all(dir);
  const double n = double(state.iterations());
  state.counters["objects"] = objects;
  state.counters["parse_ms"] = parseMs / n;
  state.counters["load_ms"] = loadMs / n;
  // A ratio of summed times, not a mean of per-iteration ratios.
  state.counters["ratio"] = loadMs / parseMs;
}

BENCHMARK(LoadVsParse)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

namespace {
// The content parser with its limits (depth, numbers, field tracking) against nlohmann's own DOM
// parser on the same 5,000-object file; alternating batches, so noise hits both.
void LimitedParseVsPlain(benchmark::State& state) {
  int objects = 0;
  const std::string text = GeneratedScene(objects);
  double plainMs = 0, limitedMs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    nlohmann::json a = nlohmann::json::parse(text, nullptr, true, true);
    auto t1 = Clock::now();
    nlohmann::json b;
    eng::JsonText::Parse(text, b, true);
    auto t2 = Clock::now();
    // After t2, so outside both spans; a and b are also destroyed untimed, at the end of the
    // iteration.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    plainMs += Ms(t1 - t0);
    limitedMs += Ms(t2 - t1);
  }
  state.counters["plain_ms"] = plainMs / double(state.iterations());
  state.counters["limited_ms"] = limitedMs / double(state.iterations());
  state.counters["ratio"] = limitedMs / plainMs;
}
// Registration happens during static initialization, before main runs, so standing below
// BENCHMARK_MAIN does not leave this benchmark out.
BENCHMARK(LimitedParseVsPlain)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
}  // namespace
