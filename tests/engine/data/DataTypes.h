#pragma once
// Small component and record types that scene files in these tests refer to by name.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

namespace datatest {

enum class DataMode { Easy, Hard };

struct DataReward : eng::Record {
  int coins = 10;
  std::string label = "none";
};

class DataTimer;

class DataProbe : public eng::Behaviour {
 public:
  int count = 0;
  float speed = 1;
  std::string label;
  bool flag = false;
  DataMode mode = DataMode::Easy;
  eng::Vec3 offset{0};
  eng::Ref<eng::GameObject> target;
  eng::Ref<DataProbe> peer;
  eng::Ref<DataTimer> timer;
  std::vector<eng::Ref<eng::GameObject>> list;
  std::vector<int> numbers;
  DataReward reward;
  std::vector<DataReward> rewards;
  static int shared;

  // What the creation callback saw: fields and references are set before it runs.
  std::string awakeTarget = "(no Awake)";
  int awakeCount = 0;
  void Awake() override {
    ++awakeCount;
    awakeTarget = target ? target->name : "";
  }

  static void reflect(eng::Registry& r);
};

class DataTimer : public eng::Behaviour {
 public:
  float maxTime = 60;
  eng::Ref<DataProbe> probe;
  static void reflect(eng::Registry& r);
};

}  // namespace datatest
