#pragma once
// Whether this run of the game was started as a developer's (`truckgame --dev-tools`): the
// developer-only components of the scenes (the capture tool) run only then, so a player cannot
// set them off by accident.
namespace eng {

bool DeveloperToolsEnabled();
void SetDeveloperToolsEnabled(bool enabled);

}  // namespace eng
