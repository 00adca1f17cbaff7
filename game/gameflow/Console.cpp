/*
 * Turns a line typed into an input field into a debug action. Update flips the opened flag on the
 * toggle key and then applies it to the time scale and the panel. RunCommand hands the field's
 * text to Run, which splits it and chooses the action by the first word; an unknown word does
 * nothing. A missing argument or tag is thrown as an exception and travels up to the CallGuarded
 * call in RunCommand.
 */
#include "game/gameflow/Console.hpp"

#include <stdexcept>
#include <vector>

#include "engine/core/Guard.hpp"
#include "engine/core/Time.hpp"
#include "engine/scene/FieldVisitor.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/SceneManager.hpp"
#include "engine/scene/Services.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/services/input/Input.hpp"
#include "engine/services/ui/InputField.hpp"
#include "engine/services/ui/Text.hpp"

namespace facility {

namespace {

// Every single space breaks: two spaces in a row give an empty word.
std::vector<std::string> SplitAtSpaces(const std::string& line)
{
    // Starting with one empty word keeps front() valid for an empty line. "spawn  x" with two
    // spaces gives "spawn", "" and "x", so its second word is empty.
    std::vector<std::string> words(1);
    for (const char c : line) {
        if (c == ' ') {
            words.emplace_back();
        } else {
            words.back().push_back(c);
        }
    }
    return words;
}

// The result refers into the given list and is valid only as long as that list is.
const std::string& SecondWord(const std::vector<std::string>& words)
{
    if (words.size() < 2) {
        throw std::runtime_error("'" + words.front() + "' needs a second word");
    }
    return words[1];
}

} // namespace

const ComponentType& Console::StaticType()
{
    static const ComponentType type =
        ComponentType::Define<Console>("Console").Method("RunCommand", &Console::RunCommand);
    return type;
}

void Console::VisitFields(FieldVisitor& fields)
{
    fields.Field("field", field);
    fields.Field("opened", opened);
    fields.Field("console", console);
    fields.Field("WriteLineTEXT", WriteLineTEXT);
}

void Console::Start() { opened = false; }

void Console::Update()
{
    const Input* input = scenes().services().Find<Input>();
    if (input != nullptr && input->GetKeyDown(KeyCode::F3)) {
        opened = !opened;
    }
    scenes().time().SetTimeScale(opened ? 0.0F : 1.0F);
    if (GameObject* panel = console.Get()) {
        panel->SetActive(opened);
    }
}

void Console::RunCommand()
{
    ui::InputField* input = field.Get();
    if (input == nullptr) {
        return;
    }
    const std::string line = input->text();
    CallGuarded("Console", "RunCommand", [&] { Run(line); });
}

void Console::Run(const std::string& line)
{
    const std::vector<std::string> words = SplitAtSpaces(line);
    const std::string& command = words.front();
    if (command == "spawnitem") {
        // SecondWord throws when there is no argument, so words[1] on the next line exists.
        SpawnItem(SecondWord(words));
        WriteLine("Spawning: " + words[1]);
    } else if (command == "spawn") {
        SpawnNPC(SecondWord(words));
    } else if (command == "teleport") {
        Teleport(SecondWord(words));
    } else if (command == "help" || command == "Help" || command == "HELP") {
        WriteLine("//HELP PAGE GOES HERE");
    }
}

void Console::WriteLine(const std::string& text)
{
    if (ui::Text* output = WriteLineTEXT.Get()) {
        output->text += "\n" + text;
    }
}

void Console::Teleport(const std::string& room)
{
    GameObject* player = scenes().FindWithTag("Player");
    const GameObject* target = scenes().FindWithTag(room);
    if (player == nullptr || target == nullptr) {
        // The player is tested first: with both objects missing, the message names "Player".
        throw std::runtime_error("no object is tagged '" + (player == nullptr ? std::string("Player") : room) + "'");
    }
    // A target at height 2 puts the player at 3.5.
    player->transform().SetPosition(target->transform().position() + Vector3(0.0F, 1.5F, 0.0F));
}

void Console::SpawnItem(const std::string& /*item*/) {}

void Console::SpawnNPC(const std::string& /*npc*/) {}

} // namespace facility
