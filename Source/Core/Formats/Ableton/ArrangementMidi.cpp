/*
 * Moves the arrangement MIDI clips of a Live set into the project's Arrangement and reports what
 * stays behind. The pass walks the numbered tracks, has each clip read by readMidiClip and lets
 * one ClipCounts gather the losses on the way. addClipFindings then adds the clips stored
 * elsewhere and turns the totals into findings, so it must run after the clips are read. The
 * project itself is changed last, and only when there are lanes.
 */
#include "Core/Formats/Ableton/ArrangementMidi.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveMidiClip.h"
#include "Core/Formats/Ableton/LiveSetTree.h"

namespace tonvik
{
using namespace ableton;

namespace
{
std::int32_t countChildren (const XmlNode* parent, std::string_view name)
{
    return static_cast<std::int32_t> (children (parent, name).size());
}

/** The audio clips a frozen track plays in place of its own, in the arrangement and in the
    session view's clip slots. */
std::int32_t frozenClips (const XmlNode* track)
{
    const auto* freeze = path (track, { "DeviceChain", "FreezeSequencer" });
    auto count = countChildren (path (freeze, { "Sample", "ArrangerAutomation", "Events" }), "AudioClip");
    // The outer ClipSlot holds an inner element of the same name, which is why the path names it
    // again.
    for (const auto* slot : children (firstChild (freeze, "ClipSlotList"), "ClipSlot"))
        count += countChildren (path (slot, { "ClipSlot", "Value" }), "AudioClip");
    return count;
}
} // namespace

void addClipFindings (const XmlNode& liveSet, ClipCounts& counts, std::vector<ImportFinding>& findings)
{
    const auto* tracks = firstChild (&liveSet, "Tracks");

    for (const auto* track : children (tracks, "MidiTrack"))
        counts.takeClips += countChildren (path (track, { "TakeLanes", "TakeLanes", "TakeLane", "ClipAutomation", "Events" }), "MidiClip");

    // Assigned, not added like the take and freeze counts, so a value already in the counter is
    // replaced.
    counts.groovePoolClips = countChildren (path (&liveSet, { "GroovePool", "Grooves", "Groove", "Clip", "Value" }), "MidiClip");

    for (const auto* track : children (tracks, ""))
        counts.freezeClips += frozenClips (track);

    // Pushes without testing n, so a zero is still reported, as in "Take-Clips: 0".
    const auto always = [&] (std::string code, std::string prefix, std::int32_t n)
    {
        findings.push_back ({ std::move (code), std::move (prefix) + std::to_string (n), n });
    };

    always (tonvik::finding ("take_clips_ausgeschlossen"), "Take-Clips: ", counts.takeClips);
    always (tonvik::finding ("groove_pool_clips_ausgeschlossen"), "Groove-Pool-Clips: ", counts.groovePoolClips);
    always (tonvik::finding ("freeze_clips_ausgeschlossen"), "Freeze-Clips: ", counts.freezeClips);
    always (tonvik::finding ("deaktivierte_noten_ausgeschlossen"), "MidiNoteEvent mit IsEnabled=false: ", counts.disabledNotes);
    addCountFindings (counts.missingNoteAttributes, tonvik::finding ("notenattribut_unbekannt"), "", " fehlt: ", findings);
    addCountFinding (counts.excludedNotes, tonvik::finding ("ableton_noten_ausgeschlossen"),
                     "Arrangement MIDI notes with missing time, duration or valid velocity: ", findings);
    addCountFindings (counts.clipTimeSignatures, tonvik::finding ("clip_taktart_nicht_uebernommen"), "Clip-Taktart ", ": ", findings);
    addCurveFindings (counts, findings);
}

std::string addAbletonArrangementMidi (const XmlNode& root, XmlNode& project, std::vector<ImportFinding>& findings)
{
    const auto* liveSet = firstChild (&root, "LiveSet");
    ClipCounts counts;
    std::vector<XmlNode> lanes;

    for (const auto& numbered : numberedTracks (liveSet))
    {
        // Skipped before the cast to unsigned below, which would turn a negative ordinal into a
        // huge number.
        if (numbered.midiOrdinal < 0)
            continue;

        const auto* sequencer = path (numbered.track, { "DeviceChain", "MainSequencer" });
        const auto clips = children (path (sequencer, { "ClipTimeable", "ArrangerAutomation", "Events" }), "MidiClip");

        // A track without clips gets no lane, but one whose clips are all refused still gets an
        // empty lane.
        if (clips.empty())
            continue;

        const auto* controllers = firstChild (sequencer, "MidiControllers");
        const auto m = static_cast<std::uint64_t> (numbered.midiOrdinal);
        auto lane = element ("Clips", { { "track", "als_track_" + std::to_string (numbered.position) } });

        for (std::size_t c = 0; c < clips.size(); ++c)
        {
            // The index c also counts refused clips, so ids keep a gap instead of moving up: with
            // the second of three clips refused, track 0 has "als_notes_0_0" and "als_notes_0_2".
            const auto notesId = "als_notes_" + std::to_string (m) + "_" + std::to_string (c);
            auto read = readMidiClip (*clips[c], controllers, m, c, counts, notesId);

            if (read.clip)
                lane.children.push_back (std::move (*read.clip));
            else
                ++counts.excludedClips;
        }

        lanes.push_back (std::move (lane));
    }

    // Comes before the return for empty lanes, so a set without arrangement clips still gets its
    // findings.
    if (liveSet != nullptr)
        addClipFindings (*liveSet, counts, findings);

    addBoundsFinding (counts, findings);

    if (lanes.empty())
        return {};

    auto* arrangement = static_cast<XmlNode*> (nullptr);

    for (auto& child : project.children)
    {
        if (child.name == "Arrangement")
        {
            arrangement = &child;
            break;
        }
    }

    // Appending may move the children to new memory, so the pointer is taken from emplace_back
    // itself, and project.children must not grow again before its last use.
    if (arrangement == nullptr)
        arrangement = &project.children.emplace_back (element ("Arrangement"));

    auto wrapper = element ("Lanes");
    wrapper.children = std::move (lanes);
    // Puts the lanes ahead of the markers and tempo lanes that the structure pass may have placed
    // here.
    arrangement->children.insert (arrangement->children.begin(), std::move (wrapper));
    return {};
}
} // namespace tonvik
