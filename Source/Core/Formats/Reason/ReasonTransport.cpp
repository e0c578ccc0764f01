/*
 * Works out a song's start tempo and time signature and whether either changes later. The clips of
 * the transport lanes are first read into points in song time; the collected lanes are then
 * weighed against the song's SNGI chunk. That chunk gives the tempo only when there is no tempo
 * lane, whereas the time signature needs it in any case and a clip at the start may override it. A
 * value that stays unclear is left out and reported as a finding.
 */
#include "Core/Formats/Reason/ReasonTransport.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Reason/ReasonChunks.h"
#include "Core/Formats/Reason/ReasonClipData.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace tonvik::reason
{
namespace
{
/** The start tempo in thousandths of a BPM (0 for none), filling the distinct values. */
std::uint32_t startTempo (const ReasonDocument& document, std::optional<std::uint64_t> info, const TransportLanes& lanes,
                          std::set<std::uint32_t>& values)
{
    // Once a tempo lane exists, its points alone decide: an unreadable or empty one gives 0 and
    // does not fall back to the tempo in SNGI.
    if (! lanes.tempoLaneSeen)
    {
        if (! info || document.payloadSize (*info) < 19)
            return 0;
        const auto tempo = readBe32 (document.payload (*info) + 9);
        values.insert (tempo);
        return tempo;
    }
    if (! lanes.tempoLanesReadable || lanes.tempoClips.empty())
        return 0;
    const SongPoint* earliest = nullptr;
    for (const auto& clip : lanes.tempoClips)
    {
        for (const auto& point : clip.points)
        {
            values.insert (point.value);
            // Strictly earlier, so of several points at the same time the first one read counts.
            if (earliest == nullptr || point.time < earliest->time)
                earliest = &point;
        }
    }
    // A first point later than 0 leaves the tempo before it open, so points at 480 and 960 give
    // none. Their values are in the set all the same and still count as changes.
    return earliest != nullptr && earliest->time == 0 ? earliest->value : 0;
}

/** The tempo changes of the tempo lanes' points, in time order. */
std::int64_t tempoChangesIn (const std::vector<SongClip>& clips)
{
    std::vector<SongPoint> points;
    for (const auto& clip : clips)
        points.insert (points.end(), clip.points.begin(), clip.points.end());
    // The clips need not come in time order. A stable sort keeps points at the same time in the
    // order they were read, so a jump keeps its direction.
    std::stable_sort (points.begin(), points.end(), [] (const SongPoint& a, const SongPoint& b) { return a.time < b.time; });
    return courseChanges (points, [] (const SongPoint& point) { return point.value; });
}

/** The time signatures of the signature clips besides the start signature. */
std::int64_t signaturesBesidesStart (const std::vector<SongClip>& clips, std::optional<std::pair<std::uint32_t, std::uint32_t>> start)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> course;
    if (start)
        course.push_back (*start);
    // The first point of a clip carries its signature, the numerator in the low byte and the
    // denominator above it: 1027 is 3/4.
    for (const auto& clip : clips)
        if (! clip.points.empty())
            course.emplace_back (clip.points.front().value & 0xFF, clip.points.front().value >> 8);
    return valuesBesidesStart (course, [] (const auto& signature) { return signature; });
}
} // namespace

bool usableSignature (std::uint32_t numerator, std::uint32_t denominator)
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0, 6 & 5 is 4. Zero would
    // pass that test and is ruled out before it.
    return numerator != 0 && denominator != 0 && (denominator & (denominator - 1)) == 0;
}

std::optional<XmlNode> tempoElement (std::uint32_t thousandths)
{
    const auto text = shortestNumberText (thousandths / 1000.0, false);
    if (! text)
        return std::nullopt;
    return xmlElement ("Tempo", { { "unit", "bpm" }, { "value", *text } });
}

XmlNode timeSignatureElement (std::uint32_t numerator, std::uint32_t denominator)
{
    return xmlElement ("TimeSignature", { { "numerator", std::to_string (numerator) }, { "denominator", std::to_string (denominator) } });
}

// Appends to the clips and adds to both counters without resetting them, so several lanes can be
// gathered into the same ones. An unreadable clip makes the result false, but the others are still
// taken.
bool readTransportLane (const ReasonDocument& document, std::uint64_t lane, std::vector<SongClip>& clips, std::int64_t& unreadable,
                        std::int64_t& extraPoints)
{
    bool readable = true;
    for (const auto clip : descendants (document, lane, "SNIF"))
    {
        const auto headChunk = childWithId (document, clip, "SNIC");
        const auto pointChunk = childWithId (document, clip, "SAUT");
        std::optional<ClipHead> head;
        std::optional<std::vector<Point>> points;
        if (headChunk && pointChunk)
        {
            head = readClipHead (document.payload (*headChunk), document.payloadSize (*headChunk));
            points = readPoints (document.payload (*pointChunk), document.payloadSize (*pointChunk));
        }
        if (! head || ! points)
        {
            ++unreadable;
            readable = false;
            continue;
        }
        SongClip songClip { head->position, head->length, {} };
        songClip.points.reserve (points->size());
        for (const auto& point : *points)
        {
            if (point.extra)
                ++extraPoints;
            // Point times count from the start of their clip: 240 in a clip at 7680 becomes 7920.
            // The sum is formed in 64 bits, so a late clip does not wrap.
            songClip.points.push_back ({ std::uint64_t { head->position } + point.time, point.value });
        }
        clips.push_back (std::move (songClip));
    }
    return readable;
}

Transport transportOf (const ReasonDocument& document, const TransportLanes& lanes)
{
    Transport transport;
    const auto info = firstDescendant (document, 0, "SNGI");

    std::set<std::uint32_t> tempoValues;
    // The set is filled even when no start tempo comes back, and decides further down whether the
    // tempo changes.
    if (const auto tempo = startTempo (document, info, lanes, tempoValues); tempo != 0)
    {
        transport.tempo = tempoElement (tempo);
        if (! transport.tempo)
        {
            // Time signature, changes and findings are not worked out in this case, so the flag
            // has to be looked at before the rest.
            transport.tempoUnwritable = true;
            return transport;
        }
    }
    else
    {
        transport.findings.push_back ({ tonvik::finding ("reason_tempo_unklar"), "", std::nullopt });
    }

    // The first flag needs a usable signature in SNGI and is cleared by any unusable clip; nothing
    // sets it again. The second says that a start signature has been found.
    bool valid = false, startKnown = false;
    std::pair<std::uint32_t, std::uint32_t> start;
    std::set<std::pair<std::uint32_t, std::uint32_t>> signatures;
    if (info && lanes.signatureLanesReadable && document.payloadSize (*info) >= 19)
    {
        const std::uint32_t numerator = document.payload (*info)[17];
        const std::uint32_t denominator = document.payload (*info)[18];
        if (usableSignature (numerator, denominator))
        {
            start = { numerator, denominator };
            signatures.insert (start);
            valid = startKnown = true;
        }
    }
    for (const auto& clip : lanes.signatureClips)
    {
        if (clip.points.empty())
            continue;
        const auto value = clip.points.front().value;
        const auto numerator = value & 0xFF;
        const auto denominator = value >> 8;
        // Below 256 there is no denominator. One unusable clip withdraws the time signature for
        // the whole song, and the report of its changes too.
        if (value < 256 || ! usableSignature (numerator, denominator))
        {
            valid = false;
            continue;
        }
        signatures.insert ({ numerator, denominator });
        // A clip at the very start that has a length replaces the signature from SNGI; if there
        // are several, the last one counts.
        if (clip.position == 0 && clip.length != 0)
        {
            start = { numerator, denominator };
            startKnown = true;
        }
    }
    if (valid && startKnown)
        transport.timeSignature = timeSignatureElement (start.first, start.second);
    else
        transport.findings.push_back ({ tonvik::finding ("reason_taktart_unklar"), "", std::nullopt });

    // Counts distinct values, so a lane that repeats 120000 at several points is no change.
    transport.tempoChanges = tempoValues.size() >= 2;
    transport.signatureChanges = valid && signatures.size() >= 2;

    // The tree only says that they change; the changes themselves are left out.
    if (transport.tempoChanges)
        countedFinding (transport.findings, tonvik::finding ("tempowechsel_nicht_uebernommen"), "Tempowechsel", tempoChangesIn (lanes.tempoClips));
    if (transport.signatureChanges)
        countedFinding (transport.findings, tonvik::finding ("taktart_wechsel_nicht_uebernommen"), "Taktarten",
                        signaturesBesidesStart (lanes.signatureClips, startKnown ? std::optional (start) : std::nullopt));
    return transport;
}
} // namespace tonvik::reason
