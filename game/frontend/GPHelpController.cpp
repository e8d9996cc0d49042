/*
 * Opens and closes a help panel with animation clips and delayed calls. HelpMenuShow and Close
 * each change isHelpShow at once, start a clip and schedule the button swap that follows it. The
 * strings given to Invoke are method names, so renaming a method means changing its string too.
 */
#include "game/frontend/GPHelpController.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
eng::Animation* AnimOf(const eng::Ref<eng::GameObject>& o) { return o ? o->GetComponent<eng::Animation>() : nullptr; }
}  // namespace

void GPHelpController::Start() {
  HelpMenuShow();
  // This delayed call goes straight to Close, without the check for a playing clip that HelpClick
  // makes.
  Invoke("HelpMenuHideFirstTime", 6);
  HelpMenuappear();  // the close button shows from the start
}

// Both the show and the hide delay use this one length, whichever of the two clips is playing.
float GPHelpController::ClipLength() const {
  const eng::Animation* a = AnimOf(HelpMenu);
  const eng::AnimationClip* c = a ? a->defaultClip() : nullptr;
  return c ? c->Duration() : 0.0f;
}

void GPHelpController::HelpMenuShow() {
  isHelpShow = true;
  Show(HelpMenu, true);
  if (eng::Animation* a = AnimOf(HelpMenu)) a->Play("DialogAnimShow");
  Invoke("HelpMenuappear", ClipLength());
}

void GPHelpController::HelpMenuappear() {
  Show(HelpBtn, false);
  Show(CloseBtn, true);
}

void GPHelpController::HelpClick() {
  // Without this check, a click in mid-clip would start the opposite clip and schedule a second
  // button swap.
  if (eng::Animation* a = AnimOf(HelpMenu); a && a->isPlaying()) return;
  if (!isHelpShow) {
    HelpMenuShow();
    return;
  }
  Close();
}

void GPHelpController::Close() {
  isHelpShow = false;
  if (eng::Animation* a = AnimOf(HelpMenu)) a->Play("DialogAnimHide");
  Invoke("HelpMenuHide", ClipLength());
}

void GPHelpController::HelpMenuHideFirstTime() { Close(); }

void GPHelpController::HelpMenuHide() {
  // The panel stays active: the hide clip's last frame decides what is left of it on screen.
  Show(HelpMenu, true);
  Show(HelpBtn, true);
  Show(CloseBtn, false);
}

void GPHelpController::reflect(eng::Registry& r) {
  using Self = GPHelpController;
  r.Component<Self>("GPHelpController").Base<eng::Behaviour>() TRUCK_FIELDS(isHelpShow, HelpMenu, HelpBtn, CloseBtn)
      TRUCK_METHODS(HelpClick, HelpMenuShow, HelpMenuappear, HelpMenuHide, HelpMenuHideFirstTime);
}
TRUCK_REFLECT(GPHelpController);
