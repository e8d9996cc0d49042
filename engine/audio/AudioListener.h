#pragma once
// The ears of the scene, usually on the main camera. `volume` is the global volume every source
// is heard at (the menus' sound on/off sets it); it lasts for the process.
#include "engine/core/Component.h"

namespace eng {

class AudioListener final : public Component {
 public:
  /// Global volume, 0..1 (1 at start).
  static inline float volume = 1.0f;

  /// The enabled listener on an active object, or nullptr.
  static AudioListener* Active();

  static void reflect(Registry& r);
};

}  // namespace eng
