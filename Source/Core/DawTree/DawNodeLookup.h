#pragma once

#include "Core/DawTree/DawNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace tonvik::tomodel
{
/** The value of the node's first attribute of that name, or nothing. */
std::optional<std::string> text (const DawNode& node, std::string_view attributeName);

/** Whether the node's unsupported list holds an entry equal to `entry` byte for byte. */
bool hasUnsupported (const DawNode& node, std::string_view entry);

/** The node's first child named exactly `name`, or nullptr. */
const DawNode* firstChild (const DawNode& node, std::string_view name);
} // namespace tonvik::tomodel
