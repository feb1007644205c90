#pragma once
// The fixed messages of the alert panel.
#include <string>

namespace shell {

enum class AlertStatus {
  VegasAlert = 0,
  DailyNetFail = 1,
  DailyDataError = 2,
  EmptyDealCard = 3,
  ChangePlayMode = 4,
  DailyNetCheckTimeAlert = 5,
  NoVideoAlert = 6,
};

// The "UI" key of an alert's text ("Alert." + name; the two daily network
// alerts end in "Alert").
std::string AlertTextKey(AlertStatus status);
const char* AlertStatusName(AlertStatus status);

}  // namespace shell
