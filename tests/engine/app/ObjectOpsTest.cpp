// find, object, get, set, call and send through the wire.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/app/AppTestSupport.h"

using namespace apptest;
using eng::GameObject;

namespace {
// Compares a JSON array with the wanted numbers within eps, since rotated values carry float
// error. A wrong shape leaves this helper before any element is read, but the calling test carries
// on.
void ExpectVec(const json& v, std::initializer_list<float> want, float eps = 1e-4f) {
  ASSERT_TRUE(v.is_array()) << v.dump();
  ASSERT_EQ(v.size(), want.size()) << v.dump();
  size_t i = 0;
  for (float w : want) EXPECT_NEAR(v[i++].get<float>(), w, eps) << v.dump();
}

// /Garage (tag Finish) with children Truck (Probe), Truck (hidden, Probe), Lamp; /Sky; a persistent /Music.
class ObjectOps : public ServerTest {
 protected:
  // The order of creation matters: paths such as /Garage/#1 and the expected lists rely on Truck
  // being child 0, the hidden Truck child 1 and Lamp child 2.
  ObjectOps() {
    garage = &GameObject::Create("Garage");
    garage->tag = "Finish";
    truck = &GameObject::Create("Truck", &garage->transform());
    truckProbe = &truck->AddComponent<Probe>();
    spare = &GameObject::Create("Truck", &garage->transform());
    spareProbe = &spare->AddComponent<Probe>();
    spare->SetActive(false);
    lamp = &GameObject::Create("Lamp", &garage->transform());
    lamp->tag = "Finish";
    sky = &GameObject::Create("Sky");
    music = &GameObject::Create("Music");
    eng::DontDestroyOnLoad(*music);
    music->AddComponent<Probe>();
  }
  // The address holds a path or an id, and perhaps an index; the rest of the request is added to a
  // copy. Going through Ok suits reads that are expected to succeed.
  json Get(const json& address, const char* component, const char* field) {
    json r = address;
    r["op"] = "get";
    r["component"] = component;
    r["field"] = field;
    return Ok(r)["value"];
  }
  // Returns the whole answer rather than one value, because callers look at either its ok flag or
  // its error text.
  json Set(const json& address, const char* component, const char* field, const json& value) {
    json r = address;
    r["op"] = "set";
    r["component"] = component;
    r["field"] = field;
    r["value"] = value;
    return Ask(r);
  }
  GameObject *garage, *truck, *spare, *lamp, *sky, *music;
  Probe *truckProbe, *spareProbe;
};
}  // namespace

TEST_F(ObjectOps, FindByNameTagOrComponentIncludesHiddenObjectsInSceneOrder) {
  auto paths = [&](const json& req) {
    std::vector<std::string> out;
    // Holding the answer in a local keeps its objects array alive for the loop. Indexing into a
    // temporary inside the range expression would leave a dangling reference before C++23.
    const json answer = Ok(req);
    for (const json& o : answer["objects"]) out.push_back(o["path"]);
    return out;
  };
  using V = std::vector<std::string>;
  // The second Truck cannot be told apart by name, so its path uses its position among all
  // children of Garage, counted from 0.
  EXPECT_EQ(paths({{"op", "find"}, {"name", "Truck"}}), V({"/Garage/Truck", "/Garage/#1"}));
  EXPECT_EQ(paths({{"op", "find"}, {"tag", "Finish"}}), V({"/Garage", "/Garage/Lamp"}));
  EXPECT_EQ(paths({{"op", "find"}, {"component", "AppProbe"}}), V({"/Garage/Truck", "/Garage/#1", "/Music"}));
  EXPECT_EQ(paths({{"op", "find"}, {"component", "Behaviour"}}).size(), 3u);  // a base type finds derived ones
  // Filters narrow each other: three objects carry AppProbe, but asking for the name as well
  // leaves out /Music.
  EXPECT_EQ(paths({{"op", "find"}, {"name", "Truck"}, {"component", "AppProbe"}}).size(), 2u);
  // A search without a match is a good answer with an empty list, whereas an unknown component
  // type is an error.
  EXPECT_TRUE(paths({{"op", "find"}, {"name", "Nobody"}}).empty());

  const json hidden = Ok({{"op", "find"}, {"name", "Truck"}})["objects"][1];
  EXPECT_EQ(hidden, json({{"id", spare->id()}, {"path", "/Garage/#1"}, {"name", "Truck"}, {"tag", "Untagged"},
                          {"active_self", false}, {"active_in_hierarchy", false}}));
  // The path of a same-named sibling addresses that sibling.
  EXPECT_EQ(Ok({{"op", "object"}, {"path", hidden["path"]}})["id"], spare->id());

  EXPECT_NE(Err({{"op", "find"}}).find("\"name\", \"tag\" or \"component\""), std::string::npos);
  EXPECT_EQ(Err({{"op", "find"}, {"component", "Nope"}}), "unknown component type Nope");
}

TEST_F(ObjectOps, ObjectDescribesPoseHierarchyAndComponents) {
  // Worked pose: the local offset (0, 0, 2) turned by the parent's yaw of 90 becomes (2, 0, 0),
  // and added to (10, 0, 0) gives (12, 0, 0). The truck's own scale does not stretch its own
  // offset.
  garage->transform().SetPosition({10, 0, 0});
  garage->transform().SetRotation(eng::QuatFromEuler({0, 90, 0}));
  truck->transform().SetLocalPosition({0, 0, 2});
  truck->transform().SetLocalScale({2, 2, 2});
  const json a = Ok({{"op", "object"}, {"path", "/Garage/Truck"}});
  EXPECT_EQ(a["id"], truck->id());
  EXPECT_EQ(a["path"], "/Garage/Truck");
  EXPECT_EQ(a["name"], "Truck");
  EXPECT_EQ(a["active_self"], true);
  ExpectVec(a["position"], {12, 0, 0});  // a positive yaw turns +Z toward +X
  ExpectVec(a["rotation"], {0, 90, 0});
  ExpectVec(a["local_position"], {0, 0, 2});
  ExpectVec(a["local_rotation"], {0, 0, 0});
  ExpectVec(a["local_scale"], {2, 2, 2});
  EXPECT_EQ(a["parent"], json({{"ref", "/Garage"}, {"id", garage->id()}}));
  EXPECT_EQ(a["children"], json::array());
  EXPECT_EQ(a["components"], json({"Transform", "AppProbe"}));

  // A root answers null for its parent. Children are listed by bare name, so the two trucks look
  // alike here and need an index path or an id to be told apart.
  const json g = Ok({{"op", "object"}, {"id", garage->id()}});
  EXPECT_EQ(g["parent"], nullptr);
  EXPECT_EQ(g["children"], json({"Truck", "Truck", "Lamp"}));
  EXPECT_EQ(Ok({{"op", "object"}, {"path", "/Music"}})["path"], "/Music");
  // An index segment also works for Lamp, although its name is unique among the children.
  EXPECT_EQ(Ok({{"op", "object"}, {"path", "/Garage/#2"}})["name"], "Lamp");
}

TEST_F(ObjectOps, BadAddressesNameWhatWasNotFound) {
  // The error repeats the full path as sent, whether the name is missing, the index lies past the
  // three children or the text after # is not a number.
  EXPECT_EQ(Err({{"op", "object"}, {"path", "/Garage/Bus"}}), "no object at path /Garage/Bus");
  EXPECT_EQ(Err({{"op", "object"}, {"path", "/Garage/#7"}}), "no object at path /Garage/#7");
  EXPECT_EQ(Err({{"op", "object"}, {"path", "/Garage/#x"}}), "no object at path /Garage/#x");
  EXPECT_EQ(Err({{"op", "object"}}), "address the object with \"path\" or \"id\"");
  // A text, a negative number and a path that is not a text get a message about the field itself,
  // not one about a missing object.
  EXPECT_NE(Err({{"op", "object"}, {"id", "12"}}).find("\"id\" must be"), std::string::npos);
  EXPECT_NE(Err({{"op", "object"}, {"id", -3}}).find("\"id\" must be"), std::string::npos);
  EXPECT_NE(Err({{"op", "object"}, {"path", 5}}).find("\"path\" must be"), std::string::npos);
  // An id names one object for its whole life and is never reused.
  const uint64_t lampId = lamp->id();
  // The pointer lamp is invalid after this call, which is why the id was copied beforehand.
  eng::DestroyImmediate(lamp);
  // The new object has the old name but another id, so a stale id cannot silently reach it.
  EXPECT_NE(GameObject::Create("Lamp").id(), lampId);
  EXPECT_EQ(Err({{"op", "object"}, {"id", lampId}}), "no live object with id " + std::to_string(lampId));
  // Components have ids too, but the id of a live component does not address an object here.
  EXPECT_EQ(Err({{"op", "object"}, {"id", truckProbe->id()}}), "no live object with id " + std::to_string(truckProbe->id()));
}

TEST_F(ObjectOps, TransformFieldsRoundTrip) {
  // Turning the parent makes world and local values differ, so a mix-up between the two kinds of
  // field would show.
  garage->transform().SetRotation(eng::QuatFromEuler({0, 90, 0}));
  const json at = {{"path", "/Garage/Truck"}};
  EXPECT_TRUE(Set(at, "Transform", "position", {1, 2, 3})["ok"]);
  ExpectVec(Get(at, "Transform", "position"), {1, 2, 3});
  // Under a yaw of 90, local z points along world +x and local x along world -z. World (1, 2, 3)
  // therefore reads as local (-3, 2, 1).
  ExpectVec(Get(at, "Transform", "localPosition"), {-3, 2, 1});
  EXPECT_TRUE(Set(at, "Transform", "rotation", {0, 180, 0})["ok"]);
  // A world yaw of 180 under a parent yaw of 90 leaves a local yaw of 90.
  ExpectVec(Get(at, "Transform", "localRotation"), {0, 90, 0});
  EXPECT_TRUE(Set(at, "Transform", "localRotation", {30, 0, 0})["ok"]);
  ExpectVec(Get(at, "Transform", "localRotation"), {30, 0, 0});
  EXPECT_TRUE(Set(at, "Transform", "localScale", {1, 2, 3})["ok"]);
  ExpectVec(Get(at, "Transform", "localScale"), {1, 2, 3});
  EXPECT_TRUE(Set(at, "Transform", "localPosition", {0, 5, 0})["ok"]);
  // Garage stays at the origin and turns about the vertical axis, so an offset straight up is the
  // same in world space.
  ExpectVec(Ok({{"op", "object"}, {"path", "/Garage/Truck"}})["position"], {0, 5, 0});
}

TEST_F(ObjectOps, ComponentFieldsRoundTripWithTheirWireForms) {
  const json at = {{"path", "/Garage/Truck"}};
  // Each value is written in the exact form that get answers with, so one comparison covers both
  // directions. An enum travels as its name, an object reference as path and id, and a component
  // reference also names the component.
  struct Case {
    const char* field;
    json value;
  } cases[] = {
      {"count", 7},
      {"speed", 2.25},
      {"label", " spaced "},
      {"mode", "Run"},
      {"laps", {3, 1, 2}},
      {"record", {{"driver", "Ann"}, {"laps", 4}}},
      {"target", {{"ref", "/Sky"}, {"id", sky->id()}}},
      {"peer", {{"ref", "/Music"}, {"id", music->id()}, {"component", "AppProbe"}}},
      {"enabled", false},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Set(at, "AppProbe", c.field, c.value)["ok"]) << c.field;
    EXPECT_EQ(Get(at, "AppProbe", c.field), c.value) << c.field;
  }
  // Looking at the live component shows that the values really reached it; equal round trips alone
  // would not prove that.
  EXPECT_EQ(truckProbe->mode, ProbeMode::Run);
  EXPECT_EQ(truckProbe->target.get(), sky);
  EXPECT_FALSE(truckProbe->enabled());

  // References are set by path, by id or to null; a destroyed target reads back as null.
  EXPECT_TRUE(Set(at, "AppProbe", "target", {{"ref", "/Garage/Lamp"}})["ok"]);
  EXPECT_EQ(truckProbe->target.get(), lamp);
  EXPECT_TRUE(Set(at, "AppProbe", "target", {{"id", spare->id()}})["ok"]);
  EXPECT_EQ(truckProbe->target.get(), spare);
  EXPECT_TRUE(Set(at, "AppProbe", "peer", {{"id", spare->id()}})["ok"]);
  // The peer is a component reference, yet naming the object is enough: it resolves to the
  // AppProbe found there.
  EXPECT_EQ(truckProbe->peer.get(), spareProbe);
  // The target refers to this object and the peer to its component, so one destroy empties both.
  // Neither spare nor spareProbe may be used afterwards.
  eng::DestroyImmediate(spare);
  EXPECT_EQ(Get(at, "AppProbe", "target"), nullptr);
  EXPECT_EQ(Get(at, "AppProbe", "peer"), nullptr);
  EXPECT_TRUE(Set(at, "AppProbe", "target", nullptr)["ok"]);

  // The index picks one of several components of a type.
  truck->AddComponent<Probe>().label = "second";
  // The index counts from 0 among components of the asked type, so 1 is the second Probe even
  // though a Transform is on the object as well.
  EXPECT_EQ(Get({{"path", "/Garage/Truck"}, {"index", 1}}, "AppProbe", "label"), "second");
}

TEST_F(ObjectOps, GetAndSetErrorsNameTheComponentFieldAndProblem) {
  const json at = {{"path", "/Garage/Truck"}};
  // An answer without an error yields an empty text, so an unexpected success fails the comparison
  // instead of throwing.
  auto error = [&](const json& a) { return a.value("error", std::string()); };
  EXPECT_EQ(error(Set(at, "NoSuchComponent", "mass", 1)), "unknown component type NoSuchComponent");
  EXPECT_EQ(error(Set({{"path", "/Sky"}}, "AppProbe", "count", 1)), "object /Sky has no AppProbe");
  EXPECT_EQ(error(Set({{"path", "/Garage/Truck"}, {"index", 1}}, "AppProbe", "count", 1)),
            "object /Garage/Truck has no AppProbe at index 1");
  EXPECT_NE(error(Set({{"path", "/Garage/Truck"}, {"index", "one"}}, "AppProbe", "count", 1)).find("\"index\""),
            std::string::npos);
  // The message lists the fields that do exist; just the start of the list is compared.
  EXPECT_NE(error(Set(at, "AppProbe", "cash", 1)).find("AppProbe has no field cash (its fields: enabled, count"),
            std::string::npos);
  // The cases cover a wrong JSON kind, an unknown enum name, a bad list element, an unknown record
  // member, an unresolved or malformed reference, an object lacking the component, and a read-only
  // field. Part of the message is enough for a match.
  struct Case {
    const char* field;
    json value;
    const char* errorHas;
  } cases[] = {
      {"count", "seven", "AppProbe.count of /Garage/Truck (int): expected an integer"},
      {"count", 1.5, "expected an integer"},
      {"speed", true, "expected a number"},
      {"mode", "Fly", "expected one of the names of AppTestMode"},
      {"laps", {1, "x"}, "element 1: expected an integer"},
      {"record", {{"pilot", "x"}}, "AppTestRecord has no field pilot"},
      {"target", {{"ref", "/Nowhere"}}, "no object at path /Nowhere"},
      {"target", {{"id", 999999999}}, "no live object with id 999999999"},
      {"target", 12, "a reference is"},
      {"peer", {{"ref", "/Sky"}}, "object /Sky has no AppProbe"},
      {"starts", 3, "AppProbe.starts of /Garage/Truck is read-only"},
  };
  for (const Case& c : cases) {
    const std::string e = error(Set(at, "AppProbe", c.field, c.value));
    EXPECT_NE(e.find(c.errorHas), std::string::npos) << c.field << ": " << e;
  }
  // Both writes to count were refused without storing anything: 1.5 was not cut down to 1.
  EXPECT_EQ(truckProbe->count, 0);
  EXPECT_NE(Err({{"op", "set"}, {"path", "/Garage/Truck"}, {"component", "AppProbe"}, {"field", "count"}})
                .find("missing field \"value\""),
            std::string::npos);
}

TEST_F(ObjectOps, StaticFieldsAreReadAndWrittenWithoutAnAddress) {
  // This static outlives a test, so each test using it sets a starting value instead of relying on
  // an initial one.
  Probe::instances = 4;
  EXPECT_EQ(Ok({{"op", "get"}, {"component", "AppProbe"}, {"field", "instances"}})["value"], 4);
  Ok({{"op", "set"}, {"component", "AppProbe"}, {"field", "instances"}, {"value", 9}});
  EXPECT_EQ(Probe::instances, 9);
  // Without an address only static fields can be reached, and the message says how to reach this
  // one.
  EXPECT_EQ(Err({{"op", "get"}, {"component", "AppProbe"}, {"field", "count"}}),
            "AppProbe.count is not a static field: address an object with \"path\" or \"id\"");
  EXPECT_EQ(Err({{"op", "get"}, {"component", "Ghost"}, {"field", "instances"}}), "unknown component type Ghost");
}

TEST_F(ObjectOps, StaticFunctionsAreCalledWithoutAnAddress) {
  Probe::instances = 1;
  // Starting from 1, Grow with 2 answers 3 and leaves 3 in the static.
  EXPECT_EQ(Ok({{"op", "call"}, {"component", "AppProbe"}, {"method", "Grow"}, {"args", {2}}})["result"], 3);
  EXPECT_EQ(Probe::instances, 3);
  EXPECT_EQ(Err({{"op", "call"}, {"component", "AppProbe"}, {"method", "Bump"}}),
            "AppProbe.Bump is not a static function: address an object with \"path\" or \"id\"");
  // A message never reaches a static function.
  EXPECT_EQ(Ok({{"op", "send"}, {"path", "/Music"}, {"message", "Grow"}, {"arg", 5}})["receivers"], 0);
  // /Music does carry a Probe, so the zero receivers and the unchanged value come from Grow being
  // static, not from a missing component.
  EXPECT_EQ(Probe::instances, 3);
}

TEST_F(ObjectOps, CallConvertsTheArgumentAndAnswersTheResult) {
  const json at = {{"op", "call"}, {"path", "/Garage/Truck"}, {"component", "AppProbe"}};
  auto call = [&](const char* method, const json& args) {
    json r = at;
    r["method"] = method;
    // Null leaves args out of the request altogether, which lets the test tell missing args from
    // an empty list.
    if (!args.is_null()) r["args"] = args;
    return Ask(r);
  };
  // Comparing the whole answer shows that a method without a result adds no result member.
  EXPECT_EQ(call("Bump", json::array()), json({{"ok", true}}));
  EXPECT_EQ(call("Bump", nullptr)["ok"], true);  // no args at all is no argument
  EXPECT_EQ(truckProbe->count, 2);
  // The two calls of Bump left count at 2, so adding 5 answers 7.
  EXPECT_EQ(call("Add", {5})["result"], 7);
  EXPECT_EQ(call("Half", {3})["result"], 1.5);
  call("Rename", {"Big Truck"});
  EXPECT_EQ(truckProbe->label, "Big Truck");
  // The braces nest as list, object and member: args is an array whose one element is a reference
  // object.
  call("Aim", {{{"ref", "/Sky"}}});
  EXPECT_EQ(truckProbe->target.get(), sky);
  EXPECT_EQ(call("Target", json::array())["result"], json({{"ref", "/Sky"}, {"id", sky->id()}}));
  // This is a list holding one null, which clears the reference. A plain nullptr would send no
  // args at all.
  call("Aim", {nullptr});
  EXPECT_EQ(call("Target", json::array())["result"], nullptr);
  call("Pair", {{{"id", music->id()}}});
  EXPECT_EQ(truckProbe->peer->gameObject().name, "Music");

  auto error = [](const json& a) { return a.value("error", std::string()); };
  // An empty list suits Bump but not Add, which needs a value.
  EXPECT_EQ(error(call("Add", json::array())), "AppProbe.Add of /Garage/Truck takes an int argument");
  EXPECT_NE(error(call("Add", {"five"})).find("AppProbe.Add of /Garage/Truck takes an int: expected an integer"),
            std::string::npos);
  EXPECT_NE(error(call("Bump", {1})).find("takes no argument"), std::string::npos);
  EXPECT_NE(error(call("Add", {1, 2})).find("at most one argument"), std::string::npos);
  EXPECT_NE(error(call("Add", 5)).find("\"args\" must be an array"), std::string::npos);
  EXPECT_NE(error(call("Pair", {{{"ref", "/Sky"}}})).find("object /Sky has no AppProbe"), std::string::npos);
  EXPECT_NE(error(call("Fly", json::array())).find("AppProbe has no method Fly (its methods: Bump, Add"),
            std::string::npos);
  // An exception thrown by the called method becomes an error answer. The text of Boom's exception
  // is passed on, while Fail's is reported as unknown.
  EXPECT_EQ(error(call("Boom", json::array())), "call failed: boom");
  EXPECT_NE(error(call("Fail", json::array())).find("unknown exception"), std::string::npos);
  // Adding 0 reads count without changing it. It is still 7, so none of the refused calls to Add
  // took effect.
  EXPECT_EQ(call("Add", {0})["result"], 7);  // still serving, state intact
}

TEST_F(ObjectOps, SendDeliversToEveryReceiverOfTheObject) {
  // With a second Probe on the truck each message has two receivers, while truckProbe itself gets
  // it once: count goes to 1, then to 5.
  truck->AddComponent<Probe>();
  EXPECT_EQ(Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Bump"}})["receivers"], 2);
  EXPECT_EQ(truckProbe->count, 1);
  EXPECT_EQ(Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Add"}, {"arg", 4}})["receivers"], 2);
  EXPECT_EQ(truckProbe->count, 5);
  // The next three requests send a fraction, a reference and a text. The reference arrives as the
  // object it names.
  Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Half"}, {"arg", 2.5}});
  Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Aim"}, {"arg", {{"ref", "/Sky"}}}});
  EXPECT_EQ(truckProbe->target.get(), sky);
  Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Rename"}, {"arg", "x"}});
  EXPECT_EQ(truckProbe->label, "x");
  // Having nobody to receive the message is a good answer with a count of 0.
  EXPECT_EQ(Ok({{"op", "send"}, {"path", "/Sky"}, {"message", "Bump"}})["receivers"], 0);
  // A hidden object still gets messages, as in play.
  EXPECT_EQ(Ok({{"op", "send"}, {"id", spare->id()}, {"message", "Bump"}})["receivers"], 1);
  EXPECT_EQ(spareProbe->count, 1);
  // A wrong argument kind is the game's error line, not a failed request.
  const int64_t from = eng::Log::Next();
  EXPECT_EQ(Ok({{"op", "send"}, {"path", "/Garage/Truck"}, {"message", "Add"}, {"arg", "four"}})["receivers"], 2);
  // The search starts at the mark taken before the request, so an older line with the same text
  // cannot satisfy it.
  EXPECT_TRUE(eng::Log::Contains("SendMessage Add: AppProbe on Truck does not take a text argument", from));
  // An unresolved reference does fail the request, even though /Sky has no component that would
  // receive the message.
  EXPECT_NE(Err({{"op", "send"}, {"path", "/Sky"}, {"message", "Aim"}, {"arg", {{"ref", "/Moon"}}}}).find("/Moon"),
            std::string::npos);
  EXPECT_NE(Err({{"op", "send"}, {"path", "/Sky"}}).find("missing field \"message\""), std::string::npos);
}
