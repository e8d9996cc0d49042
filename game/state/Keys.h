#pragma once
// Every preference key the game uses, in one place. The game reads and writes saved state only
// through eng::PlayerPrefs with these names; composed keys concatenate decimal numbers and fixed
// texts with no separator.
#include <string>
#include <string_view>

namespace keys {

// Integer keys.
inline constexpr std::string_view SelectedVehicle = "SelectedVehicle";
inline constexpr std::string_view SelectedTask = "SelectedTask";
inline constexpr std::string_view FreeMode = "FreeMode";
inline constexpr std::string_view LockFrom = "lockFrom";
inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view TotalDiamonds = "TotalDiamonds";
inline constexpr std::string_view GCAdShown = "GCAdShown";
inline constexpr std::string_view GameFailAdShown = "GameFailAdShown";
inline constexpr std::string_view FirstTimeHelp = "firsttimeHelp";
inline constexpr std::string_view JeepColour = "JeepColour";  // never written; not the paint shop's "JeepColor"
inline constexpr std::string_view GameSounds = "GameSounds";  // 0 = sound on, 1 = muted
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view ShowHelp = "ShowHelp";
inline constexpr std::string_view HelpToShow = "HelpToShow";
inline constexpr std::string_view ImageName = "ImageName";
inline constexpr std::string_view LockEnv1 = "LockEnv1";
inline constexpr std::string_view SelectedEnv = "SelectedEnv";
inline constexpr std::string_view LevelNo = "LevelNo";
inline constexpr std::string_view SelectedLevel = "SelectedLevel";
inline constexpr std::string_view TotalLevels = "TotalLevels";
inline constexpr std::string_view LaunchedCount = "LaunchedCount";
inline constexpr std::string_view DayBasedRatingRemindMeLatterStarted = "DayBasedRatingRemindMeLatterStarted";
inline constexpr std::string_view LaunchCountRemindMeLatterStarted = "LaunchCountRemindMeLatterStarted";
inline constexpr std::string_view RatingSystemDisabled = "RatingSystemDisabled";
inline constexpr std::string_view UnlockedLevels = "UnlockedLevels";
inline constexpr std::string_view SelectedJET = "selectedJET";
/// The numbered-level menu's unlock flags, for unlock numbers 0 to 8 in this order.
inline constexpr std::string_view LevelUnlockFlags[9] = {"levelTwo",   "levelThere", "levelFour",
                                                         "levelFive",  "levelSix",   "levelSeven",
                                                         "levelEight", "levelNine",  "levelTen"};

// Text keys.
inline constexpr std::string_view UserName = "UserName";
inline constexpr std::string_view SceneToLoadName = "TAVOSceneToLoadName";
inline constexpr std::string_view LastLaunchTime = "LastLaunchTime";
inline constexpr std::string_view DayBasedRatingTimeStart = "DayBasedRatingTimeStart";

// Composed integer keys.
/// Best stars of a task: "Star" + task number (Star0 .. Star19).
inline std::string Star(int task) { return "Star" + std::to_string(task); }
/// Wheel set chosen for a vehicle: vehicle index + "WheelNum".
inline std::string WheelNum(int vehicle) { return std::to_string(vehicle) + "WheelNum"; }
/// Accessory chosen for a vehicle: vehicle index + "AssetNum".
inline std::string AssetNum(int vehicle) { return std::to_string(vehicle) + "AssetNum"; }
/// Purchase lock: vehicle number + prefix + item id (for example 2JeepColor5).
inline std::string PurchaseLock(int vehicle, std::string_view prefix, int item) {
  return std::to_string(vehicle) + std::string(prefix) + std::to_string(item);
}
/// Simple lock: prefix + item id.
inline std::string SimpleLock(std::string_view prefix, int item) { return std::string(prefix) + std::to_string(item); }
/// Owned count of a store product: "Product" + product id.
inline std::string Product(int id) { return "Product" + std::to_string(id); }

// Prefixes of the shops' purchase locks.
inline constexpr std::string_view PaintPrefix = "JeepColor";
inline constexpr std::string_view WheelPrefix = "JeepWheel";
inline constexpr std::string_view AccessoryPrefix = "JeepAssets";

}  // namespace keys
