#pragma once

#include <string>
#include <vector>

#include "engine/services/render/RenderComponent.hpp"

namespace facility {

// Puffs, sparks and gas: while playing it emits `emissionRate` particles a second from its object, each flying off
// along the object's forward axis within a cone of `shapeAngle` degrees at `startSpeed`, falling with
// `gravityModifier` times the world's gravity, fading from `startColor` to `endColor` and gone after
// `startLifetime` seconds. Particles in local space move with the object; in world space they stay where they
// were emitted. Hiding the object hides and holds them; a start lifetime of 0 makes none live.
class ParticleSystem final : public RenderComponent {
    FACILITY_COMPONENT(ParticleSystem)

    bool playOnAwake = true;
    float emissionRate = 10.0F;
    float startLifetime = 5.0F;
    float startSpeed = 1.0F;
    float startSize = 1.0F;
    Color startColor{1.0F};
    Color endColor{1.0F, 1.0F, 1.0F, 0.0F};
    float gravityModifier = 0.0F;
    float shapeAngle = 25.0F;
    int maxParticles = 1000;
    // "Local" or "World".
    std::string simulationSpace{"Local"};
    // A material asset's name; empty draws soft round puffs added to the picture.
    std::string material;

    static constexpr float gravity = 9.81F;
    static constexpr int mostParticles = 100000;

    void VisitFields(FieldVisitor& fields) override;
    void Awake() override;
    void Update() override;

    // Starts emitting; particles already alive go on.
    void Play();
    // Stops emitting; the particles alive live out their lifetime.
    void Stop();
    // Removes every particle alive.
    void Clear();
    [[nodiscard]] bool isPlaying() const { return playing; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles.size()); }
    // Advances the system by a time step, as a frame does.
    void Simulate(float seconds);

protected:
    void CreateEntry(RenderModule& module) override;
    [[nodiscard]] bool HasEntry() const override { return static_cast<bool>(systemId); }
    void SyncToScene(RenderScene& scene) override;

private:
    struct Particle {
        Vector3 position{0.0F};
        Vector3 velocity{0.0F};
        float age = 0.0F;
        float lifetime = 0.0F;
    };

    [[nodiscard]] bool InWorldSpace() const { return simulationSpace == "World"; }
    void Emit();

    ParticleSystemId systemId{};
    std::vector<Particle> particles;
    bool playing = false;
    // Emission owed from earlier steps, in particles.
    float pending = 0.0F;
};

} // namespace facility
