// A wrong registration is an error at start-up that names both places, never a silent
// replacement or a null base. Each case uses a registry of its own so the program's stays valid.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

using namespace eng;

namespace {

struct Truck : Behaviour {
  int speed = 0;
  void Honk() {}
};
struct Trailer : Behaviour {};
struct Chassis : Behaviour {};  // never registered
struct Frame : Chassis {};

// "tests/engine/core/RegistryErrorsTest.cpp:<line>", as the registry writes a place.
std::string At(int line) { return "tests/engine/core/RegistryErrorsTest.cpp:" + std::to_string(line); }

TEST(RegistryErrors, ACleanRegistrationFinishesWithoutErrors) {
  Registry r;
  r.Component<Truck>("Truck").Base<Behaviour>();
  r.Component<Behaviour>("Behaviour");
  EXPECT_TRUE(r.Finish());
  EXPECT_TRUE(r.errors().empty());
  EXPECT_EQ(r.Find("Truck")->base, r.Find("Behaviour"));
}

TEST(RegistryErrors, ATypeNameUsedTwiceNamesBothPlacesAndKeepsTheFirst) {
  Registry r;
  const int first = __LINE__; r.Component<Truck>("Truck");
  const int second = __LINE__; r.Component<Trailer>("Truck");
  EXPECT_FALSE(r.Finish());
  ASSERT_EQ(r.errors().size(), 1u);
  EXPECT_EQ(r.errors()[0], "type name \"Truck\" registered twice: at " + At(first) + " and at " + At(second));
  EXPECT_EQ(r.Find("Truck")->type, typeid(Truck));
  EXPECT_EQ(r.Find(typeid(Trailer)), nullptr);
}

TEST(RegistryErrors, OneTypeRegisteredUnderTwoNamesNamesBoth) {
  Registry r;
  const int first = __LINE__; r.Component<Truck>("Truck");
  const int second = __LINE__; r.Component<Truck>("Lorry");
  EXPECT_FALSE(r.Finish());
  ASSERT_EQ(r.errors().size(), 1u);
  EXPECT_EQ(r.errors()[0], "one C++ type registered twice: as \"Truck\" at " + At(first) + " and as \"Lorry\" at " +
                               At(second));
  EXPECT_EQ(r.Find("Lorry"), nullptr);
}

TEST(RegistryErrors, AnUnregisteredBaseNamesTheTypeAndTheBaseCall) {
  Registry r;
  const int line = __LINE__; r.Component<Frame>("Frame").Base<Chassis>();
  EXPECT_FALSE(r.Finish());
  ASSERT_EQ(r.errors().size(), 1u);
  const std::string& e = r.errors()[0];
  EXPECT_EQ(e.find("Frame (registered at " + At(line) + ") names base "), 0u) << e;
  EXPECT_NE(e.find("Chassis, which is not registered: Base<> at " + At(line)), std::string::npos) << e;
  // A later registration of the base resolves it on the next Finish, with no new error.
  r.Component<Chassis>("Chassis");
  EXPECT_TRUE(r.Finish());
  EXPECT_EQ(r.Find("Frame")->base, r.Find("Chassis"));
  EXPECT_EQ(r.errors().size(), 1u);
}

TEST(RegistryErrors, AFieldOrMethodRegisteredTwiceOnOneTypeNamesBothPlaces) {
  Registry r;
  using Self = Truck;
  const int type = __LINE__; r.Component<Self>("Truck")
      TRUCK_FIELDS(speed)
      TRUCK_METHODS(Honk)
      .Property<int>("speed", [](const Truck& t) { return t.speed; })
      TRUCK_METHODS(Honk);
  EXPECT_FALSE(r.Finish());
  ASSERT_EQ(r.errors().size(), 2u);
  EXPECT_EQ(r.errors()[0], "Truck: field \"speed\" registered twice: at " + At(type + 1) + " and at " + At(type + 3));
  EXPECT_EQ(r.errors()[1], "Truck: method \"Honk\" registered twice: at " + At(type + 2) + " and at " + At(type + 4));
  // Errors found by one Finish are not reported again by the next.
  r.Component<Trailer>("Trailer");
  EXPECT_TRUE(r.Finish());
  EXPECT_EQ(r.errors().size(), 2u);
}

}  // namespace
