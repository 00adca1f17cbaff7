/*
 * Keeps the values in one map and tracks whether that map still has to be written. The setters go
 * through Put, and Put and the deletions mark the map dirty only when something really changed.
 * Flush hands the whole map to the subclass's Write and clears the mark after a success.
 */
#include "engine/core/Preferences.hpp"

#include <cmath>

#include "engine/core/Log.hpp"

namespace facility {

namespace {

template <typename T>
const T* Find(const PreferenceEntries& values, std::string_view key)
{
    // get_if gives null for a value of another type, so the getters treat a mistyped key just like
    // a missing one.
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

} // namespace

void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }

void Preferences::SetFloat(std::string_view key, float value)
{
    if (!std::isfinite(value)) {
        Log::Warning("Stored preference \"" + std::string(key) + "\" not set: not a finite number");
        return;
    }
    Put(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

int Preferences::GetInt(std::string_view key, int fallback) const
{
    const int* value = Find<int>(values, key);
    return value != nullptr ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    const float* value = Find<float>(values, key);
    return value != nullptr ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    const std::string* value = Find<std::string>(values, key);
    return value != nullptr ? *value : std::string(fallback);
}

// True for a key of any type, so GetInt can still give its fallback for a key that exists.
bool Preferences::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void Preferences::DeleteKey(std::string_view key)
{
    const auto found = values.find(key);
    if (found != values.end()) {
        values.erase(found);
        dirty = true;
    }
}

void Preferences::DeleteAll()
{
    if (!values.empty()) {
        values.clear();
        dirty = true;
    }
}

// Variants holding different types compare unequal, so putting 1.0F over an int 1 is a change,
// while putting 1 over 1 returns early and causes no write.
void Preferences::Put(std::string_view key, PreferenceValue value)
{
    const auto found = values.find(key);
    if (found == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else {
        return;
    }
    dirty = true;
}

Status Preferences::Flush()
{
    if (!dirty) {
        return Status::Ok();
    }
    Status written = Write(values);
    if (!written) {
        if (!failing) {
            Log::Warning("Stored preferences not saved: " + written.message());
        }
        // dirty stays set on this path, which is what makes the next Flush call Write again.
        failing = true;
        return written;
    }
    dirty = false;
    failing = false;
    return written;
}

} // namespace facility
