// The wire: one JSON answer per request line, errors that keep the server serving.
#include <stdexcept>

#include "engine/core/Automation.h"
#include "engine/core/Object.h"
#include "tests/engine/app/AppTestSupport.h"

using namespace apptest;

namespace {
// Lets the request choose what is thrown, so one op covers a standard exception, a dead reference,
// a JSON library error and a plain int, which does not derive from std::exception.
json Throws(const json& req) {
  const std::string kind = req.at("kind");
  if (kind == "runtime") throw std::runtime_error("disk on fire");
  if (kind == "dead") throw eng::DeadReference("reference to a destroyed object");
  // The test sends no "missing" member, so at throws the library's own exception before get runs.
  if (kind == "json") return json(req.at("missing").get<int>());
  throw 7;
}
TRUCK_AUTOMATION_OP(app_test_throws, "apptest.throws", Throws);
}  // namespace

using WireTest = ServerTest;

TEST_F(WireTest, BadLinesAreAnsweredAndTheServerKeepsServing) {
  struct Case {
    const char* line;
    const char* errorHas;
  } cases[] = {
      {"{\"op\": \"scene\"", "malformed JSON"},
      {"not json at all", "malformed JSON"},
      {"", "malformed JSON"},
      {"[1, 2]", "JSON object"},
      {"\"scene\"", "JSON object"},
      {"{\"frames\": 3}", "no \"op\""},
      {"{\"op\": 5}", "\"op\" must be a text"},
      {"{\"op\": \"teleport\"}", "unknown op teleport"},
  };
  for (const Case& c : cases) {
    // Converting to std::string sends the text as it stands; a char pointer could also convert to
    // json, which would quote it.
    const json a = Ask(std::string(c.line));
    EXPECT_EQ(a["ok"], false) << c.line;
    EXPECT_NE(a.value("error", "").find(c.errorHas), std::string::npos) << c.line << " -> " << a.dump();
  }
  EXPECT_EQ(Ok({{"op", "scene"}})["name"], "Test");
}

TEST_F(WireTest, HugeNumbersAndDeepNestingAreErrorsOfTheirOwnKind) {
  // Columns count from 1. In the first case 22 characters come before 1e400, hence column 23. In
  // the last, 20 characters come before the brackets and the outer object is level 1, so the
  // 1024th bracket opens level 1025 at column 1044.
  struct Case {
    std::string line;
    const char* error;
  } cases[] = {
      {R"({"op":"step","frames":1e400})", "line 1, column 23: number 1e400 is too large for a number field (frames)"},
      {R"({"op":"set","value":[1,[2,-1e999]]})",
       "line 1, column 27: number -1e999 is too large for a number field (value[1][1])"},
      {std::string(2000, '['), "the request is nested too deeply: line 1, column 1025: values nest deeper than 1024 levels"},
      {R"({"op":"set","value":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "the request is nested too deeply: line 1, column 1044: values nest deeper than 1024 levels"},
  };
  for (const Case& c : cases) {
    const json a = Ask(c.line);
    EXPECT_EQ(a["ok"], false);
    // The failure message shows 60 characters at most, since one of the lines is over 200,000
    // long.
    EXPECT_EQ(a.value("error", ""), c.error) << c.line.substr(0, 60);
  }
  // Within the limits nothing changes: a big finite number and 1,000 levels are values.
  EXPECT_EQ(Ask(std::string(R"({"op":"scene","x":1e308})"))["ok"], true);
  // The outer object and 1,000 arrays make 1,001 levels, still under the limit of 1,024.
  EXPECT_EQ(Ask(R"({"op":"scene","x":)" + std::string(1000, '[') + std::string(1000, ']') + "}")["ok"], true);
}

TEST_F(WireTest, EveryRequestOfTheContractIsServedBySomeModule) {
  for (std::string_view op : eng::AutomationServer::KnownOps()) {
    EXPECT_NE(eng::automation::Find(op), nullptr) << op;
    // EXPECT lets the test go on, so an op without a handler also has its answer checked: it must
    // be called unavailable, not unknown.
    if (!eng::automation::Find(op)) {
      EXPECT_EQ(Err({{"op", std::string(op)}}), std::string(op) + " is not available yet: no module of this build serves it");
    }
  }
}

TEST_F(WireTest, EveryOpOfThisModuleIsRegistered) {
  for (const char* op : {"prefs.set", "prefs.get", "prefs.dump", "load", "step", "scene", "find", "object", "get",
                         "set", "call", "send", "log", "clock", "quit"})
    EXPECT_NE(eng::automation::Find(op), nullptr) << op;
}

TEST_F(WireTest, HandlerExceptionsOfAnyKindBecomeErrorAnswers) {
  EXPECT_EQ(Err({{"op", "apptest.throws"}, {"kind", "runtime"}}), "apptest.throws failed: disk on fire");
  EXPECT_NE(Err({{"op", "apptest.throws"}, {"kind", "dead"}}).find("destroyed"), std::string::npos);
  EXPECT_NE(Err({{"op", "apptest.throws"}, {"kind", "json"}}).find("wrong type"), std::string::npos);
  EXPECT_NE(Err({{"op", "apptest.throws"}, {"kind", "other"}}).find("unknown exception"), std::string::npos);
  // The failure is logged as well as answered.
  EXPECT_TRUE(eng::Log::Contains("automation: apptest.throws failed: disk on fire"));
  EXPECT_EQ(Ok({{"op", "scene"}})["name"], "Test");
}

TEST_F(WireTest, AnswersAreOneLineEvenForTextThatIsNotUtf8) {
  // The byte 0xFF cannot occur in UTF-8, so it is answered as U+FFFD, the three bytes EF BF BD.
  // The line break survives because JSON escapes it inside a text.
  eng::Log::Info("bad \xff byte\nsecond line");
  const json a = Ok({{"op", "log"}, {"since", eng::Log::Next() - 1}});
  ASSERT_EQ(a["lines"].size(), 1u);
  EXPECT_EQ(a["lines"][0]["text"], "bad \xEF\xBF\xBD byte\nsecond line");
}

TEST_F(WireTest, FloatsReadBackAsTheyWereWritten) {
  auto& o = eng::GameObject::Create("P");
  o.AddComponent<Probe>();
  Ok({{"op", "set"}, {"path", "/P"}, {"component", "AppProbe"}, {"field", "speed"}, {"value", 0.1}});
  // The raw answer is checked because parsing would hide the digits. A float widened to double
  // before printing would read 0.10000000149011612.
  const std::string answer = server.HandleLine(R"({"op":"get","path":"/P","component":"AppProbe","field":"speed"})");
  EXPECT_NE(answer.find("\"value\":0.1}"), std::string::npos) << answer;
}
