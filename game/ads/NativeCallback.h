#pragma once
// The game side of the SDK's Java callback interface: each request makes one, and the Java side
// calls onResult with a state number.
#include "game/ads/Sdk.h"

namespace QX {

class NativeCallback {
 public:
  /// `javaInterface` names the Java interface the proxy implements.
  explicit NativeCallback(const char* javaInterface = Sdk::CallbackInterface) : interfaceName_(javaInterface) {}

  void setListener(AdHandler handler) { callbackAction = std::move(handler); }
  /// Passes a known state to the handler; numbers outside the five states are dropped.
  void onResult(int adState) const;
  const char* interfaceName() const { return interfaceName_; }

 private:
  AdHandler callbackAction;
  const char* interfaceName_;
};

}  // namespace QX
