#pragma once

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;

// The first start's choice between the built-in game and the content-pack list, on three pages.
class FirstGameStart final : public Behaviour {
    FACILITY_COMPONENT(FirstGameStart)

    // The page with the two choices, the content-pack list, its back button and the loading notice.
    Handle<GameObject> container;
    Handle<GameObject> ModsWindow;
    Handle<GameObject> BackButton;
    Handle<GameObject> Loading;

    void VisitFields(FieldVisitor& fields) override;

    // The built-in game: the loading notice shows and "OriginalGame" loads a second later.
    void Original();
    // The content-pack list, and back from it to the choice.
    void Mods();
    void Back();
    void LoadScene();
};

} // namespace facility
