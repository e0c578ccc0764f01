/*
 * Turns a parsed ACID document into a project tree, a device list, audio references and findings.
 * The start tempo is read first because the tempo map builds on it, and the map in turn is needed
 * to measure fixed-time clips. Then each track yields its clips, devices and channel, with the
 * buses read beforehand so that tracks can name their destination. Counters gathered on the way
 * become findings at the end. Audio clips leave here without a file; applyAcidAudio adds it
 * through the references.
 */
#include "Core/Formats/Acid/AcidConversion.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Acid/AcidDevices.h"
#include "Core/Formats/Acid/AcidLevels.h"
#include "Core/Formats/Acid/AcidReader.h"
#include "Core/Formats/Acid/AcidTempoMap.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/CourseChanges.h"
#include "Core/Music/ProjectTree.h"

namespace tonvik
{
namespace
{
// Sums over all tracks. add() takes what clipsForTrack counted, while `pluginsUnreadable` is
// handed to trackDevices directly and so is missing from add().
struct Totals
{
    std::int64_t clipsUnreadable = 0, headsUnreadable = 0, sourcesUnrecognised = 0, midiClipsWithoutNotes = 0,
                 notesUnreadable = 0, eventsNotRead = 0, audioClipsWithPitch = 0, pluginsUnreadable = 0;

    void add (const acid::TrackClips& track)
    {
        clipsUnreadable += track.clipsUnreadable;
        headsUnreadable += track.headsUnreadable;
        sourcesUnrecognised += track.sourcesUnrecognised;
        midiClipsWithoutNotes += track.midiClipsWithoutNotes;
        notesUnreadable += track.notesUnreadable;
        eventsNotRead += track.eventsNotRead;
        audioClipsWithPitch += track.audioClipsWithPitch;
    }
};

/** The first tempo chunk of the tempo lists; only it is looked at. */
std::optional<std::size_t> tempoChunk (const AcidDocument& document)
{
    for (const auto top : document.topLevel)
        if (document.blocks[top].id == acid::names::tempo)
            for (const auto child : document.blocks[top].children)
                if (document.blocks[child].id == acid::names::tempo)
                    return child;
    return std::nullopt;
}

/** The tempo changes the tree does not carry: every change to a tempo other than the one in
    force, counted from the start tempo (from the first change when the start is unknown). */
std::int64_t tempoChangesLeftOut (const acid::TempoMap& map)
{
    if (! map.hasChange())
        return 0;
    std::vector<std::uint32_t> course;
    if (map.baseTempo)
        course.push_back (*map.baseTempo);
    for (const auto& change : map.changes)
        course.push_back (change.tempo);
    // Without a start tempo the first change opens the course and is not counted as a change
    // within it, hence the 1 added. With a start of 500000, the changes 500000 and 400000 count as
    // one, since the first keeps the tempo in force.
    return courseChanges (course, [] (std::uint32_t tempo) { return tempo; }) + (map.baseTempo ? 0 : 1);
}
} // namespace

AcidConversion convertAcid (const AcidDocument& document)
{
    AcidConversion conversion;
    const auto version = document.version;
    // An unknown version only leads to a finding; the conversion runs all the same.
    const bool versionKnown = version == 1 || version == 7 || version == 11;

    std::vector<XmlNode> transport, structure, lanes, arrangement;
    std::int64_t tempoUnknown = 0, signatureUnknown = 0;
    std::optional<std::uint32_t> baseTempo;
    const auto chunk = tempoChunk (document);
    const auto* tempoBlock = chunk ? &document.blocks[*chunk] : nullptr;
    // The size is tested first, as it covers every field read below, up to the denominator at 18.
    // The tempo must not be 0 because it becomes a divisor.
    if (tempoBlock != nullptr && tempoBlock->dataSize >= 24 && acid::u32 (document, *tempoBlock, 4) == 24576
        && acid::u32 (document, *tempoBlock, 8) != 0)
    {
        baseTempo = acid::u32 (document, *tempoBlock, 8);
        // The stored tempo is microseconds per beat, and the result is rounded to whole
        // thousandths of a bpm: 500000 gives 120, and 428571 gives 140.00014, written as 140.
        const auto rounded = roundHalfAway (60000000.0 / *baseTempo * 1000).value_or (0);
        transport.push_back (xmlElement ("Tempo", { { "unit", "bpm" }, { "value", numberAttributeText (rounded / 1000) } }));
        const auto numerator = acid::u16 (document, *tempoBlock, 16), denominator = acid::u16 (document, *tempoBlock, 18);
        // A signature with a zero part is left out and counted. When the tempo itself is
        // unreadable, the signature is not looked at, and only the tempo is counted.
        if (numerator != 0 && denominator != 0)
            transport.push_back (xmlElement ("TimeSignature", { { "numerator", std::to_string (numerator) },
                                                                { "denominator", std::to_string (denominator) } }));
        else
            signatureUnknown = 1;
    }
    else
        tempoUnknown = 1;

    const auto tempoMap = acid::readTempoMap (document, baseTempo);
    // The element is empty: it shows that the tempo changes, while the changes themselves are only
    // counted in a finding below.
    if (tempoMap.hasChange())
        arrangement.push_back (xmlElement ("TempoAutomation"));

    const auto buses = acid::buses (document);
    // One object for the whole conversion, so that a source used by several tracks is decoded once
    // and the note limit holds for all tracks together.
    acid::MidiSources sources (document);
    Totals totals;
    std::size_t trackCount = 0;
    for (const auto top : document.topLevel)
    {
        if (document.blocks[top].id != acid::names::tracks)
            continue;
        for (const auto track : document.blocks[top].children)
        {
            if (document.blocks[track].id != acid::names::track)
                continue;
            // `lanes.size()` is the index this track's lane gets if it is added below. A track
            // without clips adds no lane and has no audio references, so the next track receives
            // the same number.
            auto clips = acid::clipsForTrack (document, track, lanes.size(), tempoMap, sources);
            totals.add (clips);
            conversion.audio.insert (conversion.audio.end(), clips.audio.begin(), clips.audio.end());
            // Counts every track, with or without clips, so the number in the id can differ from
            // the lane index.
            const auto trackId = "acid_track_" + std::to_string (trackCount++);
            acid::trackDevices (document, track, trackId, conversion.devices, totals.pluginsUnreadable);

            XmlNode channel = xmlElement ("Channel");
            if (clips.muted)
                channel.children.push_back (xmlElement ("Mute", { { "value", "true" } }));
            for (auto& level : acid::trackLevels (document, track))
                channel.children.push_back (std::move (level));
            if (auto destination = acid::trackDestination (document, track, buses); ! destination.empty())
                channel.attributes.emplace_back ("destination", std::move (destination));

            auto element = xmlElement ("Track", { { "id", trackId }, { "name", clips.name } });
            // Left out for a track with neither kind of source, such as one whose clips all lack a
            // recognised one.
            if (clips.hasAudio || clips.hasNotes)
                element.attributes.emplace_back ("contentType", clips.hasAudio && clips.hasNotes ? "notes audio"
                                                                : clips.hasAudio                 ? "audio"
                                                                                                 : "notes");
            // A channel that holds neither a setting nor a destination is not written.
            if (! channel.attributes.empty() || ! channel.children.empty())
                element.children.push_back (std::move (channel));
            structure.push_back (std::move (element));
            // Moves the clips out, so this has to stay the last use of them.
            if (! clips.clips.empty())
                lanes.push_back (xmlElement ("Clips", { { "track", trackId }, { "timeUnit", "beats" } }, std::move (clips.clips)));
        }
    }
    // Runs after the track loop, so these devices follow those of the tracks in the list.
    acid::instrumentDevices (document, conversion.devices);
    for (auto& channel : acid::busChannels (buses))
        structure.push_back (std::move (channel));
    // Puts the lanes ahead of a "TempoAutomation" added earlier. Without any clips there is no
    // "Lanes" element at all.
    if (! lanes.empty())
        arrangement.insert (arrangement.begin(), xmlElement ("Lanes", {}, std::move (lanes)));

    auto& findings = conversion.findings;
    if (! versionKnown)
        findings.push_back ({ tonvik::finding ("acid_version_unbekannt"), std::to_string (version), 1 });
    countedFinding (findings, tonvik::finding ("acid_tempo_unbekannt"), "Anfangstempi", tempoUnknown);
    countedFinding (findings, tonvik::finding ("acid_taktart_unbekannt"), "Taktarten", signatureUnknown);
    countedFinding (findings, tonvik::finding ("tempowechsel_nicht_uebernommen"), "Tempowechsel", tempoChangesLeftOut (tempoMap));
    countedFinding (findings, tonvik::finding ("acid_plugins_unlesbar"), "Plugins", totals.pluginsUnreadable);
    countedFinding (findings, tonvik::finding ("acid_clips_unlesbar"), "Clips", totals.clipsUnreadable);
    countedFinding (findings, tonvik::finding ("acid_spurkopf_unlesbar"), "Spuren", totals.headsUnreadable);
    countedFinding (findings, tonvik::finding ("acid_clipquelle_unbekannt"), "Clips", totals.sourcesUnrecognised);
    countedFinding (findings, tonvik::finding ("acid_clips_ohne_noten"), "MIDI-Clips", totals.midiClipsWithoutNotes);
    countedFinding (findings, tonvik::finding ("acid_noten_unlesbar"), "Noten", totals.notesUnreadable);
    countedFinding (findings, tonvik::finding ("acid_ereignisse_nicht_gelesen"), "Ereignisse", totals.eventsNotRead);
    countedFinding (findings, tonvik::finding ("acid_tonhoehe_nicht_uebernommen"), "Audioclips", totals.audioClipsWithPitch);

    // The version is written as stored, even when it is not a known one. The four lists are moved
    // into the tree, so anything to be added to them must come before this.
    conversion.project = projectTree ("ACID", std::to_string (version), std::move (transport), std::move (structure), std::move (arrangement), {});
    return conversion;
}
} // namespace tonvik
