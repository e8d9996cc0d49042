// Pointer hover over 3D colliders, and the package's on-screen steering wheel.
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/vehicle/SteeringWheelControl.h"
#include "tests/engine/vehicle/VehicleScene.h"

namespace {

using namespace vehicle_scene;

class HoverLog : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  void OnMouseEnter() override { lines->push_back("enter " + gameObject().name); }
  void OnMouseExit() override { lines->push_back("exit " + gameObject().name); }
};

TEST_F(VehicleScene, ThePointerOverAColliderEntersItsObjectAndLeavingItExits) {
  GameObject& cam = GameObject::Create("Main Camera");
  cam.tag = "MainCamera";
  cam.transform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  std::vector<std::string> lines;
  auto box = [&](const char* name, Vec3 at) -> GameObject& {
    GameObject& o = GameObject::Create(name);
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>().size = {2, 2, 2};
    o.AddComponent<HoverLog>().lines = &lines;
    return o;
  };
  GameObject& centre = box("Centre", {0, 0, 0});
  box("Side", {6, 0, 0});
  // The screen is 1280 × 720 and the camera's view 60° tall: x = 6 at 10 m is 6 / (10 tan 30°)
  // of the half height (360 px) right of the centre.
  const float sidePixels = 640.0f + 360.0f * 6.0f / (10.0f * std::tan(glm::radians(30.0f)));

  Input::FeedPointerMove({640, 360});
  Frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"enter Centre"}));
  Frames(5);
  EXPECT_EQ(lines.size(), 1u);  // staying over it says nothing more
  Input::FeedPointerMove({sidePixels, 360});
  Frames(1);
  EXPECT_EQ(lines, (std::vector<std::string>{"enter Centre", "exit Centre", "enter Side"}));
  Input::FeedPointerMove({100, 100});
  Frames(1);
  EXPECT_EQ(lines.back(), "exit Side");
  // A collider that moves under a still pointer is entered too; a hidden one is left silently.
  Input::FeedPointerMove({640, 360});
  Frames(1);
  EXPECT_EQ(lines.back(), "enter Centre");
  const size_t count = lines.size();
  centre.SetActive(false);
  Frames(2);
  EXPECT_EQ(lines.size(), count);
}

TEST_F(VehicleScene, DraggingTheOnScreenWheelClockwiseSteersRightAndItSpringsBack) {
  FlatGround();
  Car();
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& wheel = GameObject::Create("Wheel", &canvas.transform());
  auto& rt = wheel.AddComponent<RectTransform>();
  rt.SetSizeDelta({200, 200});
  wheel.AddComponent<Image>();
  auto& control = wheel.AddComponent<SteeringWheelControl>();
  control.maximumAngle = 180.0f;
  car->steeringWheel = &wheel;
  car->steeringWheelMode = true;
  Frames(2);
  const Vec2 c = rt.GetScreenCenter();
  EXPECT_NEAR(c.x, 640.0f, 1e-3f);

  // A finger from the top of the wheel round to its right side: a quarter turn clockwise.
  PointerEventData data;
  data.position = c + Vec2(0, -80);
  control.OnPointerDown(data);
  for (int i = 1; i <= 9; ++i) {
    const float a = glm::radians(-90.0f + 10.0f * float(i));
    data.position = c + 80.0f * Vec2(std::cos(a), std::sin(a));
    control.OnDrag(data);
  }
  Frames(1);
  EXPECT_NEAR(control.angle(), 90.0f, 1e-3f);
  EXPECT_NEAR(car->steerInput(), 0.5f, 1e-4f);
  EXPECT_NEAR(wheel.transform().GetLocalEulerAngles().z, 270.0f, 1e-2f);  // shown turned clockwise
  // Round past the stop: it goes no further than its maximum.
  for (int i = 1; i <= 30; ++i) {
    const float a = glm::radians(10.0f * float(i));
    data.position = c + 80.0f * Vec2(std::cos(a), std::sin(a));
    control.OnDrag(data);
  }
  EXPECT_EQ(control.angle(), 180.0f);
  Frames(1);
  EXPECT_EQ(car->steerInput(), 1.0f);
  control.OnPointerUp(data);
  Seconds(0.25f);  // 360° a second back to the centre
  EXPECT_NEAR(control.angle(), 90.0f, 6.0f);
  Seconds(0.5f);
  EXPECT_EQ(control.angle(), 0.0f);
  EXPECT_EQ(car->steerInput(), 0.0f);
}

}  // namespace
