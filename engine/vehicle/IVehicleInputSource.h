#pragma once
// What the vehicle controller reads from the game in its on-screen-button input mode. The game's
// components implement these next to their engine base class, for example
//   class VehicleCameraConfig : public eng::Behaviour, public eng::IVehicleInputSource { ... };
//   class PedalButton : public eng::Behaviour, public eng::IPedalInput, public eng::IPointerDownHandler, ...
// The controller finds its input source on its own object when it starts. Without the interface it
// falls back to the registered fields by name: a "VehicleCameraConfig" component's
// "raceInputValue" / "BrakeInputValue", and a pedal object's component with a float field "input".
namespace eng {

class IVehicleInputSource {
 public:
  virtual ~IVehicleInputSource() = default;
  /// The gas value, 0..1, read every frame while the vehicle can be controlled.
  virtual float VehicleRaceInput() const = 0;
  /// The brake value, 0..1; brake with no gas drives backward near standstill.
  virtual float VehicleBrakeInput() const = 0;
};

/// A press-and-hold control with a value 0..1 (steering arrows, handbrake, boost).
class IPedalInput {
 public:
  virtual ~IPedalInput() = default;
  virtual float PedalValue() const = 0;
};

}  // namespace eng
