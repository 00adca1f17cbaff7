#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/services/ui/Text.hpp"

namespace facility {

class LoadFiles;

// The status line of the resource-loading scenes: which pack file is downloading (or the last download error),
// else that resources are loading, in the interface text `text`.
class LF_UIText final : public Behaviour {
    FACILITY_COMPONENT(LF_UIText)

    Handle<LoadFiles> lf;
    Handle<ui::Text> text;

    void VisitFields(FieldVisitor& fields) override;

protected:
    void Start() override;
    void FixedUpdate() override;
};

} // namespace facility
