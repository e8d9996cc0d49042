/*
 * Polls F5 every frame and flips the display mode, going by what the screen reports instead of a
 * flag of its own.
 */
#include "game/frontend/FullScreenOption.h"

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Screen.h"

void FullScreenOption::Update() {
  if (!eng::Input::GetKeyDown(eng::KeyCode::F5)) return;
  if (eng::Screen::fullScreen()) {
    eng::Screen::SetResolution(1280, 720, false);
  } else {
    // Asked for at each switch, so no display size is stored.
    const eng::Resolution display = eng::Screen::currentResolution();
    eng::Screen::SetResolution(display.width, display.height, true);
  }
}

void FullScreenOption::reflect(eng::Registry& r) {
  r.Component<FullScreenOption>("FullScreenOption").Base<eng::Behaviour>();
}
TRUCK_REFLECT(FullScreenOption);
