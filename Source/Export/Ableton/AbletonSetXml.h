#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <map>

/** Reaching into the parsed Live 10 templates. Live keeps almost every value as the "Value"
    attribute of a child element a few levels down. */
namespace abletonXml
{
/** The element reached by taking, for each "/"-separated name in turn, the first child of
    that name; the element itself for an empty path; null as soon as a step finds none. */
juce::XmlElement* childPath (juce::XmlElement* element, juce::StringRef path);

/** Sets "Value" on the element at the path; nothing when the path is not found. */
void setValue (juce::XmlElement* element, juce::StringRef path, const juce::String& text);

/** The shortest digits without exponent, or the empty text for a value that is not finite. */
juce::String number (double value);
} // namespace abletonXml

/** Old target id text to the new one given to it in a copy. */
using AbletonTargetMap = std::map<juce::String, juce::String>;

/** Live links automation and modulation to a parameter through the "Id" of an element whose
    name ends in "Target" or starts with "ControllerTargets."; "PointeeId" elements refer to it. */
bool isAbletonPointeeTarget (const juce::String& name);

/** Gives every target with an "Id" in the element (itself first, then depth first in document
    order) the next id from `nextId`, recording old to new in `map` (a repeated old id maps to
    the newest). */
void remapCopiedTargets (juce::XmlElement& element, std::int64_t& nextId, AbletonTargetMap& map);

/** Points every "PointeeId" whose value is a key of `map` at the new id; other values stay. */
void remapCopiedPointees (juce::XmlElement& element, const AbletonTargetMap& map);

/** Both walks with a fresh map: a copied track or device gets targets of its own. */
void renewCopiedTrackTargets (juce::XmlElement& element, std::int64_t& nextId);

/** Renumbers every target of the set from its "NextPointeeId" up and moves that value past the
    last one, so ids are unique and every reference follows its target. False, changing
    nothing, when "NextPointeeId" is missing or not above 0. */
bool renumberAbletonTargets (juce::XmlElement& liveSet);

/** The "NextPointeeId" value of the set when it is a whole number above 0, else 0. */
std::int64_t abletonNextPointeeId (juce::XmlElement& liveSet);
