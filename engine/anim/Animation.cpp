/*
 * Plays one clip at a time from a list and writes its curves onto the object. Play picks the clip,
 * resets the clock and binds the curves; Update then advances the clock, fires the events it has
 * passed and samples the pose, in that order. An event's handler may call Play or Stop, so
 * starting or stopping a clip raises serial_, and Update gives up once it has changed. The clip
 * list is public and can shrink, so playing_ is checked against its size before it is used to
 * index.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Registry.h"

namespace eng {

const AnimationClip* Animation::GetClip(const std::string& name) const {
  for (const AnimationClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

const AnimationClip* Animation::defaultClip() const {
  if (!clip.empty()) return GetClip(clip);
  return clips.empty() ? nullptr : &clips.front();
}

bool Animation::Play() { return Play(std::string()); }

bool Animation::Play(const std::string& name) {
  const AnimationClip* c = name.empty() ? defaultClip() : GetClip(name);
  if (!c) {
    Log::Error("Animation on " + gameObject().Path() + " has no clip " +
               (name.empty() ? std::string("to play by default") : "named " + name));
    return false;
  }
  if (!isActiveAndEnabled()) return false;
  // c points into clips whichever way it was found, so the subtraction gives its index, which
  // stays usable when the vector moves its storage.
  const int index = int(c - clips.data());
  if (index == playing_) return true;
  playing_ = index;
  playTime_ = 0;
  // An event window excludes its start, so beginning at -1 lets an event at time 0 fire.
  lastEventTime_ = -1;
  startFrame_ = Time::frameCount();
  ++serial_;
  bindings_ = anim::Bind(gameObject(), *c, "Animation on " + gameObject().Path());
  Sample();
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  ++serial_;
  bindings_.clear();
}

void Animation::Rewind() {
  if (!isPlaying()) return;
  playTime_ = 0;
  lastEventTime_ = -1;
  Sample();
}

bool Animation::IsPlaying(const std::string& name) const {
  return isPlaying() && size_t(playing_) < clips.size() && clips[playing_].name == name;
}

std::string Animation::playingClip() const {
  return isPlaying() && size_t(playing_) < clips.size() ? clips[playing_].name : std::string();
}

float Animation::time() const {
  if (!isPlaying() || size_t(playing_) >= clips.size()) return 0;
  const AnimationClip& c = clips[playing_];
  return anim::LocalTime(float(playTime_), c.Duration(), c.wrapMode);
}

void Animation::Sample() {
  // With nothing playing, -1 cast to size_t exceeds any list size, so this test covers that case
  // too.
  if (size_t(playing_) >= clips.size()) return;
  const AnimationClip& c = clips[playing_];
  const float local = anim::LocalTime(float(playTime_), c.Duration(), c.wrapMode);
  for (const CurveBinding& b : bindings_)
    if (b.curve < c.curves.size()) anim::Apply(b, c.curves[b.curve].Sample(local));
}

void Animation::OnEnable() {
  if (playAutomatically && defaultClip()) Play();
}

void Animation::OnDisable() { Stop(); }

void Animation::Update() {
  if (!isPlaying()) return;
  if (size_t(playing_) >= clips.size()) {
    Stop();
    return;
  }
  if (startFrame_ == Time::frameCount()) return;  // started during this frame: its time begins next frame
  playTime_ += Time::deltaTime();

  const AnimationClip& c = clips[playing_];
  const double d = c.Duration();
  const WrapMode mode = c.wrapMode;
  // A loop without length is treated as a one-shot here, so its events at time 0 still fire before
  // Stop ends it.
  const bool once = mode != WrapMode::Loop || d <= 0;
  // Frame times are floats: fifty steps of 0.02 s sum to a hair under 1 s, which must count as 1 s.
  const double reached = playTime_ + anim::kTimeSlack;
  // Once a ClampForever clip of 2 s has reached its end, from and upTo are both 2 and no event
  // repeats.
  const double upTo = once ? std::min(reached, d) : reached;
  const double from = lastEventTime_;
  // Stored before the handlers run, so that a Rewind from one of them is not overwritten.
  lastEventTime_ = upTo;
  if (!c.events.empty()) {
    const uint64_t serial = serial_;
    // A copy: an event's handler may change the clip list.
    const AnimationClip firing = c;
    anim::EventsBetween(firing, from, upTo, [&](const AnimationEvent& e) {
      gameObject().SendMessage(e.method, {}, /*requireReceiver=*/true);
      return serial_ == serial && isActiveAndEnabled();
    });
    // The handlers may have left c dangling; below, only the copied d and mode are used, and
    // Sample looks the clip up again.
    if (serial_ != serial || !isPlaying() || size_t(playing_) >= clips.size()) return;
  }

  Sample();
  // ClampForever holds its last pose and keeps playing; Once ends; a loop without length cannot run.
  if ((mode == WrapMode::Once && reached >= d) || (mode == WrapMode::Loop && d <= 0)) Stop();
}

void Animation::reflect(Registry& r) {
  anim::ReflectClips(r);
  using Self = Animation;
  r.Component<Self>("Animation")
      .Base<Component>()
      .Property<bool>("isPlaying", [](const Animation& a) { return a.isPlaying(); })
      TRUCK_FIELDS(clip, clips, playAutomatically)
      .Method<static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play)>("Play")
      TRUCK_METHODS(Stop, Rewind, IsPlaying);
}

TRUCK_REFLECT(Animation);

}  // namespace eng
