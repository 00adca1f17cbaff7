#pragma once

namespace facility {

// The frame clock the game reads. The engine advances it once per frame (BeginFrame) and around each fixed step;
// game code only reads it and sets the time scale.
class Time {
public:
    // Every physics step covers exactly this much scaled time.
    static constexpr float fixedDeltaTime = 0.02F;
    // A frame never counts for more than this, however long it really took; it also bounds the fixed-step
    // catch-up of one frame.
    static constexpr float maximumDeltaTime = 1.0F / 3.0F;
    static constexpr int maximumFixedStepsPerFrame = 16; // floor(maximumDeltaTime / fixedDeltaTime)
    static constexpr float maximumTimeScale = 100.0F;

    // Scaled seconds of this frame; fixedDeltaTime inside a fixed step.
    [[nodiscard]] float deltaTime() const { return inFixedStep ? fixedDeltaTime : frameDelta; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDelta; }
    // Scaled seconds since start-up; it does not reset when a scene is loaded.
    [[nodiscard]] double time() const { return scaledTime; }
    [[nodiscard]] double unscaledTime() const { return unscaledTotal; }
    // Real seconds since start-up, without the per-frame cap.
    [[nodiscard]] double realtimeSinceStartup() const { return realTotal; }
    [[nodiscard]] int frameCount() const { return frames; }
    [[nodiscard]] float timeScale() const { return scale; }
    // Clamped to [0, maximumTimeScale]; takes effect when the next frame begins.
    void SetTimeScale(float value);

    // Engine side. Starts a frame that took `realElapsed` seconds and returns how many fixed steps it owes.
    int BeginFrame(double realElapsed);
    void BeginFixedStep() { inFixedStep = true; }
    void EndFixedStep() { inFixedStep = false; }

private:
    float frameDelta = 0.0F;
    float unscaledDelta = 0.0F;
    double scaledTime = 0.0;
    double unscaledTotal = 0.0;
    double realTotal = 0.0;
    double fixedAccumulator = 0.0;
    int frames = 0;
    float scale = 1.0F;
    bool inFixedStep = false;
};

} // namespace facility
