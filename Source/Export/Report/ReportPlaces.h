#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/** The places and item words an export names for what it left out, in the user's words. The
    export plan writes them in one fixed form ("track Bass, beat 16.3", "timeline, beat 4",
    "Marker", "Time signature change 7/8"); the report shows them in the user's language with
    the language's decimal mark. Names the project gave keep their spelling. */
namespace tonvik
{
/** Whether `text` is a beat number as the plan writes it: digits with at most one point
    inside ("16.3"). */
bool isPlanBeatNumber (const std::string& text);

/** The plan's place before any beat ("track Bass", "timeline") in the user's words; a place of
    any other form as it stands. */
juce::String reportPlacePrefix (const std::string& prefix);

/** A place with the beats it names: the prefix, then ", beat" and the one beat or ", beats" and
    the beats, each in the language's form, apart by its list separator. */
juce::String reportBeatPlace (const std::string& prefix, const std::vector<std::string>& beats);

/** A whole place of the plan ("track Bass, beat 16.3") in the user's words. */
juce::String reportPlace (const std::string& where);

/** An item named with the export's own word ("Clip", "Marker", "Bass note 5") in the user's
    words; any other item, the name of something in the project, as it stands. */
juce::String reportItem (const std::string& item);
} // namespace tonvik
