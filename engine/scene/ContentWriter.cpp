/*
 * Turns live game objects into JSON by walking their Transform hierarchy from the top down. Object
 * writes one object's own keys, asks Fields for the members of its components, then calls itself
 * for the children. Fields runs a FieldWriter over the component and over a newly created one of
 * the same type, and keeps the members whose JSON text differs. FieldWriter picks a Write overload
 * by the type of each visited field and turns references into paths with PathOf. The list of roots
 * is shared by reference through all of this, so it has to outlive each FieldWriter.
 */
#include "engine/scene/ContentWriter.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Transform.hpp"

namespace facility {

namespace {

using Members = std::vector<std::pair<std::string, Json>>;

// Reads `count` floats in a row from the address of the first, so the vector types passed in must
// keep x and the members after it adjacent.
Json Floats(const float* values, std::size_t count)
{
    std::vector<Json> items;
    for (std::size_t i = 0; i < count; ++i) {
        items.push_back(Json::FromFloat(values[i]));
    }
    return Json::FromArray(items);
}

// The path of an object from the roots, or nothing when it is not below one of them.
std::optional<std::string> PathOf(const GameObject& object, const std::vector<const GameObject*>& roots)
{
    std::string path = object.name();
    const GameObject* top = &object;
    // Climbs to the object without a parent, putting each name in front: from Hinge the path grows
    // to "Door/Hinge". Only that topmost object is looked up in the roots, by address and not by
    // name.
    while (const Transform* parent = top->transform().parent()) {
        top = &parent->gameObject();
        path = top->name() + "/" + path;
    }
    if (std::find(roots.begin(), roots.end(), top) == roots.end()) {
        return std::nullopt;
    }
    return path;
}

// Reads every declared field into JSON members, in declaration order.
class FieldWriter final : public FieldVisitor {
public:
    explicit FieldWriter(const std::vector<const GameObject*>& fromRoots) : roots(fromRoots) {}

    Members members;

protected:
    void Visit(std::string_view name, const FieldRef& field) override
    {
        // The variant holds pointers, so the overload is chosen by the type pointed to. A new
        // field type in FieldRef needs a Write overload here.
        members.emplace_back(std::string(name), std::visit([this](auto* source) { return Write(*source); }, field));
    }

private:
    static Json Write(bool value) { return Json::FromBool(value); }
    static Json Write(int value) { return Json::FromInt(value); }
    static Json Write(float value) { return Json::FromFloat(value); }
    static Json Write(const std::string& value) { return Json::FromString(value); }
    static Json Write(const Vector2& value) { return Floats(&value.x, 2); }
    static Json Write(const Vector3& value) { return Floats(&value.x, 3); }
    static Json Write(const Vector4& value) { return Floats(&value.x, 4); }
    static Json Write(const Quaternion& value) { return Write(EulerAngles(value)); }
    // An unset template is written as null, not as an empty string.
    static Json Write(const TemplateRef& value) { return value.name.empty() ? Json() : Json::FromString(value.name); }
    template <typename T>
    Json Write(const std::vector<T>& values) const
    {
        std::vector<Json> items;
        for (const T& value : values) {
            items.push_back(Write(value));
        }
        return Json::FromArray(items);
    }
    Json Write(const ReferenceField& field) const { return Reference(field.Get()); }
    Json Write(const ReferenceListField& field) const
    {
        std::vector<Json> items;
        for (HandleTarget* target : field.Get()) {
            items.push_back(Reference(target));
        }
        return Json::FromArray(items);
    }
    Json Write(RecordListField& field) const
    {
        std::vector<Json> items;
        for (std::size_t i = 0; i < field.Size(); ++i) {
            // Each record gets its own writer, so its members don't mix with those of the
            // component, but the same roots, so references inside records resolve alike.
            FieldWriter writer(roots);
            field.VisitRecord(i, writer);
            items.push_back(Json::FromObject(writer.members));
        }
        return Json::FromArray(items);
    }
    [[nodiscard]] Json Reference(HandleTarget* target) const
    {
        // Both casts give null for a null target, which ends up as JSON null. A component is
        // replaced by its owner, so the path tells which object is meant but not which component.
        const GameObject* object = dynamic_cast<const GameObject*>(target);
        if (const auto* component = dynamic_cast<const Component*>(target)) {
            object = &component->gameObject();
        }
        const std::optional<std::string> path = object != nullptr ? PathOf(*object, roots) : std::nullopt;
        return path ? Json::FromString(*path) : Json();
    }

    const std::vector<const GameObject*>& roots;
};

Members AllFields(Component& component, const std::vector<const GameObject*>& roots)
{
    FieldWriter writer(roots);
    component.VisitFields(writer);
    // A member of a local is not moved on return by itself; without the move the whole list would
    // be copied.
    return std::move(writer.members);
}

} // namespace

ContentWriter::ContentWriter(std::vector<const GameObject*> fromRoots) : roots(std::move(fromRoots)) {}

Json ContentWriter::Template(const GameObject& root) { return ContentWriter({&root}).Object(root); }

Json ContentWriter::Scene(const std::vector<GameObject*>& sceneRoots)
{
    // The writer knows all the roots before the first object is written, so an object under one
    // root can refer to one under a later root.
    const ContentWriter writer({sceneRoots.begin(), sceneRoots.end()});
    std::vector<Json> objects;
    for (const GameObject* root : sceneRoots) {
        objects.push_back(writer.Object(*root));
    }
    return Json::FromObject({{"objects", Json::FromArray(objects)}});
}

Json ContentWriter::Fields(Component& component) const
{
    const std::unique_ptr<Component> fresh = component.Type().Create();
    // The empty root list makes each reference of the new component null. If Create gives nothing
    // there are no defaults to compare with, and all fields are written.
    const Members defaults = fresh != nullptr ? AllFields(*fresh, {}) : Members{};
    Members changed;
    for (auto& member : AllFields(component, roots)) {
        const auto isDefault = [&member](const auto& entry) {
            // Comparing the dumped text means only differences visible in the JSON count. A single
            // reference to something outside the roots dumps as null, just like an unset one, so
            // it is left out here; inside a list it keeps its place as null.
            return entry.first == member.first && entry.second.Dump() == member.second.Dump();
        };
        if (std::none_of(defaults.begin(), defaults.end(), isDefault)) {
            changed.emplace_back(std::move(member.first), std::move(member.second));
        }
    }
    return Json::FromObject(changed);
}

Json ContentWriter::Object(const GameObject& object) const
{
    const Transform& transform = object.transform();
    Members members{{"name", Json::FromString(object.name())}};
    // The order of the calls is the order of the keys. `value` is built even when it is then
    // dropped.
    const auto add = [&members](const char* key, bool differs, Json value) {
        if (differs) {
            members.emplace_back(key, std::move(value));
        }
    };
    const auto vector = [](const Vector3& value) { return Floats(&value.x, 3); };
    add("tag", object.tag() != "Untagged", Json::FromString(object.tag()));
    add("layer", object.layer() != 0, Json::FromInt(object.layer()));
    add("active", !object.activeSelf(), Json::FromBool(false));
    add("position", transform.localPosition() != Vec3::zero, vector(transform.localPosition()));
    // The test is on the quaternion, while Euler angles are what is written.
    add("rotation", transform.localRotation() != IdentityRotation(), vector(transform.localEulerAngles()));
    add("scale", transform.localScale() != Vec3::one, vector(transform.localScale()));
    std::vector<Json> components;
    // The first component is the object's Transform, written as the keys above.
    for (std::size_t i = 1; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        Members entry{{"type", Json::FromString(component.TypeName())}};
        // Only a Behaviour has an enabled flag, and the key appears just when it is off.
        if (const auto* behaviour = dynamic_cast<const Behaviour*>(&component); behaviour && !behaviour->enabled()) {
            entry.emplace_back("enabled", Json::FromBool(false));
        }
        const Json fields = Fields(component);
        if (!fields.Members().empty()) {
            entry.emplace_back("fields", fields);
        }
        // A component whose fields are all at their defaults still gets an entry with its type,
        // since the entry is what records that the object has it.
        components.push_back(Json::FromObject(entry));
    }
    add("components", !components.empty(), Json::FromArray(components));
    std::vector<Json> children;
    for (const Transform* child : transform.children()) {
        children.push_back(Object(child->gameObject()));
    }
    add("children", !children.empty(), Json::FromArray(children));
    return Json::FromObject(members);
}

} // namespace facility
