#pragma once

#include "engine/core/Handle.hpp"
#include "engine/core/Result.hpp"
#include "engine/scene/Behaviour.hpp"
#include "engine/scene/FieldVisitor.hpp"

namespace facility {

class GameObject;

// Puts the living things into a freshly built level, once, on the host: the local player's body, the VYR-173,
// VYR-106 and VYR-066 entities and the task-force squad, each at its marker. It then reports to the loading
// screen, hands the body to the parts of the level that need it and removes itself.
class VYR173Spawner final : public Behaviour {
    FACILITY_COMPONENT(VYR173Spawner)

    TemplateRef MTFs; // the squad, its members switched off in the template
    Handle<GameObject> vyr173;
    Handle<GameObject> vyr106;
    Handle<GameObject> player;
    Handle<GameObject> vyr066;
    Handle<GameObject> mtfsSpawn;
    Handle<GameObject> vyr173Spawn;
    Handle<GameObject> vyr106Spawn;
    Handle<GameObject> playerSpawn;
    Handle<GameObject> loadScreen;
    Handle<GameObject> introSpawnPoint;
    Handle<GameObject> playerSpawned;
    Handle<GameObject> vyr066Spawn;

    void VisitFields(FieldVisitor& fields) override;

    // A missing marker skips its spawn; a missing template is a failure the loading screen shows, returned
    // before anything is spawned.
    Status PlayerCheck();
    void Spawn();

protected:
    void Start() override;

private:
    void TakeTemplates();
    [[nodiscard]] Status CheckTemplates() const;
    GameObject* SpawnBody(bool openingSequence, bool server);
    void WireBody(GameObject* body);
};

} // namespace facility
