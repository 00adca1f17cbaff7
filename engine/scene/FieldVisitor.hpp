#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"
#include "engine/scene/GameObject.hpp"

namespace facility {

// A field that names another template; SceneManager::FindTemplate turns it into the template. Empty means none.
struct TemplateRef {
    std::string name;

    friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

// One Handle<T> field, seen without its T.
class ReferenceField {
public:
    virtual ~ReferenceField() = default;
    [[nodiscard]] virtual HandleTarget* Get() const = 0;
    // False (and no change) when the target is not a T; null clears the field.
    virtual bool Set(HandleTarget* target) = 0;
    // The object itself when T is GameObject, else its first component that is a T.
    virtual bool SetFromObject(GameObject& object) = 0;
};

// One std::vector<Handle<T>> field, seen without its T.
class ReferenceListField {
public:
    virtual ~ReferenceListField() = default;
    [[nodiscard]] virtual std::vector<HandleTarget*> Get() const = 0;
    virtual void Clear() = 0;
    // An empty entry for null.
    virtual bool Append(HandleTarget* target) = 0;
    virtual bool AppendFromObject(GameObject& object) = 0;
};

class FieldVisitor;

// One std::vector<R> field of plain records, seen without its R. A record declares its own fields with a member
// `void VisitFields(FieldVisitor&)`, as a component does.
class RecordListField {
public:
    virtual ~RecordListField() = default;
    [[nodiscard]] virtual std::size_t Size() const = 0;
    // Replaces the list with `size` records that hold their defaults.
    virtual void Reset(std::size_t size) = 0;
    // Walks the fields of record `index`, which must be below Size().
    virtual void VisitRecord(std::size_t index, FieldVisitor& visitor) = 0;
};

// A pointer to one declared field, whatever its type.
using FieldRef =
    std::variant<bool*, int*, float*, std::string*, Vector2*, Vector3*, Vector4*, Quaternion*, TemplateRef*,
                 std::vector<int>*, std::vector<float>*, std::vector<std::string>*, std::vector<Vector3>*,
                 std::vector<TemplateRef>*, ReferenceField*, ReferenceListField*, RecordListField*>;

// Walks the fields a component declares in Component::VisitFields. The loaders of templates, scenes and saved
// games, the console and Instantiate each implement Visit; components only call Field.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Supported: bool, int, float, std::string, Vector2, Vector3, Vector4 (colours), Quaternion, TemplateRef,
    // vectors of int, float, std::string, Vector3 and TemplateRef, Handle<T> and std::vector<Handle<T>>, and
    // vectors of records whose fields are of these kinds.
    template <typename T>
    void Field(std::string_view name, T& value)
    {
        static_assert(std::is_constructible_v<FieldRef, T*>, "this field type cannot be declared");
        Visit(name, FieldRef(&value));
    }
    template <typename T>
    void Field(std::string_view name, Handle<T>& handle);
    template <typename T>
    void Field(std::string_view name, std::vector<Handle<T>>& handles);
    template <typename R>
    requires requires(R& record, FieldVisitor& visitor) { record.VisitFields(visitor); }
    void Field(std::string_view name, std::vector<R>& records);

protected:
    virtual void Visit(std::string_view name, const FieldRef& field) = 0;
};

namespace detail {

template <typename T>
T* FromObject(GameObject& object)
{
    if constexpr (std::is_same_v<T, GameObject>) {
        return &object;
    } else {
        return object.GetComponent<T>();
    }
}

template <typename T>
class HandleField final : public ReferenceField {
public:
    explicit HandleField(Handle<T>& field) : handle(field) {}
    [[nodiscard]] HandleTarget* Get() const override { return handle.Get(); }
    bool Set(HandleTarget* target) override
    {
        T* typed = dynamic_cast<T*>(target);
        if (target != nullptr && typed == nullptr) {
            return false;
        }
        handle = Handle<T>(typed);
        return true;
    }
    bool SetFromObject(GameObject& object) override
    {
        T* typed = FromObject<T>(object);
        handle = Handle<T>(typed);
        return typed != nullptr;
    }

private:
    Handle<T>& handle;
};

template <typename T>
class HandleListField final : public ReferenceListField {
public:
    explicit HandleListField(std::vector<Handle<T>>& field) : handles(field) {}
    [[nodiscard]] std::vector<HandleTarget*> Get() const override
    {
        std::vector<HandleTarget*> targets;
        for (const auto& handle : handles) {
            targets.push_back(handle.Get());
        }
        return targets;
    }
    void Clear() override { handles.clear(); }
    bool Append(HandleTarget* target) override
    {
        T* typed = dynamic_cast<T*>(target);
        if (target != nullptr && typed == nullptr) {
            return false;
        }
        handles.emplace_back(typed);
        return true;
    }
    bool AppendFromObject(GameObject& object) override
    {
        T* typed = FromObject<T>(object);
        if (typed == nullptr) {
            return false;
        }
        handles.emplace_back(typed);
        return true;
    }

private:
    std::vector<Handle<T>>& handles;
};

template <typename R>
class RecordList final : public RecordListField {
public:
    explicit RecordList(std::vector<R>& field) : records(field) {}
    [[nodiscard]] std::size_t Size() const override { return records.size(); }
    void Reset(std::size_t size) override { records.assign(size, R{}); }
    void VisitRecord(std::size_t index, FieldVisitor& visitor) override { records.at(index).VisitFields(visitor); }

private:
    std::vector<R>& records;
};

} // namespace detail

template <typename T>
void FieldVisitor::Field(std::string_view name, Handle<T>& handle)
{
    detail::HandleField<T> field(handle);
    Visit(name, FieldRef(static_cast<ReferenceField*>(&field)));
}

template <typename T>
void FieldVisitor::Field(std::string_view name, std::vector<Handle<T>>& handles)
{
    detail::HandleListField<T> field(handles);
    Visit(name, FieldRef(static_cast<ReferenceListField*>(&field)));
}

template <typename R>
requires requires(R& record, FieldVisitor& visitor) { record.VisitFields(visitor); }
void FieldVisitor::Field(std::string_view name, std::vector<R>& records)
{
    detail::RecordList<R> field(records);
    Visit(name, FieldRef(static_cast<RecordListField*>(&field)));
}

} // namespace facility
