#pragma once
// The application as the platform sees it: open a link, quit, where persistent data lives, the
// platform's name. Process-wide; each engine starts with a clean record.
#include <string>
#include <vector>

namespace eng {

class Application {
 public:
  /// Records the link; when links are handed to the desktop (a window run without automation)
  /// and it is an http(s) URL, opens it with xdg-open, started directly (no shell).
  static void OpenURL(const std::string& url);
  /// Asks the runner to end the game after this frame: it shuts the engine down and closes the store.
  static void Quit();
  static bool quitRequested();
  /// Every link asked for with OpenURL, in order.
  static const std::vector<std::string>& openedLinks();

  /// The persistent-data directory (store, log, screenshots).
  static std::string persistentDataPath();
  /// "desktop" or "android-sim" (EngineConfig::platform).
  static std::string platform();
  /// Whether the game keeps running while its window is in the background.
  static inline bool runInBackground = true;

  /// Runner side: whether OpenURL may start the desktop's browser (only a window run not under
  /// automation turns it on; tests and headless runs never launch anything).
  static void SetLinksLaunchExternally(bool launch);
  static bool linksLaunchExternally();
  /// True for http:// and https:// URLs without control characters, the only ones handed on.
  static bool IsLaunchableUrl(const std::string& url);

  static void Reset();
};

}  // namespace eng
