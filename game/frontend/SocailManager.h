/*
 * Declares a component without fields: the link and the scene name arrive as call arguments.
 */
#pragma once
// Link, scene and quit buttons.
#include <string>

#include "engine/core/GameObject.h"

class SocailManager : public eng::Behaviour {
 public:
  void openThisLink(const std::string& link);
  void gotoLevel(const std::string& levelName);
  void quitGame();
  static void reflect(eng::Registry& r);
};
