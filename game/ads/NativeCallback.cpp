/*
 * Converts a state number from the Java side into an AdState for the handler, ignoring it when no
 * handler is set.
 */
#include "game/ads/NativeCallback.h"

namespace QX {

void NativeCallback::onResult(int adState) const {
  if (!callbackAction) return;
  if (adState < static_cast<int>(AdState::ERROR) || adState > static_cast<int>(AdState::CLICK)) return;
  callbackAction(static_cast<AdState>(adState));
}

}  // namespace QX
