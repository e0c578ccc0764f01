#pragma once

#include "Core/Formats/Cubase/CubaseDocument.h"
#include "Core/Formats/Cubase/NamedValues.h"

#include <cstdint>
#include <optional>
#include <vector>

// The step sequencer's patterns rolled out into ordinary MIDI parts. Strict: every name, kind
// and range is tested, and whatever does not fit the one supported shape refuses its event.
namespace tonvik::cubase
{
struct DrumPatternResult
{
    /** One part per rolled-out event, in event order; notes in ticks from the part's start. */
    std::vector<CubasePart> parts;

    /** Events not rolled out. */
    int refused = 0;

    /** Active steps that gave no note. */
    int dropped = 0;
};

/** Where a pattern event places which pattern. */
struct PatternPlacement
{
    std::int64_t start = 0;

    /** 1 to 10,000,000 ticks. */
    std::int64_t length = 0;
    std::int64_t patternNumber = 0;

    /** The pattern's list inside the attribute tree; valid while the tree lives. */
    const NamedValue* pattern = nullptr;
};

/** The placement of an event among the attribute tree's "Patterns", when it is well formed. */
std::optional<PatternPlacement> patternEvent (const NamedValue& event, const NamedValue& patterns);

/** Rolls the track's pattern events out; melody trees go to rollOutMelodyPatterns. */
DrumPatternResult rollOutDrumPatterns (const NamedValue& attributes, const std::vector<NamedValue>& events);

DrumPatternResult rollOutMelodyPatterns (const NamedValue& attributes, const std::vector<NamedValue>& events);
} // namespace tonvik::cubase
