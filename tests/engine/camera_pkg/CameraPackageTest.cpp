// The camera package: the drag-rotate orbit and the vehicle camera manager's views.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"
#include "engine/vehicle/camera/DragMouseOrbit.h"
#include "engine/vehicle/camera/VehicleCameraManager.h"

namespace {

using namespace eng;

// Stand-ins for the game's own components, under the names the manager looks for.
struct ChaseFollower : Behaviour {
  // The registered name differs from the C++ name; the manager can know this type only by the
  // registered one.
  static void reflect(Registry& r) { r.Component<ChaseFollower>("VehicleCamera").Base<Behaviour>(); }
};
struct CockpitMarker : Behaviour {
  // The body that the cockpit view hides and that reappears when the view is left.
  Ref<GameObject> CarExterior;
  static void reflect(Registry& r) {
    using Self = CockpitMarker;
    r.Component<Self>("CockpitCamera").Base<Behaviour>() TRUCK_FIELDS(CarExterior);
  }
};
struct WheelMarker : Behaviour {
  static void reflect(Registry& r) { r.Component<WheelMarker>("WheelCamera").Base<Behaviour>(); }
};
TRUCK_REFLECT(ChaseFollower);
TRUCK_REFLECT(CockpitMarker);
TRUCK_REFLECT(WheelMarker);

struct CameraPackageTest : ::testing::Test {
  Engine engine{EngineConfig{}};
  // The scene exists once this constructor is done, which lets a derived fixture create objects in
  // its member initialisers.
  CameraPackageTest() { engine.NewScene("Test"); }
  void Frame() { engine.Frame(1.0 / 60); }
  // Plays one frame of dragging, then zeroes both axes so the motion does not repeat in later
  // frames. The button stays down: a test that wants the drag to end must release it.
  void Drag(float x, float y) {
    Input::FeedMouseButton(0, true);
    Input::FeedAxis(Input::kMouseX, x);
    Input::FeedAxis(Input::kMouseY, y);
    Frame();
    Input::FeedAxis(Input::kMouseX, 0);
    Input::FeedAxis(Input::kMouseY, 0);
  }
};

TEST_F(CameraPackageTest, DraggingTurnsTheCameraAroundItsTargetWithinThePitchLimits) {
  GameObject& vehicle = GameObject::Create("Vehicle");
  vehicle.transform().SetPosition(Vec3(10, 0, 5));
  GameObject& cam = GameObject::Create("ShowroomCamera");
  auto& orbit = cam.AddComponent<DragMouseOrbit>();
  orbit.target = &vehicle.transform();
  // Without inertia the turn stops with the drag, so the angles below can be computed exactly.
  orbit.inertia = 0;
  Frame();
  EXPECT_NEAR(glm::length(cam.transform().GetPosition() - vehicle.transform().GetPosition()), 5.0f, 1e-4f);
  const float yaw0 = orbit.yaw();

  // Without the button held, the pointer's motion does nothing.
  Input::FeedAxis(Input::kMouseX, 1);
  // The axis still reads 1 in this frame, so only the missing button keeps the yaw unchanged.
  Frame();
  EXPECT_FLOAT_EQ(orbit.yaw(), yaw0);

  Drag(1, 0);
  // One unit of motion turns 1 * 120 * 0.02 = 2.4 degrees. The frame length of 1/60 s does not
  // enter into it.
  EXPECT_NEAR(orbit.yaw(), yaw0 + 120 * 0.02f, 1e-4f);
  Drag(0, -1);  // dragging down raises the pitch
  EXPECT_NEAR(orbit.pitch(), 120 * 0.02f, 1e-4f);
  const Vec3 toCamera = cam.transform().GetPosition() - vehicle.transform().GetPosition();
  EXPECT_NEAR(glm::length(toCamera), 5.0f, 1e-4f);
  // A camera facing its target has a forward vector opposite to the direction from target to
  // camera, so the two unit vectors add up to zero.
  EXPECT_LT(glm::length(glm::normalize(toCamera) + cam.transform().Forward()), 1e-4f);  // it looks at the target

  // 100 units would turn 240 degrees, far beyond either limit: the pitch stops at 80, and the
  // opposite drag takes it from there to -20.
  Drag(0, -100);
  EXPECT_FLOAT_EQ(orbit.pitch(), 80.0f);
  Drag(0, 100);
  EXPECT_FLOAT_EQ(orbit.pitch(), -20.0f);

  // The showroom moves the target to another vehicle: the camera follows it.
  GameObject& other = GameObject::Create("Other");
  other.transform().SetPosition(Vec3(-30, 0, 0));
  orbit.target = &other.transform();
  // With the button up, the change of position can come only from following the new target, and
  // one frame is enough for it.
  Input::FeedMouseButton(0, false);
  Frame();
  EXPECT_NEAR(glm::length(cam.transform().GetPosition() - other.transform().GetPosition()), 5.0f, 1e-4f);
}

TEST_F(CameraPackageTest, AfterADragTheTurnFadesOutOverTheInertia) {
  GameObject& vehicle = GameObject::Create("Vehicle");
  auto& orbit = GameObject::Create("Cam").AddComponent<DragMouseOrbit>();
  orbit.target = &vehicle.transform();
  orbit.inertia = 0.2f;
  Drag(1, 0);
  // Releasing the button starts the fade; the yaw is read before the next frame so that coast
  // holds that frame's turn alone.
  Input::FeedMouseButton(0, false);
  const float afterDrag = orbit.yaw();
  Frame();
  const float coast = orbit.yaw() - afterDrag;
  EXPECT_GT(coast, 0.0f);
  // The first free frame must turn less than the full 2.4 degrees of the drag itself.
  EXPECT_LT(coast, 120 * 0.02f);
  // 120 frames are 2 s, ten times the inertia, after which one more frame must leave the yaw where
  // it is.
  for (int i = 0; i < 120; ++i) Frame();
  const float settled = orbit.yaw();
  Frame();
  EXPECT_FLOAT_EQ(orbit.yaw(), settled);
}

// Members are initialised in the order written, and the order matters: the vehicle comes before
// the children that take its transform as parent, and the camera before its components. The chase
// component is already on the camera when the manager is added.
struct ManagerTest : CameraPackageTest {
  GameObject& vehicle = GameObject::Create("Truck");
  GameObject& body = GameObject::Create("Body", &vehicle.transform());
  GameObject& cockpit = GameObject::Create("Cockpit", &vehicle.transform());
  GameObject& wheel = GameObject::Create("WheelView", &vehicle.transform());
  GameObject& camera = GameObject::Create("Main Camera");
  ChaseFollower& chase = camera.AddComponent<ChaseFollower>();
  VehicleCameraManager& manager = camera.AddComponent<VehicleCameraManager>();
  ManagerTest() {
    cockpit.AddComponent<CockpitMarker>().CarExterior = &body;
    cockpit.transform().SetLocalPosition(Vec3(0.4f, 1.6f, 0.5f));
    wheel.AddComponent<WheelMarker>();
    wheel.transform().SetLocalPosition(Vec3(1.5f, 0.5f, 1.2f));
    // A yaw of -90 degrees turns the forward direction from +Z to -X, which the wheel view is
    // checked against.
    wheel.transform().SetLocalEulerAngles(Vec3(0, -90, 0));
  }
};

TEST_F(ManagerTest, SwitchGoesThroughTheViewsTheVehicleOffers) {
  manager.SetTarget(&vehicle.transform());
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Chase);
  EXPECT_TRUE(chase.enabled());

  manager.Switch();
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Orbit);
  EXPECT_FALSE(chase.enabled());
  // The fixture adds no orbit component, so finding one here shows that the manager supplied it.
  auto* orbit = camera.GetComponent<DragMouseOrbit>();
  ASSERT_NE(orbit, nullptr);
  EXPECT_TRUE(orbit->enabled());
  EXPECT_EQ(orbit->target.get(), &vehicle.transform());

  manager.Switch();
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Cockpit);
  EXPECT_FALSE(orbit->enabled());
  EXPECT_FALSE(body.activeSelf());
  vehicle.transform().SetPosition(Vec3(100, 0, 0));
  Frame();
  // The cockpit's local offset (0.4, 1.6, 0.5) added to the vehicle's new position at x = 100; the
  // vehicle is not rotated.
  EXPECT_LT(glm::length(camera.transform().GetPosition() - Vec3(100.4f, 1.6f, 0.5f)), 1e-4f);

  manager.Switch();
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Wheel);
  // Leaving the cockpit view shows the body again, whichever view comes next.
  EXPECT_TRUE(body.activeSelf());
  Frame();
  EXPECT_LT(glm::length(camera.transform().Forward() - Vec3(-1, 0, 0)), 1e-4f);

  // The wheel view is the last one, so the switch wraps round to the chase view.
  manager.Switch();
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Chase);
  EXPECT_TRUE(chase.enabled());
}

TEST_F(ManagerTest, AVehicleWithoutMarkersOffersOnlyChaseAndOrbit) {
  GameObject& plain = GameObject::Create("PlainTruck");
  manager.SetTarget(&plain.transform());
  // A refused mode returns false and leaves the current one in place. The first is a real view
  // this vehicle lacks; 7 is not a view at all.
  EXPECT_FALSE(manager.SetCameraMode(VehicleCameraManager::Cockpit));
  EXPECT_FALSE(manager.SetCameraMode(7));
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Chase);
  // Two switches go from chase to orbit and back, skipping the cockpit and wheel views.
  manager.Switch();
  manager.Switch();
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Chase);

  // Changing vehicles in the cockpit view gives the old body back and falls back to the chase view.
  manager.SetTarget(&vehicle.transform());
  ASSERT_TRUE(manager.SetCameraMode(VehicleCameraManager::Cockpit));
  EXPECT_FALSE(body.activeSelf());
  manager.SetTarget(&plain.transform());
  EXPECT_TRUE(body.activeSelf());
  EXPECT_EQ(manager.cameraMode(), VehicleCameraManager::Chase);
  EXPECT_TRUE(chase.enabled());

  // The registry sees the same: the fields automation reads and the method a button calls.
  const TypeInfo* type = manager.type();
  // Through the registry the mode is a plain number, 0 for chase and 1 for orbit, so reordering
  // the modes would change what automation reads.
  EXPECT_EQ(type->Field("cameraMode")->get(&manager), 0);
  Value result;
  ASSERT_TRUE(type->Method("Switch")->invoke(&manager, {}, &result));
  EXPECT_EQ(type->Field("cameraMode")->get(&manager), 1);
}

}  // namespace
