/*
 * Translates SDL events into calls on Input, keeping just enough state to send changes rather than
 * raw events. Handle is the way in: keys and pad buttons go through Press, mouse buttons through
 * SetMouseButton, and stick and triggers are stored and sent by FeedPadAxes. Mouse positions are
 * scaled by scale_, while touches use drawable_, so SetWindowSize has to follow the window for
 * both to land correctly. ReleaseAll runs the same helpers to bring that state back to rest.
 */
#include "engine/app/SdlInputMapper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace eng {

SdlInputMapper::SdlInputMapper() = default;

// The mapper owns the pads it opened, so it has to be destroyed while SDL is still running.
SdlInputMapper::~SdlInputMapper() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// A size of zero or less is ignored and the last good scale kept, which also avoids a division by
// zero. A window of 1280x720 points with 2560x1440 pixels gives a scale of 2, so the point (100,
// 50) becomes the pixel (200, 100).
void SdlInputMapper::SetWindowSize(Vec2 windowPoints, Vec2 drawablePixels) {
  if (windowPoints.x <= 0 || windowPoints.y <= 0 || drawablePixels.x <= 0 || drawablePixels.y <= 0) return;
  scale_ = drawablePixels / windowPoints;
  drawable_ = drawablePixels;
}

Vec2 SdlInputMapper::ToScreen(float x, float y) const { return Vec2(x, y) * scale_; }

// The ranges work by offset and need both enumerations to run in the same order without gaps:
// SDLK_c is SDLK_a + 2 and so becomes KeyCode::A + 2. Keypad 0 is in the switch because SDL puts
// it after keypad 9, not before keypad 1.
KeyCode SdlInputMapper::KeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KeyCode(int(KeyCode::Keypad1) + (key - SDLK_KP_1));
  switch (key) {
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_EQUALS: return KeyCode::Equals;
    case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
    case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
    case SDLK_SEMICOLON: return KeyCode::Semicolon;
    case SDLK_QUOTE: return KeyCode::Quote;
    case SDLK_COMMA: return KeyCode::Comma;
    case SDLK_PERIOD: return KeyCode::Period;
    case SDLK_SLASH: return KeyCode::Slash;
    case SDLK_BACKSLASH: return KeyCode::Backslash;
    case SDLK_BACKQUOTE: return KeyCode::BackQuote;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    default: return KeyCode::None;
  }
}

KeyCode SdlInputMapper::PadKeyFor(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_X: return KeyCode::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

// The raw range is lopsided: -32768 / 32767 is slightly below -1, hence the clamp. A raw 16384 is
// about 0.5 and comes out as (0.5 - 0.2) / 0.8, about 0.375; anything up to 0.2 in size gives 0.
float SdlInputMapper::AxisValue(int16_t raw) {
  const float v = std::max(float(raw) / 32767.0f, -1.0f);
  const float magnitude = std::abs(v);
  if (magnitude <= kDeadZone) return 0.0f;
  // Rescaled so the value leaves the dead zone at 0 and still reaches 1 at the stop.
  return std::copysign(std::min((magnitude - kDeadZone) / (1.0f - kDeadZone), 1.0f), v);
}

// Input hears of a key only when the combined state of its sources changes. If Space is held on
// the keyboard and the pad, letting go on the pad feeds nothing, and letting go on the keyboard
// then feeds the release. Repeating a state is harmless.
void SdlInputMapper::Press(KeyCode key, Source source, bool down) {
  if (key == KeyCode::None) return;
  auto& sources = held_[size_t(key)];
  const bool wasHeld = std::find(sources.begin(), sources.end(), true) != sources.end();
  sources[source] = down;
  const bool isHeld = std::find(sources.begin(), sources.end(), true) != sources.end();
  if (wasHeld != isHeld) Input::FeedKey(key, isHeld);
}

// Calls that change nothing are dropped, so ReleaseAll can call this for all three buttons without
// sending releases for buttons that were up.
void SdlInputMapper::SetMouseButton(int button, bool down) {
  if (button < 0 || button > 2 || buttons_[size_t(button)] == down) return;
  buttons_[size_t(button)] = down;
  Input::FeedMouseButton(button, down);
}

// An axis is overridden while its control is off rest and released once when it returns. The two
// held flags remember that an override is active; without them a resting pad would release the
// axis on each call.
void SdlInputMapper::FeedPadAxes() {
  const bool steer = stickX_ != 0;
  if (steer) Input::FeedAxis(Input::kHorizontal, stickX_);
  else if (horizontalHeld_) Input::ReleaseAxis(Input::kHorizontal);
  horizontalHeld_ = steer;
  const float pedal = rightTrigger_ - leftTrigger_;
  // Tests the triggers, not their difference: with both fully pressed the pedal is 0, yet the pad
  // still overrides the keys.
  const bool drive = rightTrigger_ != 0 || leftTrigger_ != 0;
  if (drive) Input::FeedAxis(Input::kVertical, pedal);
  else if (verticalHeld_) Input::ReleaseAxis(Input::kVertical);
  verticalHeld_ = drive;
}

bool SdlInputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is not a new press, so it is swallowed but still counts as handled.
      if (e.key.repeat) return true;
      Press(KeyFor(e.key.keysym.sym), kKeyboard, e.type == SDL_KEYDOWN);
      return true;

    case SDL_TEXTINPUT:
      Input::FeedText(e.text.text);
      return true;

    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      Vec2 p = ToScreen(float(e.motion.x), float(e.motion.y));
      if (relative_) {
        if (!havePosition_) relativePosition_ = p;
        relativePosition_ += ToScreen(float(e.motion.xrel), float(e.motion.yrel));
        p = relativePosition_;
      } else {
        // Kept in step with the cursor, so when the cursor is locked the relative motion goes on
        // from here without a jump.
        relativePosition_ = p;
      }
      havePosition_ = true;
      Input::FeedPointerMove(p);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = -1;
      if (e.button.button == SDL_BUTTON_LEFT) button = 0;
      else if (e.button.button == SDL_BUTTON_RIGHT) button = 1;
      else if (e.button.button == SDL_BUTTON_MIDDLE) button = 2;
      if (button < 0) return true;
      // The press lands where the button went, even if no motion event came before it.
      if (!relative_) {
        relativePosition_ = ToScreen(float(e.button.x), float(e.button.y));
        havePosition_ = true;
        Input::FeedPointerMove(relativePosition_);
      }
      SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float notches = e.wheel.preciseY;
      // SDL reports the opposite sign in flipped mode, so this turns it back to the usual
      // direction.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0) Input::FeedScroll(notches);
      return true;
    }

    case SDL_FINGERDOWN: {
      if (fingers_.count(e.tfinger.fingerId)) return true;
      // Takes the lowest number not in use. With fingers 0 and 1 down, lifting 0 and touching
      // again gives 0, while finger 1 keeps its number.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second.id == id; })) ++id;
      // SDL gives touch positions as fractions of the window, so they are multiplied by the full
      // pixel size: (0.5, 0.5) on 1280x720 is (640, 360).
      const Vec2 p = Vec2(e.tfinger.x, e.tfinger.y) * drawable_;
      fingers_[e.tfinger.fingerId] = {id, p};
      Input::FeedTouch(id, p, TouchPhase::Began);
      return true;
    }
    case SDL_FINGERMOTION: {
      auto it = fingers_.find(e.tfinger.fingerId);
      // A finger can be unknown because ReleaseAll cancelled it while it was still on the screen;
      // it stays ignored until it goes down again.
      if (it == fingers_.end()) return true;
      it->second.position = Vec2(e.tfinger.x, e.tfinger.y) * drawable_;
      Input::FeedTouch(it->second.id, it->second.position, TouchPhase::Moved);
      return true;
    }
    case SDL_FINGERUP: {
      auto it = fingers_.find(e.tfinger.fingerId);
      if (it == fingers_.end()) return true;
      Input::FeedTouch(it->second.id, Vec2(e.tfinger.x, e.tfinger.y) * drawable_, TouchPhase::Ended);
      fingers_.erase(it);
      return true;
    }

    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(e.cdevice.which)) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          // The added event carries a device index, but the removed event carries an instance id,
          // so the map is keyed by the instance id.
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          // SDL counts opens of the same pad, so a second open is given back at once and the first
          // stays valid.
          if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
          else Log::Info(std::string("gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        }
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);
      if (it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // A pad pulled out mid-turn must not leave the truck steering or a key held.
      stickX_ = leftTrigger_ = rightTrigger_ = 0;
      FeedPadAxes();
      for (size_t k = 0; k < held_.size(); ++k) Press(KeyCode(k), kPad, false);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: stickX_ = AxisValue(e.caxis.value); break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: leftTrigger_ = std::max(AxisValue(e.caxis.value), 0.0f); break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: rightTrigger_ = std::max(AxisValue(e.caxis.value), 0.0f); break;
        default: return true;
      }
      FeedPadAxes();
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Press(PadKeyFor(SDL_GameControllerButton(e.cbutton.button)), kPad, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;

    default:
      return false;
  }
}

// Clears the stored state as well as telling Input, so the real key-up or button-up that arrives
// later finds nothing held and feeds nothing.
void SdlInputMapper::ReleaseAll() {
  for (size_t k = 0; k < held_.size(); ++k)
    for (int s = 0; s < kSources; ++s) Press(KeyCode(k), Source(s), false);
  for (int b = 0; b < 3; ++b) SetMouseButton(b, false);
  for (auto& [sdlId, f] : fingers_) Input::FeedTouch(f.id, f.position, TouchPhase::Canceled);
  fingers_.clear();
  // Zeroed before FeedPadAxes, which sees the controls at rest and releases the axes it had
  // overridden.
  stickX_ = leftTrigger_ = rightTrigger_ = 0;
  FeedPadAxes();
}

}  // namespace eng
