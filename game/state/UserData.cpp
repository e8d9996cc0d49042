#include "game/state/UserData.h"

void DemoData::reflect(eng::Registry& r) {
  r.RecordType<DemoData>("DemoData").Field("x", &DemoData::x).Field("y", &DemoData::y).Field("z", &DemoData::z).Field("name", &DemoData::name);
}
TRUCK_REFLECT(DemoData);

void UserData::reflect(eng::Registry& r) { r.RecordType<UserData>("UserData").Field("_iUser", &UserData::_iUser); }
TRUCK_REFLECT(UserData);
