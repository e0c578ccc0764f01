/*
 * Turns a read Mixcraft document into a project tree, a list of findings and the audio references
 * to resolve. The first marker record supplies the transport, the later ones become markers, the
 * track headers become the structure, and convertClips fills the lanes. One counter collects the
 * problems met on the way, also inside convertClips, and is turned into findings near the end, so
 * counting has to happen before that loop. Tempo and signature changes are only flagged and
 * counted.
 */
#include "Core/Formats/Mixcraft/MixcraftConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Mixcraft/MixcraftBlocks.h"
#include "Core/Formats/Mixcraft/MixcraftClips.h"
#include "Core/Formats/Mixcraft/MixcraftReader.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tonvik
{
namespace
{
// Counted whenever textField yields nothing, so it also covers a name field that lies outside the
// block or has no terminating zero.
constexpr const char* textEncoding = tonvik::finding ("mixcraft_textkodierung");

XmlNode levelNode (std::string name, std::string unit, std::string value)
{
    return xmlElement (std::move (name), { { "unit", std::move (unit) }, { "value", std::move (value) } });
}

bool powerOfTwo (std::uint32_t value)
{
    // Zero needs its own test because 0 & (0 - 1) is 0 and would pass. 8 & 7 is 0, so 8 passes; 6
    // & 5 is 4, so 6 fails.
    return value != 0 && (value & (value - 1)) == 0;
}

double tempoOf (const MixcraftTempoPoint& point)
{
    return point.tempo;
}

std::pair<std::uint32_t, std::uint32_t> meterOf (const MixcraftTempoPoint& point)
{
    return { point.numerator, point.denominator };
}

/** The marker records that set a value of one kind (`sets`), in order. */
std::vector<MixcraftTempoPoint> settingRecords (const std::vector<MixcraftTempoPoint>& points, bool MixcraftTempoPoint::*sets)
{
    std::vector<MixcraftTempoPoint> setting;
    for (const auto& point : points)
        if (point.*sets)
            setting.push_back (point);
    return setting;
}
} // namespace

namespace mixcraft
{
std::vector<XmlNode> trackLevels (const MixcraftDocument& document, const MixcraftTrack& track)
{
    std::vector<XmlNode> levels;
    // Both doubles must lie inside the block: the later one starts at 536 and ends at 544, so this
    // size check covers both reads below.
    if (! document.versionKnown || track.envelopeFollowsLaneInfo || track.bytes.size() < 544)
        return levels;
    // The version decides which fact counts: 2.0 needs a lane info block right after the track
    // header, while the other known versions allow at most two envelopes in the whole document.
    if (document.versionNot2 ? document.envelopeCount > 2 : ! track.laneInfoFollows)
        return levels;

    const auto volume = readDouble (track.bytes.data() + 528);
    // A volume outside this range gives no element at all instead of a clamped one. That includes
    // exact silence, since 0 is below the lower bound.
    if (std::isfinite (volume) && volume >= 0.000001 && volume <= 2.0)
        levels.push_back (levelNode ("Volume", "linear", numberAttributeText (volume)));
    // Versions other than 2.0 stop here and yield at most a volume.
    if (document.versionNot2)
        return levels;
    const auto pan = readDouble (track.bytes.data() + 536);
    // Maps -1..1 to 0..1: hard left -1 becomes 0, centre 0 becomes 0.5, and -0.5 becomes 0.25.
    if (std::isfinite (pan) && pan >= -1.0 && pan <= 1.0)
        levels.push_back (levelNode ("Pan", "normalized", numberAttributeText ((pan + 1.0) * 0.5)));
    return levels;
}
} // namespace mixcraft

MixcraftConversion convertMixcraft (const MixcraftDocument& document)
{
    MixcraftConversion conversion;
    mixcraft::FindingCounter counter;

    if (document.versionUnknown)
        ++counter[tonvik::finding ("mixcraft_fassung_ungeprueft")];
    // These additions create an entry even when the count is 0; the loop that builds the findings
    // drops such entries.
    counter[tonvik::finding ("mixcraft_daten_nach_dateiende")] += static_cast<std::int64_t> (document.blocksPastDeclaredEnd);
    counter[tonvik::finding ("mixcraft_marker_beschaedigt")] += static_cast<std::int64_t> (document.damagedMarkers);
    counter[tonvik::finding ("mixcraft_geraeteliste_beschaedigt")] += static_cast<std::int64_t> (document.deviceDamage.listStretches);

    auto transport = xmlElement ("Transport");
    std::vector<XmlNode> markers;
    bool tempoChanges = false;
    bool signatureChanges = false;
    const auto& points = document.tempoPoints;
    if (! document.markerListRead || points.empty())
    {
        ++counter[tonvik::finding ("mixcraft_markerliste_unbekannt")];
    }
    else
    {
        // Only a record at position 0 describes the song's start. The reader keeps a damaged first
        // record in place, so its tempo can still be 0 and is tested here. A missing tempo is left
        // out without a finding, a missing or unusable time signature is counted.
        const auto& first = points.front();
        if (first.position == 0 && first.setsTempo && first.tempo > 0)
            transport.children.push_back (
                xmlElement ("Tempo", { { "unit", "bpm" }, { "value", tempoText (numberAttributeText (first.tempo)) } }));
        if (first.position == 0 && first.setsTimeSignature && first.numerator != 0 && powerOfTwo (first.denominator))
            transport.children.push_back (xmlElement (
                "TimeSignature", { { "numerator", std::to_string (first.numerator) }, { "denominator", std::to_string (first.denominator) } }));
        else
            ++counter[tonvik::finding ("mixcraft_taktart_unbekannt")];

        // Starts at 1 because the first record stands for the song's start and never becomes a
        // marker.
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            const auto& point = points[i];
            // Positions count 500 per beat, so 1250 becomes beat 2.5.
            auto marker = xmlElement ("Marker", { { "time", numberAttributeText (point.position / 500.0) } });
            if (const auto name = mixcraft::textField (point.text, 0))
                marker.attributes.emplace_back ("name", *name);
            else
                ++counter[textEncoding];
            markers.push_back (std::move (marker));
            // The first record is outside this loop, so a project that sets its tempo or signature
            // only there gets no automation element.
            tempoChanges = tempoChanges || point.setsTempo;
            signatureChanges = signatureChanges || point.setsTimeSignature;
        }
    }

    auto structure = xmlElement ("Structure");
    for (std::size_t i = 0; i < document.tracks.size(); ++i)
    {
        const auto& track = document.tracks[i];
        // The id is built from the track index in the same way as trackDawId in
        // readMixcraftDevices. Both must change together, or devices lose their track.
        auto element = xmlElement ("Track", { { "id", "mixcraft_track_" + std::to_string (i) } });
        // The name starts at byte 8 of an audio track header and at byte 12 of a MIDI one.
        if (const auto name = mixcraft::textField (track.bytes, track.audio ? 8 : 12))
            element.attributes.emplace_back ("name", *name);
        else
            ++counter[textEncoding];
        element.attributes.emplace_back ("contentType", track.audio ? "audio" : "notes");
        if (auto levels = mixcraft::trackLevels (document, track); ! levels.empty())
            element.children.push_back (xmlElement ("Channel", {}, std::move (levels)));
        structure.children.push_back (std::move (element));
    }

    // A clip has no track when it came before the first track header, or after a master, folder or
    // bus block had reset the current track.
    for (const auto& clip : document.clips)
        if (! clip.track)
            ++counter[tonvik::finding ("mixcraft_clip_ohne_spur")];
    for (const auto& clip : document.clips)
        if (clip.innerTreeBroken)
            ++counter[tonvik::finding ("mixcraft_clip_blockbaum_kaputt")];

    std::vector<XmlNode> lanes;
    // The audio references address clips by their index in these lanes, so the lanes must go into
    // the tree below without being reordered or filtered.
    mixcraft::convertClips (document, lanes, conversion.audioReferences, counter);

    // The empty curves below only say that tempo and signature change; the changes are left out.
    if (tempoChanges)
        counter[tonvik::finding ("tempowechsel_nicht_uebernommen")] += courseChanges (settingRecords (points, &MixcraftTempoPoint::setsTempo), tempoOf);
    if (signatureChanges)
        counter[tonvik::finding ("taktart_wechsel_nicht_uebernommen")] += valuesBesidesStart (settingRecords (points, &MixcraftTempoPoint::setsTimeSignature), meterOf);

    for (const auto& [code, count] : counter)
        if (count > 0)
            conversion.findings.push_back ({ code, {}, count });
    // One finding per damaged device, added after the counted ones; two devices of the same name
    // give two findings.
    for (const auto& name : document.deviceDamage.devices)
        conversion.findings.push_back ({ tonvik::finding ("mixcraft_plugin_daten_beschaedigt"), name, 1 });

    auto arrangement = xmlElement ("Arrangement");
    if (! lanes.empty())
        arrangement.children.push_back (xmlElement ("Lanes", {}, std::move (lanes)));
    if (! markers.empty())
        arrangement.children.push_back (xmlElement ("Markers", {}, std::move (markers)));
    if (tempoChanges)
        arrangement.children.push_back (xmlElement ("TempoAutomation"));
    if (signatureChanges)
        arrangement.children.push_back (xmlElement ("TimeSignatureAutomation"));

    // Only the children are handed on; the Transport, Structure and Arrangement elements built
    // here serve as containers for them.
    conversion.project = projectTree ("Mixcraft", "", std::move (transport.children), std::move (structure.children),
                                      std::move (arrangement.children), {});
    return conversion;
}
} // namespace tonvik
