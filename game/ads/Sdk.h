#pragma once
// The publisher's Java SDK as the game sees it: static requests on the Java class
// "com.qx.mini_game.JSBridge", answered through a callback proxy with an AdState. Off the phone
// (no Java side) every request with a handler is answered at once with ERROR.
#include <functional>

namespace QX {

/// The states the SDK reports; the numbers are the SDK's.
enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

/// The store channel the app was built for.
enum class Channel { NO = 0, MI = 1, OPPO = 2 };

/// Receives one report of a request. May be called on the SDK's thread: hand real work to the
/// engine's main thread.
using AdHandler = std::function<void(AdState)>;

class Sdk {
 public:
  static constexpr const char* JavaClass = "com.qx.mini_game.JSBridge";
  static constexpr const char* CallbackInterface = "com.qx.Interface.NativeCallback";

  static void showVideo(AdHandler handler);
  static void showBanner();
  static void showBanner(AdHandler handler);
  static void hideBanner();
  static void showInter();
  /// On the OPPO channel the interstitial counts as shown: SUCC at once, no Java call.
  static void showInter(AdHandler handler);
  static void hideInter();
  static void showInterVideo();
  static void showInterVideo(AdHandler handler);
  static void showPrivacy();
  static void showMoreGame();
  static void clickBtnToAd();
  static Channel getChannel();

 private:
  static void Request(const char* method, AdHandler handler);
  static void Call(const char* method);
};

}  // namespace QX
