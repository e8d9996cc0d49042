/*
 * Drains Fuel frame by frame while isConsuming is on, redrawing the gauge as it goes, and reports
 * the empty tank to the level controller.
 */
#include "game/play/FuelConsumption.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Members.h"
#include "engine/reflect/Registry.h"
#include "game/play/LevelReports.h"

void FuelConsumption::Start() { ShowLevel(); }

void FuelConsumption::StartComsumption() {
  isConsuming = true;
  ShowLevel();
}

void FuelConsumption::StopComsumption() { isConsuming = false; }

void FuelConsumption::Update() {
  if (!isConsuming || Fuel <= 0) return;
  // Scaled by frame time: 100 litres at 0.5 a second last 200 s. The clamp stops the last frame
  // from going below zero.
  Fuel = std::max(0.0f, Fuel - BurnPerSecond * eng::Time::deltaTime());
  ShowLevel();
  if (Fuel <= 0 && !reportedEmpty_) {
    reportedEmpty_ = true;
    eng::Log::Info("Fuel empty " + gameObject().name);
    ReportToLevelController("OutOfFuel");
  }
}

void FuelConsumption::ShowLevel() {
  // A capacity of zero shows an empty gauge instead of dividing by it.
  if (Gauge) Gauge->SetFillAmount(Capacity > 0 ? Fuel / Capacity : 0);
}

void FuelConsumption::reflect(eng::Registry& r) {
  using Self = FuelConsumption;
  r.Component<Self>("FuelConsumption").Base<eng::Behaviour>()
      TRUCK_FIELDS(Gauge, Capacity, BurnPerSecond, Fuel, isConsuming) TRUCK_METHODS(StartComsumption, StopComsumption);
}
TRUCK_REFLECT(FuelConsumption);
