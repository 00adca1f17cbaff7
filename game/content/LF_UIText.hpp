#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class LoadFiles;

// The status line of the resource-loading scenes: which pack file is downloading (or the last download error),
// else that resources are loading. Until the interface widgets arrive, `text` is the line's text.
class LF_UIText final : public Behaviour {
    FACILITY_COMPONENT(LF_UIText)

    Handle<LoadFiles> lf;
    std::string text;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

} // namespace facility
