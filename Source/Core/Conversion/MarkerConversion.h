#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"

#include <string>
#include <string_view>

namespace tonvik::tomodel
{
/** The markers below `element` in document order, clips not entered; `timeUnit` is the unit
    in effect at the element. A marker not timed in beats, or whose time is no tick count, is
    reported (tonvik::finding ("marker_zeit_nicht_in_schlaegen"), tonvik::finding ("marker_zeit_keine_zahl")) and left out. */
void addMarkers (Project& project, const DawNode& element, std::string_view timeUnit,
                 std::string& findings, bool& first);
} // namespace tonvik::tomodel
