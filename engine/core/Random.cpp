#include "engine/core/Random.h"

namespace eng {

namespace {
// xoshiro256** : small, fast, and fully specified here, so runs repeat across standard libraries.
struct Xoshiro {
  uint64_t s[4];
  static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  void seed(uint64_t v) {
    for (auto& w : s) {  // splitmix64 spreads one seed over the state
      v += 0x9e3779b97f4a7c15ull;
      uint64_t z = v;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
      w = z ^ (z >> 31);
    }
  }
  uint64_t next() {
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
  }
};
Xoshiro& Gen() {
  static Xoshiro g = [] {
    Xoshiro x;
    x.seed(0x5eed);
    return x;
  }();
  return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = uint64_t(int64_t(maxExclusive) - minInclusive);
  // Rejection keeps every value equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = Gen().next();
  while (r >= limit);
  return int(int64_t(minInclusive) + int64_t(r % span));
}

float Random::value() {
  // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
  const uint64_t r = Gen().next() % ((1u << 24) + 1);
  return float(r) / float(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace eng
