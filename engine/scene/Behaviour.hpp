#pragma once

#include <string_view>

#include "engine/scene/Component.hpp"
#include "engine/scene/Routine.hpp"

namespace facility {

class Collider;
class Time;
struct ControllerColliderHit;

// A component the engine calls through its life. Every call below runs inside the callback guard: an exception
// escaping it is logged as "<Type>.<Method>: <what>" and the frame goes on.
//
// How a game component declares itself:
//
//     // DoorScript.hpp
//     class DoorScript final : public Behaviour {
//         FACILITY_COMPONENT(DoorScript)
//
//         int RoomID = 0;                 // fields first, with their defaults
//         bool locked = false;
//         Handle<Transform> hinge;        // references to other objects are always handles
//         TemplateRef debris;             // the name of another template
//
//         void VisitFields(FieldVisitor& fields) override
//         {
//             fields.Field("RoomID", RoomID);
//             fields.Field("locked", locked);
//             fields.Field("hinge", hinge);
//             fields.Field("debris", debris);
//         }
//
//         void Start() override;          // then the lifecycle calls it uses
//         void Open();                    // then its operations
//     };
//
//     // DoorScript.cpp
//     const ComponentType& DoorScript::StaticType()
//     {
//         static const ComponentType type = ComponentType::Define<DoorScript>("DoorScript")
//                                                .Order(ExecutionOrder::Default)
//                                                .Method("Open", &DoorScript::Open);
//         return type;
//     }
//
// and the type is added once to the engine's ComponentRegistry so data files can name it. Methods listed with
// Method() can be called by name: Invoke("Open", 2.0F), animation events, UI bindings.
class Behaviour : public Component {
public:
    // The component's own switch. Update, FixedUpdate and LateUpdate need it on; trigger callbacks do not.
    [[nodiscard]] bool enabled() const { return enabledFlag; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not a template.
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Timed calls of a method registered with the type (see Scheduler for the rules). An unknown name logs an
    // error and schedules nothing.
    void Invoke(std::string_view method, double delay);
    void InvokeRepeating(std::string_view method, double firstDelay, double period);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // Runs the routine's first step now and the rest as its waits allow; it belongs to this behaviour whoever
    // wrote it. Refused (logged, empty handle) when the object is not active.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle routine);
    void StopAllCoroutines();

protected:
    [[nodiscard]] const Time& time() const;

    // Once, the first time the object is active in the hierarchy, even when the component is disabled.
    virtual void Awake() {}
    // On every change to "enabled and active in the hierarchy", right after Awake the first time.
    virtual void OnEnable() {}
    // Once, at the start of the first frame after the component became enabled and active, before its first
    // FixedUpdate or Update, so it sees fields written right after Instantiate.
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // On every change away from "enabled and active": hiding, disabling, destruction, scene unload.
    virtual void OnDisable() {}
    // At the end of the frame of Destroy (after OnDisable), for components whose Awake ran.
    virtual void OnDestroy() {}
    // Trigger contacts of a fixed step, with the collider on the other side. They reach disabled behaviours too,
    // but not objects that are inactive or pending destruction.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    // Inside CharacterController::Move on this object, once for each collider the capsule touched.
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}

private:
    friend class SceneManager;
    friend class PhysicsEvents;
    friend class Scheduler;

    // What the scheduler holds for this behaviour, so that one with nothing scheduled is forgotten at no cost.
    int heldTimedCalls = 0;
    int heldRoutines = 0;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool startQueued = false;
    bool enableDelivered = false; // OnEnable ran and OnDisable has not yet
    bool destroyDelivered = false;
};

} // namespace facility
