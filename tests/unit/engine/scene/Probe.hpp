#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility::test {

// A behaviour that writes every engine call it gets into one journal as "<object>.<Call>", and can run test code
// inside any of them.
class Probe : public Behaviour {
    FACILITY_COMPONENT(Probe)

    int value = 0;
    float speed = 1.0F;
    Handle<Transform> target;
    std::vector<Handle<GameObject>> others;
    TemplateRef spawn;

    void VisitFields(FieldVisitor& fields) override
    {
        fields.Field("value", value);
        fields.Field("speed", speed);
        fields.Field("target", target);
        fields.Field("others", others);
        fields.Field("spawn", spawn);
    }

    static std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }
    // Runs inside every call, after it is written down; reset by ProbeTest.
    static std::function<void(Probe&, std::string_view call)>& Hook()
    {
        static std::function<void(Probe&, std::string_view)> hook;
        return hook;
    }

    int valueAtStart = -1;
    int updates = 0;

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override
    {
        valueAtStart = value;
        Record("Start");
    }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override
    {
        ++updates;
        Record("Update");
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Record(std::string_view call)
    {
        Journal().push_back(name() + "." + std::string(call));
        if (Hook()) {
            Hook()(*this, call);
        }
    }
};

inline const ComponentType& Probe::StaticType()
{
    static const ComponentType type = ComponentType::Define<Probe>("Probe");
    return type;
}

// The same, running before the default order.
class EarlyProbe final : public Probe {
    FACILITY_COMPONENT(EarlyProbe)
};

inline const ComponentType& EarlyProbe::StaticType()
{
    static const ComponentType type = ComponentType::Define<EarlyProbe>("EarlyProbe").Order(ExecutionOrder::Movement);
    return type;
}

} // namespace facility::test
