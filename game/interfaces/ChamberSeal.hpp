#pragma once

namespace facility {

// The VYR-008 chamber (`VYR008`) as the second checkpoint reads it: while it stands open, that checkpoint is dead.
class ChamberSeal {
public:
    virtual ~ChamberSeal() = default;

    [[nodiscard]] virtual bool closed() const = 0;
};

} // namespace facility
