#include "engine/core/DeveloperTools.h"

namespace eng {

namespace {
bool developerTools = false;  // set once by the app, before the first scene loads
}

bool DeveloperToolsEnabled() { return developerTools; }
void SetDeveloperToolsEnabled(bool enabled) { developerTools = enabled; }

}  // namespace eng
