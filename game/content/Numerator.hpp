#pragma once

#include "engine/scene/Behaviour.hpp"

namespace facility {

// Three counters that interface buttons step by name, each up to the limit `k`.
class Numerator final : public Behaviour {
    FACILITY_COMPONENT(Numerator)

    int k = 0;
    int i = 0;
    int i1 = 0;
    int i2 = 0;

    void VisitFields(FieldVisitor& fields) override;

    void Num();
    void Num1();
    void Num2();
};

} // namespace facility
