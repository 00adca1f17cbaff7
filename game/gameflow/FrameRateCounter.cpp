#include "game/gameflow/FrameRateCounter.hpp"

#include <cmath>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/ui/Text.hpp"

namespace facility {

const ComponentType& FrameRateCounter::StaticType()
{
    static const ComponentType type = ComponentType::Define<FrameRateCounter>("FrameRateCounter");
    return type;
}

// A counter shown again starts a fresh count instead of averaging over the time it was hidden.
void FrameRateCounter::OnEnable()
{
    frames = 0;
    seconds = 0.0;
}

void FrameRateCounter::Update()
{
    ++frames;
    seconds += time().unscaledDeltaTime();
    if (seconds < RenewSeconds) {
        return;
    }
    Show(static_cast<int>(std::lround(frames / seconds)));
    frames = 0;
    seconds = 0.0;
}

void FrameRateCounter::Show(int framesPerSecond)
{
    if (ui::Text* text = GetComponent<ui::Text>()) {
        text->text = std::to_string(framesPerSecond) + " FPS";
    }
}

} // namespace facility
