// The two other menu layouts in their own scenes: the name-entry menu (first run, typing a name on
// the on-screen keys and on the keyboard, the saved sound toggle, play into the task-list scene)
// and the second main-path layout (hover growth, play and free drive into the showroom).
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/driving/CameraMovement.h"
#include "tests/game/frontend/FrontendScene.h"

using namespace frontendtest;

namespace {

// The window of the full-screen name dialogue; the tests append the names of its keys and buttons.
const std::string kFull = "/Canvas/EnterNameFullScreen/Window";

class MenuLayouts : public FrontendScene {
 protected:
  // Does not launch, so a test can store preferences between Launch and this call, and a second
  // call acts as a later visit with the same stored values. The frame lets the scene's start code
  // run before anything is checked.
  void OpenScene(const std::string& scene) {
    Open(scene);
    Frame(1);
  }
  // This menu's sound is read from the audio source on its camera, not from the global listener.
  // The component is dereferenced unchecked, so the scene must have one.
  float MenuVolume() { return At("/MainCamera").GetComponent<eng::AudioSource>()->volume(); }
};

TEST_F(MenuLayouts, FirstRunAsksForTheNameAndTheOnScreenKeysEnterIt) {
  Launch();
  OpenScene("MainMenuUI");
  // The first run stores its defaults as soon as the scene is up, "Player" included, before a name
  // has been entered.
  EXPECT_EQ(Pref("FirstTime"), 1);
  EXPECT_EQ(Pref("ShowHelp"), 0);
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "Player");
  ASSERT_TRUE(Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_TRUE(Shown("/Canvas/MenuPanel/NameField"));
  Frame(1);
  // The same key is tapped twice in a row, which must give two letters.
  for (const char* k : {"KeyA", "KeyN", "KeyN"}) ASSERT_TRUE(Tap(kFull + "/Keys/" + k)) << k;
  ASSERT_TRUE(Tap(kFull + "/OkButton"));
  EXPECT_FALSE(Shown("/Canvas/EnterNameFullScreen"));
  // The two spaces are part of the expected text. Confirming the name also hides the small name
  // field, so the greeting replaces both ways of asking.
  EXPECT_EQ(Label("/Canvas/MenuPanel/HelloNameText"), "Hello  ANN");
  EXPECT_FALSE(Shown("/Canvas/MenuPanel/NameField"));
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "ANN");

  // The next visit greets without asking.
  OpenScene("MainMenuUI");
  EXPECT_FALSE(Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_EQ(Label("/Canvas/MenuPanel/HelloNameText"), "Hello  ANN");
}

TEST_F(MenuLayouts, TheSmallFieldTakesTypedTextAndAClosedDialogueKeepsPlayer) {
  Launch();
  OpenScene("MainMenuUI");
  ASSERT_TRUE(Tap(kFull + "/CrossButton"));
  EXPECT_FALSE(Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "Player");
  Frame(1);
  // The field has to be tapped first, so that it has the focus when the text is fed.
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/NameField/Input"));
  // The last letter is outside ASCII and takes more than one byte in UTF-8, so the name must
  // survive typing, display and storage without being cut or altered.
  eng::Input::FeedText("Zoë");
  Frame(1);
  EXPECT_EQ(Label("/Canvas/MenuPanel/NameField/Input/Text"), "Zoë");
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/NameField/SaveButton"));
  EXPECT_EQ(Label("/Canvas/MenuPanel/HelloNameText"), "Hello  Zoë");
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "Zoë");
}

TEST_F(MenuLayouts, AnEmptyNameIsStoredAndTheNextVisitAsksAgain) {
  Launch();
  // A name already in the store keeps the dialogue closed, so the small field can be saved while
  // it is still empty.
  eng::PlayerPrefs::SetString("UserName", "Player");
  OpenScene("MainMenuUI");
  EXPECT_FALSE(Shown("/Canvas/EnterNameFullScreen"));
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/NameField/SaveButton"));
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "");
  OpenScene("MainMenuUI");
  // A stored empty name counts as no name: the dialogue returns and the default "Player" is
  // written again.
  EXPECT_TRUE(Shown("/Canvas/EnterNameFullScreen"));
  EXPECT_EQ(eng::PlayerPrefs::GetString("UserName"), "Player");
}

TEST_F(MenuLayouts, ASavedMuteStartsMutedAndTheToggleSavesTheChange) {
  Launch();
  // The stored value is the reverse of the toggle: 1 means muted with the toggle off, 0 means
  // sound on. The name stored next keeps the name dialogue from opening over the menu.
  eng::PlayerPrefs::SetInt("GameSounds", 1);
  eng::PlayerPrefs::SetString("UserName", "Ann");
  OpenScene("MainMenuUI");
  EXPECT_EQ(MenuVolume(), 0.0f);
  EXPECT_FALSE(At("/Canvas/Setting/Window/SoundToggle").GetComponent<eng::Toggle>()->isOn());
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/SettingsButton"));
  EXPECT_TRUE(Shown("/Canvas/Setting/Window/SoundToggle/SOff"));
  // Taken after the scene has started, so the count covers the tap alone and not a line written
  // while the toggle was being set up.
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/Setting/Window/SoundToggle"));
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "value True"), 1);
  EXPECT_EQ(Pref("GameSounds"), 0);
  EXPECT_EQ(MenuVolume(), 1.0f);
  EXPECT_TRUE(Shown("/Canvas/Setting/Window/SoundToggle/SOn"));
  EXPECT_FALSE(Shown("/Canvas/Setting/Window/SoundToggle/SOff"));
  ASSERT_TRUE(Tap("/Canvas/Setting/Window/BackButton"));
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/PlayButton"));
  // The loading panel must be up in the same frame as the tap, before the scene changes in the
  // next one.
  EXPECT_TRUE(Shown("/Canvas/Loading"));
  Frame(1);
  EXPECT_EQ(SceneName(), "LevelSelection");
  ASSERT_TRUE(Tap("/Canvas/LevelList/PlayButton"));
  Frame(1);
  EXPECT_EQ(SceneName(), "TruckGamePlay");
  // A scene name alone would not prove that the content arrived, so an object from the scene is
  // looked up as well.
  EXPECT_NE(eng::automation::FindPath("/GamePlayController"), nullptr) << "the gameplay scene's file";
}

TEST_F(MenuLayouts, SecondLayoutGrowsButtonsUnderThePointerAndOpensTheShowroom) {
  Launch();
  OpenScene("MainMenuTest");
  EXPECT_FALSE(Shown("/VehicleCanvas"));
  const std::string play = "/Canvas/MenuPanel/PlayButton";
  // The enter and exit events are delivered straight to the button, so the test needs no pointer
  // position.
  ASSERT_TRUE(eng::EventSystem::current()->Deliver(At(play), eng::EventTriggerType::PointerEnter));
  // Growth is in width and height and leaves depth at 1. Leaving must restore exactly 1, so that
  // repeated hovering cannot add up.
  EXPECT_EQ(At(play).transform().localScale(), eng::Vec3(1.1f, 1.1f, 1.0f));
  ASSERT_TRUE(eng::EventSystem::current()->Deliver(At(play), eng::EventTriggerType::PointerExit));
  EXPECT_EQ(At(play).transform().localScale(), eng::Vec3(1.0f));

  // The mark stays in use after the scene is reopened: the count is 0 after free drive and 1 after
  // play, so that one line comes from the play button.
  const int64_t mark = eng::Log::Next();
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/FreeDriveButton"));
  EXPECT_EQ(Pref("FreeMode"), 1);
  EXPECT_FALSE(Shown("/Canvas/MenuPanel"));
  for (const char* p : {"/VehicleCanvas/BusSelection", "/ShowroomStage/ShowroomCamera", "/Canvas/BlackOut", "/VehicleCanvas"})
    EXPECT_TRUE(Shown(p)) << p;
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Get Ad Type PlayButtonPress"), 0) << "free drive asks for no ad";

  OpenScene("MainMenuTest");
  const std::string quality = "/Canvas/MenuPanel/Settings/QualityButton";
  ASSERT_TRUE(Tap(quality));
  EXPECT_EQ(Label(quality + "/Label"), "中");
  ASSERT_TRUE(Tap("/Canvas/MenuPanel/PlayButton"));
  EXPECT_EQ(Pref("FreeMode"), 0);
  EXPECT_EQ(Count(mark, eng::LogLevel::Info, "Get Ad Type PlayButtonPress"), 1);
}

// The second layout aims the showroom camera at the stored vehicle's viewpoint on its first frame;
// an index the showroom does not have leaves the camera where the scene points it (the first
// vehicle), with an error line.
TEST_F(MenuLayouts, SecondLayoutAimsTheShowroomCameraAtTheStoredVehicle) {
  struct Case {
    int stored;
    const char* viewpoint;  // nullptr: not aimed by the layout
  };
  // Index 0 has the same viewpoint as the scene's own setting, so there only the missing error
  // line tells that the layout did the aiming. Index 2 shows the target really moving, and 57 has
  // no vehicle.
  for (const Case c : {Case{0, "/ShowroomStage/Vehicles/Vehicle0/CameraPoint"},
                       Case{2, "/ShowroomStage/Vehicles/Vehicle2/CameraPoint"},
                       Case{57, nullptr}}) {
    SCOPED_TRACE(c.stored);
    Launch();
    // Taken before the scene opens, because the error is written while its first frame runs.
    const int64_t mark = eng::Log::Next();
    eng::PlayerPrefs::SetInt("SelectedVehicle", c.stored);
    OpenScene("MainMenuTest");
    const std::string error = "Test: no showroom vehicle " + std::to_string(c.stored) + " to aim the camera at";
    EXPECT_EQ(Count(mark, eng::LogLevel::Error, error), c.viewpoint ? 0 : 1);
    auto* glide = At("/ShowroomStage/ShowroomCamera").GetComponent<CameraMovement>();
    ASSERT_NE(glide, nullptr);
    // Stops the test here if the camera has no target, since the next check dereferences it.
    ASSERT_TRUE(glide->target);
    EXPECT_EQ(glide->target->gameObject().Path(),
              c.viewpoint ? c.viewpoint : "/ShowroomStage/Vehicles/Vehicle0/CameraPoint");
  }
}

}  // namespace
