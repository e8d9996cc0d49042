/*
 * The path is read once in Start and kept in a reflected field, so it is empty until then and not
 * refreshed afterwards.
 */
#include "game/frontend/PersistanceStoragePath.h"

#include "engine/platform/Application.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void PersistanceStoragePath::Start() { PPath = eng::Application::persistentDataPath(); }

void PersistanceStoragePath::reflect(eng::Registry& r) {
  using Self = PersistanceStoragePath;
  r.Component<Self>("PersistanceStoragePath").Base<eng::Behaviour>() TRUCK_FIELDS(PPath);
}
TRUCK_REFLECT(PersistanceStoragePath);
