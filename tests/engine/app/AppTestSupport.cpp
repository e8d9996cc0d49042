/*
 * Registers the probe types with the reflection registry and implements the fixture that talks to
 * the automation server. A JSON request is dumped to one line, handled by the server and parsed
 * back in Ask, which checks the shape of the reply. Ok and Err go through Ask and differ in the
 * value of "ok" they expect.
 */
#include "tests/engine/app/AppTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace apptest {

int Probe::instances = 0;

void ProbeRecord::reflect(eng::Registry& r) {
  using Self = ProbeRecord;
  r.RecordType<Self>("AppTestRecord") TRUCK_FIELDS(laps, driver);
}

void Probe::reflect(eng::Registry& r) {
  r.Enum<ProbeMode>("AppTestMode", {{"Idle", ProbeMode::Idle}, {"Run", ProbeMode::Run}, {"Stop", ProbeMode::Stop}});
  using Self = Probe;
  // starts is registered with a getter alone, and updates is not registered.
  r.Component<Self>("AppProbe")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(count, speed, label, mode, target, peer, laps, record)
      .Property<int>("starts", [](const Probe& p) { return p.starts; })
      TRUCK_STATICS(instances)
      TRUCK_METHODS(Bump, Add, Half, Rename, Aim, Pair, Target, Boom, Fail)
      TRUCK_STATIC_METHODS(Grow);
}

void Wanderer::Update() { transform().Translate(eng::Vec3(eng::Random::Range(-1.0f, 1.0f), 0, 0), true); }

void Wanderer::reflect(eng::Registry& r) { r.Component<Wanderer>("AppWanderer").Base<eng::Behaviour>(); }

TRUCK_REFLECT_FN(app_test_record, ProbeRecord::reflect);
TRUCK_REFLECT(Probe);
TRUCK_REFLECT(Wanderer);

ServerTest::ServerTest(double frameSeconds)
    : engine(eng::EngineConfig{.dataDir = dir.path()}), server(engine, frameSeconds) {
  engine.NewScene("Test");
  // The counter is static and would otherwise carry over from an earlier test.
  Probe::instances = 0;
}

json ServerTest::Ask(const std::string& line) {
  const std::string answer = server.HandleLine(line);
  EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
  // Malformed text makes parse throw, which ends the test.
  json j = json::parse(answer);
  EXPECT_TRUE(j.is_object() && j.contains("ok") && j["ok"].is_boolean()) << answer;
  return j;
}

json ServerTest::Ok(const json& request) {
  json a = Ask(request);
  EXPECT_EQ(a["ok"], true) << request.dump() << " -> " << a.dump();
  return a;
}

std::string ServerTest::Err(const json& request) {
  json a = Ask(request);
  EXPECT_EQ(a["ok"], false) << request.dump() << " -> " << a.dump();
  // Falls back to an empty string when the reply has no "error".
  return a.value("error", std::string());
}

}  // namespace apptest
