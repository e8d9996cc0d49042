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
  r.Component<AudioListener>("AudioListener").Base<Component>().Static("volume", &AudioListener::volume);
}

TRUCK_REFLECT(AudioListener);

}  // namespace eng
