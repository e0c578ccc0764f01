#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"

#include <map>
#include <string>

namespace tonvik::tomodel
{
/** From the DAW id of a track's own Channel element to the DAW id of the track that owns it;
    an empty value when no single track does. */
using RoutingMap = std::map<std::string, std::string>;

/** Settles where every track and channel sends its output, once all are read: channels whose
    DAW id is not unique are removed; destinations that name nothing unique, or the element
    itself, are cleared; a track's inner channel stands for its track; and routing cycles are
    broken, reported as one tonvik::finding ("spurziel_kreis") finding counting the destinations removed. */
void resolveDestinations (Project& project, const RoutingMap& routing, std::string& findings, bool& first);
} // namespace tonvik::tomodel
