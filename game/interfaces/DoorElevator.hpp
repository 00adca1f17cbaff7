#pragma once

namespace facility {

// The elevator a door belongs to (`Elevator`), as its doors use it. The elevator subsystem implements it on the
// elevator's object.
class DoorElevator {
public:
    virtual ~DoorElevator() = default;

    // Above 0 while the cabin travels.
    [[nodiscard]] virtual float timer() const = 0;
    // The floor the cabin stands at (`i`), 1 or 2.
    [[nodiscard]] virtual int i() const = 0;
    // A call from one of its doors: `opened` (call pending) true, `timer` 8.1, `played` false, `time` true.
    virtual void Call() = 0;
};

} // namespace facility
