#pragma once

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/scene/Behaviour.hpp"

namespace facility {

class GameObject;
namespace ui {
class InputField;
class Text;
} // namespace ui

// The first developer console, opened and closed with F3: it knows four words, compared with their exact letter
// case, and its output grows without limit. While open it stops time; while closed it lets time run at normal
// speed, every frame, which would undo the pause menu's pause: no scene holds it.
class Console final : public Behaviour {
    FACILITY_COMPONENT(Console)

    Handle<ui::InputField> field;
    bool opened = false;
    Handle<GameObject> console;
    Handle<ui::Text> WriteLineTEXT;

    void VisitFields(FieldVisitor& fields) override;

    void RunCommand();
    void WriteLine(const std::string& text);
    // Puts the object tagged "Player" 1.5 units above the object tagged `room`.
    void Teleport(const std::string& room);
    void SpawnItem(const std::string& item);
    void SpawnNPC(const std::string& npc);

protected:
    void Start() override;
    void Update() override;

private:
    void Run(const std::string& line);
};

} // namespace facility
