/*
 * Turns JSON template and scene files into scene objects and returns what is wrong with them as a
 * list of problems. Text is read and parsed under size and depth limits, then a TreeBuilder makes
 * the objects and, in a second pass, a Writer sets the component fields. Templates are built into
 * the SceneManager at once, loading the templates they copy on demand. A scene is built once in a
 * scratch manager to find its problems and registered as a function that builds it again. Template
 * names used by fields are gathered on the way and checked after all files are loaded.
 */
#include "engine/scene/ContentLoader.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

namespace {

using Problems = std::vector<ContentProblem>;

// Keys outside these sets are reported as problems, but the object or component that has them is
// still built.
const std::set<std::string, std::less<>> objectKeys = {"name",     "template", "tag",   "layer",      "active",
                                                       "position", "rotation", "scale", "components", "children"};
const std::set<std::string, std::less<>> componentKeys = {"type", "enabled", "fields"};

std::optional<std::string> ReadText(const std::filesystem::path& file, Problems& problems)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // The size is tested before the string is allocated, so an oversized file costs no memory.
    if (error || size > ContentLoader::maximumFileBytes) {
        problems.push_back({file.string(), "", "", error ? "cannot be read" : "is larger than 16 MiB"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(size, '\0');
    // Reading fewer bytes than were measured counts as a failure, so a file that shrank in between
    // is reported instead of being parsed with zero bytes at its end.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        problems.push_back({file.string(), "", "", "cannot be read"});
        return std::nullopt;
    }
    return text;
}

// Templates nest objects through "children" lists, and fields hold lists of vectors: a JSON depth that leaves
// room for maximumDepth objects.
constexpr JsonLimits contentLimits{ContentLoader::maximumFileBytes, 2 * ContentLoader::maximumDepth + 8};

std::optional<Json> Parse(std::string_view text, const std::string& file, Problems& problems)
{
    Result<Json> parsed = Json::Parse(text, contentLimits);
    if (!parsed) {
        problems.push_back({file, "", "", "is not valid JSON: " + parsed.error()});
        return std::nullopt;
    }
    return std::move(parsed).value();
}

// A number the game's floats cannot hold (1e39, 1e308 and beyond) anywhere in the value.
bool HasNumberOutOfRange(const Json& value)
{
    if (value.IsNumber()) {
        return !value.ToFloat();
    }
    for (const Json& item : value.Items()) {
        if (HasNumberOutOfRange(item)) {
            return true;
        }
    }
    return false;
}

// Explains a refusal the plain type word would not: 1e39 in a float field gives "a number, with
// numbers a float can hold", since "a number" alone would seem to be satisfied.
std::string Expected(const std::string& word, const Json& value)
{
    return HasNumberOutOfRange(value) ? word + ", with numbers a float can hold" : word;
}

bool ReadFloats(const Json& value, float* out, std::size_t count)
{
    // The length must match exactly: [1, 2] is refused for a Vector3 rather than filled up with a
    // zero.
    if (!value.IsArray() || value.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> number = value.At(i).ToFloat();
        if (!number) {
            return false;
        }
        out[i] = *number;
    }
    return true;
}

bool Read(const Json& value, bool& out)
{
    if (!value.IsBool()) {
        return false;
    }
    out = value.AsBool();
    return true;
}
bool Read(const Json& value, int& out)
{
    // The kind is tested first, so ToInt is asked only about integers, and a value it cannot
    // return leaves the target as it was.
    const std::optional<int> whole = value.kind() == Json::Kind::Integer ? value.ToInt() : std::nullopt;
    if (!whole) {
        return false;
    }
    out = *whole;
    return true;
}
// A number beyond what a float holds would become infinity, which no game value can use.
bool Read(const Json& value, float& out)
{
    const std::optional<float> number = value.ToFloat();
    if (!number) {
        return false;
    }
    out = *number;
    return true;
}
bool Read(const Json& value, std::string& out)
{
    if (!value.IsString()) {
        return false;
    }
    out = value.AsString();
    return true;
}
// The vector overloads write consecutive floats starting at x, so these types must keep their
// components in x, y, z, w order with nothing in between.
bool Read(const Json& value, Vector2& out) { return ReadFloats(value, &out.x, 2); }
bool Read(const Json& value, Vector3& out) { return ReadFloats(value, &out.x, 3); }
bool Read(const Json& value, Vector4& out) { return ReadFloats(value, &out.x, 4); }
// Rotations are written as Euler angles in degrees.
bool Read(const Json& value, Quaternion& out)
{
    Vector3 degrees;
    if (!Read(value, degrees)) {
        return false;
    }
    out = Euler(degrees);
    return true;
}
bool Read(const Json& value, TemplateRef& out)
{
    // Null is how data says "no template"; it clears a name the field had by default.
    if (value.IsNull()) {
        out.name.clear();
        return true;
    }
    return Read(value, out.name);
}
template <typename T>
bool Read(const Json& value, std::vector<T>& out)
{
    if (!value.IsArray()) {
        return false;
    }
    // Items are read into a list of their own and moved over at the end, so one bad item leaves
    // the target list untouched.
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!Read(value.At(i), items[i])) {
            return false;
        }
    }
    out = std::move(items);
    return true;
}

const char* TypeWord(const FieldRef& field)
{
    // Indexed by the position of the alternative in the FieldRef variant, so the words must stay
    // in the variant's order with one entry for each alternative: index 3 must be the string
    // field, for example.
    static const char* const words[] = {"true or false",
                                        "a whole number",
                                        "a number",
                                        "a string",
                                        "[x, y]",
                                        "[x, y, z]",
                                        "[x, y, z, w]",
                                        "Euler angles [x, y, z]",
                                        "a template name",
                                        "a list of whole numbers",
                                        "a list of numbers",
                                        "a list of strings",
                                        "a list of [x, y, z]",
                                        "a list of template names",
                                        "an object path or null",
                                        "a list of object paths",
                                        "a list of records"};
    return words[field.index()];
}

// Builds the objects of one file, then sets their fields, so that references by path can reach any object of
// the file.
class TreeBuilder {
public:
    using MakeRoot = std::function<GameObject&(const std::string& name)>;
    using NameSeen = std::function<void(const std::string& name, ContentProblem where)>;
    // The template an object of the file copies, or null with the reason in `why`.
    using FindNested = std::function<GameObject*(const std::string& name, std::string& why)>;

    // The registry and the problem list are held by reference and must outlive the builder. Both
    // callbacks may be empty: without `seen` template names are not gathered, and without `nested`
    // an object that asks to copy a template is reported.
    TreeBuilder(const ComponentRegistry& components, std::string fileLabel, Problems& found, NameSeen seen,
                FindNested nested = {})
        : registry(components), file(std::move(fileLabel)), problems(found), templateNameSeen(std::move(seen)),
          findNested(std::move(nested))
    {}

    // `fileName` names a root object that has no "name" of its own.
    void BuildRoot(const Json& description, const MakeRoot& makeRoot, const std::string& fileName = {})
    {
        // The null parent is what marks a root further down: it is made through makeRoot, recorded
        // in roots, and may not copy a template.
        Build(description, nullptr, "", makeRoot, 0, fileName);
    }

    void SetFields()
    {
        // Call this once, after the last BuildRoot, because a path in an entry may name an object
        // of any root.
        for (const Pending& entry : pending) {
            SetFields(entry);
        }
    }

private:
    // Fields waiting for the second pass. The component is a plain pointer, so it must still exist
    // when SetFields runs; the path is kept for problem reports.
    struct Pending {
        Component* component;
        Json fields;
        std::string path;
    };
    class Writer;

    void Problem(const std::string& path, const std::string& field, const std::string& message)
    {
        problems.push_back({file, path, field, message});
    }

    // Makes one object and then its children by recursion. An object that cannot be made is
    // reported and dropped together with its children, while its siblings are still built.
    void Build(const Json& description, Transform* parent, const std::string& parentPath, const MakeRoot& makeRoot,
               int depth, const std::string& fileName = {})
    {
        const std::string copies = description.GetString("template");
        // The name comes from "name", else from the file, else from the copied template: a child
        // {"template": "Door"} is named "Door". A "name" that is present but not a string is an
        // error even when there is a fallback.
        const std::string fallbackName = !fileName.empty() ? fileName : copies;
        const bool named = description.Get("name").IsString() || (!fallbackName.empty() && !description.Has("name"));
        if (!description.IsObject() || !named) {
            Problem(parentPath, "", "an object needs at least a \"name\"");
            return;
        }
        const std::string name = description.GetString("name", fallbackName);
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        // The root has depth 0, so a chain of exactly maximumDepth objects is accepted and the
        // next one below is refused.
        if (depth >= ContentLoader::maximumDepth) {
            Problem(path, "", "objects are nested too deeply");
            return;
        }
        GameObject* made = nullptr;
        if (description.Has("template")) {
            made = CopyNested(description.Get("template"), parent, path, depth);
            // CopyNested has already reported the reason.
            if (made == nullptr) {
                return;
            }
            made->SetName(name);
        } else if (++objectCount > ContentLoader::maximumObjects) {
            Problem(path, "", "the file builds more than 65536 objects");
            return;
        }
        // A child is created by the manager its parent lives in, so makeRoot alone decides where
        // the whole tree goes: the template store, the scratch manager or the running scene.
        GameObject& object = made != nullptr
                                 ? *made
                                 : (parent != nullptr ? parent->scenes().CreateObject(name, parent) : makeRoot(name));
        // Resolve starts its search from these, so paths in fields begin with the name of a root.
        if (parent == nullptr) {
            roots.push_back(&object);
        }
        for (const auto& [key, value] : description.Members()) {
            if (objectKeys.count(key) == 0) {
                Problem(path, "", "unknown key \"" + key + "\"");
            }
        }
        // Settings come before components, so a component is added to an object that already has
        // its tag, layer, pose and active state. On a copied template, only the keys present here
        // change what the copy brought along.
        ReadObjectSettings(description, object, path);
        if (description.Has("components")) {
            const Json components = description.Get("components");
            if (!components.IsArray()) {
                Problem(path, "", "\"components\" must be a list");
            } else {
                for (const Json& component : components.Items()) {
                    AddComponent(component, object, path);
                }
            }
        }
        if (description.Has("children")) {
            const Json children = description.Get("children");
            if (!children.IsArray()) {
                Problem(path, "", "\"children\" must be a list");
                return;
            }
            for (const Json& child : children.Items()) {
                // No file name is passed on: a child has to have its own "name" or a "template" to
                // be named after.
                Build(child, &object.transform(), path, makeRoot, depth + 1);
            }
        }
    }

    // A copy of another template under `parent`, its references pointing into the copy as Instantiate makes
    // them; the copy keeps the template's pose unless the object's own keys change it.
    GameObject* CopyNested(const Json& templateName, Transform* parent, const std::string& path, int depth)
    {
        // Scenes are built without findNested, so their objects end up here; at a root, the
        // missing parent decides which message is given.
        if (!findNested || parent == nullptr) {
            Problem(path, "",
                    parent == nullptr ? "\"template\" cannot copy another template at the root"
                                      : "\"template\" is for objects inside templates");
            return nullptr;
        }
        if (!templateName.IsString() || templateName.AsString().empty()) {
            Problem(path, "", "\"template\" must be the name of a template");
            return nullptr;
        }
        std::string why;
        // This may load another template file completely, fields included, before it returns, so
        // the copy made below is taken from a finished template.
        GameObject* nested = findNested(templateName.AsString(), why);
        if (nested == nullptr) {
            Problem(path, "", why);
            return nullptr;
        }
        const TreeSize size = Measure(*nested);
        // At depth 3, a template two levels high fills depths 3 and 4, so it fits when 5 is within
        // maximumDepth. This is the same bound that Build applies to single objects.
        if (depth + size.height > ContentLoader::maximumDepth) {
            Problem(path, "", "objects are nested too deeply");
            return nullptr;
        }
        // The whole copy is counted before it is made, so the limit also stops a small file that
        // multiplies objects by copying templates that copy others. Build counts only the objects
        // it creates itself.
        objectCount += size.objects;
        if (objectCount > ContentLoader::maximumObjects) {
            Problem(path, "", "the file builds more than 65536 objects");
            return nullptr;
        }
        return &parent->scenes().Instantiate(*nested, *parent);
    }

    struct TreeSize {
        int height = 0;
        std::size_t objects = 0;
    };
    // Counts the root itself: a lone object gives height 1 and 1 object, and a root with two leaf
    // children gives height 2 and 3 objects.
    static TreeSize Measure(const GameObject& root)
    {
        TreeSize size{1, 1};
        for (const Transform* child : root.transform().children()) {
            const TreeSize below = Measure(child->gameObject());
            size.height = std::max(size.height, below.height + 1);
            size.objects += below.objects;
        }
        return size;
    }

    void ReadObjectSettings(const Json& description, GameObject& object, const std::string& path)
    {
        // Returns true only when the key is present and readable, so each setter below runs just
        // for values the data gives. A missing key is no problem and changes nothing; an
        // unreadable one is reported and skipped.
        const auto setting = [&](const char* key, auto& out, const char* expected) {
            const Json value = description.Get(key);
            if (description.Has(key) && !Read(value, out)) {
                Problem(path, "", std::string("\"") + key + "\" must be " + Expected(expected, value));
                return false;
            }
            return description.Has(key);
        };
        std::string tag;
        if (setting("tag", tag, "a string")) {
            object.SetTag(tag);
        }
        int layer = 0;
        if (setting("layer", layer, "a whole number")) {
            if (layer < 0 || layer >= LayerCount) {
                Problem(path, "", "\"layer\" must be from 0 to 31");
            } else {
                object.SetLayer(layer);
            }
        }
        // Shared by the three settings below; each successful read overwrites all three
        // components, so nothing carries over from one to the next.
        Vector3 vector;
        if (setting("position", vector, "[x, y, z]")) {
            object.transform().SetLocalPosition(vector);
        }
        if (setting("rotation", vector, "Euler angles [x, y, z]")) {
            object.transform().SetLocalEulerAngles(vector);
        }
        if (setting("scale", vector, "[x, y, z]")) {
            object.transform().SetLocalScale(vector);
        }
        bool active = true;
        if (setting("active", active, "true or false")) {
            object.SetActive(active);
        }
    }

    void AddComponent(const Json& description, GameObject& object, const std::string& path)
    {
        if (!description.IsObject() || !description.Get("type").IsString()) {
            Problem(path, "", "a component needs a \"type\"");
            return;
        }
        const std::string typeName = description.GetString("type");
        for (const auto& [key, value] : description.Members()) {
            if (componentKeys.count(key) == 0) {
                Problem(path, typeName, "unknown key \"" + key + "\"");
            }
        }
        const ComponentType* type = registry.Find(typeName);
        // A type without a factory is treated like an unknown one, so data cannot add a component
        // that only the engine may make.
        if (type == nullptr || !type->CanCreate()) {
            Problem(path, "", "unknown component type \"" + typeName + "\"");
            return;
        }
        Component* component = object.AddComponent(*type);
        if (component == nullptr) {
            return;
        }
        bool enabled = true;
        if (description.Has("enabled")) {
            // A wrong "enabled" value and "enabled" on something that is not a behaviour share one
            // message. Neither stops the component's fields from being read.
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!Read(description.Get("enabled"), enabled) || behaviour == nullptr) {
                Problem(path, typeName, "\"enabled\" must be true or false, on a behaviour");
            } else {
                behaviour->SetEnabled(enabled);
            }
        }
        if (description.Has("fields")) {
            const Json fields = description.Get("fields");
            if (!fields.IsObject()) {
                Problem(path, typeName, "\"fields\" must be an object");
                return;
            }
            // Queued instead of set here, because a reference may name an object that comes later
            // in the file.
            pending.push_back({component, fields, path});
        }
    }

    void SetFields(const Pending& entry);

    // Finds an object by its path: for "Hall/Door/Lock" the root "Hall" is asked for "Door/Lock".
    // Several roots may share a name, so a root without the rest of the path is passed over and
    // the search goes on; the first match in file order wins.
    GameObject* Resolve(std::string_view path) const
    {
        const auto slash = path.find('/');
        // Without a slash the position is npos and the whole path is the root's name.
        const std::string_view rootName = path.substr(0, slash);
        for (GameObject* root : roots) {
            if (root->name() != rootName) {
                continue;
            }
            if (slash == std::string_view::npos) {
                return root;
            }
            if (Transform* found = root->transform().Find(path.substr(slash + 1))) {
                return &found->gameObject();
            }
        }
        return nullptr;
    }

    const ComponentRegistry& registry;
    std::string file;
    Problems& problems;
    NameSeen templateNameSeen;
    FindNested findNested;
    // Runs over all roots given to this builder, so the limit holds for the file and not for each
    // root.
    std::size_t objectCount = 0;
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
};

// Sets the declared fields of one component, or of one record of a list, from its "fields" object and reports
// every key it does not know. `prefix` starts each field's label: "DoorScript." or "VYRLoading.VYRData[2].".
class TreeBuilder::Writer final : public FieldVisitor {
public:
    Writer(TreeBuilder& owner, const std::string& objectPath, const Json& values, std::string fieldPrefix)
        : builder(owner), path(objectPath), fields(values), prefix(std::move(fieldPrefix))
    {}

    void ReportUnused()
    {
        // Correct only after VisitFields has run, since it is Visit that fills `used`.
        for (const auto& [key, value] : fields.Members()) {
            if (used.count(key) == 0) {
                builder.Problem(path, Qualified(key), "unknown field");
            }
        }
    }

protected:
    // Called by a component's VisitFields, or by a record list, once for each declared field. A
    // field the data leaves out keeps the value it has, which may be a default.
    void Visit(std::string_view name, const FieldRef& field) override
    {
        if (!fields.Has(name)) {
            return;
        }
        // Marked before the value is read, so a field of the wrong type is reported as such and
        // not as unknown too.
        used.emplace(name);
        const Json value = fields.Get(name);
        // The variant's alternative picks the Set overload: references, reference lists and record
        // lists have their own, and the template takes the plain values.
        const bool ok = std::visit([&](auto* target) { return Set(target, value, name); }, field);
        if (!ok) {
            builder.Problem(path, Qualified(name), "expects " + Expected(TypeWord(field), value));
        }
    }

private:
    template <typename T>
    bool Set(T* target, const Json& value, std::string_view name)
    {
        if (!Read(value, *target)) {
            return false;
        }
        if constexpr (std::is_same_v<T, TemplateRef>) {
            // Only noted here. The template may belong to a file not loaded yet, so
            // CheckTemplateNames tests the name later.
            Seen(*target, name);
        } else if constexpr (std::is_same_v<T, std::vector<TemplateRef>>) {
            for (const TemplateRef& ref : *target) {
                Seen(ref, name);
            }
        }
        return true;
    }
    bool Set(ReferenceField* target, const Json& value, std::string_view name)
    {
        if (value.IsNull()) {
            return target->Set(nullptr);
        }
        if (!value.IsString()) {
            return false;
        }
        // The result is true even when the path leads nowhere, because SetReference reports that
        // itself; returning false would add a second, misleading "expects" message.
        SetReference(value.AsString(), name, [target](GameObject& object) { return target->SetFromObject(object); });
        return true;
    }
    bool Set(ReferenceListField* target, const Json& value, std::string_view name)
    {
        if (!value.IsArray()) {
            return false;
        }
        // The list in the data replaces the one the field had; it does not extend it.
        target->Clear();
        for (const Json& item : value.Items()) {
            if (item.IsNull()) {
                // A null item is appended as an empty reference, so the items after it keep their
                // positions.
                target->Append(nullptr);
            } else if (!item.IsString()) {
                return false;
            } else {
                SetReference(item.AsString(), name,
                             [target](GameObject& object) { return target->AppendFromObject(object); });
            }
        }
        return true;
    }
    // Each record is an object of its own fields; a field it leaves out keeps the record's default.
    bool Set(RecordListField* target, const Json& value, std::string_view name)
    {
        const std::vector<Json> items = value.Items();
        // True for an empty list as well, so [] is accepted and leaves the field with no records.
        const bool allObjects =
            std::all_of(items.begin(), items.end(), [](const Json& item) { return item.IsObject(); });
        if (!value.IsArray() || !allObjects) {
            return false;
        }
        target->Reset(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Each record gets a Writer of its own, so unknown keys are found per record. The
            // longer prefix tells them apart: field "steps" under "DoorScript." gives
            // "DoorScript.steps[0]." for the first record.
            Writer writer(builder, path, items[i], Qualified(name) + "[" + std::to_string(i) + "].");
            target->VisitRecord(i, writer);
            writer.ReportUnused();
        }
        return true;
    }
    template <typename Assign>
    void SetReference(const std::string& objectPath, std::string_view name, const Assign& assign)
    {
        GameObject* object = builder.Resolve(objectPath);
        if (object == nullptr) {
            // Two different mistakes are told apart: a path that matches no object, and an object
            // that exists but that the field could not accept.
            builder.Problem(path, Qualified(name), "no object at path \"" + objectPath + "\"");
        } else if (!assign(*object)) {
            builder.Problem(path, Qualified(name), "\"" + objectPath + "\" has nothing of the field's type");
        }
    }
    void Seen(const TemplateRef& ref, std::string_view name)
    {
        // The callback is empty when a registered scene is built for play; its names were already
        // gathered by the dry build.
        if (!ref.name.empty() && builder.templateNameSeen) {
            builder.templateNameSeen(ref.name, {builder.file, path, Qualified(name), ""});
        }
    }
    [[nodiscard]] std::string Qualified(std::string_view name) const { return prefix + std::string(name); }

    TreeBuilder& builder;
    // A reference to the caller's string, so a Writer must not outlive the pending entry it was
    // made for.
    const std::string& path;
    Json fields;
    std::string prefix;
    std::set<std::string, std::less<>> used;
};

void TreeBuilder::SetFields(const Pending& entry)
{
    Writer writer(*this, entry.path, entry.fields, entry.component->TypeName() + ".");
    entry.component->VisitFields(writer);
    writer.ReportUnused();
}

// What an entry of a content folder is when it is not a file the loader can read, or nothing when it is one or
// when it is no content at all: a link to nothing anywhere, or anything named "*.json" that is not a file.
std::optional<std::string> SkippedEntry(const std::filesystem::directory_entry& entry)
{
    std::error_code error;
    // exists() follows the link, so it is false for a link whose target is gone.
    if (entry.is_symlink(error) && !std::filesystem::exists(entry.path(), error)) {
        return "is a link to nothing, so it was skipped";
    }
    // is_regular_file() follows links too, so a link to a plain file is loaded like the file
    // itself.
    if (entry.path().extension() != ".json" || entry.is_regular_file(error)) {
        return std::nullopt;
    }
    return entry.is_directory(error) ? "is a folder, not a file, so it was skipped"
                                     : "is not a plain file, so it was skipped";
}

// Every "*.json" file below `folder`, in name order; every entry skipped is a problem, in name order too.
std::vector<std::filesystem::path> ContentFiles(const std::filesystem::path& folder, Problems& problems)
{
    std::vector<std::filesystem::path> files;
    // Gathered apart from `problems` so that only this folder's entries are sorted and the
    // problems found earlier keep their place.
    Problems skipped;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(folder, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        if (const std::optional<std::string> why = SkippedEntry(*it)) {
            skipped.push_back({it->path().string(), "", "", *why});
        } else if (it->path().extension() == ".json") {
            files.push_back(it->path());
        }
    }
    // A listing that breaks off is reported, but the files found until then are still returned and
    // loaded.
    if (error) {
        skipped.push_back({folder.string(), "", "", "cannot be listed: " + error.message()});
    }
    std::sort(skipped.begin(), skipped.end(),
              [](const ContentProblem& a, const ContentProblem& b) { return a.file < b.file; });
    problems.insert(problems.end(), skipped.begin(), skipped.end());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::string ContentProblem::Describe() const
{
    std::string text = file;
    // Empty parts are left out with their separators: a file, no object path, no field and a
    // message give "door.json: cannot be read".
    for (const std::string* part : {&objectPath, &field, &message}) {
        if (!part->empty()) {
            text += (text.empty() ? "" : ": ") + *part;
        }
    }
    return text;
}

ContentLoader::ContentLoader(SceneManager& sceneManager, const ComponentRegistry& components)
    : scenes(sceneManager), registry(components)
{}

std::vector<ContentProblem> ContentLoader::LoadFolder(const std::filesystem::path& dataFolder)
{
    Problems problems;
    const auto loadAll = [&](const char* sub, auto load) {
        const std::filesystem::path folder = dataFolder / sub;
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            // A folder that does not exist is no problem, since a game may lack templates or
            // scenes; a link to nothing in its place is reported.
            if (const auto skipped = SkippedEntry(std::filesystem::directory_entry(folder, error))) {
                problems.push_back({folder.string(), "", "", *skipped});
            }
            return;
        }
        std::vector<std::filesystem::path> files = ContentFiles(folder, problems);
        std::set<std::string> names;
        // The name is the file name without folder or extension, so "a/Door.json" and
        // "b/Door.json" clash. The files are sorted, so the first path keeps the name and the
        // later one is reported and not loaded.
        std::erase_if(files, [&](const std::filesystem::path& file) {
            if (names.insert(file.stem().string()).second) {
                return false;
            }
            problems.push_back({file.string(), "", "", "another file has the name \"" + file.stem().string() + "\""});
            return true;
        });
        load(files);
    };
    // Every template file is read first, so that a template may copy one whose file comes later in name order.
    loadAll("templates", [&](const std::vector<std::filesystem::path>& files) {
        for (const auto& file : files) {
            if (const auto text = ReadText(file, problems)) {
                waiting[file.stem().string()] = {file.string(), *text};
            }
        }
        for (const auto& file : files) {
            const auto found = waiting.find(file.stem().string());
            // Either the file could not be read, or an earlier template copied this one and
            // NestedTemplate has already loaded it.
            if (found == waiting.end()) {
                continue;
            }
            // Moved out and erased before loading, because the load may change `waiting` through
            // nested templates while it still reads this text.
            const WaitingTemplate next = std::move(found->second);
            waiting.erase(found);
            const Problems loaded = LoadTemplateText(file.stem().string(), next.text, next.file);
            problems.insert(problems.end(), loaded.begin(), loaded.end());
        }
    });
    loadAll("scenes", [&](const std::vector<std::filesystem::path>& files) {
        for (const auto& file : files) {
            const Problems found = LoadScene(file);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    });
    // Comes after both folders, so that a field may name any template whatever the order of the
    // files.
    const Problems names = CheckTemplateNames();
    problems.insert(problems.end(), names.begin(), names.end());
    return problems;
}

GameObject* ContentLoader::NestedTemplate(const std::string& name, std::string& why,
                                          std::vector<ContentProblem>& problems)
{
    // Has to come first, as a template being built has already left `waiting`. If A copies B and B
    // copies A, loading A loads B, whose request for A finds it in `building` and ends the
    // recursion.
    if (building.count(name) != 0) {
        why = "templates copy each other in a circle through \"" + name + "\"";
        return nullptr;
    }
    if (const auto found = waiting.find(name); found != waiting.end()) {
        const WaitingTemplate next = std::move(found->second);
        waiting.erase(found);
        const Problems loaded = LoadTemplateText(name, next.text, next.file);
        // Problems of the nested file join the list of the file that asked for it, still labelled
        // with their own file.
        problems.insert(problems.end(), loaded.begin(), loaded.end());
    }
    GameObject* nested = scenes.FindTemplate(name);
    // Also the result when the file exists but failed to load; its own problems then stand beside
    // this one.
    if (nested == nullptr) {
        why = "no template named \"" + name + "\"";
    }
    return nested;
}

std::vector<ContentProblem> ContentLoader::LoadTemplate(const std::filesystem::path& file)
{
    Problems problems;
    const auto text = ReadText(file, problems);
    return text ? LoadTemplateText(file.stem().string(), *text, file.string()) : problems;
}

std::vector<ContentProblem> ContentLoader::LoadScene(const std::filesystem::path& file)
{
    Problems problems;
    const auto text = ReadText(file, problems);
    return text ? LoadSceneText(file.stem().string(), *text, file.string()) : problems;
}

std::vector<ContentProblem> ContentLoader::LoadTemplateText(const std::string& name, std::string_view text,
                                                            const std::string& file)
{
    Problems problems;
    const auto json = Parse(text, file, problems);
    if (!json) {
        return problems;
    }
    // Others find the template by its file name, so a root "name" may be left out but must not
    // differ.
    if (json->Has("name") && (!json->Get("name").IsString() || json->GetString("name") != name)) {
        problems.push_back({file, "", "", "the root object must be named \"" + name + "\" like its file"});
        return problems;
    }
    TreeBuilder builder(
        registry, file, problems,
        [this](const std::string& used, ContentProblem where) {
            templateNames.push_back({used, std::move(where)});
        },
        [this, &problems](const std::string& nested, std::string& why) {
            return NestedTemplate(nested, why, problems);
        });
    building.insert(name);
    builder.BuildRoot(
        *json, [this](const std::string& rootName) -> GameObject& { return scenes.CreateTemplate(rootName); }, name);
    // Only building objects can ask for a nested template, so the name may leave the set before
    // the fields are set.
    building.erase(name);
    builder.SetFields();
    // Counts a template whose objects or fields had problems as well; only a file that failed to
    // parse or had the wrong root name is left out.
    ++templatesLoaded;
    return problems;
}

std::vector<ContentProblem> ContentLoader::LoadSceneText(const std::string& name, std::string_view text,
                                                         const std::string& file)
{
    Problems problems;
    const auto json = Parse(text, file, problems);
    if (!json) {
        return problems;
    }
    // The size test makes "objects" the only key allowed, so a misspelt extra key is noticed.
    if (!json->IsObject() || !json->Get("objects").IsArray() || json->size() != 1) {
        problems.push_back({file, "", "", "a scene is {\"objects\": [...]}"});
        return problems;
    }
    const Json description = json->Get("objects");
    // The description and file label are captured by copy, because the registered scene function
    // uses them long after this call has returned.
    const auto build = [description, file](const ComponentRegistry& components, Problems& found,
                                           const TreeBuilder::NameSeen& seen, const TreeBuilder::MakeRoot& makeRoot) {
        TreeBuilder builder(components, file, found, seen);
        for (const Json& root : description.Items()) {
            builder.BuildRoot(root, makeRoot);
        }
        builder.SetFields();
    };
    // A dry build into a scratch store of templates finds the problems now, without running any game code.
    Time scratchTime;
    // Exists only for this call, so nothing of the dry build stays in the real SceneManager.
    SceneManager scratch(scratchTime);
    build(
        registry, problems,
        [this](const std::string& used, ContentProblem where) {
            templateNames.push_back({used, std::move(where)});
        },
        [&scratch](const std::string& rootName) -> GameObject& { return scratch.CreateTemplate(rootName); });
    // The scene function below refers to the registry through this name, not through `this`, so
    // the registry must still exist whenever the scene is built.
    const ComponentRegistry& components = registry;
    scenes.RegisterScene(name, [build, &components](SceneManager& target) {
        Problems found;
        build(components, found, {},
              [&target](const std::string& rootName) -> GameObject& { return target.CreateObject(rootName); });
        // No caller waits for these problems when a scene is built for play, so they go to the
        // log.
        for (const ContentProblem& problem : found) {
            Log::Error(problem.Describe());
        }
    });
    ++scenesLoaded;
    return problems;
}

std::vector<ContentProblem> ContentLoader::CheckTemplateNames() const
{
    Problems problems;
    // Each use of a missing name gives its own problem, so every field that needs correcting is
    // listed.
    for (const NamedTemplate& named : templateNames) {
        if (scenes.FindTemplate(named.name) == nullptr) {
            // The place was recorded by the Writer with an empty message, which is filled in here.
            ContentProblem problem = named.where;
            problem.message = "no template named \"" + named.name + "\"";
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

} // namespace facility
