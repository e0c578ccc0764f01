/*
 * Turns a read project into a tree of transport, structure and arrangement, together with findings
 * about what could not be carried over. One walk over the tracks fills the lanes and the structure
 * while shared counters collect what was dropped; the counters become findings only after that
 * walk. Audio clips that name a file are also listed by lane and clip index, so those indexes have
 * to match the order in which the tree is built. A tempo or a MIDI part that cannot be written
 * ends the conversion early, with an error and no project.
 */
#include "Core/Formats/Cubase/CubaseConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Cubase/CubaseConversionSteps.h"
#include "Core/Formats/Cubase/CubaseTime.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <array>
#include <cmath>
#include <utility>

namespace tonvik
{
namespace
{
constexpr double ticksPerQuarter = 480.0;

/** How many unknown class names the detail of their finding lists; fuzzed files hold many. */
constexpr int namedUnknownClasses = 8;

/** How a finding's detail reads: a fixed text, or the count followed by a text. */
struct FindingText
{
    std::string_view code;
    std::string_view text;
    bool countFirst;

    /** The row stands for every code that begins with `code`. */
    bool prefix = false;
};

// The order matters: cubaseFindingDetail takes the first row that fits, so the full codes
// beginning with "cubase_audio_" must stand before the row for that prefix, or they would get its
// general text. The last row is also what rowOf falls back to.
constexpr std::array findingTexts {
    FindingText { tonvik::finding ("cubase_teile_ohne_noten"), " MIDI-Teile ohne Note", true },
    FindingText { tonvik::finding ("cubase_teil_unvollstaendig"), "Cubase MIDI parts that could not be read to the end were imported up to that point", false },
    FindingText { tonvik::finding ("cubase_midi_kopf_ungueltig"), "Cubase MIDI parts with invalid lengths or times, and notes with values above 127, were not imported", false },
    FindingText { tonvik::finding ("cubase_ereignisse_nicht_uebernommen"), " andere MIDI-Ereignisse", true },
    FindingText { tonvik::finding ("cubase_audio_kopf_ungueltig"), " Audioköpfe ungültig", true },
    FindingText { tonvik::finding ("cubase_audio_dateiname_unbekannt"), " Audioclips ohne Dateinamen", true },
    FindingText { tonvik::finding ("cubase_linear_ohne_tempo"), " Audioclips ohne umrechenbaren Anfang", true },
    FindingText { tonvik::finding ("cubase_midi_linear_nicht_uebernommen"), " MIDI-Teile auf linearen Spuren", true },
    FindingText { tonvik::finding ("cubase_wurzel_nicht_lesbar"), "Rest der Projektwurzel nicht lesbar", false },
    FindingText { "cubase_audio_", " Audioclips", true, true },
    FindingText { "cubase_drumspur_", " patterns or notes", true, true },
};

// Counted texts begin with a blank because the number is put straight before them: 3 and "
// Audioclips" give "3 Audioclips".
std::string detailOf (const FindingText& row, std::int64_t count)
{
    return row.countFirst ? std::to_string (count) + std::string (row.text) : std::string (row.text);
}

// Compares whole codes and ignores `prefix`, so a family is looked up by the prefix itself, not by
// one of its members. A code without a row gets the last one, so a newly counted code needs its
// own row.
const FindingText& rowOf (std::string_view code)
{
    for (const auto& row : findingTexts)
        if (row.code == code)
            return row;
    return findingTexts.back();
}

void addCounted (std::vector<ImportFinding>& findings, std::string_view code, std::int64_t count)
{
    // A count of zero leaves no finding, so callers pass their counters unchecked.
    if (count > 0)
        findings.push_back ({ std::string (code), detailOf (rowOf (code), count), count });
}

/** The counts the reader kept under codes of one family, in map order. */
void addCountedFamily (std::vector<ImportFinding>& findings, const CubaseDocument& document, std::string_view family)
{
    // One row serves the whole family: its codes differ in the findings, but their details share a
    // text.
    const auto& row = rowOf (family);
    for (const auto& [code, count] : document.counts)
        if (code.starts_with (family) && count > 0)
            findings.push_back ({ code, detailOf (row, count), count });
}

/** Class names the reader did not know stand in the counts beside the finding codes. What their
    objects held is missing from the project, so together they make one finding. */
void addUnknownObjects (std::vector<ImportFinding>& findings, const CubaseDocument& document)
{
    std::int64_t total = 0;
    std::string names;
    int named = 0;
    for (const auto& [key, count] : document.counts)
    {
        // A key that is a known finding code is no class name and is left to the other steps.
        if (count <= 0 || tonvik::findingCode (key) != nullptr)
            continue;
        total += count;
        // With ten unknown classes, eight are named, the ninth adds ", ..." and the tenth adds
        // nothing to the text; all ten still count in the total.
        if (named < namedUnknownClasses)
            names += (named == 0 ? "" : ", ") + key + " " + std::to_string (count);
        else if (named == namedUnknownClasses)
            names += ", ...";
        ++named;
    }
    if (total > 0)
        findings.push_back ({ tonvik::finding ("cubase_objekte_unbekannt"), std::to_string (total) + " unbekannte Objekte (" + names + ")", total });
}

void addFindings (std::vector<ImportFinding>& findings, const CubaseDocument& document, const cubase::ConversionCounts& counts)
{
    if (document.archiveMisnamed)
        findings.push_back ({ tonvik::finding ("cubase_datei_beschaedigt"), {}, std::nullopt });
    if (document.versionUnreadable)
        findings.push_back ({ tonvik::finding ("cubase_version_unlesbar"), {}, std::nullopt });
    addCounted (findings, tonvik::finding ("cubase_teile_ohne_noten"), counts.partsWithoutNotes);
    addCounted (findings, tonvik::finding ("cubase_teil_unvollstaendig"), counts.incompleteParts);
    // Three counters share this finding, so its count mixes single notes with whole parts.
    addCounted (findings, tonvik::finding ("cubase_midi_kopf_ungueltig"), counts.invalidNotes + counts.invalidLengths + counts.unwritableParts);
    addCounted (findings, tonvik::finding ("cubase_ereignisse_nicht_uebernommen"), counts.notCarriedOver);
    addCounted (findings, tonvik::finding ("cubase_audio_kopf_ungueltig"), counts.invalidAudioHeads);
    addCounted (findings, tonvik::finding ("cubase_audio_dateiname_unbekannt"), counts.audioWithoutFileName);
    addCounted (findings, tonvik::finding ("cubase_linear_ohne_tempo"), counts.audioWithoutStart);
    addCounted (findings, tonvik::finding ("cubase_midi_linear_nicht_uebernommen"), counts.linearParts);
    if (document.rootUnreadable)
        findings.push_back ({ tonvik::finding ("cubase_wurzel_nicht_lesbar"), std::string (rowOf (tonvik::finding ("cubase_wurzel_nicht_lesbar")).text), std::nullopt });
    addCountedFamily (findings, document, "cubase_audio_");
    addCountedFamily (findings, document, "cubase_drumspur_");
    addUnknownObjects (findings, document);
    // Devices and blobs belong together by index; the double bound keeps the loop inside both
    // lists when their sizes differ. Each damaged device makes its own finding, with its name as
    // the detail.
    for (std::size_t i = 0; i < document.devices.size() && i < document.deviceBlobs.size(); ++i)
        if (document.deviceBlobs[i].damaged)
            findings.push_back ({ tonvik::finding ("cubase_plugin_daten_beschaedigt"), document.devices[i].name, 1 });
}

bool validAudioValue (double value) noexcept
{
    // The test for finite values is what refuses positive infinity, which the comparison alone
    // would let through.
    return std::isfinite (value) && value >= 0.0;
}

/** Appends the "Clip" of one audio clip, with its reference when it names a file. */
void convertAudioClip (const CubaseDocument& document, const CubaseTrack& track, const CubaseAudioClip& clip,
                       std::uint64_t laneIndex, std::vector<XmlNode>& clips, CubaseConversion& conversion,
                       cubase::ConversionCounts& counts)
{
    // Tested before anything is appended, so a refused clip leaves neither an element nor a
    // reference, and counts once even if several values are bad.
    if (! validAudioValue (clip.start) || ! validAudioValue (clip.length) || ! validAudioValue (clip.offset))
    {
        ++counts.invalidAudioHeads;
        return;
    }

    // On a linear track the start must first be turned into ticks, which can fail; on other tracks
    // it is in ticks already.
    auto position = track.linear ? cubaseTicksAt (document, clip.start) : std::optional<double> (clip.start);
    if (! position)
    {
        ++counts.audioWithoutStart;
        return;
    }

    // Times are written in quarter notes: a start of 1200 ticks becomes 2.5.
    const auto time = shortestNumberText (*position / ticksPerQuarter, true);
    if (! time)
    {
        ++counts.invalidAudioHeads;
        return;
    }

    XmlNode element = xmlElement ("Clip", { { "time", *time } });
    if (! clip.name.empty())
        element.attributes.emplace_back ("name", clip.name);
    // Only the bit of value 2 decides: flags of 2 or 3 disable the clip, 1 or 4 do not.
    if ((clip.flags & 2) != 0)
        element.attributes.emplace_back ("enable", "false");

    if (! clip.fileName)
    {
        // Kept without sound, so the arrangement still shows where it was.
        element.attributes.emplace_back ("contentTimeUnit", "seconds");
        ++counts.audioWithoutFileName;
    }
    else
    {
        // Must run before the clip is appended: the current size of `clips` is then the index the
        // clip is about to get.
        conversion.audioReferences.push_back (
            { *clip.fileName, laneIndex, clips.size(), clip.length, clip.offset, clip.timebase, clip.warps, clip.folder,
              clip.sampleRate, clip.otherFiles });
    }
    clips.push_back (std::move (element));
}

/** The tempo of the tempo points, compared point by point with the first. */
double pointTempo (const CubaseTempoPoint& point)
{
    // The beat length is in seconds: 0.5 gives 120 beats per minute.
    return cubaseRoundedTempo (60.0 / point.beatLength);
}
} // namespace

std::string cubaseFindingDetail (std::string_view code, std::int64_t count)
{
    // Unlike rowOf, this also accepts a code by its prefix and has no fallback row, so an unlisted
    // code gets the empty text.
    for (const auto& row : findingTexts)
        if (row.code == code || (row.prefix && code.starts_with (row.code)))
            return detailOf (row, count);
    return {};
}

CubaseConversion convertCubase (const CubaseDocument& document)
{
    CubaseConversion conversion;
    auto& findings = conversion.findings;

    XmlNode transport = xmlElement ("Transport");

    const auto& points = document.tempoPoints;
    // The 0.0 is a mere placeholder: `base` is read only where there are tempo points.
    const double base = points.empty() ? 0.0 : pointTempo (points.front());
    // Mode 0 takes the tempo from the points and mode 1 the fixed tempo; a higher mode is unknown.
    // Without points even mode 1 counts as unclear, and the transport gets no "Tempo".
    if (points.empty() || document.tempoMode > 1)
    {
        findings.push_back ({ tonvik::finding ("cubase_tempo_unklar"), "The project tempo is unknown because the tempo track or its setting could not be read",
                              points.empty() ? std::optional<std::int64_t> (1) : std::nullopt });
    }
    else
    {
        const double tempo = document.tempoMode == 0 ? base : cubaseRoundedTempo (static_cast<double> (document.fixedTempo));
        const auto text = shortestNumberText (tempo, false);
        if (! text)
        {
            // Findings gathered so far are dropped, so that this failure reports its error alone.
            conversion.findings.clear();
            conversion.error = "Tempo cannot be written";
            return conversion;
        }
        // Held as the fixed tempo for now; the search for tempo changes below may take it back.
        if (tempo > 0.0 && std::isfinite (tempo))
            conversion.tempo = tempo;
        transport.children.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", *text } }));
    }

    if (document.signatures.empty())
    {
        findings.push_back ({ tonvik::finding ("taktart_nicht_lesbar"), "The project time signature is unknown because the time signature track is missing", 1 });
    }
    else
    {
        // The transport holds only the signature at the start; later ones are looked at after the
        // tracks.
        const auto& first = document.signatures.front();
        transport.children.push_back (xmlElement (
            "TimeSignature", { { "numerator", std::to_string (first.numerator) }, { "denominator", std::to_string (first.denominator) } }));
    }

    cubase::Structure structure (document);
    cubase::ConversionCounts counts;
    std::vector<XmlNode> lanes;

    for (std::size_t i = 0; i < document.tracks.size(); ++i)
    {
        const auto& track = document.tracks[i];
        std::vector<XmlNode> clips;
        bool keep = false;

        // One part that cannot be written ends the whole conversion, with `error` already set and
        // `project` still empty.
        for (const auto& part : track.parts)
            if (! cubase::convertMidiPart (document, track, part, counts, keep, clips, conversion.error))
                return conversion;

        // Audio clips follow the track's MIDI clips in the same list, so after two MIDI clips the
        // first audio clip has index 2. `lanes.size()` is the index this track's lane will get, as
        // the lane is appended only after this loop.
        for (const auto& clip : track.audioClips)
            convertAudioClip (document, track, clip, lanes.size(), clips, conversion, counts);

        // A track without parts stays: templates and projects being set up are made of them.
        structure.addTrack (i, track);
        // Lanes are fewer than tracks when some have nothing to show: if track 0 is empty and
        // track 1 has clips, lane 0 refers to "cubase_track_1". The lane therefore names its track
        // by the document's index, not by its own.
        if (! clips.empty() || keep)
            lanes.push_back (xmlElement ("Clips", { { "track", "cubase_track_" + std::to_string (i) } }, std::move (clips)));
    }

    auto structureTracks = structure.finish();

    std::vector<XmlNode> arrangement;
    if (! lanes.empty())
        arrangement.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
    if (auto markers = cubaseMarkerNodes (document, findings); ! markers.empty())
        arrangement.push_back (xmlElement ("Markers", {}, std::move (markers)));
    // The changes themselves are not carried: the empty curves say that they happen, the
    // findings that they were left out.
    if (document.tempoMode == 0 && ! points.empty())
    {
        // Runs in mode 0 only: under a fixed tempo the points have no effect, so their changes are
        // not reported.
        for (const auto& point : points)
        {
            // Both sides are rounded the same way, so points whose tempos round to the same value
            // are no change. The first difference settles it, since one empty curve stands for all
            // changes.
            if (pointTempo (point) != base)
            {
                arrangement.push_back (xmlElement ("TempoAutomation"));
                // The tempo no longer holds for the whole project; the transport still shows that
                // of the first point.
                conversion.tempo.reset();
                countedFinding (findings, tonvik::finding ("tempowechsel_nicht_uebernommen"), "Tempowechsel", courseChanges (points, pointTempo));
                break;
            }
        }
    }
    // Numerator and denominator are taken as they stand, without reducing: 6/8 is not the same as
    // 3/4.
    const auto meter = [] (const CubaseSignature& s) { return std::pair { s.numerator, s.denominator }; };
    if (const auto others = valuesBesidesStart (document.signatures, meter); others > 0)
    {
        arrangement.push_back (xmlElement ("TimeSignatureAutomation"));
        countedFinding (findings, tonvik::finding ("taktart_wechsel_nicht_uebernommen"), "Taktarten", others);
    }

    // Has to follow the track loop, which fills the counters.
    addFindings (findings, document, counts);

    // The parts are moved into the tree, so nothing after this may read them. A missing
    // application or version becomes an empty text.
    conversion.project = projectTree (document.application.value_or (""), document.version.value_or (""), std::move (transport.children),
                                      std::move (structureTracks), std::move (arrangement), {});
    return conversion;
}
} // namespace tonvik
