/*
 * Fills an arrangement's ruler marks and its coloured sections from the stored project rows.
 * barLengthOf supplies either a bar length or a reason, and fillRulerAndSections uses that to
 * choose between a bar grid and a seconds ruler before it adds the sections. The end fields of the
 * ArrangementData must be set beforehand, as every step reads them. The steps share gridReason: it
 * starts as the bar length's reason, a failing step may replace it, and a seconds ruler that gets
 * marks clears it. Marks and sections are appended, never cleared first.
 */
#include "ViewModel/RulerSections.h"

#include "Core/Music/Bars.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/ColourText.h"
#include "ViewModel/Project/PageCalcs.h"
#include "ViewModel/StoredPath.h"
#include "ViewModel/StoredText.h"

#include <algorithm>
#include <cmath>

namespace
{
juce::String twoDigits (std::int64_t n)
{
    return juce::String (n).paddedLeft ('0', 2);
}

// "1:05" below an hour, "1:00:00" from there on.
juce::String clockText (std::int64_t seconds)
{
    // 65 seconds give "1:05"; 3725 give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05".
    if (seconds < 3600)
        return juce::String (seconds / 60) + ":" + twoDigits (seconds % 60);
    return juce::String (seconds / 3600) + ":" + twoDigits ((seconds / 60) % 60) + ":" + twoDigits (seconds % 60);
}

// Minutes and seconds of a bar start, only where the tempo is one fixed readable number.
juce::String barStartTime (std::int64_t ticks, const TonvikQueries::ProjectMetaRow& meta)
{
    // An empty result leaves the mark in place and only takes away its time.
    if (! meta.tempo || meta.tempoAutomated)
        return {};
    const auto seconds = tonvik::ticksToSeconds (ticks, *meta.tempo);
    if (! seconds.known)
        return {};
    // The range test must precede the cast: it keeps the number well inside what a 64-bit integer
    // can hold. Minutes are not carried into hours here, so 3725 seconds read "62:05", unlike in
    // clockText.
    const auto whole = tonvik::roundHalfAway (seconds.value);
    if (! whole || *whole < 0 || *whole > 1.0e15)
        return {};
    const auto s = (std::int64_t) *whole;
    return juce::String (s / 60) + ":" + twoDigits (s % 60);
}

// The tempo is stored as text, so its presence alone does not make it usable; it has to parse as
// well.
bool readableTempo (const TonvikQueries::ProjectMetaRow& meta)
{
    return meta.tempo && tonvik::tempoBpm (*meta.tempo).known;
}

void fillBarGrid (ArrangementData& data, std::int64_t barTicks, const TonvikQueries::ProjectMetaRow& meta)
{
    if (! data.endKnown)
    {
        data.gridReason = TRANS ("no bar grid: no clips with known length");
        return;
    }

    const auto starts = tonvik::barStarts (barTicks, data.endTicks);
    if (! starts.known)
    {
        data.gridReason = TRANS ("no bar grid: too many bars");
        return;
    }

    // Shifts only the printed number, not the position: with an offset of 3, the bar numbered 1 is
    // labelled "4" at its unchanged tick.
    const auto offset = (std::int64_t) meta.barOffset.value_or (0);
    data.marks.reserve (starts.value.size());
    for (const auto& start : starts.value)
        data.marks.push_back ({ start.tick, juce::String (start.number + offset), barStartTime (start.tick, meta), true });

    if (data.marks.empty() && data.gridReason.isEmpty())
        data.gridReason = TRANS ("no bar grid: arrangement ends before bar 1");
}

void fillSections (ArrangementData& data, const TonvikQueries::ProjectViewRows& rows, const juce::String& title,
                   bool& unreadableColour)
{
    if (! hasCalc (rows.calcs, PageCalcs::markerUnit.name))
    {
        data.sectionsReason = ClipTexts::notRecorded (PageCalcs::markerUnit.label());
        return;
    }
    if (! data.endKnown)
    {
        data.sectionsReason = TRANS ("no sections: no arrangement end");
        return;
    }

    // A marker with its time already converted. The pointer refers into rows.markers, which
    // outlives this function's use of it.
    struct Kept
    {
        std::int64_t tick;
        const TonvikQueries::MarkerRow* marker;
    };
    std::vector<Kept> kept;
    for (const auto& marker : rows.markers)
    {
        const auto tick = tonvik::beatsToTicks (marker.time);
        if (! tick.known)
        {
            juce::Logger::writeToLog ("Project view | marker with unreadable beat time | " + title);
            continue;
        }
        // A marker exactly at the end passes here but yields no section, because its length would
        // be zero.
        if (tick.value >= 0 && tick.value <= data.endTicks)
            kept.push_back ({ tick.value, &marker });
    }
    // The stable sort keeps markers on the same tick in their stored order, which decides below
    // which of them gets the section.
    std::stable_sort (kept.begin(), kept.end(), [] (const Kept& a, const Kept& b) { return a.tick < b.tick; });

    for (size_t i = 0; i < kept.size(); ++i)
    {
        // Each section ends where the next marker begins, the last one at the arrangement's end.
        // With markers at 0, 960 and 960 and an end of 3840, the first covers 0 to 960, the second
        // is empty and skipped, and the third covers 960 to 3840. Time before the first marker
        // belongs to no section.
        const auto end = i + 1 < kept.size() ? kept[i + 1].tick : data.endTicks;
        if (end <= kept[i].tick)
            continue;
        const auto& marker = *kept[i].marker;
        const auto colour = tonvik::readColour (marker.color, unreadableColour).value_or (tonvik::neutralSectionColour);
        data.sections.push_back ({ kept[i].tick, end,
                                   marker.name ? storedText (*marker.name) : juce::String(), colour });
    }
}
} // namespace

BarLength barLengthOf (const TonvikQueries::ProjectMetaRow& meta)
{
    BarLength result;
    if (meta.timeSigAutomated)
    {
        result.reason = TRANS ("no bar grid: the time signature varies");
        return result;
    }
    if (! meta.timeSigNum || ! meta.timeSigDen)
    {
        result.reason = TRANS ("no bar grid: no time signature");
        return result;
    }

    const auto bar = tonvik::barLength (*meta.timeSigNum, *meta.timeSigDen);
    if (! bar.known)
    {
        // Only this reason code gets a text of its own; any other failure reads as a missing time
        // signature.
        result.reason = bar.reason == "nicht_ganzzahlig" ? TRANS ("no bar grid: the time signature does not divide evenly")
                                                         : TRANS ("no bar grid: no time signature");
        return result;
    }

    result.ticks = bar.value;
    // A beat is computed as a bar with numerator 1, so in 6/8 it is one eighth. If that fails, the
    // bar length still stands and beatTicks stays 0.
    if (const auto beat = tonvik::barLength ("1", *meta.timeSigDen); beat.known)
        result.beatTicks = beat.value;
    return result;
}

bool arrangementTimeIsCertain (const TonvikQueries::ProjectMetaRow& meta)
{
    // Tested first, so an automated tempo makes the time uncertain for the "c64" format too.
    if (meta.tempoAutomated)
        return false;
    if (readableTempo (meta))
        return true;
    return meta.sourceFormat == "c64" && StoredPath::extension (meta.path).equalsIgnoreCase ("sid");
}

void fillSecondsRuler (ArrangementData& data, const TonvikQueries::ProjectMetaRow& meta, bool approximate,
                       const tonvik::TempoMap* tempoMap)
{
    if (! data.endKnown)
        return;

    // A starting value only; both branches below replace it or return.
    auto seconds = tonvik::Value<std::vector<std::int64_t>>::none ("kein_tempo");
    if (tempoMap != nullptr && tempoMap->valid())
        seconds = tonvik::secondMarks (*tempoMap, data.endTicks);
    else
    {
        // The fallback of 120 serves projects whose time is certain without a readable tempo,
        // which arrangementTimeIsCertain allows for "sid" files.
        const std::string tempo = readableTempo (meta) ? *meta.tempo : std::string ("120");
        const auto ticksPerSecond = tonvik::secondsToTicks (1.0, tempo);
        if (! ticksPerSecond.known)
            return;
        seconds = tonvik::secondMarks (ticksPerSecond.value, data.endTicks);
    }
    if (! seconds.known)
    {
        // An arrangement that ends at or before 0 has no seconds; its bar reason stands.
        if (seconds.reason == "zu_viele_sekunden")
            data.gridReason = TRANS ("no bar grid: too many bars");
        return;
    }

    const juce::String sign = approximate ? "~" : "";
    data.marks.reserve (seconds.value.size());
    // The index is the second itself: entry 65 is labelled "1:05", or "~1:05" when approximate.
    for (size_t k = 0; k < seconds.value.size(); ++k)
        data.marks.push_back ({ seconds.value[k], sign + clockText ((std::int64_t) k), {}, true });

    // The reason is cleared only when marks exist; otherwise the explanation for the missing bar
    // grid remains.
    data.secondsRuler = ! data.marks.empty();
    if (data.secondsRuler)
        data.gridReason = {};
}

void fillRulerAndSections (ArrangementData& data, const TonvikQueries::ProjectViewRows& rows, const BarLength& barLength,
                           const juce::String& title, bool& unreadableColour, const tonvik::TempoMap* tempoMap)
{
    const auto& meta = rows.meta;
    data.gridReason = barLength.reason;
    data.beatTicks = barLength.ticks ? barLength.beatTicks : 0;

    if (barLength.ticks)
        fillBarGrid (data, *barLength.ticks, meta);

    data.timeCertain = arrangementTimeIsCertain (meta);

    // Seconds replace bars only when there is no bar length. A known bar length whose grid fails,
    // for example with too many bars, keeps its reason and gets no seconds ruler.
    if (! barLength.ticks)
    {
        // A readable tempo that is not certain can only be an automated one, so the second branch
        // marks its labels as approximate, even when a valid tempo map places the marks. With
        // neither, the ruler stays empty.
        if (data.timeCertain)
            fillSecondsRuler (data, meta, false, tempoMap);
        else if (readableTempo (meta))
            fillSecondsRuler (data, meta, true, tempoMap);
    }

    fillSections (data, rows, title, unreadableColour);
}
