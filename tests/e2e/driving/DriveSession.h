#pragma once
// The real game executable on the real content, driven through its automation wire: saved keys,
// reads of what a player sees, the level's own targets, and the autopilot that drives a vehicle
// with the game's on-screen controls (the race button, the gear button to brake, the steering
// arrows). Shared by the driving and mission tests.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/vehicle/Autopilot.h"
#include "tests/e2e/support/GameSession.h"
#include "tests/support/TestSupport.h"

namespace e2edrive {

using json = nlohmann::json;
using eng::Vec3;
using testsupport::GameSession;

inline const std::vector<std::string> kVehicles = {"PlainTruck", "CrateTruck", "FlatbedTruck", "TipperTruck"};
inline const std::string kDrive = "/Canvas/GameDriveControlls";

inline std::string VehiclePath(int vehicle) { return "/Vehicles/" + kVehicles.at(size_t(vehicle)); }

/// The shared request helper (GameSession, seed 3) with what the driving tests add: a task
/// started from its saved keys, positions, and the autopilot.
class DriveSession : public GameSession {
 public:
  /// `extra`: more command-line flags for the game.
  explicit DriveSession(const std::filesystem::path& data, std::vector<std::string> extra = {})
      : GameSession(data, 3, std::move(extra)) {}

  /// Saves the selection and loads "GamePlay"; two frames later the level controller has set up the
  /// task and the mission handlers have shown their first targets.
  void StartTask(int task, int vehicle) {
    SetPref("SelectedTask", task);
    SetPref("SelectedVehicle", vehicle);
    SetPref("FreeMode", 0);
    Ok({{"op", "load"}, {"scene", "GamePlay"}});
    Frames(2);
  }

  Vec3 Position(const std::string& path) {
    const json p = Object(path).at("position");
    return {p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()};
  }

  /// Drives `vehicle` through `points` with the autopilot over the wire, as a bot would: only the
  /// race button, the gear button (to brake) and the steering arrows, pressed like a finger.
  eng::AutopilotResult Drive(int vehicle, const std::vector<Vec3>& points, double timeoutGameSeconds = 120) {
    return DrivePath(VehiclePath(vehicle), points, {}, timeoutGameSeconds);
  }

  /// As Drive, for the vehicle at `path`. With `onFoot.walker` set and that driver on foot, the
  /// autopilot first walks to the nearest of `onFoot.vehicles` and gets in; `path` (the one the
  /// caller expects it to take) gives the wheelbase.
  eng::AutopilotResult DrivePath(const std::string& path, const std::vector<Vec3>& points,
                                 const eng::OnFootRemote& onFoot = {}, double timeoutGameSeconds = 120) {
    eng::AutopilotRemote remote;
    remote.vehicle = path;
    remote.raceButton = kDrive + "/RaceButton";
    remote.gearButton = kDrive + "/GearButton";
    remote.leftButton = kDrive + "/LeftArrow";
    remote.rightButton = kDrive + "/RightArrow";
    remote.onFoot = onFoot;
    eng::AutopilotSettings settings;
    // Pure pursuit steers over the vehicle's own wheelbase.
    settings.wheelbase = glm::distance(Position(path + "/Wheels/WheelFL"), Position(path + "/Wheels/WheelRL"));
    return eng::DriveByRequests(Deadlined(), remote, points, settings, timeoutGameSeconds);
  }

  /// The autopilot's on-foot step alone: walk to the nearest of `onFoot.vehicles` and get in.
  eng::OnFootResult Board(const eng::OnFootRemote& onFoot, double timeoutGameSeconds = 60) {
    return eng::BoardByRequests(Deadlined(), onFoot, timeoutGameSeconds);
  }

 private:
  /// Requests that fail once the drive has taken too long in wall time: under a result panel's
  /// tiny time scale game time all but stops, so the game-time timeout alone could keep a failed
  /// drive going for ever.
  eng::AutomationRequest Deadlined() {
#ifdef TRUCK_SANITIZE
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // a slower build
#else
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
#endif
    return [this, deadline](const json& r) -> json {
      if (std::chrono::steady_clock::now() > deadline)
        return {{"ok", false}, {"error", "the drive took too long in wall time (is a result panel up?)"}};
      return Try(r);
    };
  }
};

/// A task's targets in the order its chains hand over, read from the level itself: the one target
/// shown at start, then each target's successor (NextCheckPoint, NextObject, NextPhoto).
struct Target {
  std::string path;
  std::string kind;  // its controller type
  Vec3 position{0.0f};
};

inline std::vector<Target> TaskChain(DriveSession& game, int task) {
  const std::string root = "/Tasks/Task" + std::to_string(task) + "/";
  const std::pair<const char*, const char*> kinds[] = {
      {"CheckPointController", "NextCheckPoint"}, {"ObjectController", "NextObject"}, {"PhotoController", "NextPhoto"}};
  std::vector<Target> shown;
  std::vector<std::pair<std::string, std::string>> all;  // path, kind
  for (auto [kind, next] : kinds) {
    const json found = game.Ok({{"op", "find"}, {"component", kind}});
    for (const json& o : found["objects"]) {
      const std::string path = o["path"].get<std::string>();
      if (path.rfind(root, 0) != 0) continue;
      all.emplace_back(path, kind);
      if (o["active_in_hierarchy"].get<bool>()) shown.push_back({path, kind});
    }
  }
  if (shown.size() != 1) {
    ADD_FAILURE() << "task " << task << " shows " << shown.size() << " targets at start, not one";
    return {};
  }
  std::vector<Target> chain{shown[0]};
  for (size_t guard = 0; guard < all.size(); ++guard) {
    Target& t = chain.back();
    t.position = game.Position(t.path);
    std::string nextField;
    for (auto [kind, next] : kinds)
      if (t.kind == kind) nextField = next;
    const json next = game.Get(t.path, t.kind, nextField);
    if (next.is_null()) break;
    const std::string path = next["ref"].get<std::string>();
    std::string kind;
    for (auto& [p, k] : all)
      if (p == path) kind = k;
    if (kind.empty()) {
      ADD_FAILURE() << t.path << " hands over to " << path << ", which is not a target of task " << task;
      break;
    }
    chain.push_back({path, kind});
  }
  EXPECT_EQ(chain.size(), all.size()) << "every target of task " << task << " is on its chain";
  return chain;
}

}  // namespace e2edrive
