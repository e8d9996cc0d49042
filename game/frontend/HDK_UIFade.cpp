/*
 * Moves a canvas group's alpha a little each frame in the direction chosen by two flags. FadeIn
 * and FadeOut only set the flags; Update does the fading.
 */
#include "game/frontend/HDK_UIFade.h"

#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
constexpr float kFadeRate = 1.5f;  // alpha per second: a full fade takes about 0.67 s
}

void HDK_UIFade::Start() { Canvas_Group = gameObject().GetComponent<eng::CanvasGroup>(); }

void HDK_UIFade::Update() {
  if (!Canvas_Group) return;
  eng::CanvasGroup& g = *Canvas_Group;
  // Multiplying by the frame time keeps the speed independent of the frame rate: a 0.02 s frame
  // adds 0.03. Update never clears the flag itself.
  if (TextIn) g.SetAlpha(g.alpha() + kFadeRate * eng::Time::deltaTime());
  if (TextOut) g.SetAlpha(g.alpha() - kFadeRate * eng::Time::deltaTime());
}

void HDK_UIFade::FadeIn() {
  TextIn = true;
  TextOut = false;
}

void HDK_UIFade::FadeOut() {
  TextIn = false;
  TextOut = true;
}

void HDK_UIFade::reflect(eng::Registry& r) {
  using Self = HDK_UIFade;
  r.Component<Self>("HDK_UIFade").Base<eng::Behaviour>() TRUCK_FIELDS(Canvas_Group, TextIn, TextOut)
      TRUCK_METHODS(FadeIn, FadeOut);
}
TRUCK_REFLECT(HDK_UIFade);
