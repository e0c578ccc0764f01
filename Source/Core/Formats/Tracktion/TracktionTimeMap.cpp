/*
 * Checks an edit's tempo points and signatures and merges them into sections of constant tempo and
 * denominator, through which seconds, edit beats and quarter notes are converted. Each section
 * stores its start in all three units, so a query finds its section by binary search and
 * extrapolates from that start. Building comes first: until both lists have passed their checks
 * the map stays unready and its queries return nothing. Notes placed in seconds take a simpler
 * road, a single beats-per-second rate, which exists only when one tempo and one 4/4 signature
 * cover the whole edit.
 */
#include "Core/Formats/Tracktion/TracktionTimeMap.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Music/LastAtEachTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace tonvik
{
namespace
{
// A point without a curve does not count as a step.
bool stepsToNext (const TracktionPoint& point)
{
    return point.curve && (*point.curve == 1.0 || *point.curve == -1.0);
}

// Expects the output of tracktionTempoCourse, where points at the same beat are already merged;
// any beats still equal or descending are refused.
bool validTempos (const std::vector<TracktionPoint>& points)
{
    if (points.empty())
        return false;
    if (std::any_of (points.begin(), points.end(), [] (const TracktionPoint& p) { return ! std::isfinite (p.startBeat) || ! std::isfinite (p.bpm); }))
        return false;
    if (points.front().startBeat != 0 || ! (points.front().bpm > 0))
        return false;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (! (points[i].bpm > 0) || ! (points[i].startBeat > points[i - 1].startBeat))
            return false;
    // Ramps are not followed: every point but the last must step to the next one.
    return std::all_of (points.begin(), points.end() - 1, stepsToNext);
}

bool usableDenominator (std::int32_t denominator)
{
    return denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16 || denominator == 32;
}

// Takes a copy because it sorts. Unlike tempos, two signatures at one beat are refused, not
// merged.
bool validSignatures (std::vector<TracktionSignature> signatures)
{
    if (signatures.empty())
        return false;
    // Must come before the sort, as a NaN beat would break the ordering std::sort relies on.
    if (std::any_of (signatures.begin(), signatures.end(), [] (const TracktionSignature& s) { return ! std::isfinite (s.startBeat); }))
        return false;
    std::sort (signatures.begin(), signatures.end(),
               [] (const TracktionSignature& a, const TracktionSignature& b) { return a.startBeat < b.startBeat; });
    if (signatures.front().startBeat != 0)
        return false;
    for (std::size_t i = 0; i < signatures.size(); ++i)
    {
        if (signatures[i].numerator <= 0 || ! usableDenominator (signatures[i].denominator))
            return false;
        if (i > 0 && ! (signatures[i].startBeat > signatures[i - 1].startBeat))
            return false;
    }
    return true;
}

/** The last entry whose key is at most x, found by binary search; nothing before the first. */
template <typename Key>
const TracktionTimeSection* sectionAt (const std::vector<TracktionTimeSection>& sections, double x, Key key)
{
    // The key must ascend over the sections. With starts 0, 4 and 8, x = 4 gives the second
    // section and x = 3.9 the first, so a boundary belongs to the section it opens.
    const auto after = std::upper_bound (sections.begin(), sections.end(), x, [&key] (double value, const TracktionTimeSection& s) { return value < key (s); });
    return after == sections.begin() ? nullptr : &*(after - 1);
}

bool usableArgument (const TracktionTimeMap& map, double x)
{
    return map.ready && ! map.sections.empty() && std::isfinite (x) && x >= 0;
}

// Large but finite arguments can still overflow in the arithmetic; such a result becomes no
// answer.
std::optional<double> finite (double value)
{
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}
} // namespace

std::vector<TracktionPoint> tracktionTempoCourse (const std::vector<TracktionPoint>& points)
{
    // Non-finite beats cannot be ordered, so the list goes back untouched and validTempos refuses
    // it.
    if (std::any_of (points.begin(), points.end(), [] (const TracktionPoint& p) { return ! std::isfinite (p.startBeat); }))
        return points;
    // Real edits hold several points at one beat; the last one saved is the one that plays.
    return lastAtEachTime (points, [] (const TracktionPoint& p) { return p.startBeat; });
}

std::optional<double> TracktionTimeMap::secondsToBeats (double x) const
{
    if (! usableArgument (*this, x))
        return std::nullopt;
    const auto* section = sectionAt (sections, x, [] (const TracktionTimeSection& s) { return s.seconds; });
    if (section == nullptr)
        return std::nullopt;
    // Quarters per minute times denominator / 4 gives beats per minute, and dividing by 60 as well
    // makes 240. At 120 bpm under a denominator of 8, one second is 120 * 8 / 240 = 4 eighths.
    return finite (section->beat + ((x - section->seconds) * section->bpm) * section->denominator / 240.0);
}

std::optional<double> TracktionTimeMap::beatsToQuarters (double x) const
{
    if (! usableArgument (*this, x))
        return std::nullopt;
    const auto* section = sectionAt (sections, x, [] (const TracktionTimeSection& s) { return s.beat; });
    if (section == nullptr)
        return std::nullopt;
    // One beat is 4 / denominator quarters: six eighths make 3.
    return finite (section->quarters + (x - section->beat) * 4.0 / section->denominator);
}

std::optional<std::int32_t> TracktionTimeMap::denominatorAt (double x) const
{
    if (! usableArgument (*this, x))
        return std::nullopt;
    const auto* section = sectionAt (sections, x, [] (const TracktionTimeSection& s) { return s.beat; });
    if (section == nullptr)
        return std::nullopt;
    return section->denominator;
}

TracktionTimeMap makeTracktionTimeMap (const TracktionEdit& edit)
{
    TracktionTimeMap map;
    const auto tempos = tracktionTempoCourse (edit.tempos);
    map.temposValid = validTempos (tempos);
    if (map.temposValid)
        map.temposReplaced = edit.tempos.size() - tempos.size();
    map.signaturesValid = validSignatures (edit.signatures);
    // The two validity flags stay set for the caller to see which list failed; sections remain
    // empty.
    if (! map.temposValid || ! map.signaturesValid)
        return map;

    auto signatures = edit.signatures;
    std::sort (signatures.begin(), signatures.end(),
               [] (const TracktionSignature& a, const TracktionSignature& b) { return a.startBeat < b.startBeat; });
    std::vector<double> boundaries { 0.0 };
    for (const auto& point : tempos)
        boundaries.push_back (point.startBeat);
    for (const auto& signature : signatures)
        boundaries.push_back (signature.startBeat);
    std::sort (boundaries.begin(), boundaries.end());
    // std::unique drops only neighbouring equals, hence the sort before it. Beat 0 occurs at least
    // three times here and must give one section.
    boundaries.erase (std::unique (boundaries.begin(), boundaries.end()), boundaries.end());

    // Both lists are sorted and start at 0, so each boundary's tempo and denominator are those
    // of the last entry at or before it.
    std::size_t tempo = 0, signature = 0;
    for (const auto beat : boundaries)
    {
        while (tempo + 1 < tempos.size() && tempos[tempo + 1].startBeat <= beat)
            ++tempo;
        while (signature + 1 < signatures.size() && signatures[signature + 1].startBeat <= beat)
            ++signature;
        TracktionTimeSection section { beat, 0.0, 0.0, tempos[tempo].bpm, signatures[signature].denominator };
        if (! map.sections.empty())
        {
            const auto& previous = map.sections.back();
            // The inverse of the formula in secondsToBeats, so the two must change together. With
            // 120 bpm from beat 0, 60 bpm from beat 4 and 4/4 throughout, the section at beat 4
            // starts at 4 * 240 / (120 * 4) = 2 seconds and one at beat 8 would start at 6.
            section.seconds = previous.seconds + (beat - previous.beat) * 240.0 / (previous.bpm * previous.denominator);
            section.quarters = previous.quarters + (beat - previous.beat) * 4.0 / previous.denominator;
        }
        map.sections.push_back (section);
    }
    map.ready = true;
    return map;
}

bool tracktionDenominatorsUnchecked (const TracktionEdit& edit)
{
    const std::string_view version (edit.appVersion);
    const auto digit = version.find_first_of ("0123456789");
    if (digit != std::string_view::npos)
    {
        double number = 0;
        // Parsing stops at the first character that cannot continue the number, so "10.2.1" reads
        // as 10.2 and counts as below 11.
        const auto [end, error] = std::from_chars (version.data() + digit, version.data() + version.size(), number);
        if (error == std::errc() && number < 11.0)
            return std::any_of (edit.signatures.begin(), edit.signatures.end(), [] (const TracktionSignature& s) { return s.denominator != 4; });
    }
    return false;
}

std::optional<double> tracktionSecondsBeatRate (const TracktionEdit& edit, const TracktionTimeMap& timeMap)
{
    if (! timeMap.ready || edit.signatures.size() != 1 || edit.signatures.front().denominator != 4)
        return std::nullopt;
    // Counted after merging, so several points at one beat still pass as a single tempo.
    const auto course = tracktionTempoCourse (edit.tempos);
    if (course.size() != 1)
        return std::nullopt;
    // Under 4/4 a beat is a quarter, so 120 bpm gives 2 beats per second.
    return course.front().bpm / 60.0;
}

void tracktionNoteFromSeconds (TracktionNote& note, double beatsPerSecond)
{
    if (! tracktionNoteInSeconds (note) || ! std::isfinite (note.time) || ! std::isfinite (note.length))
        return;
    // Through the text a beat would be written as, so that a beat from seconds is the number an
    // edit giving that beat would hold.
    const auto beatText = numberAttributeText (note.time * beatsPerSecond);
    note.beat = readFiniteDouble (beatText).value_or (tracktionUnread);
    // Once set, the note no longer counts as placed in seconds, so a second pass leaves it alone
    // and does not scale its length again.
    note.beatGiven = ! beatText.empty();
    // The length is overwritten in place, from seconds to beats, while the time keeps its seconds.
    // At 2 beats per second, time 1.5 and length 0.25 become beat 3 and length 0.5.
    note.length = readFiniteDouble (numberAttributeText (note.length * beatsPerSecond)).value_or (tracktionUnread);
}

bool tracktionNotesInSeconds (const TracktionEdit& edit, const TracktionTimeMap& timeMap)
{
    if (! tracktionSecondsBeatRate (edit, timeMap))
        return false;
    return std::any_of (edit.clips.begin(), edit.clips.end(), [] (const TracktionClip& clip)
    { return std::any_of (clip.notes.begin(), clip.notes.end(), tracktionNoteInSeconds); });
}

void tracktionNotesFromSeconds (TracktionEdit& edit, const TracktionTimeMap& timeMap)
{
    if (! tracktionNotesInSeconds (edit, timeMap))
        return;
    // The check above succeeds only when a rate exists, so the optional holds a value here.
    const auto beatsPerSecond = *tracktionSecondsBeatRate (edit, timeMap);
    for (auto& clip : edit.clips)
        for (auto& note : clip.notes)
            tracktionNoteFromSeconds (note, beatsPerSecond);
}
} // namespace tonvik
