/*
 * Plays an opening scene when the selected task is 3. Awake swaps the normal objects for the
 * fighting ones and their camera, Move starts the scripted motion, and OriginalObjectsEnable swaps
 * everything back and turns this object off. For another task it turns off at once with nothing
 * scheduled.
 */
#include "game/play/InitialObjectOfLev3.h"

#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/state/Keys.h"

namespace {
void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

void InitialObjectOfLev3::Awake() {
  if (eng::PlayerPrefs::GetInt(keys::SelectedTask) != 3) {
    gameObject().SetActive(false);
    return;
  }
  Invoke("Move", 6);
  gameObject().SetActive(true);
  for (auto& o : ObjectsToHideFirst) Show(o, false);
  Show(FightingObjects, true);
  Show(InitialCam, true);
  // Both delays count from Awake, so the motion has 4 s before the swap back.
  Invoke("OriginalObjectsEnable", 10);
}

void InitialObjectOfLev3::Move() {
  if (MoveScript) MoveScript->Move();
}

void InitialObjectOfLev3::OriginalObjectsEnable() {
  // Play resumes at normal speed whatever the scale was.
  eng::Time::SetTimeScale(1);
  for (auto& o : ObjectsToHideFirst) Show(o, true);
  Show(FightingObjects, false);
  Show(InitialCam, false);
  gameObject().SetActive(false);
}

void InitialObjectOfLev3::reflect(eng::Registry& r) {
  using Self = InitialObjectOfLev3;
  r.Component<Self>("InitialObjectOfLev3").Base<eng::Behaviour>()
      TRUCK_FIELDS(InitialCam, ObjectsToHideFirst, FightingObjects, MoveScript) TRUCK_METHODS(Move, OriginalObjectsEnable);
}
TRUCK_REFLECT(InitialObjectOfLev3);
