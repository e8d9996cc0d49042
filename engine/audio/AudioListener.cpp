/*
 * Finds the listener by taking the first enabled one the search returns, so among several enabled
 * listeners the search order decides.
 */
#include "engine/audio/AudioListener.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace eng {

AudioListener* AudioListener::Active() {
  for (AudioListener* l : FindObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioListener::reflect(Registry& r) {
  using Self = AudioListener;
  r.Component<Self>("AudioListener").Base<Component>() TRUCK_STATICS(volume);
}

TRUCK_REFLECT(AudioListener);

}  // namespace eng
