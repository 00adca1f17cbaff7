/*
 * Simulates particles on the CPU and copies them into the render scene. Each step ages and moves
 * the living particles, drops the expired ones and then emits new ones from a running debt of
 * fractions. Syncing rebuilds the scene entry from the survivors as world positions with faded
 * colours and one box around them all, and does nothing until the entry has been created.
 */
#include "engine/services/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/services/render/RenderModule.hpp"

namespace facility {

const ComponentType& ParticleSystem::StaticType()
{
    static const ComponentType type = ComponentType::Define<ParticleSystem>("ParticleSystem");
    return type;
}

void ParticleSystem::VisitFields(FieldVisitor& fields)
{
    fields.Field("playOnAwake", playOnAwake);
    fields.Field("emissionRate", emissionRate);
    fields.Field("startLifetime", startLifetime);
    fields.Field("startSpeed", startSpeed);
    fields.Field("startSize", startSize);
    fields.Field("startColor", startColor);
    fields.Field("endColor", endColor);
    fields.Field("gravityModifier", gravityModifier);
    fields.Field("shapeAngle", shapeAngle);
    fields.Field("maxParticles", maxParticles);
    fields.Field("simulationSpace", simulationSpace);
    // Checked right after the visit, because InWorldSpace compares with "World" alone and would
    // silently treat a misspelt value as local.
    if (simulationSpace != "Local" && simulationSpace != "World") {
        Log::Error("ParticleSystem: unknown simulation space '" + simulationSpace + "'");
        simulationSpace = "Local";
    }
    fields.Field("material", material);
}

void ParticleSystem::Awake()
{
    RenderComponent::Awake();
    playing = playOnAwake;
}

void ParticleSystem::Update() { Simulate(time().deltaTime()); }

void ParticleSystem::Play() { playing = true; }

void ParticleSystem::Stop()
{
    playing = false;
    // Forgets the owed fraction, so a later Play starts counting from zero.
    pending = 0.0F;
}

void ParticleSystem::Clear() { particles.clear(); }

void ParticleSystem::Simulate(float seconds)
{
    if (seconds <= 0.0F) {
        return;
    }
    const Vector3 fall{0.0F, -gravity * gravityModifier * seconds, 0.0F};
    for (Particle& particle : particles) {
        particle.age += seconds;
        // Velocity changes before position, so the particle already moves at its new speed in this
        // step.
        particle.velocity += fall;
        particle.position += particle.velocity * seconds;
    }
    // Expired particles go before emission, which frees their room under the cap in the same step.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (!playing || startLifetime <= 0.0F || emissionRate <= 0.0F) {
        return;
    }
    // At 10 particles a second a step of 0.25 seconds owes 2.5: two are emitted and 0.5 waits for
    // the next step.
    pending += emissionRate * seconds;
    const auto cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, mostParticles));
    while (pending >= 1.0F) {
        // The debt is paid even when the system is full; otherwise it would pile up and burst out
        // once room appeared.
        pending -= 1.0F;
        if (particles.size() < cap) {
            Emit();
        }
    }
}

void ParticleSystem::Emit()
{
    // A direction inside the cone about local +z, taken evenly over the cone's cap.
    RandomStream& random = Random::Cosmetic();
    const float spread = glm::radians(std::clamp(shapeAngle, 0.0F, 180.0F));
    // The cosine is drawn evenly, not the angle, since a cap's area grows with its height; even
    // angles would crowd the axis. At 90 degrees it runs from 0 to 1, at 180 from -1 to 1.
    const float cosine = random.Range(std::cos(spread), 1.0F);
    const float sine = std::sqrt(std::max(0.0F, 1.0F - cosine * cosine));
    const float turn = random.Range(0.0F, glm::two_pi<float>());
    const Vector3 local{sine * std::cos(turn), sine * std::sin(turn), cosine};
    Particle particle{.lifetime = startLifetime};
    particle.velocity = local * startSpeed;
    // World particles take the object's place and direction once, at birth; local ones start at
    // the origin and are placed at each sync.
    if (InWorldSpace()) {
        particle.position = transform().position();
        particle.velocity = transform().TransformDirection(particle.velocity);
    }
    particles.push_back(particle);
}

void ParticleSystem::CreateEntry(RenderModule& module)
{
    const MaterialId drawnWith = material.empty() ? MaterialId{} : module.assets().NamedMaterial(material);
    // Starts disabled; SyncToScene switches it on when the object is drawn.
    systemId = module.scene().CreateParticleSystem({.enabled = false, .material = drawnWith});
    module.Own(*this, systemId);
}

void ParticleSystem::SyncToScene(RenderScene& scene)
{
    ParticleSystemState* entry = scene.FindParticleSystem(systemId);
    if (entry == nullptr) {
        return;
    }
    entry->enabled = IsDrawn();
    entry->particles.clear();
    if (!entry->enabled || particles.empty()) {
        return;
    }
    const Matrix4 toWorld = transform().localToWorldMatrix();
    Bounds bounds;
    for (const Particle& particle : particles) {
        const Vector3 at = InWorldSpace() ? particle.position : Vector3(toWorld * Vector4(particle.position, 1.0F));
        // A particle aged 1 second of 5 gives 0.2, a fifth of the way to endColor.
        const float life = particle.lifetime > 0.0F ? std::clamp(particle.age / particle.lifetime, 0.0F, 1.0F) : 1.0F;
        entry->particles.push_back({.position = at, .size = startSize, .color = glm::mix(startColor, endColor, life)});
        const Bounds around(at, Vector3(startSize));
        if (entry->particles.size() == 1) {
            bounds = around;
        } else {
            bounds.Encapsulate(around);
        }
    }
    entry->bounds = bounds;
}

} // namespace facility
