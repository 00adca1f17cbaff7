#include "engine/scene/ContentLoader.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

namespace {

using Json = nlohmann::json;
using Problems = std::vector<ContentProblem>;

const std::set<std::string, std::less<>> objectKeys = {"name",     "tag",   "layer",      "active",  "position",
                                                       "rotation", "scale", "components", "children"};
const std::set<std::string, std::less<>> componentKeys = {"type", "enabled", "fields"};

std::optional<std::string> ReadText(const std::filesystem::path& file, Problems& problems)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > ContentLoader::maximumFileBytes) {
        problems.push_back({file.string(), "", "", error ? "cannot be read" : "is larger than 16 MiB"});
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(size, '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
        problems.push_back({file.string(), "", "", "cannot be read"});
        return std::nullopt;
    }
    return text;
}

std::optional<Json> Parse(std::string_view text, const std::string& file, Problems& problems)
{
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        problems.push_back({file, "", "", std::string("is not valid JSON: ") + error.what()});
        return std::nullopt;
    }
}

bool ReadFloats(const Json& value, float* out, std::size_t count)
{
    if (!value.is_array() || value.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

bool Read(const Json& value, bool& out)
{
    if (!value.is_boolean()) {
        return false;
    }
    out = value.get<bool>();
    return true;
}
bool Read(const Json& value, int& out)
{
    if (!value.is_number_integer()) {
        return false;
    }
    const auto whole =
        value.is_number_unsigned()
            ? static_cast<long long>(std::min<unsigned long long>(value.get<unsigned long long>(), 1ULL << 40))
            : value.get<long long>();
    if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(whole);
    return true;
}
bool Read(const Json& value, float& out)
{
    if (!value.is_number()) {
        return false;
    }
    out = value.get<float>();
    return true;
}
bool Read(const Json& value, std::string& out)
{
    if (!value.is_string()) {
        return false;
    }
    out = value.get<std::string>();
    return true;
}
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
    if (value.is_null()) {
        out.name.clear();
        return true;
    }
    return Read(value, out.name);
}
template <typename T>
bool Read(const Json& value, std::vector<T>& out)
{
    if (!value.is_array()) {
        return false;
    }
    std::vector<T> items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!Read(value[i], items[i])) {
            return false;
        }
    }
    out = std::move(items);
    return true;
}

const char* TypeWord(const FieldRef& field)
{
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
                                        "a list of object paths"};
    return words[field.index()];
}

// Builds the objects of one file, then sets their fields, so that references by path can reach any object of
// the file.
class TreeBuilder {
public:
    using MakeRoot = std::function<GameObject&(const std::string& name)>;
    using NameSeen = std::function<void(const std::string& name, ContentProblem where)>;

    TreeBuilder(const ComponentRegistry& components, std::string fileLabel, Problems& found, NameSeen seen)
        : registry(components), file(std::move(fileLabel)), problems(found), templateNameSeen(std::move(seen))
    {}

    void BuildRoot(const Json& description, const MakeRoot& makeRoot) { Build(description, nullptr, "", makeRoot, 0); }

    void SetFields()
    {
        for (const Pending& entry : pending) {
            SetFields(entry);
        }
    }

private:
    struct Pending {
        Component* component;
        const Json* fields;
        std::string path;
    };
    class Writer;

    void Problem(const std::string& path, const std::string& field, const std::string& message)
    {
        problems.push_back({file, path, field, message});
    }

    void Build(const Json& description, Transform* parent, const std::string& parentPath, const MakeRoot& makeRoot,
               int depth)
    {
        if (!description.is_object() || !description.contains("name") || !description["name"].is_string()) {
            Problem(parentPath, "", "an object needs at least a \"name\"");
            return;
        }
        const std::string name = description["name"].get<std::string>();
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (depth >= ContentLoader::maximumDepth) {
            Problem(path, "", "objects are nested too deeply");
            return;
        }
        GameObject& object = parent != nullptr ? parent->scenes().CreateObject(name, parent) : makeRoot(name);
        if (parent == nullptr) {
            roots.push_back(&object);
        }
        for (const auto& [key, value] : description.items()) {
            if (objectKeys.count(key) == 0) {
                Problem(path, "", "unknown key \"" + key + "\"");
            }
        }
        ReadObjectSettings(description, object, path);
        if (description.contains("components")) {
            const Json& components = description["components"];
            if (!components.is_array()) {
                Problem(path, "", "\"components\" must be a list");
            } else {
                for (const Json& component : components) {
                    AddComponent(component, object, path);
                }
            }
        }
        if (description.contains("children")) {
            const Json& children = description["children"];
            if (!children.is_array()) {
                Problem(path, "", "\"children\" must be a list");
                return;
            }
            for (const Json& child : children) {
                Build(child, &object.transform(), path, makeRoot, depth + 1);
            }
        }
    }

    void ReadObjectSettings(const Json& description, GameObject& object, const std::string& path)
    {
        const auto setting = [&](const char* key, auto& out, const char* expected) {
            if (description.contains(key) && !Read(description[key], out)) {
                Problem(path, "", std::string("\"") + key + "\" must be " + expected);
                return false;
            }
            return description.contains(key);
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
        if (!description.is_object() || !description.contains("type") || !description["type"].is_string()) {
            Problem(path, "", "a component needs a \"type\"");
            return;
        }
        const std::string typeName = description["type"].get<std::string>();
        for (const auto& [key, value] : description.items()) {
            if (componentKeys.count(key) == 0) {
                Problem(path, typeName, "unknown key \"" + key + "\"");
            }
        }
        const ComponentType* type = registry.Find(typeName);
        if (type == nullptr || !type->CanCreate()) {
            Problem(path, "", "unknown component type \"" + typeName + "\"");
            return;
        }
        Component* component = object.AddComponent(*type);
        if (component == nullptr) {
            return;
        }
        bool enabled = true;
        if (description.contains("enabled")) {
            auto* behaviour = dynamic_cast<Behaviour*>(component);
            if (!Read(description["enabled"], enabled) || behaviour == nullptr) {
                Problem(path, typeName, "\"enabled\" must be true or false, on a behaviour");
            } else {
                behaviour->SetEnabled(enabled);
            }
        }
        if (description.contains("fields")) {
            if (!description["fields"].is_object()) {
                Problem(path, typeName, "\"fields\" must be an object");
                return;
            }
            pending.push_back({component, &description["fields"], path});
        }
    }

    void SetFields(const Pending& entry);

    GameObject* Resolve(std::string_view path) const
    {
        const auto slash = path.find('/');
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
    std::vector<GameObject*> roots;
    std::vector<Pending> pending;
};

// Sets the declared fields of one component from its "fields" object and reports every key it does not know.
class TreeBuilder::Writer final : public FieldVisitor {
public:
    Writer(TreeBuilder& owner, const Pending& pending) : builder(owner), entry(pending) {}

    void ReportUnused()
    {
        for (const auto& [key, value] : entry.fields->items()) {
            if (used.count(key) == 0) {
                builder.Problem(entry.path, Qualified(key), "unknown field");
            }
        }
    }

protected:
    void Visit(std::string_view name, const FieldRef& field) override
    {
        const auto found = entry.fields->find(std::string(name));
        if (found == entry.fields->end()) {
            return;
        }
        used.emplace(name);
        const Json& value = *found;
        const bool ok = std::visit([&](auto* target) { return Set(target, value, name); }, field);
        if (!ok) {
            builder.Problem(entry.path, Qualified(name), std::string("expects ") + TypeWord(field));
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
        if (value.is_null()) {
            return target->Set(nullptr);
        }
        if (!value.is_string()) {
            return false;
        }
        SetReference(value.get<std::string>(), name,
                     [target](GameObject& object) { return target->SetFromObject(object); });
        return true;
    }
    bool Set(ReferenceListField* target, const Json& value, std::string_view name)
    {
        if (!value.is_array()) {
            return false;
        }
        target->Clear();
        for (const Json& item : value) {
            if (item.is_null()) {
                target->Append(nullptr);
            } else if (!item.is_string()) {
                return false;
            } else {
                SetReference(item.get<std::string>(), name,
                             [target](GameObject& object) { return target->AppendFromObject(object); });
            }
        }
        return true;
    }
    template <typename Assign>
    void SetReference(const std::string& path, std::string_view name, const Assign& assign)
    {
        GameObject* object = builder.Resolve(path);
        if (object == nullptr) {
            builder.Problem(entry.path, Qualified(name), "no object at path \"" + path + "\"");
        } else if (!assign(*object)) {
            builder.Problem(entry.path, Qualified(name), "\"" + path + "\" has nothing of the field's type");
        }
    }
    void Seen(const TemplateRef& ref, std::string_view name)
    {
        if (!ref.name.empty() && builder.templateNameSeen) {
            builder.templateNameSeen(ref.name, {builder.file, entry.path, Qualified(name), ""});
        }
    }
    [[nodiscard]] std::string Qualified(std::string_view name) const
    {
        return entry.component->TypeName() + "." + std::string(name);
    }

    TreeBuilder& builder;
    const Pending& entry;
    std::set<std::string, std::less<>> used;
};

void TreeBuilder::SetFields(const Pending& entry)
{
    Writer writer(*this, entry);
    entry.component->VisitFields(writer);
    writer.ReportUnused();
}

} // namespace

std::string ContentProblem::Describe() const
{
    std::string text = file;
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
            return;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        std::set<std::string> names;
        for (const auto& file : files) {
            if (!names.insert(file.stem().string()).second) {
                problems.push_back(
                    {file.string(), "", "", "another file has the name \"" + file.stem().string() + "\""});
                continue;
            }
            const Problems found = load(file);
            problems.insert(problems.end(), found.begin(), found.end());
        }
    };
    loadAll("templates", [this](const std::filesystem::path& file) { return LoadTemplate(file); });
    loadAll("scenes", [this](const std::filesystem::path& file) { return LoadScene(file); });
    const Problems names = CheckTemplateNames();
    problems.insert(problems.end(), names.begin(), names.end());
    return problems;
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
    if (json->is_object() && json->contains("name") && (*json)["name"] != name) {
        problems.push_back({file, "", "", "the root object must be named \"" + name + "\" like its file"});
        return problems;
    }
    Json described = *json;
    if (described.is_object() && !described.contains("name")) {
        described["name"] = name;
    }
    TreeBuilder builder(registry, file, problems, [this](const std::string& used, ContentProblem where) {
        templateNames.push_back({used, std::move(where)});
    });
    builder.BuildRoot(described,
                      [this](const std::string& rootName) -> GameObject& { return scenes.CreateTemplate(rootName); });
    builder.SetFields();
    ++templatesLoaded;
    return problems;
}

std::vector<ContentProblem> ContentLoader::LoadSceneText(const std::string& name, std::string_view text,
                                                         const std::string& file)
{
    Problems problems;
    auto json = Parse(text, file, problems);
    if (!json) {
        return problems;
    }
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array() || json->size() != 1) {
        problems.push_back({file, "", "", "a scene is {\"objects\": [...]}"});
        return problems;
    }
    const auto description = std::make_shared<const Json>(std::move(*json));
    const auto build = [description, file](const ComponentRegistry& components, Problems& found,
                                           const TreeBuilder::NameSeen& seen, const TreeBuilder::MakeRoot& makeRoot) {
        TreeBuilder builder(components, file, found, seen);
        for (const Json& root : (*description)["objects"]) {
            builder.BuildRoot(root, makeRoot);
        }
        builder.SetFields();
    };
    // A dry build into a scratch store of templates finds the problems now, without running any game code.
    Time scratchTime;
    SceneManager scratch(scratchTime);
    build(
        registry, problems,
        [this](const std::string& used, ContentProblem where) {
            templateNames.push_back({used, std::move(where)});
        },
        [&scratch](const std::string& rootName) -> GameObject& { return scratch.CreateTemplate(rootName); });
    const ComponentRegistry& components = registry;
    scenes.RegisterScene(name, [build, &components](SceneManager& target) {
        Problems found;
        build(components, found, {},
              [&target](const std::string& rootName) -> GameObject& { return target.CreateObject(rootName); });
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
    for (const NamedTemplate& named : templateNames) {
        if (scenes.FindTemplate(named.name) == nullptr) {
            ContentProblem problem = named.where;
            problem.message = "no template named \"" + named.name + "\"";
            problems.push_back(std::move(problem));
        }
    }
    return problems;
}

} // namespace facility
