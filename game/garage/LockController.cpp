/*
 * Hides a menu at start, switches on the first child of every colour, and opens the menu on
 * selectColour while isColourLocked holds.
 */
#include "game/garage/LockController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"

void LockController::Start() {
  (*Menu).SetActive(false);
  colourCheck();
}

void LockController::colourCheck() {
  // Each entry must be set and have at least one child, as child 0 is fetched directly.
  for (auto& colour : colours) (*colour).transform().GetChild(0)->gameObject().SetActive(true);
}

void LockController::selectColour() {
  if (!isColourLocked) return;
  (*Menu).SetActive(true);
  eng::Log::Info("menu is open.");
}

void LockController::reflect(eng::Registry& r) {
  using Self = LockController;
  r.Component<Self>("LockController")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(isColourLocked, Menu, colours)
      TRUCK_METHODS(colourCheck, selectColour);
}
TRUCK_REFLECT(LockController);
