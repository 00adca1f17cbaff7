/*
 * Steps three independent counters by one per call, each through CountUpTo with the shared limit
 * k. StaticType registers the three methods so that they can be called by name.
 */
#include "game/content/Numerator.hpp"

#include "engine/scene/FieldVisitor.hpp"

namespace facility {

namespace {

void CountUpTo(int& counter, int limit)
{
    // With a limit of 3 a counter goes 2, 3, 3; one already above the limit is left as it is.
    if (counter < limit) {
        ++counter;
    }
}

} // namespace

const ComponentType& Numerator::StaticType()
{
    static const ComponentType type = ComponentType::Define<Numerator>("Numerator")
                                          .Method("Num", &Numerator::Num)
                                          .Method("Num1", &Numerator::Num1)
                                          .Method("Num2", &Numerator::Num2);
    return type;
}

void Numerator::VisitFields(FieldVisitor& fields)
{
    fields.Field("k", k);
    fields.Field("i", i);
    fields.Field("i1", i1);
    fields.Field("i2", i2);
}

void Numerator::Num() { CountUpTo(i, k); }

void Numerator::Num1() { CountUpTo(i1, k); }

void Numerator::Num2() { CountUpTo(i2, k); }

} // namespace facility
