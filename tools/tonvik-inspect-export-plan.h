// The export plan of a stored project, for "tonvik-inspect --export-plan DB UID [--switches TSMI]":
// the project loaded as the export loads it, the plan built with the four switches (tempo
// changes, stretched audio, missing tempo, split inner clips; "1100" unless given), written as
// one JSON object, its reasons in the user's language. A stopped plan is a result too.

#pragma once

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Data/JsonValue.h"
#include "Core/Bytes/NumberText.h"
#include "Export/Report/ReportText.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace exportPlanInspect
{
// Returns no value for anything but four characters of 0 and 1, so the caller has to handle a
// mistyped argument itself.
inline std::optional<tonvikExport::PlanSwitches> switchesOf (const std::string& digits)
{
    // The length is tested first, which makes the four indexes below valid; an empty text fails
    // here too.
    if (digits.size() != 4 || digits.find_first_not_of ("01") != std::string::npos)
        return std::nullopt;
    // The values are assigned by position, so the members of PlanSwitches must keep the order of
    // the digits. "1100" gives true, true, false, false.
    return tonvikExport::PlanSwitches { digits[0] == '1', digits[1] == '1', digits[2] == '1', digits[3] == '1' };
}

/** A reason of the plan in the user's language. */
inline std::string shownReason (const std::string& reason)
{
    // The reason is decoded explicitly as UTF-8, since a juce::String built from a plain char
    // pointer expects ASCII; toStdString turns the result back into UTF-8.
    return tonvik::reportReason (juce::String::fromUTF8 (reason.c_str())).toStdString();
}

inline std::string number (double value)
{
    return tonvik::shortestNumberText (value, true).value_or ("null");
}

// Dereferencing gives a double, which selects the overload above, so an absent value and a number
// without a text both end as null.
inline std::string number (const std::optional<double>& value)
{
    return value.has_value() ? number (*value) : "null";
}

inline std::string number (const std::optional<std::int32_t>& value)
{
    return value.has_value() ? std::to_string (*value) : "null";
}

// Needed because std::to_string would write a bool as 1 or 0, which JSON readers take for numbers.
inline std::string flag (bool value)
{
    return value ? "true" : "false";
}

inline std::string text (const std::string& value)
{
    return tonvik::jsonString (value);
}

// Write must return finished JSON, as nothing is escaped here. The separator hangs on a flag, not
// on the length of the text, so it stays right whatever write returns; no items give "[]".
template <typename Items, typename Write>
std::string list (const Items& items, Write&& write)
{
    std::string json = "[";
    bool first = true;
    for (const auto& item : items)
    {
        if (! first)
            json += ',';
        json += write (item);
        first = false;
    }
    return json + "]";
}

inline std::string trackJson (const tonvikExport::Track& t)
{
    using namespace tonvikExport;
    // The namespace is opened inside the function so that the lambdas can use the short type names
    // without spreading them to files that include this header. noteCount is the size of the list
    // written next to it, so the two agree.
    return "{\"name\":" + text (t.name) + ",\"id\":" + text (t.id) + ",\"contentType\":" + text (t.contentType)
         + ",\"muted\":" + flag (t.muted) + ",\"color\":" + text (t.color) + ",\"parent\":" + text (t.parent)
         + ",\"destination\":" + text (t.destination) + ",\"volume\":" + number (t.volume) + ",\"pan\":" + number (t.pan)
         + ",\"noteCount\":" + std::to_string (t.notes.size())
         + ",\"notes\":" + list (t.notes, [] (const Note& n)
           {
               return "{\"start\":" + number (n.start) + ",\"length\":" + number (n.length) + ",\"pitch\":" + std::to_string (n.pitch)
                    + ",\"velocity\":" + std::to_string (n.velocity) + ",\"channel\":" + std::to_string (n.channel)
                    + ",\"muted\":" + flag (n.muted) + ",\"section\":" + std::to_string (n.section) + "}";
           })
         + ",\"midiSections\":" + list (t.midiSections, [] (const MidiSection& s)
           {
               return "{\"start\":" + number (s.start) + ",\"end\":" + number (s.end) + ",\"name\":" + text (s.name)
                    + ",\"color\":" + text (s.color) + ",\"muted\":" + flag (s.muted) + "}";
           })
         + ",\"audioSections\":" + list (t.audioSections, [] (const AudioSection& s)
           {
               return "{\"start\":" + number (s.start) + ",\"end\":" + number (s.end) + ",\"sampleStart\":" + number (s.sampleStart)
                    + ",\"sampleEnd\":" + number (s.sampleEnd) + ",\"samplePath\":" + text (s.samplePath)
                    + ",\"skipReason\":" + text (s.skipReason) + ",\"muted\":" + flag (s.muted) + "}";
           })
         + ",\"curveEvents\":" + list (t.curveEvents, [] (const CurveEvent& e)
           {
               // A curve event is a bare array of four numbers without keys, so their order is the
               // format: tick 960, status 176, data1 7 and data2 100 give [960,176,7,100].
               return "[" + std::to_string (e.tick) + "," + std::to_string (e.status) + "," + std::to_string (e.data1) + ","
                    + std::to_string (e.data2) + "]";
           })
         + ",\"instrumentSamples\":" + list (t.instrumentSamples, [] (const InstrumentSampleRef& s)
           {
               return "{\"path\":" + text (s.path) + ",\"device\":" + text (s.device) + ",\"part\":" + text (s.part)
                    + ",\"keyLow\":" + number (s.keyLow) + ",\"keyHigh\":" + number (s.keyHigh) + "}";
           })
         + "}";
}

inline std::string planJson (const tonvikExport::Plan& plan)
{
    using namespace tonvikExport;
    // Adds up the notes of all tracks for the plan's own noteCount: tracks with 3, 0 and 5 notes
    // give 8, and a plan without tracks gives 0.
    std::size_t notes = 0;
    for (const auto& track : plan.tracks)
        notes += track.notes.size();
    const bool stopped = ! plan.complete;
    // The first omitted entry supplies the stop reason, so the order of that list matters; the
    // entry appears again under "omitted". A complete plan gives null even when it omits
    // something. The test for an empty list must come before front(), which is undefined on an
    // empty vector.
    return "{\"stopped\":" + flag (stopped)
         + ",\"stopReason\":" + (stopped && ! plan.omitted.empty() ? text (shownReason (plan.omitted.front().reason)) : std::string ("null"))
         + ",\"baseTempo\":" + number (plan.baseTempo) + ",\"numerator\":" + std::to_string (plan.numerator)
         + ",\"denominator\":" + std::to_string (plan.denominator) + ",\"tempoAutomated\":" + flag (plan.tempoAutomated)
         + ",\"signatureAutomated\":" + flag (plan.signatureAutomated)
         + ",\"tempoChanges\":" + std::to_string (plan.tempoChanges.size())
         + ",\"trackCount\":" + std::to_string (plan.tracks.size()) + ",\"noteCount\":" + std::to_string (notes)
         + ",\"tracks\":" + list (plan.tracks, trackJson)
         + ",\"channels\":" + list (plan.channels, [] (const tonvik::Channel& c)
           {
               // An absent name or role becomes null, which keeps it apart from one that is
               // present but empty.
               return "{\"id\":" + text (c.dawId) + ",\"name\":" + (c.name ? text (*c.name) : std::string ("null"))
                    + ",\"role\":" + (c.role ? text (*c.role) : std::string ("null")) + "}";
           })
         + ",\"markers\":" + list (plan.markers, [] (const Marker& m)
           { return "{\"beat\":" + number (m.beat) + ",\"name\":" + text (m.name) + "}"; })
         + ",\"omitted\":" + list (plan.omitted, [] (const Omitted& o)
           { return "{\"item\":" + text (o.item) + ",\"reason\":" + text (shownReason (o.reason)) + ",\"where\":" + text (o.where) + "}"; })
         + ",\"unplacedSamples\":" + list (plan.unplacedSamples, text)
         + ",\"notices\":" + list (plan.notices, text) + "}";
}

/** Prints the plan of the project with the given id; returns the load's error text, empty
    when the plan was printed. */
inline juce::String printPlan (TonvikDatabase& database, long long projectId, const tonvikExport::PlanSwitches& switches)
{
    // Filled by the load below; when that reports an error the function returns before building a
    // plan, so nothing is printed.
    tonvik::Project project;
    if (auto error = TonvikQueries::loadArrangementExportProject (database, projectId, project); error.isNotEmpty())
        return error;
    // A stopped plan is printed like a complete one and also returns the empty text, so callers
    // must look at "stopped" in the JSON to tell them apart.
    std::cout << planJson (tonvikExport::buildArrangementPlan (project, switches)) << '\n';
    return {};
}
} // namespace exportPlanInspect
