#pragma once
// Prepares a collision sound source on its object: on the first frame it adds one holding
// hitSourceClip. Nothing plays it yet.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

class BusSoundController : public eng::Behaviour {
 public:
  eng::Ref<eng::AudioSource> hitSource;
  std::shared_ptr<eng::AudioClip> hitSourceClip;

  void Start() override;

  static void reflect(eng::Registry& r);
};
