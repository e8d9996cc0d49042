/*
 * Registers both records' fields by name; UserData nests a DemoData, so its fields follow along.
 */
#include "game/state/UserData.h"

void DemoData::reflect(eng::Registry& r) {
  using Self = DemoData;
  r.RecordType<Self>("DemoData") TRUCK_FIELDS(x, y, z, name);
}
TRUCK_REFLECT(DemoData);

void UserData::reflect(eng::Registry& r) { using Self = UserData; r.RecordType<Self>("UserData") TRUCK_FIELDS(_iUser); }
TRUCK_REFLECT(UserData);
