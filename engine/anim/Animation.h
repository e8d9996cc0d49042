#pragma once
// Legacy animation: clips played by name on game time (frozen while the time scale is 0), with
// their length, playing state, events and curves. The default clip plays on enable when
// playAutomatically is set; hiding the object stops it.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace eng {

class Animation final : public Component {
 public:
  std::string clip;  // the default clip's name; empty: the first clip
  std::vector<AnimationClip> clips;
  bool playAutomatically = true;

  Animation() = default;
  /// A copy (Instantiate) takes the clips, not the playback: it starts stopped.
  Animation(const Animation& other)
      : Component(other), clip(other.clip), clips(other.clips), playAutomatically(other.playAutomatically) {}

  /// Plays the default clip from its start; false when there is none or the object is hidden.
  bool Play();
  /// Plays the named clip (an empty name: the default one). Playing the clip that already plays
  /// keeps its time; another clip starts from 0. False (and an error line) for an unknown name.
  bool Play(const std::string& name);
  /// Stops whatever plays; the object keeps the pose it has.
  void Stop();
  /// Back to the start of the playing clip.
  void Rewind();
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(const std::string& name) const;
  /// The playing clip's name, or empty.
  std::string playingClip() const;
  /// Seconds into the playing clip (wrapped for a loop).
  float time() const;

  /// The clip of that name, or nullptr.
  const AnimationClip* GetClip(const std::string& name) const;
  /// The default clip, or nullptr.
  const AnimationClip* defaultClip() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void reflect(Registry& r);

 private:
  void Sample();
  int playing_ = -1;          // index in clips
  double playTime_ = 0;       // seconds since the clip started, loops included
  double lastEventTime_ = -1; // events up to this time have fired
  int64_t startFrame_ = -1;   // the frame Play was called in; that frame does not advance it
  uint64_t serial_ = 0;       // bumped by every Play and Stop, so an event can tell
  std::vector<CurveBinding> bindings_;
};

}  // namespace eng
