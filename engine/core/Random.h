#pragma once
// The engine's seedable random generator. The same seed gives the same sequence on the same build.
#include <cstdint>

namespace eng {

class Random {
 public:
  static void InitState(uint64_t seed);
  /// An integer in [minInclusive, maxExclusive); returns min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  static float value();
};

}  // namespace eng
