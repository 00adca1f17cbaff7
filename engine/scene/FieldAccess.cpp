/*
 * Lists, reads and writes the fields of a component by name, using the component's own VisitFields
 * as the source of what exists. ReadField and WriteField both go through WithField, which runs a
 * FieldFinder and hands the matching FieldRef to a lambda. That reference holds a pointer to the
 * field, so a write changes the component in place.
 */
#include "engine/scene/FieldAccess.hpp"

#include "engine/scene/Component.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"

namespace facility {

namespace {

// The types that pass between a field and a FieldValue unchanged. A type that is neither here nor
// handled by name below, such as Vector2 or a list, can't be read or written this way.
template <typename T>
constexpr bool isPlain = std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>;

class NameLister final : public FieldVisitor {
public:
    std::vector<std::string> names;

protected:
    void Visit(std::string_view name, const FieldRef& /*field*/) override { names.emplace_back(name); }
};

// Finds one field by name and hands it to `use`.
template <typename Use>
class FieldFinder final : public FieldVisitor {
public:
    FieldFinder(std::string_view wanted, Use& onFound) : target(wanted), use(onFound) {}
    bool found = false;

protected:
    void Visit(std::string_view name, const FieldRef& field) override
    {
        // The visit runs on through the remaining fields after a match, so the flag makes the
        // first field of that name the only one used.
        if (!found && name == target) {
            found = true;
            use(field);
        }
    }

private:
    // Both the name and the callable are borrowed, so a finder must not outlive the WithField call
    // that made it.
    std::string_view target;
    Use& use;
};

template <typename Use>
bool WithField(Component& component, std::string_view name, Use use)
{
    FieldFinder<Use> finder(name, use);
    component.VisitFields(finder);
    return finder.found;
}

} // namespace

std::vector<std::string> FieldNames(Component& component)
{
    NameLister lister;
    component.VisitFields(lister);
    return lister.names;
}

std::optional<FieldValue> ReadField(Component& component, std::string_view name)
{
    // Stays empty both for an unknown name and for a field whose type is not supported.
    std::optional<FieldValue> value;
    WithField(component, name, [&value](const FieldRef& field) {
        std::visit(
            [&value](auto* pointer) {
                using T = std::remove_pointer_t<decltype(pointer)>;
                if constexpr (isPlain<T>) {
                    value = *pointer;
                } else if constexpr (std::is_same_v<T, TemplateRef>) {
                    value = pointer->name;
                }
            },
            field);
    });
    return value;
}

Status WriteField(Component& component, std::string_view name, const FieldValue& value)
{
    // The status starts as the error for a missing field, becomes the error for a wrong type once
    // the field is found, and turns Ok only where a value is stored.
    Status status = Status::Error(component.TypeName() + " has no field '" + std::string(name) + "'");
    WithField(component, name, [&](const FieldRef& field) {
        status = Status::Error(component.TypeName() + "." + std::string(name) + " cannot take that value");
        std::visit(
            [&](auto* pointer) {
                using T = std::remove_pointer_t<decltype(pointer)>;
                if constexpr (std::is_same_v<T, float>) {
                    // A whole number is accepted for a float field, so 3 is stored as 3.0. The
                    // reverse is refused: an int field takes only an int.
                    if (const int* whole = std::get_if<int>(&value)) {
                        *pointer = static_cast<float>(*whole);
                        status = Status::Ok();
                        return;
                    }
                }
                if constexpr (std::is_same_v<T, TemplateRef>) {
                    if (const std::string* text = std::get_if<std::string>(&value)) {
                        pointer->name = *text;
                        status = Status::Ok();
                    }
                } else if constexpr (std::is_same_v<T, Quaternion>) {
                    if (const Quaternion* rotation = std::get_if<Quaternion>(&value)) {
                        *pointer = Normalized(*rotation);
                        status = Status::Ok();
                    }
                } else if constexpr (isPlain<T>) {
                    // The held type must match exactly, without conversion, so a bool is refused
                    // for an int field. On a mismatch the field keeps its old value.
                    if (const T* exact = std::get_if<T>(&value)) {
                        *pointer = *exact;
                        status = Status::Ok();
                    }
                }
            },
            field);
    });
    // What mirrors the component elsewhere (its render entry) reads the new value at its next sync.
    if (status.ok() && !component.gameObject().IsTemplate()) {
        // Reached only after a successful write, and also when the new value equals the old one.
        component.scenes().changes().Note(component.gameObject());
    }
    return status;
}

} // namespace facility
