#pragma once
// A press-and-hold touch button whose value ramps between 0 and 1; the vehicle controller reads
// one per steering arrow, handbrake and boost.
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/vehicle/IVehicleInputSource.h"

class PedalButton : public eng::Behaviour,
                    public eng::IPedalInput,
                    public eng::IPointerDownHandler,
                    public eng::IPointerUpHandler {
 public:
  float input = 0;
  float sensitivity = 3;

  void OnPointerDown(eng::PointerEventData& data) override;
  void OnPointerUp(eng::PointerEventData& data) override;
  void Update() override;
  /// Lets go of the button as if the finger had lifted; the value then ramps down.
  void ResetControlls();

  float PedalValue() const override { return input; }

  static void reflect(eng::Registry& r);

 private:
  bool pressing = false;
};
