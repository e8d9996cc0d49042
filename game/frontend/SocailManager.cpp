/*
 * Passes three button actions straight to the engine: open a link, load a scene, quit. The
 * component keeps no state, and the link and the scene name are handed on exactly as received.
 */
#include "game/frontend/SocailManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"

void SocailManager::openThisLink(const std::string& link) { eng::Application::OpenURL(link); }

void SocailManager::gotoLevel(const std::string& levelName) { eng::Engine::Current().LoadScene(levelName); }

void SocailManager::quitGame() { eng::Application::Quit(); }

void SocailManager::reflect(eng::Registry& r) {
  using Self = SocailManager;
  r.Component<Self>("SocailManager").Base<eng::Behaviour>() TRUCK_METHODS(openThisLink, gotoLevel, quitGame);
}
TRUCK_REFLECT(SocailManager);
