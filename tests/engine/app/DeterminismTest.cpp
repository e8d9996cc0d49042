// The same seed, the same requests and the same frame length give the same run.
#include <string>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/core/GameObject.h"
#include "tests/engine/app/AppTestSupport.h"

using namespace apptest;

namespace {

// One whole session: an engine configured from the command line, a scene of wanderers, a script.
std::vector<std::string> Session(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"truckgame"};
  testsupport::TempDir dir;
  const std::string dataDir = dir.path().string();
  for (const char* a : {"--headless", "--automation", "--data-dir", dataDir.c_str()}) argv.push_back(a);
  for (const auto& a : args) argv.push_back(a.c_str());
  int code = 0;
  const auto options = eng::ParseAppOptions(int(argv.size()), argv.data(), code);
  EXPECT_TRUE(options);
  eng::Engine engine(eng::MakeEngineConfig(*options));
  engine.NewScene("Test");
  for (const char* name : {"W1", "W2"}) eng::GameObject::Create(name).AddComponent<Wanderer>();
  eng::AutomationServer server(engine, options->frameSeconds);
  // Ids differ between engines of one process (they are never reused), not between processes.
  std::vector<std::string> answers;
  for (const char* line : {R"({"op":"step","frames":30})", R"({"op":"object","path":"/W1"})",
                           R"({"op":"step","seconds":1})", R"({"op":"get","path":"/W2","component":"Transform","field":"position"})",
                           R"({"op":"scene"})"}) {
    json a = json::parse(server.HandleLine(line));
    a.erase("id");
    answers.push_back(a.dump());
  }
  return answers;
}

TEST(Determinism, SameSeedAndFrameLengthGiveTheSameAnswers) {
  const auto first = Session({"--seed", "7", "--dt", "0.02"});
  const auto second = Session({"--seed", "7", "--dt", "0.02"});
  EXPECT_EQ(first, second);
  // The answers really depend on the seed and the frame length.
  const auto otherSeed = Session({"--seed", "8", "--dt", "0.02"});
  EXPECT_NE(first[1], otherSeed[1]);
  const auto otherDt = Session({"--seed", "7", "--dt", "0.04"});
  EXPECT_NE(first[4], otherDt[4]);
}

}  // namespace
