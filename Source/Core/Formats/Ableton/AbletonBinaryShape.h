#pragma once

#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <string>
#include <vector>

/*  The old binary generation names and nests some things otherwise than sets saved as XML:
    player tracks with a sequencer device, send tracks, a master chain with a master device,
    no mixer, no group ids, colour numbers and clip denominators of another meaning, and Audio
    Unit descriptions in attributes. These rewrite a read binary set into the XML generation's
    shape, so that one converter serves both. None of them fails: a missing element leaves its
    rule undone. */
namespace tonvik
{
/** Rewrites a binary set's "LiveSet" element in place and appends the findings of what the
    conversion cannot carry over: colour numbers removed, then cue points. */
void shapeAbletonBinary (XmlNode& liveSet, std::vector<ImportFinding>& findings);

/** Gives a parameter a leading "Manual" from its one automation event at Live's "before the
    song" time; does nothing for a null element, one with a Manual, or any other automation. */
void manualFromSingleEvent (XmlNode* parameter);

/** Copies the description attributes of every "AuPluginInfo" at or below `element` into
    value children where they have none; component codes only when they fit 32 bits. */
void shapeAudioUnits (XmlNode& element);

/** Removes colour numbers (adding those of tracks, scenes and clips to `removedColours`),
    audio clip sample volumes, and clip denominators that are no power-of-two exponent 0 to 4;
    the others become the denominator itself. */
void dropUnknownMeanings (XmlNode& element, std::int64_t& removedColours);

/** A new element with the single attribute "Value". */
XmlNode valueNode (std::string name, std::string value);
} // namespace tonvik
