#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace facility {

class Behaviour;
class Component;

// The per-frame calls a behaviour type defines; the engine calls a behaviour only in the phases its type defines,
// so components that never act per frame (renderers, colliders, audio sources) cost nothing there.
struct PhaseCalls {
    bool fixedUpdate = false;
    bool update = false;
    bool lateUpdate = false;

    // Whether a type overrides one call: `Method` is the type of `&T::Update` (or of another phase), a pointer to a
    // member of Behaviour exactly when neither T nor a class between it and Behaviour overrides the call.
    template <typename Method>
    static constexpr bool Overridden()
    {
        return !std::is_same_v<Method, void (Behaviour::*)()>;
    }
};

// The order in which behaviour types get FixedUpdate, Update and LateUpdate: lower first, ties by creation
// order. Input feeds movement, movement feeds the camera, and room events write last so the controller reads
// their values in the next frame.
namespace ExecutionOrder {
inline constexpr int VirtualControls = -300;
inline constexpr int Movement = -200;
inline constexpr int CameraMotion = -100;
inline constexpr int Default = 0;
inline constexpr int RoomEvents = 100;
} // namespace ExecutionOrder

// What the engine knows about one component type: its name in data files, how to make one, its update order and
// the methods that can be called by name (timed calls, animation events, UI bindings).
class ComponentType {
public:
    using Factory = std::unique_ptr<Component> (*)();
    using Invocable = std::function<void(Component&)>;

    template <typename T>
    static ComponentType Define(std::string name)
    {
        ComponentType type(std::move(name));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            type.factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        type.behaviourType = std::is_base_of_v<Behaviour, T>;
        if constexpr (requires { T::DeclaredPhaseCalls(); }) {
            type.phases = T::DeclaredPhaseCalls();
        } else {
            // A type declared without FACILITY_COMPONENT cannot say which calls it defines: it gets all three.
            type.phases = {true, true, true};
        }
        return type;
    }

    ComponentType& Order(int order)
    {
        executionOrderValue = order;
        return *this;
    }

    template <typename T>
    ComponentType& Method(std::string methodName, void (T::*method)())
    {
        methods.insert_or_assign(std::move(methodName),
                                 [method](Component& component) { (static_cast<T&>(component).*method)(); });
        return *this;
    }

    [[nodiscard]] const std::string& name() const { return typeName; }
    [[nodiscard]] int executionOrder() const { return executionOrderValue; }
    [[nodiscard]] const PhaseCalls& phaseCalls() const { return phases; }
    // Components of this type are behaviours, known when the type is defined so the engine need not ask each one.
    [[nodiscard]] bool isBehaviour() const { return behaviourType; }
    [[nodiscard]] bool CanCreate() const { return factory != nullptr; }
    // A new component with its default field values; null for types that data cannot create (Transform).
    [[nodiscard]] std::unique_ptr<Component> Create() const;
    [[nodiscard]] const Invocable* FindMethod(std::string_view methodName) const
    {
        const auto found = methods.find(methodName);
        return found != methods.end() ? &found->second : nullptr;
    }

private:
    explicit ComponentType(std::string name) : typeName(std::move(name)) {}

    std::string typeName;
    Factory factory = nullptr;
    int executionOrderValue = ExecutionOrder::Default;
    PhaseCalls phases;
    bool behaviourType = false;
    std::map<std::string, Invocable, std::less<>> methods;
};

} // namespace facility

// Declares the type members of a component class. Put it first in the class body; define StaticType() in the
// source file with ComponentType::Define (see Behaviour.hpp for a whole example). Leaves the access public.
// DeclaredPhaseCalls is read inside the class, where its protected lifecycle calls can be named.
#define FACILITY_COMPONENT(ClassName)                                                                                  \
public:                                                                                                                \
    using DeclaredComponent = ClassName;                                                                               \
    static const ::facility::ComponentType& StaticType();                                                              \
    [[nodiscard]] const ::facility::ComponentType& Type() const override { return StaticType(); }                      \
    template <typename Self = ClassName>                                                                               \
    static constexpr ::facility::PhaseCalls DeclaredPhaseCalls()                                                       \
    {                                                                                                                  \
        if constexpr (std::is_base_of_v<::facility::Behaviour, Self>) {                                                \
            return {::facility::PhaseCalls::Overridden<decltype(&Self::FixedUpdate)>(),                                \
                    ::facility::PhaseCalls::Overridden<decltype(&Self::Update)>(),                                     \
                    ::facility::PhaseCalls::Overridden<decltype(&Self::LateUpdate)>()};                                \
        } else {                                                                                                       \
            return {};                                                                                                 \
        }                                                                                                              \
    }
