/*
 * Collects system factories in one process-wide list and builds from it a separate, ordered set of
 * systems for each engine.
 */
#include "engine/core/System.h"

#include <algorithm>

namespace eng {

namespace {
struct SystemEntry {
  int order;
  SystemFactory factory;
};
// A function-local list: modules register from static initialisers in any order.
std::vector<SystemEntry>& SystemFactories() {
  static std::vector<SystemEntry> list;
  return list;
}
}  // namespace

// Returns a value so that a static variable's initialiser can make the call.
bool RegisterSystem(int order, SystemFactory factory) {
  SystemFactories().push_back({order, factory});
  return true;
}

std::vector<std::unique_ptr<System>> MakeSystems(Engine& engine) {
  // Sorts a copy; equal orders keep their registration order.
  auto factories = SystemFactories();
  std::stable_sort(factories.begin(), factories.end(), [](auto& a, auto& b) { return a.order < b.order; });
  std::vector<std::unique_ptr<System>> systems;
  for (auto& f : factories) systems.push_back(f.factory(engine));
  return systems;
}

}  // namespace eng
