#pragma once

#include <array>
#include <string_view>

// The fixed English texts the game shows without a language key, exactly as it words them. Texts built
// from parts keep their parts here ("Page " + page + "/" + pages), in the order they are joined.
namespace facility::english {

// Resource loading and content packs.
inline constexpr std::string_view LoadingResources = "Loading Resources\nPlease Wait";
inline constexpr std::string_view DownloadingBefore = "Downloading\n'";
inline constexpr std::string_view DownloadingAfter = "'";
inline constexpr std::string_view LoadingModList = "Loading Mod List\nPlease Wait";
inline constexpr std::string_view ModDatabaseError = "Error when getting mod database: \n";
inline constexpr std::string_view ModVersion = "Version: ";
inline constexpr std::string_view ModSize = "\n Size: ";
inline constexpr std::string_view LoosePack = "PC MOD";

// Settings.
inline constexpr std::string_view FrameRate30 = "30 FPS";
inline constexpr std::string_view FrameRate60 = "60 FPS";
inline constexpr std::string_view FrameRate90 = "90 FPS";
inline constexpr std::string_view MaxFps = "Max FPS: ";
inline constexpr std::string_view Fog = "Fog: ";
inline constexpr std::string_view Enabled = "Enabled";
inline constexpr std::string_view Disabled = "Disabled";

// Achievements list: "Page " + page + "/" + pages.
inline constexpr std::string_view Page = "Page ";
inline constexpr std::string_view PageOf = "/";

// Loading screen: "Connecting to server: " + ip + ":" + port.
inline constexpr std::string_view ConnectingToServer = "Connecting to server: ";
inline constexpr std::string_view AddressPortSeparator = ":";

// The loading tip "VYR-990": a fixed line by number (1 to 13), or "It will happen on " + date + ".".
inline constexpr std::string_view Vyr990TipName = "VYR-990";
inline constexpr std::string_view Vyr990DateBefore = "It will happen on ";
inline constexpr std::string_view Vyr990DateAfter = ".";
inline constexpr std::array<std::string_view, 13> Vyr990Lines = {
    "A very fine radio might prove to be useful.",
    "ThIS PLaCE WiLL BUrN",
    "You cannot control it.",
    "eof9nsd3jue4iwe1fgj",
    "YOU NEED TO TRUST IT",
    "Look my friend in the eye when you address him, isn't that the way of the gentleman?",
    "???____??_???__????n?",
    "The Night Warden has been expecting you for a long time.",
    "The Night Warden has been expecting you for a long time.",
    "???????????",
    "Make her a member of the midnight crew.",
    "oncluded that coming here was a mistake. We have to turn back.",
    "This alloy contains the essence of my life.",
};

// Save monitor answers.
inline constexpr std::string_view MonitorYouDied = "You died";
inline constexpr std::string_view MonitorSaved = "Saved";
inline constexpr std::string_view MonitorCantSaveNow = "Can't save now";
inline constexpr std::string_view MonitorYouCantSave = "You cant save";

// The fixed seed texts of a random new game, by number 1 to 13.
inline constexpr std::array<std::string_view, 13> SeedTexts = {
    "NIL",   "NO",        "d9341",        "LOCKDOWN", "DONTBLINK",  "CRUNCH",      "die",
    "HTAED", "blinkfast", "HUMMINGWALLS", "lostkey",  "dirtymetal", "whatpumpkin",
};

// Pause menu: {0} difficulty name, {1} save name, {2} map seed.
inline constexpr std::string_view PauseDescription = "Difficulty: {0}\nSave: {1}\nMap seed: {2}";
inline constexpr std::string_view Respawn = "Respawn";
inline constexpr std::string_view DifficultySafe = "Safe";
inline constexpr std::string_view DifficultyEuclid = "Euclid";
inline constexpr std::string_view DifficultyKeter = "Keter";
inline constexpr std::string_view DifficultyNone = "null";

// Developer console; {0} is the line or word as typed.
inline constexpr std::string_view ConsoleHelpDisplayed = "Help displayed";
inline constexpr std::string_view ConsoleUnknownCommand = "Unknown command '{0}', type 'help' for list.";
inline constexpr std::string_view ConsoleCannotProcess = "Unable to process command '{0}'";
inline constexpr std::string_view ConsoleNoHandler = "Unable to process command '{0}', handler was null.";

// Thoughts on picking up keepsakes, shown with their double quotes.
inline constexpr std::string_view ThoughtTicket = "\"Hey, I remember this movie!\"";
inline constexpr std::string_view ThoughtDrawingOfAHouse = "\"Why does this seem so familiar?\"";
inline constexpr std::string_view ThoughtOldKey =
    "\"Isn't this the key to that old shack? The one where I... No, it can't be.\"";
inline constexpr std::string_view SaveButton = "Save";
inline constexpr std::string_view RemoveHazmatFirst = "You cannot equip an item until you remove the hazmat.";

// Radio captions, spaces included: they scroll across the radio's screen.
inline constexpr std::string_view RadioUserTracksOff = "        USER TRACK PLAYER - NOT ENABLED     ";
inline constexpr std::string_view RadioWarning = "        WARNING - ZARQUELL          ";
inline constexpr std::string_view RadioOnSite = "        VYR Foundation On-Site Radio          ";
inline constexpr std::string_view RadioEmergency =
    "             EMERGENCY CHANNEL - RESERVED FOR COMMUNICATION IN THE EVENT OF A ZARQUELL         ";
inline constexpr std::string_view RadioChannel = "CHN";

// Navigator tracker labels.
inline constexpr std::string_view Tracker173 = "VYR-173";
inline constexpr std::string_view Tracker106 = "VYR-106";
inline constexpr std::string_view Tracker049 = "VYR-049";
inline constexpr std::string_view Tracker096 = "VYR-096";

// Night-vision goggles: "REFRESHING DATA IN", line break, countdown, line break, "SECONDS"; distances + " m".
inline constexpr std::string_view RefreshingDataIn = "REFRESHING DATA IN";
inline constexpr std::string_view Seconds = "SECONDS";
inline constexpr std::string_view Metres = " m";

// Drink machine and cups: "Cup of " + drink.
inline constexpr std::string_view Dispensing = "DISPENSING...";
inline constexpr std::string_view OutOfRange = "OUT OF RANGE";
inline constexpr std::string_view CupOf = "Cup of ";
inline constexpr std::string_view EmptyCup = "Empty Cup";

// The caption of a drawing made in the pit room.
inline constexpr std::string_view Drawing = "Drawing";

} // namespace facility::english
