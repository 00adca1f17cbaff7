#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace facility {

// Where the frames of a run go: the real time each phase took, per frame, with the mean and the longest frame
// of each phase over the run. The engine times the phases it runs; the services time the parts of a phase that
// are theirs (navigation inside animation, the render sync inside drawing) with Nested, which moves the time from
// the outer phase to theirs.
class FrameStats {
public:
    enum class Phase { FixedStep, Update, LateUpdate, Animation, Navigation, RenderSync, Draw };
    static constexpr std::size_t PhaseCount = 7;

    // Adds the time from its making to its end to one phase (and, nested, takes it from the outer one); does
    // nothing without stats, as in an engine that keeps none.
    class Timer {
    public:
        Timer(FrameStats* stats, Phase phase) : Timer(stats, phase, phase) {}
        Timer(FrameStats* stats, Phase inner, Phase outer)
            : owner(stats), innerPhase(inner), outerPhase(outer), started(std::chrono::steady_clock::now())
        {}
        ~Timer();
        Timer(const Timer&) = delete;
        Timer& operator=(const Timer&) = delete;

    private:
        FrameStats* owner;
        Phase innerPhase;
        Phase outerPhase;
        std::chrono::steady_clock::time_point started;
    };

    void Add(Phase phase, double seconds);
    // `seconds` spent in `inner`, which runs inside `outer`.
    void Nested(Phase inner, Phase outer, double seconds);
    // Opens and closes a frame's figures; the whole frame, from one to the other, is a figure of its own.
    void BeginFrame() { frameStarted = std::chrono::steady_clock::now(); }
    void EndFrame();
    // Forgets every frame so far, so the figures cover only what follows (the frames of play after a level stands).
    void Reset() { *this = FrameStats(); }

    [[nodiscard]] long frames() const { return frameCount; }
    [[nodiscard]] double MeanMilliseconds(Phase phase) const;
    [[nodiscard]] double LongestMilliseconds(Phase phase) const;
    [[nodiscard]] double MeanFrameMilliseconds() const;
    [[nodiscard]] double LongestFrameMilliseconds() const;
    // The phase's name in the written figures ("fixedStep", "renderSync" ...).
    [[nodiscard]] static std::string_view Name(Phase phase);

    // The figures as a JSON object: the frame count, the mean and longest milliseconds of the whole frame and of
    // each phase, and the peak resident memory in megabytes when it is known.
    [[nodiscard]] std::string ToJson(std::optional<double> peakResidentMegabytes) const;
    // The most memory this process has held resident so far, in megabytes; nothing where the system does not say.
    [[nodiscard]] static std::optional<double> PeakResidentMegabytes();

private:
    std::array<double, PhaseCount> current{};
    std::array<double, PhaseCount> total{};
    std::array<double, PhaseCount> longest{};
    std::chrono::steady_clock::time_point frameStarted = std::chrono::steady_clock::now();
    double totalFrames = 0.0;  // seconds
    double longestFrame = 0.0; // seconds
    long frameCount = 0;
};

} // namespace facility
