#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Findings/FindingCodes.h"

#include <string>

namespace tonvik::tomodel
{
/** Turns the finding texts the check left on the node and its descendants (depth first) into
    findings: a count of omitted parts ("DAWproject-Teil: N") becomes one
    tonvik::finding ("dawproject_teil_ausgelassen") per node when above zero; every other text becomes
    tonvik::finding ("automation_nicht_uebernommen"). */
void addReaderFindings (const DawNode& node, std::string& findings, bool& first);
} // namespace tonvik::tomodel
