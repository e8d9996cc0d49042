#pragma once
// A small serialisable record, used only by the framework's save/load test panel.
#include <string>

#include "engine/reflect/Registry.h"

struct DemoData : eng::Record {
  float x = 0, y = 0, z = 0;
  std::string name;
  static void reflect(eng::Registry& r);
};

struct UserData : eng::Record {
  DemoData _iUser;
  static void reflect(eng::Registry& r);
};
