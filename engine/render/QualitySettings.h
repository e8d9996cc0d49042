#pragma once
// Graphics quality levels 0 to 4. The level switches at once; its expensive parts (shadows and
// anti-aliasing) switch at once too, or at the next frame boundary when asked to wait.
#include <string>
#include <vector>

namespace eng {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualityLevel {
  std::string name;
  ShadowQuality shadows = ShadowQuality::Disable;
  float shadowDistance = 0.0f;
  int antiAliasing = 0;  // samples: 0, 2, 4 or 8
};

class QualitySettings {
 public:
  static constexpr int levelCount = 5;
  static const std::vector<QualityLevel>& levels();
  /// "Very Low", "Low", "Medium", "High", "Very High".
  static std::vector<std::string> names();

  static int GetQualityLevel();
  /// Switches to `level` (clamped to 0..4). Without `applyExpensiveChanges` the shadow and
  /// anti-aliasing switch waits for the next frame boundary.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);

  /// The level whose shadows and anti-aliasing are in force (what a renderer should draw with).
  static int appliedLevel();
  /// The settings in force now (they lag the level while an expensive change waits).
  static ShadowQuality shadows();
  static float shadowDistance();
  static int antiAliasing();
  static bool expensiveChangePending();

  /// Engine side: applies a waiting expensive change (at the start of each frame).
  static void ApplyPending();
  /// Back to level 2 with everything in force; each engine starts this way.
  static void Reset();
};

}  // namespace eng
