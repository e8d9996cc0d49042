#pragma once
// The numbered-level vehicle picker: cycles three vehicles with their description panels, and
// a vehicle button stores "selectedJET" and opens the level list.
#include <vector>

#include "engine/core/GameObject.h"

class SelectionManager : public eng::Behaviour {
 public:
  std::vector<eng::Ref<eng::GameObject>> jets;
  std::vector<eng::Ref<eng::GameObject>> descriptions;

  void Awake() override;
  void moveLeft();
  void moveRight();
  void jetSelection(int num);
  void backToMain();
  void showAndHide(int number);
  void changeDiscription(int number);

  static void reflect(eng::Registry& r);

 private:
  int index = 0;
};
