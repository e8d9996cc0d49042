#pragma once
// Gates a menu behind a colour lock: hides the menu at start and opens it only while locked.
#include <vector>

#include "engine/core/GameObject.h"

class LockController : public eng::Behaviour {
 public:
  bool isColourLocked = true;
  eng::Ref<eng::GameObject> Menu;
  std::vector<eng::Ref<eng::GameObject>> colours;

  void Start() override;
  /// Shows child 0 of every colour.
  void colourCheck();
  void selectColour();

  static void reflect(eng::Registry& r);
};
