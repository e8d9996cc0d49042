/*
 * Registers the fields of a plain data record; the record has no logic, and a new field has to be
 * added to this list as well.
 */
#include "game/play/LevelInfoRickShaw.h"

void LevelInfoRickShaw::reflect(eng::Registry& r) {
  using Self = LevelInfoRickShaw;
  r.RecordType<Self>("LevelInfoRickShaw")
      TRUCK_FIELDS(RickShawPosition, selectedAssetsIndex, selectedPassengerIndex, LTime, TampoIndex,
                   isObjectCollection, isPhotoCaptured, isCheckpoint, LevelHelpText, ObjectiveText, IsOffroadTrack);
}
TRUCK_REFLECT(LevelInfoRickShaw);
