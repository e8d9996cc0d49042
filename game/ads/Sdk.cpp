/*
 * Sends the game's ad requests to a static Java class. Methods that expect an answer go through
 * Request, which wraps the handler in a NativeCallback; the rest go through Call, which does
 * nothing without a Java side.
 */
#include "game/ads/Sdk.h"

#include <memory>

#include "engine/platform/JavaBridge.h"
#include "game/ads/NativeCallback.h"

namespace QX {

void Sdk::Request(const char* method, AdHandler handler) {
  eng::JavaBridge& bridge = eng::JavaBridge::Get();
  if (!bridge.HasJavaSide()) {
    // The handler runs inside this call, before Request returns, so callers must be ready for an
    // immediate answer.
    if (handler) handler(AdState::ERROR);
    return;
  }
  // The proxy lives as long as the Java side holds the callback.
  auto proxy = std::make_shared<NativeCallback>(CallbackInterface);
  proxy->setListener(std::move(handler));
  // The lambda's copy of the shared pointer keeps the proxy alive after this function returns, for
  // as long as the bridge keeps the lambda.
  bridge.CallStaticWithCallback(JavaClass, method, proxy->interfaceName(), [proxy](int state) { proxy->onResult(state); });
}

void Sdk::Call(const char* method) {
  eng::JavaBridge& bridge = eng::JavaBridge::Get();
  if (bridge.HasJavaSide()) bridge.CallStatic(JavaClass, method);
}

void Sdk::showVideo(AdHandler handler) { Request("showVideo", std::move(handler)); }
void Sdk::showBanner() { showBanner(nullptr); }
void Sdk::showBanner(AdHandler handler) { Request("showBanner", std::move(handler)); }
void Sdk::hideBanner() { Call("hideBanner"); }
void Sdk::showInter() { showInter(nullptr); }

void Sdk::showInter(AdHandler handler) {
  // Without a Java side the channel is NO, so the call goes on to Request and is answered with
  // ERROR, not SUCC.
  if (getChannel() == Channel::OPPO) {
    if (handler) handler(AdState::SUCC);
    return;
  }
  Request("showInter", std::move(handler));
}

void Sdk::hideInter() { Call("hideInter"); }
void Sdk::showInterVideo() { showInterVideo(nullptr); }
void Sdk::showInterVideo(AdHandler handler) { Request("showInterVideo", std::move(handler)); }
void Sdk::showPrivacy() { Call("showPrivacy"); }
void Sdk::showMoreGame() { Call("jumpLeisureSubject"); }
void Sdk::clickBtnToAd() { Call("clickBtnToAd"); }

Channel Sdk::getChannel() {
  eng::JavaBridge& bridge = eng::JavaBridge::Get();
  if (!bridge.HasJavaSide()) return Channel::NO;
  switch (bridge.CallStaticInt(JavaClass, "jumpLeisureSubject")) {
    case 1: return Channel::MI;
    case 2: return Channel::OPPO;
    default: return Channel::NO;
  }
}

}  // namespace QX
