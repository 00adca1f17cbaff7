/*
 * Keeps achievements in a local text file and answers each cloud request with an error. Init fills
 * the id set from the file, and Unlock adds to the set and rewrites the file from it, so Init has
 * to run before the first Unlock or the earlier ids would be overwritten. Callbacks run inside the
 * call that was given them.
 */
#include "engine/services/gameservices/DesktopGameServicesBackend.hpp"

#include "engine/core/AtomicWrite.hpp"
#include "engine/core/FileSystem.hpp"
#include "engine/core/Log.hpp"

namespace facility {

namespace {

constexpr const char* kNoCloud = "no cloud saved games on this computer";
// Far more than every achievement the game has, each a short id.
constexpr std::size_t maxRecordBytes = 64 * 1024;

} // namespace

DesktopGameServicesBackend::DesktopGameServicesBackend(std::filesystem::path dataFolder)
    : file(std::move(dataFolder) / FileName)
{}

void DesktopGameServicesBackend::Init(const std::string& /*clientConfiguration*/,
                                      std::function<void(bool signedIn)> done)
{
    // Starting from empty makes a repeated Init mirror the file instead of adding to the old set.
    ids.clear();
    // A missing file just means nothing has been unlocked yet, so it gives no warning.
    if (std::filesystem::exists(file)) {
        const auto lines = ReadFileLines(file, maxRecordBytes);
        if (!lines.ok()) {
            Log::Warning("Game services: unlocked achievements not read: " + lines.error());
        } else {
            for (const std::string& line : *lines) {
                if (!line.empty()) {
                    ids.insert(line);
                }
            }
        }
    }
    // Sign-in succeeds even when the record could not be read; the set is then empty.
    done(true);
}

void DesktopGameServicesBackend::Unlock(const std::string& achievementId)
{
    // The file holds one id per line, so an id with a line break would come back as two. An id
    // already in the set also returns here, which saves a rewrite.
    if (achievementId.find_first_of("\r\n") != std::string::npos || !ids.insert(achievementId).second) {
        return;
    }
    std::string text;
    for (const std::string& id : ids) {
        text += id + "\n";
    }
    // A failed write is only logged: the id stays in the set, and the next new unlock writes it
    // out again with the others.
    if (const Status written = WriteFileAtomic(file, text); !written.ok()) {
        Log::Warning("Game services: unlocked achievements not written: " + written.message());
    }
}

void DesktopGameServicesBackend::ShowAchievementsUI()
{
    if (!showScreen) {
        Log::Info("Game services: no achievements page in this scene");
        return;
    }
    showScreen();
}

void DesktopGameServicesBackend::FetchSavedGameNames(SavedGameNamesCallback done)
{
    done(Result<std::vector<std::string>>::Error(kNoCloud));
}

void DesktopGameServicesBackend::OpenSavedGame(const std::string& /*name*/, SavedGameStatusCallback done)
{
    done(Status::Error(kNoCloud));
}

void DesktopGameServicesBackend::ReadSavedGame(const std::string& /*name*/, SavedGameBytesCallback done)
{
    done(Result<std::vector<std::uint8_t>>::Error(kNoCloud));
}

void DesktopGameServicesBackend::WriteSavedGame(const std::string& /*name*/, std::vector<std::uint8_t> /*bytes*/,
                                                SavedGameStatusCallback done)
{
    done(Status::Error(kNoCloud));
}

} // namespace facility
