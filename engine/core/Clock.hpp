#pragma once

namespace facility {

// Where the engine reads elapsed real time. The game runs on the system clock; tests drive a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since some fixed moment; never decreases.
    [[nodiscard]] virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    [[nodiscard]] double Now() const override;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
public:
    [[nodiscard]] double Now() const override { return now; }
    // Negative amounts are ignored: real time never runs backwards.
    void Advance(double seconds);

private:
    double now = 0.0;
};

} // namespace facility
