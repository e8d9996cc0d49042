/*
 * Keeps the chosen quality level and the level in force as two numbers in one shared state.
 * Getters for shadows and anti-aliasing read the second, which trails the first until ApplyPending
 * copies it over.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace eng {

namespace {
struct QualityState {
  int level = 2;
  int inForce = 2;  // the level whose expensive settings are applied
};
QualityState& State() {
  static QualityState s;
  return s;
}
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() {
  static const std::vector<QualityLevel> table = {
      {"Very Low", ShadowQuality::Disable, 0.0f, 0},
      {"Low", ShadowQuality::Disable, 0.0f, 0},
      {"Medium", ShadowQuality::HardOnly, 40.0f, 0},
      {"High", ShadowQuality::All, 70.0f, 2},
      {"Very High", ShadowQuality::All, 150.0f, 4},
  };
  return table;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const QualityLevel& l : levels()) out.push_back(l.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  State().level = std::clamp(level, 0, levelCount - 1);
  // From level 2, SetQualityLevel(4, false) makes GetQualityLevel return 4 while antiAliasing
  // still returns 0; after ApplyPending it returns 4.
  if (applyExpensiveChanges) State().inForce = State().level;
}

int QualitySettings::appliedLevel() { return State().inForce; }
ShadowQuality QualitySettings::shadows() { return levels()[State().inForce].shadows; }
float QualitySettings::shadowDistance() { return levels()[State().inForce].shadowDistance; }
int QualitySettings::antiAliasing() { return levels()[State().inForce].antiAliasing; }
bool QualitySettings::expensiveChangePending() { return State().inForce != State().level; }

void QualitySettings::ApplyPending() { State().inForce = State().level; }

void QualitySettings::Reset() { State() = QualityState{}; }

}  // namespace eng
