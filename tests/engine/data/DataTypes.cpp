/*
 * Describes the test components to the registry so that scene files can refer to them by name.
 * DataProbe also registers the enum and the record its fields use, ahead of itself; DataTimer is
 * registered on its own.
 */
#include "tests/engine/data/DataTypes.h"

namespace datatest {

int DataProbe::shared = 0;

void DataProbe::reflect(eng::Registry& r) {
  r.Enum<DataMode>("DataMode", {{"Easy", DataMode::Easy}, {"Hard", DataMode::Hard}});
  {
    using Self = DataReward;
    // Separate blocks let Self stand for a different type in each registration.
    r.RecordType<Self>("DataReward") TRUCK_FIELDS(coins, label);
  }
  {
    using Self = DataProbe;
    r.Component<Self>("DataProbe")
        .Base<eng::Behaviour>()
        TRUCK_FIELDS(count, speed, label, flag, mode, offset, target, peer, timer, list, numbers, reward, rewards)
        TRUCK_STATICS(shared)
        .Property<int>("awakeCount", [](const DataProbe& p) { return p.awakeCount; });
  }
}

void DataTimer::reflect(eng::Registry& r) {
  using Self = DataTimer;
  r.Component<Self>("DataTimer")
      .Base<eng::Behaviour>()
      TRUCK_FIELDS(maxTime, probe);
}

TRUCK_REFLECT(DataProbe);
TRUCK_REFLECT(DataTimer);

}  // namespace datatest
