/*
 * Turns JSON text into clips and controllers, keeping what is valid and collecting a problem for
 * what is not. Loading has two passes: Parse adds a text's clips to the map at once but only
 * queues its controllers, and ResolveControllers builds those once the clips they name can be
 * found. LoadFolder shares one queue between all its files, while LoadText resolves the queue of
 * its single text straight away. ReadCurve, ReadEvent and ReadClip report their problem themselves
 * and return an empty result, so the caller only has to drop the item.
 */
#include "engine/services/anim/AnimationLibrary.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <system_error>

namespace facility {

namespace {

using Problems = std::vector<ContentProblem>;

// Labels for the problems of one item. It holds references to the file name and the problem list,
// so it must not outlive them; Add is const yet still appends to the caller's list.
struct Where {
    const std::string& file;
    std::string object; // the clip or controller
    Problems& problems;

    void Add(std::string field, std::string message) const
    {
        problems.push_back({file, object, std::move(field), std::move(message)});
    }
};

// Reports each unknown key instead of stopping at the first, so one load shows them all. A missing
// key passes here and is left to the reader. The label joins field and key: "tme" inside
// "curves[0]" gives "curves[0].tme", and an empty field gives the key alone.
bool OnlyKeys(const Json& value, std::initializer_list<std::string_view> allowed, const Where& where,
              const std::string& field)
{
    if (!value.IsObject()) {
        where.Add(field, "expected an object");
        return false;
    }
    bool clean = true;
    for (const auto& [key, member] : value.Members()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            where.Add(field.empty() ? key : field + "." + key, "unknown key");
            clean = false;
        }
    }
    return clean;
}

// Empty for a non-number, an infinity, NaN or a negative number, without reporting it; the caller
// words the problem. NaN needs the isfinite test, because comparing it with 0 would let it
// through.
std::optional<float> Seconds(const Json& value)
{
    const auto number = value.ToFloat();
    if (!number || !std::isfinite(*number) || *number < 0.0F) {
        return std::nullopt;
    }
    return number;
}

// Needs exactly three finite numbers. One bad element rejects the whole vector, and the caller
// reports it.
std::optional<Vector3> ReadVector3(const Json& value)
{
    if (!value.IsArray() || value.size() != 3) {
        return std::nullopt;
    }
    Vector3 result;
    for (int i = 0; i < 3; ++i) {
        const auto number = value.At(static_cast<std::size_t>(i)).ToFloat();
        if (!number || !std::isfinite(*number)) {
            return std::nullopt;
        }
        result[i] = *number;
    }
    return result;
}

// A curve is returned only when it is whole: at least one key, with finite times that never fall.
// ReadClip relies on this when it takes the last key's time as the end of the curve.
std::optional<TransformCurve> ReadCurve(const Json& value, const std::string& field, const Where& where)
{
    if (!OnlyKeys(value, {"path", "property", "keys"}, where, field)) {
        return std::nullopt;
    }
    TransformCurve curve;
    curve.path = value.GetString("path");
    const auto property = AnimatedPropertyFromName(value.GetString("property"));
    if (!property) {
        where.Add(field + ".property", "expected \"position\", \"rotation\" or \"scale\"");
        return std::nullopt;
    }
    curve.property = *property;
    const Json keys = value.Get("keys");
    if (!keys.IsArray() || keys.size() == 0 || keys.size() > AnimationLibrary::maximumKeys) {
        where.Add(field + ".keys",
                  "expected a list of 1 to " + std::to_string(AnimationLibrary::maximumKeys) + " keys");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string keyField = field + ".keys[" + std::to_string(i) + "]";
        const Json key = keys.At(i);
        if (!OnlyKeys(key, {"time", "value"}, where, keyField)) {
            return std::nullopt;
        }
        const auto time = Seconds(key.Get("time"));
        const auto vector = ReadVector3(key.Get("value"));
        if (!time || !vector) {
            where.Add(keyField, "expected a time of 0 or more and a value [x, y, z]");
            return std::nullopt;
        }
        // Equal times pass, so two keys may both stand at 1.0; a key at 0.5 after one at 1.0 is
        // refused.
        if (!curve.keys.empty() && *time < curve.keys.back().time) {
            where.Add(keyField + ".time", "keys must be in time order");
            return std::nullopt;
        }
        curve.keys.push_back({*time, *vector});
    }
    return curve;
}

// The time is not compared with the clip's length, which ReadClip settles only after the events
// are read.
std::optional<AnimationEvent> ReadEvent(const Json& value, const std::string& field, const Where& where)
{
    if (!OnlyKeys(value, {"time", "method"}, where, field)) {
        return std::nullopt;
    }
    const auto time = Seconds(value.Get("time"));
    const std::string method = value.GetString("method");
    if (!time || method.empty()) {
        where.Add(field, "expected a time of 0 or more and a method name");
        return std::nullopt;
    }
    return AnimationEvent{*time, method};
}

// One bad curve or event drops the whole clip, so a half-read one is never added. The name is
// taken from where.object, which Parse filled with the name it had already checked.
std::unique_ptr<AnimationClip> ReadClip(const Json& value, const Where& where)
{
    if (!OnlyKeys(value, {"name", "length", "wrapMode", "curves", "events"}, where, "")) {
        return nullptr;
    }
    // Applies only when the key is absent. A wrapMode that is present but unknown is a problem,
    // not a reason to fall back to this default.
    WrapMode wrapMode = WrapMode::Once;
    if (value.Has("wrapMode")) {
        const auto named = WrapModeFromName(value.GetString("wrapMode"));
        if (!named) {
            where.Add("wrapMode", "expected \"Once\", \"Loop\", \"PingPong\" or \"ClampForever\"");
            return nullptr;
        }
        wrapMode = *named;
    }
    std::vector<TransformCurve> curves;
    float lastKey = 0.0F;
    const Json curveList = value.Get("curves");
    for (std::size_t i = 0; i < curveList.size(); ++i) {
        auto curve = ReadCurve(curveList.At(i), "curves[" + std::to_string(i) + "]", where);
        if (!curve) {
            return nullptr;
        }
        lastKey = std::max(lastKey, curve->keys.back().time);
        curves.push_back(std::move(*curve));
    }
    std::vector<AnimationEvent> events;
    const Json eventList = value.Get("events");
    for (std::size_t i = 0; i < eventList.size(); ++i) {
        auto event = ReadEvent(eventList.At(i), "events[" + std::to_string(i) + "]", where);
        if (!event) {
            return nullptr;
        }
        events.push_back(std::move(*event));
    }
    // Without a given length the clip ends at its latest key: curves ending at 1.5 and 2.0 give
    // 2.0. A given length wins even when it is shorter, and a clip with neither curves nor length
    // gets 0.
    float length = lastKey;
    if (value.Has("length")) {
        const auto given = Seconds(value.Get("length"));
        if (!given) {
            where.Add("length", "expected seconds, 0 or more");
            return nullptr;
        }
        length = *given;
    }
    return std::make_unique<AnimationClip>(where.object, length, wrapMode, std::move(curves), std::move(events));
}

// An item without a name is labelled by its place, such as "clips[3]". The caller tests for the
// empty result and skips the item.
std::string ReadName(const Json& value, const std::string& list, std::size_t index, const std::string& file,
                     Problems& problems)
{
    std::string name = value.GetString("name");
    if (name.empty()) {
        problems.push_back({file, list + "[" + std::to_string(index) + "]", "name", "expected a name"});
    }
    return name;
}

} // namespace

std::vector<ContentProblem> AnimationLibrary::LoadFolder(const std::filesystem::path& dataFolder)
{
    Problems problems;
    const std::filesystem::path folder = dataFolder / "animations";
    // Calls given this variable report a failure through it instead of throwing. A missing folder
    // means there are no animations to load and is not a problem.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        return problems;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting decides which clip wins when two files use
    // the same name: the first file's is kept and the later one is reported.
    std::sort(files.begin(), files.end());
    std::vector<std::pair<std::string, Json>> pending;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, dataFolder, error).generic_string();
        // The size is tested before reading, so an oversized file is not brought into memory. A
        // refused file does not stop the others.
        const auto size = std::filesystem::file_size(path, error);
        if (error || size > maximumFileBytes) {
            problems.push_back({file, "", "", "cannot read the file, or it is larger than 4 MiB"});
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Parse(text.str(), file, pending, problems);
    }
    ResolveControllers(pending, problems);
    return problems;
}

std::vector<ContentProblem> AnimationLibrary::LoadText(std::string_view text, const std::string& file)
{
    Problems problems;
    std::vector<std::pair<std::string, Json>> pending;
    Parse(text, file, pending, problems);
    ResolveControllers(pending, problems);
    return problems;
}

// Text that does not parse, or that has an unknown top-level key, adds nothing. Past that point
// each item stands alone, and a bad clip does not hold back the next one.
void AnimationLibrary::Parse(std::string_view text, const std::string& file,
                             std::vector<std::pair<std::string, Json>>& pending, Problems& problems)
{
    auto document = Json::Parse(text, JsonLimits{maximumFileBytes, 32});
    if (!document) {
        problems.push_back({file, "", "", document.error()});
        return;
    }
    const Where top{file, "", problems};
    if (!OnlyKeys(*document, {"clips", "controllers"}, top, "")) {
        return;
    }
    const Json clipList = document->Get("clips");
    for (std::size_t i = 0; i < clipList.size(); ++i) {
        const Json description = clipList.At(i);
        const std::string name = ReadName(description, "clips", i, file, problems);
        if (name.empty()) {
            continue;
        }
        // Refused here although Add would replace it: a duplicate in the data leaves the existing
        // clip in place, even one from an earlier load or one added by code.
        if (clips.contains(name)) {
            problems.push_back({file, name, "name", "another clip has this name"});
            continue;
        }
        if (auto clip = ReadClip(description, Where{file, name, problems})) {
            Add(std::move(clip));
        }
    }
    const Json controllerList = document->Get("controllers");
    for (std::size_t i = 0; i < controllerList.size(); ++i) {
        // The file name travels with the description, because its problems are found only after
        // other files may have been parsed.
        pending.emplace_back(file, controllerList.At(i));
    }
}

void AnimationLibrary::ResolveControllers(const std::vector<std::pair<std::string, Json>>& pending, Problems& problems)
{
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const auto& [file, description] = pending[i];
        const std::string name = ReadName(description, "controllers", i, file, problems);
        const Where where{file, name, problems};
        if (name.empty() || !OnlyKeys(description, {"name", "states"}, where, "")) {
            continue;
        }
        if (controllers.contains(name)) {
            where.Add("name", "another controller has this name");
            continue;
        }
        const Json stateList = description.Get("states");
        if (!stateList.IsArray() || stateList.size() == 0) {
            where.Add("states", "expected a list of states");
            continue;
        }
        std::vector<AnimatorControllerState> states;
        bool complete = true;
        // A bad state is reported and the loop goes on, so the rest of the list is checked too.
        // The complete flag then keeps a controller with missing states from being added.
        for (std::size_t s = 0; s < stateList.size(); ++s) {
            const std::string field = "states[" + std::to_string(s) + "]";
            const Json state = stateList.At(s);
            if (!OnlyKeys(state, {"name", "clip"}, where, field)) {
                complete = false;
                continue;
            }
            AnimationClip* clip = FindClip(state.GetString("clip"));
            if (state.GetString("name").empty() || clip == nullptr) {
                where.Add(field, "expected a name and the name of a clip; no clip '" + state.GetString("clip") + "'");
                complete = false;
                continue;
            }
            states.push_back({state.GetString("name"), Handle<AnimationClip>(clip)});
        }
        if (complete) {
            Add(std::make_unique<AnimatorController>(name, std::move(states)));
        }
    }
}

// Needs a non-null clip. Replacing destroys the old clip, so a raw pointer or reference to it from
// FindClip or an earlier Add must not be used after this call.
AnimationClip& AnimationLibrary::Add(std::unique_ptr<AnimationClip> clip)
{
    auto& slot = clips[clip->name()];
    slot = std::move(clip);
    return *slot;
}

AnimatorController& AnimationLibrary::Add(std::unique_ptr<AnimatorController> controller)
{
    // The name is read before the move below empties the pointer, and the map keeps its own copy
    // of it as the key.
    auto& slot = controllers[controller->name()];
    slot = std::move(controller);
    return *slot;
}

// The map iterates in key order, which gives the sorting. The library still owns the clips, so the
// pointers last only until their clip is replaced or the library goes.
std::vector<const AnimationClip*> AnimationLibrary::Clips() const
{
    std::vector<const AnimationClip*> all;
    all.reserve(clips.size());
    for (const auto& [name, clip] : clips) {
        all.push_back(clip.get());
    }
    return all;
}

// The map's transparent comparison looks up the string_view without building a string. An unknown
// name gives null, which ResolveControllers turns into a problem.
AnimationClip* AnimationLibrary::FindClip(std::string_view name) const
{
    const auto found = clips.find(name);
    return found != clips.end() ? found->second.get() : nullptr;
}

AnimatorController* AnimationLibrary::FindController(std::string_view name) const
{
    const auto found = controllers.find(name);
    return found != controllers.end() ? found->second.get() : nullptr;
}

} // namespace facility
