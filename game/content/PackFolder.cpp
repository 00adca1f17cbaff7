/*
 * Lists the files of a content pack's folder and checks where a file lies. FirstSubfolder and
 * PicturesBelow both read folders through Entries, which drops links and sorts, so neither works
 * on a raw directory listing. HoldsFile takes a path from its caller and compares the resolved
 * form with the pack's own. A folder that cannot be opened lists as empty, and a file that cannot
 * be resolved counts as not held.
 */
#include "game/content/PackFolder.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/core/Text.hpp"

namespace facility {

namespace {

namespace fs = std::filesystem;

// The entries directly in a folder that are what they claim to be (no links), sorted by name.
std::vector<fs::directory_entry> Entries(const fs::path& folder)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // The tests for a folder or a regular file look through a link to its target, so links
        // have to go before callers ask for an entry's kind.
        if (it->is_symlink(error)) {
            Log::Warning("A content pack's link is not followed: " + it->path().string());
            continue;
        }
        entries.push_back(*it);
    }
    // The order of a directory iterator is unspecified; sorting makes the first match and the
    // picture order repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return entries;
}

bool IsPicture(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name.ends_with(".png") || name.ends_with(".jpg");
}

} // namespace

PackFolder::PackFolder(fs::path folder) : root(std::move(folder)) {}

std::optional<fs::path> PackFolder::FirstSubfolder(std::initializer_list<std::string_view> names) const
{
    for (const fs::directory_entry& entry : Entries(root)) {
        std::error_code error;
        if (!entry.is_directory(error)) {
            continue;
        }
        const std::string name = ToLowerAscii(entry.path().filename().string());
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            return entry.path();
        }
    }
    return std::nullopt;
}

std::vector<fs::path> PackFolder::PicturesBelow(const fs::path& folder) const
{
    std::vector<fs::path> found;
    Collect(folder, 0, found);
    return found;
}

void PackFolder::Collect(const fs::path& folder, int depth, std::vector<fs::path>& found) const
{
    // The starting folder has depth 0, so folders up to 16 levels below it are read and the 17th
    // level is skipped.
    if (depth > MaxDepth) {
        Log::Warning("A content pack's folders go deeper than " + std::to_string(MaxDepth) + ": " + folder.string());
        return;
    }
    for (const fs::directory_entry& entry : Entries(folder)) {
        std::error_code error;
        if (entry.is_directory(error)) {
            Collect(entry.path(), depth + 1, found);
        } else if (entry.is_regular_file(error) && IsPicture(entry.path())) {
            // The list is shared by the whole recursion, so the cap counts the pictures of all
            // folders together and the list does not grow past 4096.
            if (found.size() == MaxPictures) {
                Log::Warning("A content pack holds more than " + std::to_string(MaxPictures) + " pictures");
                return;
            }
            found.push_back(entry.path());
        }
    }
}

bool PackFolder::HoldsFile(const fs::path& file) const
{
    std::error_code error;
    const fs::path base = fs::canonical(root, error);
    if (error) {
        return false;
    }
    // Every step from the pack's folder to the file must be a plain folder or file, never a link.
    fs::path walked = root;
    for (const fs::path& part : fs::relative(file, root, error)) {
        if (error || part == ".." || part == ".") {
            return false;
        }
        walked /= part;
        if (fs::is_symlink(fs::symlink_status(walked, error))) {
            return false;
        }
    }
    const fs::path real = fs::canonical(file, error);
    if (error || !fs::is_regular_file(real, error)) {
        return false;
    }
    // Compares whole path parts, not characters: with the base "/packs/Ward", the file
    // "/packs/Ward2/a.png" differs at "Ward2" and is refused, though the base is a prefix of its
    // text.
    const auto [inBase, inReal] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return inBase == base.end();
}

} // namespace facility
