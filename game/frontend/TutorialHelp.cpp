/*
 * Registers the step record with its panel reference and delay as named fields.
 */
#include "game/frontend/TutorialHelp.h"

#include "engine/reflect/Members.h"

void TutorialHelp::reflect(eng::Registry& r) {
  using Self = TutorialHelp;
  r.RecordType<Self>("TutorialHelp") TRUCK_FIELDS(HelpGO, Delay);
}
TRUCK_REFLECT(TutorialHelp);
