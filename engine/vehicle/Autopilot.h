#pragma once
// A driver for tests and bots that uses only the game's own controls: it holds the game's
// on-screen race button (and brake button, or flips the gear button so that the race button
// brakes), and steers through the Horizontal axis or by holding the steering arrows. It never
// moves the vehicle or fakes a contact. Two forms share the planning:
// - Autopilot, a component that drives a VehicleController in-process, frame by frame;
// - DriveByRequests, which drives a running game through automation requests (object, get,
//   pointer, axis, step), as an end-to-end test or an external bot would.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class GameObject;
class VehicleController;

struct AutopilotSettings {
  float cruiseSpeed = 12.0f;    // m/s between points
  float arriveRadius = 4.0f;    // m, horizontal: a point counts as reached this close
  float brakingDecel = 3.0f;    // m/s², planned when slowing for the last point
  float wheelbase = 2.6f;       // m, for the steering geometry
  float stopSpeed = 0.3f;       // m/s: at the last point, stopped below this
};

/// What the driver wants now: steering −1..1; throttle > 0 speeds up, < 0 brakes.
struct DriveCommand {
  float steer = 0.0f;
  float throttle = 0.0f;
  bool arrived = false;  // within arriveRadius of the target
};

/// Steers onto `target` (pure pursuit over the car's wheelbase), holds cruise speed, slows in sharp
/// turns and, when `last`, comes to a stop on the target. `steerRange` is the wheel angle in degrees
/// that a full steering input gives at this speed.
DriveCommand PlanDrive(const Vec3& position, const Quat& rotation, float forwardSpeed, const Vec3& target, bool last,
                       const AutopilotSettings& settings, float steerRange);

enum class AutopilotControl { Race, Brake, Left, Right };

/// Turns drive commands into presses and releases of the game's controls. With no brake button,
/// braking means flipping the gear button so that the held race button brakes; which gear is set
/// is read back from the vehicle controller's gas and brake readings while the race button is held.
class AutopilotPedals {
 public:
  struct Actions {
    std::vector<std::pair<AutopilotControl, bool>> presses;  // the control and down (true) or up
    bool tapGear = false;
    std::optional<float> axis;  // the Horizontal axis, when there are no arrows to hold
  };
  bool hasBrake = false;
  bool hasGear = false;
  bool hasArrows = false;

  /// `gas` and `brake`: the vehicle controller's readings of the last frame.
  Actions Update(const DriveCommand& command, float gas, float brake);
  Actions ReleaseAll();
  bool held(AutopilotControl c) const { return held_[int(c)]; }

 private:
  void Set(Actions& a, AutopilotControl c, bool down);
  bool held_[4] = {};
  bool reverse_ = false;  // the gear as last seen
  int gearWait_ = 0;      // updates to wait after a gear flip before trusting the readings
};

/// Drives `vehicle` through `waypoints` by pressing the game's UI controls (through the event
/// system, as a finger's press and release would) and feeding the Horizontal axis.
class Autopilot final : public Behaviour {
 public:
  Ref<VehicleController> vehicle;
  std::vector<Vec3> waypoints;
  bool loop = false;  // after the last point, start again from the first
  AutopilotSettings settings;
  Ref<GameObject> raceButton;
  Ref<GameObject> brakeButton;
  Ref<GameObject> gearButton;
  Ref<GameObject> leftButton;   // with rightButton: steer by holding the arrows, not the axis
  Ref<GameObject> rightButton;
  // A task that starts on foot: while `walker` is shown it walks (the Horizontal and Vertical axes,
  // in the frame of `walkView`) to within `walkReach` of the nearest of `walkTo`, then clicks
  // `getInButton` once it shows; when the walker is hidden that vehicle is driven.
  Ref<GameObject> walker;
  Ref<Transform> walkView;
  Ref<GameObject> getInButton;
  std::vector<Ref<VehicleController>> walkTo;
  float walkReach = 5.0f;

  /// Points passed so far (the last one included once it is reached).
  int reached() const { return reached_; }
  /// The last point is reached and the vehicle has stopped there.
  bool done() const { return done_; }

  void Update() override;
  void OnDisable() override;

  static void reflect(Registry& r);

 private:
  GameObject* ControlObject(AutopilotControl c) const;
  void Apply(const AutopilotPedals::Actions& a);
  AutopilotPedals pedals_;
  size_t next_ = 0;
  int reached_ = 0;
  bool arrivedLast_ = false;
  bool done_ = false;
  bool fedAxis_ = false;
  bool Walk();  // the on-foot step; true while it is walking
  Ref<VehicleController> walkGoal_;
  bool fedWalk_ = false;
};

using AutomationRequest = std::function<nlohmann::json(const nlohmann::json&)>;

/// Where the request-driven autopilot finds a driver who starts on foot, by path.
struct OnFootRemote {
  std::string walker;                 // the character; it walks only while shown
  std::string view;                   // whose heading the walking axes follow (the on-foot camera); empty: the world's
  std::string getInButton;            // shown while a vehicle is in reach; clicked to get in
  std::vector<std::string> vehicles;  // where it may get in; the nearest is walked to
  float reach = 5.0f;                 // m, horizontal: it stops walking this close to the vehicle
  int framesPerPlan = 2;
};

struct OnFootResult {
  bool boarded = false;     // the character got in (it is hidden)
  std::string vehicle;      // the path of the vehicle walked to
  double gameSeconds = 0;
  int requests = 0;
  std::string error;
};

/// Unit walking input, in the frame of a view turned `viewYaw` degrees about the vertical, that
/// heads from `from` toward `to` (x right, y forward); zero when they coincide.
Vec2 WalkInput(const Vec3& from, const Vec3& to, float viewYaw);

/// The on-foot step: walks the shown character to the nearest of the vehicles with the Horizontal
/// and Vertical axes, lets go of them, waits for the get-in button and clicks it. A character that
/// is not shown has nothing to do (boarded stays false, no error).
OnFootResult BoardByRequests(const AutomationRequest& request, const OnFootRemote& remote,
                             double timeoutGameSeconds = 60.0);

/// Where the request-driven autopilot finds the game's objects, by path.
struct AutopilotRemote {
  std::string vehicle;      // the object carrying the VehicleController
  std::string raceButton;   // held to accelerate
  std::string brakeButton;  // optional
  std::string gearButton;   // optional: flipped so that the race button brakes
  std::string leftButton;   // optional, with rightButton: steer with the arrows
  std::string rightButton;
  int framesPerPlan = 2;    // frames stepped between two plans
  /// When the task starts on foot (its walker shown), the vehicle walked to and entered is driven
  /// instead of `vehicle`.
  OnFootRemote onFoot;
};

struct AutopilotResult {
  bool arrived = false;     // reached the last point and stopped there
  int reached = 0;          // points passed
  double gameSeconds = 0;   // game time spent driving
  Vec3 position{0.0f};      // where the vehicle ended
  int requests = 0;
  std::string error;        // the first failed request's error, if any
  std::string vehicle;      // the path of the vehicle driven
};

/// Drives a game through `points` with automation requests only, until the last point is reached
/// and the vehicle stops, or `timeoutGameSeconds` of game time pass; then releases every control.
AutopilotResult DriveByRequests(const AutomationRequest& request, const AutopilotRemote& remote,
                                const std::vector<Vec3>& points, const AutopilotSettings& settings = {},
                                double timeoutGameSeconds = 120.0);

}  // namespace eng
