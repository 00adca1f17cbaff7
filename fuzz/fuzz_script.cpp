// Reads the input as a scripted run's step list. Whatever is accepted must keep the reader's bounds: a step
// count within the cap, plain screenshot names, waits with a time limit and quit statuses an exit can carry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/RunScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using facility::RunScript;
    using Action = facility::ScriptStep::Action;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto script = RunScript::Parse(text, "fuzz.json");
    if (!script) {
        return 0;
    }
    if (script->steps.size() > RunScript::MaxSteps) {
        __builtin_trap();
    }
    for (const auto& step : script->steps) {
        if (step.name.size() > RunScript::MaxTextBytes || (step.IsWait() && !(step.timeout > 0.0F)) ||
            step.status < 0 || step.status > 255 || step.heldFrames < 1) {
            __builtin_trap();
        }
        if (step.action == Action::Screenshot && step.name.find('/') != std::string_view::npos) {
            __builtin_trap();
        }
        if (step.action == Action::Assert && !step.expected) {
            __builtin_trap();
        }
    }
    return 0;
}
