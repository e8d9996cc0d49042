// Messages by name: each send reaches the receivers the object has at that moment, and sends
// allocate nothing.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Names.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/alloc/AllocationCounter.h"

using namespace eng;
using coretest::EngineTest;

namespace {

// Counts without allocating, so the allocation counter sees only what a send itself costs.
struct Tally : Behaviour {
  int a = 0, b = 0, c = 0, d = 0, e = 0, longer = 0;
  void A() { ++a; }
  void B() { ++b; }
  void C() { ++c; }
  void D() { ++d; }
  void E() { ++e; }
  // Longer than a short-string buffer: copying it into a std::string would allocate.
  void ReceiveALongerMessageName() { ++longer; }
  static void reflect(Registry& r) {
    using Self = Tally;
    r.Component<Self>("CoreTestTally").Base<Behaviour>() TRUCK_METHODS(A, B, C, D, E, ReceiveALongerMessageName);
  }
};
TRUCK_REFLECT(Tally);

struct Bystander : Behaviour {
  void Other() {}
  static void reflect(Registry& r) {
    using Self = Bystander;
    r.Component<Self>("CoreTestBystander").Base<Behaviour>() TRUCK_METHODS(Other);
  }
};
TRUCK_REFLECT(Bystander);

}  // namespace

TEST_F(EngineTest, SendsByTextAllocateNothing) {
  auto& o = Make("A");
  o.AddComponent<Bystander>();
  Tally& t = o.AddComponent<Tally>();
  o.SendMessage("ReceiveALongerMessageName");
  o.SendMessage("B");
  testsupport_alloc::Begin();
  int delivered = 0;
  for (int i = 0; i < 100; ++i) {
    delivered += o.SendMessage("ReceiveALongerMessageName");
    delivered += o.SendMessage(std::string_view("B"));
    delivered += o.SendMessage("NeverTheNameOfAnyMethod");  // a name nobody interned
  }
  const long allocations = testsupport_alloc::End();
  EXPECT_EQ(allocations, 0);
  EXPECT_EQ(delivered, 200);
  EXPECT_EQ(t.longer, 101);
  EXPECT_EQ(t.b, 101);
}

// Many names in turn, with components added and removed between rounds: every send reaches exactly the receivers the object has at that moment.
TEST_F(EngineTest, NamesInTurnFollowComponentChanges) {
  auto& o = Make("A");
  for (int i = 0; i < 10; ++i) o.AddComponent<Bystander>();
  Tally& first = o.AddComponent<Tally>();
  auto round = [&] {
    int sum = 0;
    for (const char* n : {"A", "B", "C", "D", "E", "A", "C"}) sum += o.SendMessage(n);
    return sum;
  };
  EXPECT_EQ(round(), 7);
  EXPECT_EQ(round(), 7);
  Tally& second = o.AddComponent<Tally>();
  EXPECT_EQ(round(), 14);
  EXPECT_EQ((std::vector<int>{first.a, first.b, first.c, first.d, first.e}), (std::vector<int>{6, 3, 6, 3, 3}));
  DestroyImmediate(&first);
  EXPECT_EQ(round(), 7);
  EXPECT_EQ((std::vector<int>{second.a, second.b, second.c, second.d, second.e}), (std::vector<int>{4, 2, 4, 2, 2}));
}

// More receivers than the table of recent sends holds for one name (four).
TEST_F(EngineTest, ANameWithManyReceiversReachesAll) {
  auto& o = Make("A");
  std::vector<Tally*> all;
  for (int i = 0; i < 10; ++i) all.push_back(&o.AddComponent<Tally>());
  EXPECT_EQ(o.SendMessage("A"), 10);
  EXPECT_EQ(o.SendMessage("B"), 10);
  EXPECT_EQ(o.SendMessage("A"), 10);
  for (Tally* t : all) EXPECT_EQ(t->a, 2);
  Destroy(all[9]);  // at the end of the frame; until then it still receives
  EXPECT_EQ(o.SendMessage("A"), 10);
  EXPECT_EQ(all[9]->a, 3);
  Frame();
  EXPECT_EQ(o.SendMessage("A"), 9);
  EXPECT_EQ(all[0]->a, 4);
  EXPECT_EQ(all[8]->a, 4);
}

// Lookups on this thread while another interns new names: every name keeps its id and text
// as the table grows.
TEST(Names, LookupsStayRightWhileAnotherThreadInterns) {
  std::vector<std::string> old;
  std::vector<NameId> oldIds;
  for (int i = 0; i < 300; ++i) {
    old.push_back("names-test-old-" + std::to_string(i));
    oldIds.push_back(Intern(old.back()));
  }
  std::vector<std::string> fresh;
  for (int i = 0; i < 5000; ++i) fresh.push_back("names-test-new-" + std::to_string(i));
  std::vector<NameId> freshIds(fresh.size());
  std::thread writer([&] {
    for (size_t i = 0; i < fresh.size(); ++i) freshIds[i] = Intern(fresh[i]);
  });
  int wrong = 0;
  for (int pass = 0; pass < 50; ++pass)
    for (size_t i = 0; i < old.size(); ++i)
      if (FindName(old[i]) != oldIds[i] || NameOf(oldIds[i]) != old[i]) ++wrong;
  writer.join();
  EXPECT_EQ(wrong, 0);
  for (size_t i = 0; i < fresh.size(); ++i) {
    ASSERT_NE(freshIds[i], 0u);
    EXPECT_EQ(FindName(fresh[i]), freshIds[i]);
    EXPECT_EQ(Intern(fresh[i]), freshIds[i]);
    EXPECT_EQ(NameOf(freshIds[i]), fresh[i]);
  }
  EXPECT_EQ(freshIds.back() - freshIds.front(), 4999u) << "ids are dense";
  EXPECT_EQ(FindName("names-test-never"), 0u);
  EXPECT_EQ(NameOf(0), "");
  EXPECT_EQ(NameOf(NameCount()), "");
}

// Objects made of the same component types share who receives what, but each send reaches the
// components of the object it was sent to; a different order of the same types is its own make-up.
TEST_F(EngineTest, ObjectsOfTheSameMakeUpEachReachTheirOwnComponents) {
  auto& a = Make("A");
  a.AddComponent<Bystander>();
  Tally& ta = a.AddComponent<Tally>();
  auto& b = Make("B");
  b.AddComponent<Bystander>();
  Tally& tb = b.AddComponent<Tally>();
  auto& c = Make("C");
  Tally& tc = c.AddComponent<Tally>();
  c.AddComponent<Bystander>();
  EXPECT_EQ(a.SendMessage("A"), 1);
  EXPECT_EQ(b.SendMessage("A"), 1);
  EXPECT_EQ(b.SendMessage("B"), 1);
  EXPECT_EQ(c.SendMessage("C"), 1);
  EXPECT_EQ(c.SendMessage("Other"), 1);
  EXPECT_EQ((std::vector<int>{ta.a, ta.b, tb.a, tb.b, tc.c}), (std::vector<int>{1, 0, 1, 1, 1}));
  // One object changing its components leaves the others as they were.
  Tally& tb2 = b.AddComponent<Tally>();
  EXPECT_EQ(b.SendMessage("A"), 2);
  EXPECT_EQ(a.SendMessage("A"), 1);
  EXPECT_EQ((std::vector<int>{ta.a, tb.a, tb2.a}), (std::vector<int>{2, 2, 1}));
}

// A send by text whose buffer is reused for another name goes to the new name.
TEST_F(EngineTest, ASendByTextFollowsTheTextNotWhereItIsStored) {
  auto& o = Make("A");
  Tally& t = o.AddComponent<Tally>();
  std::string name = "A";
  EXPECT_EQ(o.SendMessage(name), 1);
  name[0] = 'B';
  EXPECT_EQ(o.SendMessage(name), 1);
  name[0] = 'Z';
  EXPECT_EQ(o.SendMessage(name), 0);
  name[0] = 'C';
  EXPECT_EQ(o.SendMessage(name), 1);
  EXPECT_EQ((std::vector<int>{t.a, t.b, t.c}), (std::vector<int>{1, 1, 1}));
}
