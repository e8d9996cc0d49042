#include "tests/engine/data/DataTypes.h"

namespace datatest {

int DataProbe::shared = 0;

void DataProbe::reflect(eng::Registry& r) {
  r.Enum<DataMode>("DataMode", {{"Easy", DataMode::Easy}, {"Hard", DataMode::Hard}});
  r.RecordType<DataReward>("DataReward").Field("coins", &DataReward::coins).Field("label", &DataReward::label);
  r.Component<DataProbe>("DataProbe")
      .Base<eng::Behaviour>()
      .Field("count", &DataProbe::count)
      .Field("speed", &DataProbe::speed)
      .Field("label", &DataProbe::label)
      .Field("flag", &DataProbe::flag)
      .Field("mode", &DataProbe::mode)
      .Field("offset", &DataProbe::offset)
      .Field("target", &DataProbe::target)
      .Field("peer", &DataProbe::peer)
      .Field("timer", &DataProbe::timer)
      .Field("list", &DataProbe::list)
      .Field("numbers", &DataProbe::numbers)
      .Field("reward", &DataProbe::reward)
      .Field("rewards", &DataProbe::rewards)
      .Static("shared", &DataProbe::shared)
      .Property<int>("awakeCount", [](const DataProbe& p) { return p.awakeCount; });
}

void DataTimer::reflect(eng::Registry& r) {
  r.Component<DataTimer>("DataTimer")
      .Base<eng::Behaviour>()
      .Field("maxTime", &DataTimer::maxTime)
      .Field("probe", &DataTimer::probe);
}

TRUCK_REFLECT(DataProbe);
TRUCK_REFLECT(DataTimer);

}  // namespace datatest
