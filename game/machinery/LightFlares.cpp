/*
 * Start launches one endless coroutine that keeps recolouring the lens flare on the same object at
 * short random intervals.
 */
#include "game/machinery/LightFlares.hpp"

#include "engine/core/Random.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/services/render/LensFlare.hpp"

namespace facility {

namespace {

constexpr float ShortestWait = 0.05F;
constexpr float LongestWait = 0.1F;
constexpr float DeepestShade = 0.3F;

} // namespace

const ComponentType& LightFlares::StaticType()
{
    static const ComponentType type = ComponentType::Define<LightFlares>("LightFlares");
    return type;
}

void LightFlares::VisitFields(FieldVisitor& fields) { fields.Field("baseColor", baseColor); }

void LightFlares::Start()
{
    baseColor = Vector4(1.0F);
    StartCoroutine(Flicker());
}

Routine LightFlares::Flicker()
{
    RandomStream& random = Random::Cosmetic();
    while (true) {
        co_await WaitSeconds(random.Range(ShortestWait, LongestWait));
        const float shade = random.Range(0.0F, DeepestShade);
        if (LensFlare* flare = gameObject().GetComponent<LensFlare>()) {
            // The shade is taken from baseColor and not from the flare's current colour, so
            // darkening does not add up over time. A white base with a shade of 0.3 gives 0.7 on
            // all three channels; alpha is held at 1.
            flare->color = Vector4(Vector3(baseColor) - shade, 1.0F);
        }
    }
}

} // namespace facility
