#pragma once
// The numbered play scene's menus: pause, fail and complete; "next" opens the following level.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

class GameManager : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> pauseMenu;
  eng::Ref<eng::GameObject> levelFailedMenu;
  eng::Ref<eng::GameObject> levelCompleteMenu;
  std::shared_ptr<eng::AudioClip> levelCompleteSound;
  std::shared_ptr<eng::AudioClip> levelFailSound;

  void Awake() override;
  void pauseGame();
  void resumeGame();
  void restartGame();
  void nextLevel();
  void backToMain();
  void levelComplete();
  void levelFailed();

  static void reflect(eng::Registry& r);

 private:
  /// Stores the flag of level `number` + 2 for `number` 0 to 8; any other number stores nothing.
  void unlockLevels(int number);
  void EndWith(const eng::Ref<eng::GameObject>& menu, const std::shared_ptr<eng::AudioClip>& clip);

  eng::Ref<eng::AudioSource> mAudioSource;
};
