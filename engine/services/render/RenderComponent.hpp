#pragma once

#include "engine/scene/Behaviour.hpp"
#include "engine/services/render/RenderScene.hpp"

namespace facility {

class RenderModule;

// The base of the components that show something through the renderer (cameras, renderers, lights, lens
// flares). A component makes its entry in the render scene the first time it needs one (when it wakes, or when
// code asks for its materials or bounds first) and hands the entry to the render module, which copies the
// component's state into it every render phase and frees it once the component is gone. In an engine without
// a render module the component keeps its fields and has no entry.
class RenderComponent : public Behaviour {
protected:
    // Shown this frame: enabled, on an object active in the hierarchy, not a template, not being destroyed.
    [[nodiscard]] bool IsDrawn() const;
    // The render module of the running engine, or null.
    [[nodiscard]] RenderModule* FindModule() const;
    // The render scene; throws MissingServiceError without a render module.
    [[nodiscard]] RenderScene& Scene() const;

    void Awake() override { EnsureEntry(); }
    // Makes the entry when there is a render module and none yet; true when the entry exists.
    bool EnsureEntry();
    // Makes the component's entries in the scene and hands them to the module with RenderModule::Own.
    virtual void CreateEntry(RenderModule& module) = 0;
    [[nodiscard]] virtual bool HasEntry() const = 0;
    // Copies the component's fields and its object's placement into its entry.
    virtual void SyncToScene(RenderScene& scene) = 0;
    // Whether the render module calls SyncToScene every render phase while the component is drawn; false for a
    // component whose state another component reads when it syncs, or that syncs on change.
    [[nodiscard]] virtual bool FollowsEveryFrame() const { return true; }
    // Whether the render module calls SyncToScene only when the scene's change feed names the component's object
    // or an ancestor: for components whose entry depends on nothing but their object's pose and drawn state, their
    // declared fields and what MarkChanged announces.
    [[nodiscard]] virtual bool SyncsOnChange() const { return false; }
    // Tells the render module to sync the components of this object at its next render phase.
    void MarkChanged();

private:
    friend class RenderModule;

    // Not drawn at its last sync and left out of the every-frame syncs until it is drawn again.
    bool resting = false;
};

} // namespace facility
