#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace facility::tool {

// One headless command of facility-tool. Each command lives in its own file and registers itself with a
// static ToolCommand, so adding one touches no other file.
struct ToolCommand {
    using Run = int (*)(std::span<const std::string_view> args);

    ToolCommand(std::string_view name, std::string_view usage, Run run);

    std::string_view name;
    std::string_view usage;
    Run run;
};

const std::vector<const ToolCommand*>& Commands();

} // namespace facility::tool
