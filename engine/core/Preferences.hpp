#pragma once

#include <string>
#include <string_view>

#include "engine/core/PreferencesFormat.hpp"
#include "engine/core/Result.hpp"

namespace facility {

// Stored preferences: integers, floats and texts by key, one value per key (setting a key replaces its value
// whatever its type). Reading a key of another type gives the fallback. Changes are kept in memory and
// written by Flush, which the engine calls at the end of every frame and when the app is paused, so many
// changes in one frame cost one write.
class Preferences {
public:
    virtual ~Preferences() = default;
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void SetInt(std::string_view key, int value);
    // A value that is not a finite number is refused with a warning, since it could not be stored.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float fallback = 0.0F) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the preferences when they changed since the last successful write. A failed write is reported
    // (and logged once until a write succeeds again) and retried at the next call.
    Status Flush();

    [[nodiscard]] bool changed() const { return dirty; }
    [[nodiscard]] const PreferenceEntries& entries() const { return values; }

protected:
    explicit Preferences(PreferenceEntries initial = {}) : values(std::move(initial)) {}
    virtual Status Write(const PreferenceEntries& entries) = 0;

private:
    void Put(std::string_view key, PreferenceValue value);

    PreferenceEntries values;
    bool dirty = false;
    bool failing = false;
};

} // namespace facility
