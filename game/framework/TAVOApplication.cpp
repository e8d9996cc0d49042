/*
 * Passes the target scene through the preferences; its name must be saved before the loading scene
 * starts, which depends on it.
 */
#include "game/framework/TAVOApplication.h"

#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/Keys.h"

int TAVOApplication::MainMenuDisplayCount = 0;

void TAVOApplication::LoadLevel(const std::string& name) {
  eng::PlayerPrefs::SetString(keys::SceneToLoadName, name);
  eng::Engine::Current().LoadScene("TAVOInGameLoadingAnimated");
}
