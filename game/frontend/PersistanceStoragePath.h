#pragma once
// Copies the platform's persistent-data directory into PPath on the first frame.
#include <string>

#include "engine/core/GameObject.h"

class PersistanceStoragePath : public eng::Behaviour {
 public:
  std::string PPath;

  void Start() override;
  static void reflect(eng::Registry& r);
};
