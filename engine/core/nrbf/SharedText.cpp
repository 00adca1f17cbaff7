/*
 * Builds the shared string behind a text and supplies the one empty string that empty texts
 * return.
 */
#include "engine/core/nrbf/SharedText.hpp"

namespace facility::nrbf {

SharedText::SharedText(std::string_view value)
    : text(value.empty() ? nullptr : std::make_shared<const std::string>(value))
{}

const std::string& SharedText::None()
{
    static const std::string none;
    return none;
}

} // namespace facility::nrbf
