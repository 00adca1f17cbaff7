/*
 * Runs one endless coroutine, begun in Start, that flips a flag every 1.5 s and copies it to the
 * text on the same object, a full cycle of 3 s.
 */
#include "game/content/Timer.hpp"

#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/Text.hpp"

namespace facility {

namespace {

constexpr double blinkSeconds = 1.5;

} // namespace

const ComponentType& Timer::StaticType()
{
    static const ComponentType type = ComponentType::Define<Timer>("Timer");
    return type;
}

void Timer::VisitFields(FieldVisitor& fields) { fields.Field("stat", stat); }

void Timer::Start() { StartCoroutine(Blink()); }

Routine Timer::Blink()
{
    for (;;) {
        co_await WaitSeconds(blinkSeconds);
        stat = !stat;
        // Looked up at each turn; without a text the flag still flips.
        if (ui::Text* text = GetComponent<ui::Text>()) {
            text->SetEnabled(stat);
        }
    }
}

} // namespace facility
