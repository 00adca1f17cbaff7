#pragma once

namespace facility {

// The ending screen (`EndScreen`), one in the game scene, found by type. The finales and the console's "ending"
// open it with an ending number: 0 A1, 1 A2, 2 B3, 3 B2, 4 B1. Of the ending and the death screen only the first
// to open acts; later calls of either are ignored.
class EndingScreen {
public:
    virtual ~EndingScreen() = default;

    virtual void Show(int ending) = 0;
    [[nodiscard]] virtual bool isShowing() const = 0;
};

} // namespace facility
