#include <gtest/gtest.h>

#include <string>

#include "engine/reflect/Registry.h"

namespace {
// The test program's types must register cleanly, as the game's must at start-up: otherwise
// every test fails with the registry's errors.
class RegistryCheck : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string list;
    for (const std::string& e : eng::Registry::Get().errors()) list += "\n  " + e;
    ASSERT_TRUE(list.empty()) << "type registry:" << list;
  }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new RegistryCheck);
  return RUN_ALL_TESTS();
}
