/*
 * Drives a vehicle toward points by working the game's own controls, either inside the process or
 * through JSON requests. PlanDrive turns a pose, a speed and a target into steering and throttle,
 * and AutopilotPedals turns those into button changes, gear taps and axis values.
 * Autopilot::Update and DriveByRequests both move past reached points, plan for the next one and
 * feed the pedals the controller's gas and brake readings. A walking stage comes first when there
 * is a walker, and the vehicle it boards is the one then driven. The pedals remember what they
 * hold, so their actions must be delivered in order and ended with ReleaseAll.
 */
#include "engine/vehicle/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/bullet/VehicleTuning.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EventSystem.h"
#include "engine/vehicle/VehicleController.h"

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// Keeps no state: the result depends on the arguments alone. `v` is signed, positive forward. A
// reached point that is not the last still gets a full plan, which the callers drop before
// planning for the next point.
DriveCommand PlanDrive(const Vec3& position, const Quat& rotation, float v, const Vec3& target, bool last,
                       const AutopilotSettings& s, float steerRange) {
  DriveCommand c;
  Vec3 flat = target - position;
  // Arrival is judged on the ground plane, so a target above or below the car still counts as
  // reached.
  flat.y = 0.0f;
  const float dist = glm::length(flat);
  c.arrived = dist < s.arriveRadius;
  // At the last point the steering stays at zero and the car brakes fully until it is no faster
  // than stopSpeed.
  if (c.arrived && last) {
    c.throttle = v > s.stopSpeed ? -1.0f : 0.0f;
    return c;
  }
  // Bearing of the target in the car's own frame: positive to the right.
  const Vec3 local = glm::inverse(rotation) * (target - position);
  // Zero is straight ahead and a quarter turn to the right is +pi/2.
  const float alpha = std::atan2(local.x, local.z);
  // Pure pursuit: the front wheel angle whose arc passes through the target. With a wheelbase of
  // 2.6, a bearing of 30 degrees and a distance of 10, atan(2 * 2.6 * 0.5 / 10) is about 14.6
  // degrees; a steerRange of 30 makes that a steer of 0.49. The floor of 1 m keeps the division
  // finite on top of the target.
  float wheel = glm::degrees(std::atan(2.0f * s.wheelbase * std::sin(alpha) / std::max(dist, 1.0f)));
  // Past a quarter turn the sine shrinks again, so a target straight behind would otherwise get
  // almost no steering.
  if (std::abs(alpha) > 0.5f * kPi) wheel = alpha > 0 ? 90.0f : -90.0f;  // behind: full lock round
  c.steer = std::clamp(wheel / std::max(steerRange, 1.0f), -1.0f, 1.0f);

  float want = s.cruiseSpeed;
  // The speed from which brakingDecel can still stop the car half an arrive radius short of the
  // target, plus 1 m/s so that it keeps creeping in. With the defaults, 14 m away gives sqrt(2 * 3
  // * 12) + 1, about 9.5 m/s, and slowing starts at about 22 m.
  if (last) want = std::min(want, std::sqrt(2.0f * s.brakingDecel * std::max(dist - 0.5f * s.arriveRadius, 0.0f)) + 1.0f);
  // Slows for turns: a target at 90 degrees halves the speed, and the floor of 0.35 takes over
  // from 117 degrees so the car keeps moving while it comes round.
  want *= std::clamp(1.0f - std::abs(alpha) / kPi, 0.35f, 1.0f);
  // Proportional control: an error of 2 m/s or more gives full gas or full brake.
  c.throttle = std::clamp((want - v) * 0.5f, -1.0f, 1.0f);
  // Braking at a crawl would drive backward; rolling backward calls for gas.
  if (c.throttle < 0.0f && v < 1.0f) c.throttle = 0.0f;
  if (v < -0.5f) c.throttle = 1.0f;
  return c;
}

// Records a press or release only when the state changes. The new state is stored at once, so the
// caller has to deliver the actions for held_ to match the game.
void AutopilotPedals::Set(Actions& a, AutopilotControl c, bool down) {
  if (held_[int(c)] == down) return;
  held_[int(c)] = down;
  a.presses.emplace_back(c, down);
}

// Throttle within 0.1 of zero asks for neither gas nor brake, so the pedals don't chatter around
// the wanted speed.
AutopilotPedals::Actions AutopilotPedals::Update(const DriveCommand& command, float gas, float brake) {
  Actions a;
  const bool wantGas = command.throttle > 0.1f;
  const bool wantBrake = command.throttle < -0.1f;
  if (gearWait_ > 0) --gearWait_;
  // While the race button is held its effect shows which way the gear is set.
  if (held_[int(AutopilotControl::Race)] && gearWait_ == 0) {
    // The same button shows up as gas in the forward gear and as brake in reverse. When neither
    // reading passes 0.5, the earlier belief stands.
    if (gas > 0.5f) reverse_ = false;
    else if (brake > 0.5f) reverse_ = true;
  }
  bool race = false, brakeDown = false;
  // Taps the gear and updates the believed gear at once. The readings may lag behind the tap, so
  // they are ignored, and further flips refused, until the sixth update after it.
  auto flip = [&] {
    if (gearWait_ > 0 || !hasGear) return false;
    a.tapGear = true;
    reverse_ = !reverse_;
    gearWait_ = 6;
    return true;
  };
  if (hasBrake) {
    // Tested before the flip below, so the race button stays up in the update that taps the gear
    // and goes down in the next one that wants gas.
    race = wantGas && !reverse_;
    brakeDown = wantBrake;
    if (wantGas && reverse_) flip();
  } else if (hasGear) {
    // Example: going forward with a throttle of -0.8, this update releases the race button and
    // taps the gear; the next finds reverse_ set and holds the race button to brake. While a flip
    // is refused, the button stays up rather than push the wrong way.
    const bool wrongGear = (wantGas && reverse_) || (wantBrake && !reverse_);
    if (wrongGear) flip();
    race = (wantGas || wantBrake) && !wrongGear;
  } else {
    // With neither a brake nor a gear button, slowing down means letting go of the race button.
    race = wantGas;
  }
  Set(a, AutopilotControl::Race, race);
  Set(a, AutopilotControl::Brake, brakeDown);
  if (hasArrows) {
    // Arrows are all or nothing, so small corrections within 0.15 hold neither.
    Set(a, AutopilotControl::Left, command.steer < -0.15f);
    Set(a, AutopilotControl::Right, command.steer > 0.15f);
  } else {
    // Unlike the buttons, the axis value is sent on every update, changed or not.
    a.axis = command.steer;
  }
  return a;
}

// Reports releases just for controls that are held, so calling it again adds no presses. The
// believed gear is kept.
AutopilotPedals::Actions AutopilotPedals::ReleaseAll() {
  Actions a;
  for (AutopilotControl c : {AutopilotControl::Race, AutopilotControl::Brake, AutopilotControl::Left,
                             AutopilotControl::Right})
    Set(a, c, false);
  if (!hasArrows) a.axis = 0.0f;
  return a;
}

// ---- in process ----

GameObject* Autopilot::ControlObject(AutopilotControl c) const {
  switch (c) {
    case AutopilotControl::Race: return raceButton.get();
    case AutopilotControl::Brake: return brakeButton.get();
    case AutopilotControl::Left: return leftButton.get();
    case AutopilotControl::Right: return rightButton.get();
  }
  return nullptr;
}

// Presses and releases go out before the gear tap, so a race button being let go is up by the time
// the gear changes.
void Autopilot::Apply(const AutopilotPedals::Actions& a) {
  EventSystem* events = EventSystem::current();
  for (auto [control, down] : a.presses)
    if (GameObject* o = ControlObject(control); o && events)
      events->Deliver(*o, down ? EventTriggerType::PointerDown : EventTriggerType::PointerUp);
  if (a.tapGear && events)
    if (GameObject* gear = gearButton.get()) {
      events->Deliver(*gear, EventTriggerType::PointerDown);
      events->Deliver(*gear, EventTriggerType::PointerUp);
    }
  // Tests whether a value is present, not whether it is nonzero: an axis of 0 is fed too, which
  // centres the steering.
  if (a.axis) {
    Input::FeedAxis(Input::kHorizontal, *a.axis);
    fedAxis_ = true;
  }
}

// Returns true while the walker is in charge, which makes Update skip driving for that frame.
bool Autopilot::Walk() {
  GameObject* w = walker.get();
  if (!w || !w->activeInHierarchy()) {
    // The walker vanishing after it has been walked is the sign that it boarded. Clearing fedWalk_
    // makes this handover happen once, and releasing the axes keeps the last walking input from
    // steering the car.
    if (fedWalk_) {
      Input::ReleaseAxis(Input::kHorizontal);
      Input::ReleaseAxis(Input::kVertical);
      fedWalk_ = false;
      if (walkGoal_) vehicle = walkGoal_;  // got in
    }
    return false;
  }
  const Vec3 here = w->transform().GetPosition();
  auto flat = [&](const VehicleController& v) {
    const Vec3 p = v.transform().GetPosition();
    return glm::length(Vec2(p.x - here.x, p.z - here.z));
  };
  // The goal is picked once and then kept, so the walker doesn't waver between two vehicles at
  // similar distances. Empty references are skipped, and on a tie the earlier entry wins.
  if (!walkGoal_)
    for (const Ref<VehicleController>& v : walkTo)
      if (v && (!walkGoal_ || flat(*v) < flat(*walkGoal_))) walkGoal_ = v;
  if (!walkGoal_) return false;  // nowhere to go: nothing to drive either
  fedWalk_ = true;
  if (flat(*walkGoal_) > walkReach) {
    const float yaw = walkView ? walkView->GetEulerAngles().y : 0.0f;
    const Vec2 in = WalkInput(here, walkGoal_->transform().GetPosition(), yaw);
    Input::FeedAxis(Input::kHorizontal, in.x);
    Input::FeedAxis(Input::kVertical, in.y);
    return true;
  }
  // Zeros are fed rather than the axes released, so the walker stands still while it waits. The
  // click below repeats each frame until the walker is hidden.
  Input::FeedAxis(Input::kHorizontal, 0.0f);
  Input::FeedAxis(Input::kVertical, 0.0f);
  // The offer comes with the next reach check, up to a second later.
  if (GameObject* button = getInButton.get(); button && button->activeInHierarchy())
    if (EventSystem* events = EventSystem::current()) events->Click(*button);
  return true;
}

void Autopilot::Update() {
  if (Walk()) return;
  VehicleController* vc = vehicle.get();
  if (!vc || done_) return;
  // Looked up again every frame, so buttons assigned or lost while driving change how the pedals
  // work.
  pedals_.hasBrake = bool(brakeButton);
  pedals_.hasGear = bool(gearButton);
  pedals_.hasArrows = leftButton && rightButton;
  // An empty route is done at once; this also guards the modulo by the route's size below.
  if (waypoints.empty()) {
    done_ = true;
    Apply(pedals_.ReleaseAll());
    return;
  }
  const Transform& t = vc->transform();
  const float v = vc->forwardSpeed();
  const float range = phys::SteerRange(vc->tuning, v);
  DriveCommand c;
  for (;;) {
    // A looping route has no last point, so the car passes every point at cruise speed and never
    // sets done_ from here.
    const bool last = !loop && next_ + 1 >= waypoints.size();
    c = PlanDrive(t.GetPosition(), t.GetRotation(), v, waypoints[next_ % waypoints.size()], last, settings, range);
    if (!c.arrived) break;
    if (last) {
      // This branch runs again each frame while the car brakes, so the flag keeps the last point
      // from being counted twice.
      if (!arrivedLast_) ++reached_;
      arrivedLast_ = true;
      if (std::abs(v) <= settings.stopSpeed) {
        done_ = true;
        Apply(pedals_.ReleaseAll());
        return;
      }
      break;
    }
    ++reached_;
    next_ = loop ? (next_ + 1) % waypoints.size() : next_ + 1;
  }
  Apply(pedals_.Update(c, vc->gasInput(), vc->brakeInput()));
}

// Apply comes first because ReleaseAll may feed a zero to the axis and so set fedAxis_; releasing
// the axis before that would leave it fed.
void Autopilot::OnDisable() {
  Apply(pedals_.ReleaseAll());
  if (fedAxis_ || fedWalk_) Input::ReleaseAxis(Input::kHorizontal);
  if (fedWalk_) Input::ReleaseAxis(Input::kVertical);
  fedAxis_ = fedWalk_ = false;
}

// The two settings need accessors because they sit inside a nested struct. `reached` and `done`
// have no setter, so they are read-only.
void Autopilot::reflect(Registry& r) {
  using A = Autopilot;
  using Self = Autopilot;
  r.Component<Self>("Autopilot")
      .Base<Behaviour>()
      TRUCK_FIELDS(vehicle, waypoints, loop, raceButton, brakeButton, gearButton, leftButton, rightButton, walker,
                   walkView, getInButton, walkTo, walkReach)
      .Property<float>("cruiseSpeed", [](const A& a) { return a.settings.cruiseSpeed; },
                       [](A& a, const float& v) { a.settings.cruiseSpeed = v; })
      .Property<float>("arriveRadius", [](const A& a) { return a.settings.arriveRadius; },
                       [](A& a, const float& v) { a.settings.arriveRadius = v; })
      .Property<int>("reached", [](const A& a) { return a.reached(); })
      .Property<bool>("done", [](const A& a) { return a.done(); });
}

TRUCK_REFLECT(Autopilot);

// ---- through automation requests ----

namespace {

// Carries a refused request out of nested calls; both request-driven functions turn it into their
// result's error text.
struct RequestFailed {
  std::string error;
};

// Sends requests and counts them in the caller's result. It holds references, so the request
// function and the counter must outlive it.
class Remote {
 public:
  Remote(const AutomationRequest& request, int& requests) : request_(request), requests_(requests) {}

  nlohmann::json operator()(const nlohmann::json& r) {
    ++requests_;
    nlohmann::json answer = request_(r);
    // An answer without "ok" counts as a failure. A refused step with no error text reads "step:
    // failed".
    if (!answer.value("ok", false)) throw RequestFailed{r.value("op", std::string("?")) + ": " + answer.value("error", std::string("failed"))};
    return answer;
  }

  float Field(const std::string& path, const char* field) {
    const auto a = (*this)({{"op", "get"}, {"path", path}, {"component", "VehicleController"}, {"field", field}});
    return a.at("value").get<float>();
  }

 private:
  const AutomationRequest& request_;
  int& requests_;
};

// A short or non-numeric array throws a json exception, which the callers report as an unexpected
// shape.
Vec3 ReadVec3(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// With a yaw of 0, a target 3 m along x and 4 m along z gives (0.6, 0.8). The early return avoids
// normalizing a zero vector.
Vec2 WalkInput(const Vec3& from, const Vec3& to, float viewYaw) {
  const Vec3 d(to.x - from.x, 0.0f, to.z - from.z);
  if (glm::length(d) < 1e-4f) return Vec2(0.0f);
  // The walker's frame: forward is the view's heading on the ground, right is a quarter turn clockwise.
  const Vec3 forward = QuatFromEuler(Vec3(0.0f, viewYaw, 0.0f)) * Vec3(0, 0, 1);
  const Vec3 right(forward.z, 0.0f, -forward.x);
  return glm::normalize(Vec2(glm::dot(d, right), glm::dot(d, forward)));
}

// Finds the nearest vehicle, then repeats a round of look, walk or click, and step, until the
// walker is hidden or the game time runs out.
OnFootResult BoardByRequests(const AutomationRequest& request, const OnFootRemote& remote, double timeoutGameSeconds) {
  OnFootResult result;
  Remote send(request, result.requests);
  bool walking = false;
  // Numbers set the axes; null lets go of them.
  auto axes = [&](const nlohmann::json& h, const nlohmann::json& v) {
    send({{"op", "axis"}, {"name", "Horizontal"}, {"value", h}});
    send({{"op", "axis"}, {"name", "Vertical"}, {"value", v}});
  };
  try {
    const auto walker = send({{"op", "object"}, {"path", remote.walker}});
    if (!walker.value("active_in_hierarchy", false)) return result;
    Vec3 here = ReadVec3(walker.at("position"));
    Vec3 goal(0.0f);
    float best = 0.0f;
    for (const std::string& v : remote.vehicles) {
      const Vec3 p = ReadVec3(send({{"op", "object"}, {"path", v}}).at("position"));
      if (result.vehicle.empty() || Flat(p, here) < best) {
        best = Flat(p, here);
        // The position is read once, so the walk heads for where the vehicle stood at the start.
        goal = p;
        result.vehicle = v;
      }
    }
    if (result.vehicle.empty()) throw RequestFailed{"no vehicle to walk to"};
    const double start = send({{"op", "scene"}}).at("time").get<double>();
    double now = start;
    // From here on the axes may be set, so a failed request has to let go of them.
    walking = true;
    while (now - start < timeoutGameSeconds) {
      const auto o = send({{"op", "object"}, {"path", remote.walker}});
      if (!o.value("active_in_hierarchy", false)) {
        result.boarded = true;
        break;
      }
      here = ReadVec3(o.at("position"));
      if (Flat(here, goal) > remote.reach) {
        const float yaw = remote.view.empty() ? 0.0f : ReadVec3(send({{"op", "object"}, {"path", remote.view}}).at("rotation")).y;
        const Vec2 in = WalkInput(here, goal, yaw);
        axes(in.x, in.y);
      } else {
        axes(0, 0);
        // The offer comes with the next reach check, up to a second later.
        if (send({{"op", "object"}, {"path", remote.getInButton}}).value("active_in_hierarchy", false))
          send({{"op", "click"}, {"path", remote.getInButton}});
      }
      // Asks for at least one frame, since stepping is what moves the clock that the timeout is
      // measured on.
      now = send({{"op", "step"}, {"frames", std::max(remote.framesPerPlan, 1)}}).at("time").get<double>();
    }
    result.gameSeconds = now - start;
    axes(nullptr, nullptr);
    if (!result.boarded) result.error = "the character did not get in within " + std::to_string(int(timeoutGameSeconds)) + " s";
  } catch (const RequestFailed& f) {
    result.error = f.error;
    if (walking) {
      // Letting go can fail as well; that second failure is swallowed so the first error is the
      // one reported.
      try {
        axes(nullptr, nullptr);
      } catch (const RequestFailed&) {
      }
    }
  } catch (const nlohmann::json::exception& e) {
    result.error = std::string("an answer had an unexpected shape: ") + e.what();
  }
  return result;
}

// Walking and driving each get the full timeout, and gameSeconds covers the driving alone.
AutopilotResult DriveByRequests(const AutomationRequest& request, const AutopilotRemote& given,
                                const std::vector<Vec3>& points, const AutopilotSettings& settings,
                                double timeoutGameSeconds) {
  AutopilotResult result;
  Remote send(request, result.requests);
  AutopilotRemote remote = given;
  result.vehicle = remote.vehicle;
  if (!remote.onFoot.walker.empty()) {
    const OnFootResult walk = BoardByRequests(request, remote.onFoot, timeoutGameSeconds);
    result.requests += walk.requests;
    if (!walk.error.empty()) {
      result.error = "on foot: " + walk.error;
      return result;
    }
    // Not boarded and no error means the walker was not shown, so the given vehicle is driven.
    if (walk.boarded) remote.vehicle = result.vehicle = walk.vehicle;
  }
  AutopilotPedals pedals;
  pedals.hasBrake = !remote.brakeButton.empty();
  pedals.hasGear = !remote.gearButton.empty();
  pedals.hasArrows = !remote.leftButton.empty() && !remote.rightButton.empty();
  // The steering range comes from the default car tuning here, not from the driven vehicle's own
  // as in Autopilot::Update.
  const phys::VehicleTuning tuning = phys::DefaultCarTuning();

  auto apply = [&](const AutopilotPedals::Actions& a) {
    for (auto [control, down] : a.presses) {
      const std::string& path = control == AutopilotControl::Race    ? remote.raceButton
                                : control == AutopilotControl::Brake ? remote.brakeButton
                                : control == AutopilotControl::Left  ? remote.leftButton
                                                                     : remote.rightButton;
      if (!path.empty()) send({{"op", "pointer"}, {"path", path}, {"event", down ? "down" : "up"}});
    }
    if (a.tapGear) {
      send({{"op", "pointer"}, {"path", remote.gearButton}, {"event", "down"}});
      send({{"op", "pointer"}, {"path", remote.gearButton}, {"event", "up"}});
    }
    if (a.axis) send({{"op", "axis"}, {"name", "Horizontal"}, {"value", *a.axis}});
  };

  try {
    double start = send({{"op", "scene"}}).at("time").get<double>();
    double now = start, before = start;
    Vec3 previous(0.0f);
    bool havePrevious = false;
    size_t next = 0;
    bool arrivedLast = false;
    // An empty route sends no driving input and ends with arrived false and no error.
    while (!points.empty() && now - start < timeoutGameSeconds) {
      const auto o = send({{"op", "object"}, {"path", remote.vehicle}});
      const Vec3 position = ReadVec3(o.at("position"));
      const Quat rotation = QuatFromEuler(ReadVec3(o.at("rotation")));
      result.position = position;
      // The signed speed along the car's heading, from its motion since the last plan.
      float v = 0.0f;
      // Moving 0.3 m along the heading in 0.025 s gives 12 m/s, and moving backward gives a
      // negative speed. The first round has no earlier position and plans with 0.
      if (havePrevious && now > before) v = glm::dot(position - previous, rotation * Vec3(0, 0, 1)) / float(now - before);
      previous = position;
      havePrevious = true;

      DriveCommand c;
      // Skips all points already within reach in one round, so close points cost no extra steps.
      for (;;) {
        const bool last = next + 1 >= points.size();
        c = PlanDrive(position, rotation, v, points[next], last, settings, phys::SteerRange(tuning, v));
        if (!c.arrived) break;
        if (last) {
          if (!arrivedLast) ++result.reached;
          arrivedLast = true;
          break;
        }
        ++result.reached;
        ++next;
      }
      if (arrivedLast && std::abs(v) <= settings.stopSpeed) {
        result.arrived = true;
        break;
      }
      apply(pedals.Update(c, send.Field(remote.vehicle, "gasInput"), send.Field(remote.vehicle, "brakeInput")));
      // Must come before the step: it is the time at which `previous` was read, and the step
      // overwrites `now`.
      before = now;
      now = send({{"op", "step"}, {"frames", std::max(remote.framesPerPlan, 1)}}).at("time").get<double>();
    }
    result.gameSeconds = now - start;
    // Runs after arrival and after a timeout alike, so no button stays held in the game.
    apply(pedals.ReleaseAll());
  } catch (const RequestFailed& f) {
    result.error = f.error;
  } catch (const nlohmann::json::exception& e) {
    result.error = std::string("an answer had an unexpected shape: ") + e.what();
  }
  return result;
}

}  // namespace eng
