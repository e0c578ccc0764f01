/*
 * Turns the queried rows of a project into its arrangement view: lanes, clip bars, clip details
 * and a list of skipped clips. setArrangement() flattens the track tree to the tracks that lead to
 * clips, makes one lane for each and then walks the clips once. The flattened tracks, the lanes
 * and laneTracks share one index, which laneOfTrack finds from a track id. Lane kinds are
 * provisional until the clips have been walked; marking silent lanes and sorting the bars
 * therefore come last.
 */
#include "ViewModel/ArrangementData.h"

#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Formats/ProTools/ProToolsSplitStereo.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/ColourText.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/Project/PageCalcs.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ReasonTexts.h"
#include "ViewModel/StoredText.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

using TonvikQueries::TrackRow;

// Lists the tree with parents before their children, keeping tracks that hold clips or have a
// descendant that does. An entry is added on entering a track and cut off again on leaving it if
// no clips were found below. A track whose parent id matches no row, or whose parents form a loop,
// is reached from no root and is left out. The result points into `tracks`, which must outlive it.
std::vector<FlattenedTrack> flattenTracks (const std::vector<TrackRow>& tracks,
                                           const std::unordered_set<std::int64_t>& tracksWithClips)
{
    std::unordered_map<std::int64_t, std::vector<const TrackRow*>> children;
    std::vector<const TrackRow*> roots;
    for (const auto& track : tracks)
    {
        if (track.parentTrackId)
            children[*track.parentTrackId].push_back (&track);
        else
            roots.push_back (&track);
    }

    // The id breaks ties, so tracks with the same position do not depend on the order of the rows.
    const auto byPosition = [] (const TrackRow* a, const TrackRow* b)
    { return a->position != b->position ? a->position < b->position : a->id < b->id; };
    std::stable_sort (roots.begin(), roots.end(), byPosition);
    for (auto& [id, group] : children)
        std::stable_sort (group.begin(), group.end(), byPosition);

    // Walked with a stack of its own: a stored parent chain can be as long as the track list.
    struct Frame
    {
        const TrackRow* track;
        // Index of the track's own entry in `flat`, used to read its muted state and to cut the
        // entry off again.
        size_t firstEntry;
        size_t nextChild;
        bool holdsClips;
    };

    std::vector<FlattenedTrack> flat;
    std::vector<Frame> stack;
    // An empty list that outlives the call, so childrenOf() can return a reference for a track
    // without children.
    static const std::vector<const TrackRow*> none;
    const auto childrenOf = [&] (const TrackRow* track) -> const std::vector<const TrackRow*>&
    {
        const auto found = children.find (track->id);
        return found != children.end() ? found->second : none;
    };
    const auto enter = [&] (const TrackRow* track, bool parentMuted)
    {
        // The stack is measured before the push, so a root gets depth 0 and its child 1. Muting is
        // inherited: a track below a muted one counts as muted.
        flat.push_back ({ track, (std::int32_t) stack.size(), parentMuted || track->muted.value_or (false) });
        stack.push_back ({ track, flat.size() - 1, 0, tracksWithClips.count (track->id) != 0 });
    };

    for (const auto* root : roots)
    {
        enter (root, false);
        while (! stack.empty())
        {
            auto& top = stack.back();
            const auto& below = childrenOf (top.track);
            if (top.nextChild < below.size())
            {
                // The child counter moves on before enter(), whose push can reallocate the stack
                // and leave `top` dangling. The loop fetches `top` anew after that.
                const auto* child = below[top.nextChild++];
                enter (child, flat[top.firstEntry].muted);
                continue;
            }

            const auto finished = top;
            stack.pop_back();
            // Children without clips have already removed themselves, so the entry cut here is the
            // last one. For a folder A with B (empty) and C (with clips), B is added and removed,
            // then C stays and marks A as holding clips.
            if (! finished.holdsClips)
                flat.resize (finished.firstEntry);
            else if (! stack.empty())
                stack.back().holdsClips = true;
        }
    }
    return flat;
}

// Makes one lane for each flattened track, in the same order, which setArrangement() relies on
// when it uses one index for both.
std::vector<TrackLaneView> lanesOf (const std::vector<FlattenedTrack>& tracks,
                                    const std::unordered_set<std::int64_t>& tracksWithClips, bool& unreadableColour)
{
    std::vector<TrackLaneView> lanes;
    lanes.reserve (tracks.size());
    for (const auto& track : tracks)
    {
        TrackLaneView lane;
        lane.name = ClipTexts::trackName (*track.row);
        lane.depth = track.depth;
        lane.colour = tonvik::readColour (track.row->color, unreadableColour).value_or (tonvik::neutralClipColour);
        lane.muted = lane.mutedInProject = track.muted;
        // Midi is a first assumption for a track with clips; setArrangement() changes it to Audio
        // on meeting a sample clip.
        lane.kind = tracksWithClips.count (track.row->id) != 0 ? TrackLaneKind::Midi : TrackLaneKind::Folder;
        // The nearest earlier lane of smaller depth is the parent, which holds because parents
        // precede their children. With depths 0, 1, 2, 1 the fourth lane passes over lanes 2 and 1
        // and finds lane 0. A root finds none and keeps the default.
        for (auto i = (std::int32_t) lanes.size() - 1; i >= 0; --i)
            if (lanes[(size_t) i].depth < lane.depth)
            {
                lane.parentLane = i;
                break;
            }
        lane.instrumentLabel = TRANS ("Auto");
        lanes.push_back (std::move (lane));
    }
    return lanes;
}

juce::String samplePlayTooltip (bool hasWindow)
{
    return TRANS ("Play sample") + "\n"
           + (hasWindow ? TRANS ("The part of the sample this clip plays, unstretched. DAW tempo, pitch and volume are not considered.")
                        : TRANS ("Whole sample, unstretched. DAW selection, tempo, pitch and volume are not considered."));
}

namespace
{
// Says why a clip cannot be drawn as a bar; an empty text means that start and length are known
// and their sum fits into 64 bits.
juce::String skipReasons (const IntegerValue& start, const IntegerValue& length)
{
    juce::StringArray reasons;
    // The length can add its own reason after this one, so a clip with two unknown values shows
    // both, joined by "; ".
    if (! start.known)
        reasons.add (start.reason);
    if (! length.known)
        reasons.add (length.reason);
    else if (length.value < 0)
        reasons.add (TRANS ("unknown, negative length"));
    else if (start.known && start.value > std::numeric_limits<std::int64_t>::max() - length.value)
        reasons.add (TRANS ("unknown, clip end overflows"));
    return reasons.joinIntoString ("; ");
}

juce::String rangeText (const ShownValue<std::int32_t>& low, const ShownValue<std::int32_t>& high)
{
    // A half-known range is not shown in part: one unknown end makes the whole range unknown, and
    // the low end's reason wins when both are.
    if (low.known && high.known)
        return withPlaceholders (TRANS ("LOW to HIGH"),
                                 { { "LOW", ClipTexts::noteName (low.value) }, { "HIGH", ClipTexts::noteName (high.value) } });
    const auto& unknownEnd = ! low.known ? low : high;
    IntegerValue shown;
    shown.reason = unknownEnd.reason;
    return ClipTexts::shown (shown);
}

// Boxes only: a clip bar is too small for a pitch grid or velocity shades.
void drawBarNotes (NotePictureView& picture, const std::vector<tonvik::UsedNote>& notes, std::int64_t length)
{
    const auto thumbnail = tonvik::usedNoteThumbnail (notes, length);
    if (thumbnail.known)
    {
        picture.notes.reserve (thumbnail.value.notes.size());
        for (const auto& box : thumbnail.value.notes)
            picture.notes.push_back ({ box.x, box.y, box.width, box.height, std::nullopt });
    }
    // The share of the bar's width that one beat takes: a clip of four beats gives 0.25. The check
    // keeps a clip of length 0 from dividing by zero.
    if (length > 0)
        picture.beatFraction = (double) tonvik::ticksPerBeat / (double) length;
}
} // namespace

// Fills the arrangement, the clip details and the playback entries. findingRows must be filled
// before the call, because the split stereo tip depends on it, and laneTracks must be empty,
// because its entries are appended to match the lane indexes.
void ProjectViewModel::setArrangement (const TonvikQueries::ProjectViewRows& rows, std::optional<std::int64_t> barLength,
                                       bool& unreadableColour)
{
    auto& data = arrangementData;

    std::unordered_set<std::int64_t> tracksWithClips;
    for (const auto& clip : rows.arrClips)
        tracksWithClips.insert (clip.trackId);

    const auto flat = flattenTracks (rows.tracks, tracksWithClips);
    data.lanes = lanesOf (flat, tracksWithClips, unreadableColour);

    std::unordered_map<std::int64_t, std::int32_t> laneOfTrack;
    for (size_t i = 0; i < flat.size(); ++i)
    {
        laneOfTrack[flat[i].row->id] = (std::int32_t) i;
        laneTracks.push_back (flat[i].row->id);
        laneDaws.push_back (flat[i].row->dawId);
    }
    // Covers tracks without a lane too, so their clips can still be named in the details. The
    // first row wins if an id occurs twice.
    std::unordered_map<std::int64_t, const TonvikQueries::TrackRow*> trackById;
    for (const auto& track : rows.tracks)
        trackById.try_emplace (track.id, &track);

    // Looked up once for the whole project; ClipTexts::checked() gets the matching flag with each
    // clip's value.
    const bool lengthRecorded = hasCalc (rows.calcs, PageCalcs::usedLength.name);
    const bool soundingRecorded = hasCalc (rows.calcs, PageCalcs::soundingNotes.name);
    const bool countRecorded = hasCalc (rows.calcs, PageCalcs::noteCount.name);
    const bool rangeRecorded = hasCalc (rows.calcs, PageCalcs::pitchRange.name);
    const bool keyRecorded = hasCalc (rows.calcs, PageCalcs::key.name);
    const auto lengthLabel = PageCalcs::usedLength.label();
    const auto countLabel = PageCalcs::noteCount.label();
    const auto rangeLabel = PageCalcs::pitchRange.label();
    const auto keyLabel = PageCalcs::key.label();
    const auto barOffset = rows.meta.barOffset.value_or (0);

    // A Pro Tools stereo clip kept in two mono files plays its left file alone. Its tip says so
    // where the clip's name and file show it, in a session whose import notes counted such clips.
    std::unordered_map<std::int64_t, const std::string*> splitStereoFiles;
    // Unless both conditions hold, the map stays empty and playsLeftFileOnly() is false for every
    // clip.
    if (rows.meta.sourceFormat == "protools"
        && std::any_of (findingRows.begin(), findingRows.end(),
                        [] (const FindingRowView& finding) { return finding.code == "protools_stereo_zwei_dateien"; }))
        for (const auto& sample : rows.samples)
            splitStereoFiles.try_emplace (sample.id, &sample.fileName);
    const auto playsLeftFileOnly = [&] (const TonvikQueries::ArrClipRow& clip)
    {
        const auto file = splitStereoFiles.find (clip.sampleId);
        return file != splitStereoFiles.end() && clip.name && tonvik::isLeftFileOfSplitStereoClip (*clip.name, *file->second);
    };

    const auto noSoundingNotes = TRANS ("No sounding notes are stored for this clip");
    const auto dragMidi = TRANS ("Drag MIDI clip");
    const auto missingFile = TRANS ("the file is missing");
    const auto leftFileOnly = TRANS ("This stereo clip is kept in two mono files. Tonvik plays its left file on both sides.");

    std::unordered_set<std::int64_t> tracksThatMaySound;
    details.reserve (rows.arrClips.size());
    data.bars.reserve (rows.arrClips.size());

    for (const auto& clip : rows.arrClips)
    {
        const auto trackFound = trackById.find (clip.trackId);
        // A clip whose track has no row gets neither details nor an entry among the skipped clips.
        if (trackFound == trackById.end())
            continue;
        const auto& track = *trackFound->second;

        const auto laneFound = laneOfTrack.find (clip.trackId);
        // -1 marks a track that flattenTracks() did not reach. Its clips still get details, and a
        // skip entry if they need one, but no bar.
        const std::int32_t lane = laneFound != laneOfTrack.end() ? laneFound->second : -1;
        const bool playsSample = clip.sampleId != 0;
        if (lane >= 0)
        {
            // One sample clip is enough to make the lane Audio, whatever the order of the clips,
            // since nothing here sets it back to Midi.
            if (! playsSample)
                arrangementClips.push_back ({ lane, clip.id, clip.name, clip.time, clip.timeUnit, clip.disabled });
            else
                data.lanes[(size_t) lane].kind = TrackLaneKind::Audio;
        }

        // Silence has to be proven: the notes were recorded, are known and are empty. In any other
        // case the track may sound. This is settled before the skip below, so a clip without a bar
        // also counts for its lane.
        const bool silent = soundingRecorded && ! playsSample && clip.usedNotes.known && clip.usedNotes.value.empty();
        if (! silent)
            tracksThatMaySound.insert (clip.trackId);

        const auto start = ClipTexts::startTicks (clip.time, clip.timeUnit);
        const auto length = ClipTexts::checked (clip.usedTicks, lengthRecorded, lengthLabel);
        const auto noteCount = ClipTexts::checked (clip.noteCount, countRecorded, countLabel);
        const auto low = ClipTexts::checked (clip.pitchLow, rangeRecorded, rangeLabel);
        const auto high = ClipTexts::checked (clip.pitchHigh, rangeRecorded, rangeLabel);
        const auto key = ClipTexts::checked (clip.key, keyRecorded, keyLabel);
        const auto trackName = ClipTexts::trackName (track);
        const bool named = clip.name && ! clip.name->empty();
        // Start and length may still be unknown here; they are tested further down.
        const auto clipName = named ? storedText (*clip.name)
                                    : ClipTexts::substituteName (trackName, start, length, barLength, barOffset);

        ClipDetailView detailView;
        detailView.clip = clipName;
        detailView.track = trackName;
        detailView.length = ClipTexts::lengthText (length, barLength);
        detailView.notes = ClipTexts::shown (noteCount);
        detailView.range = rangeText (low, high);
        detailView.key = key.known ? shownKeyName (key.value) : TRANS ("unknown") + " (" + key.reason + ")";
        // Stored before the checks below, so a skipped clip has its details as well.
        details.emplace_back (clip.id, std::move (detailView));

        // Must come before the bar is built, because the end computed further down adds start and
        // length without another overflow check.
        if (const auto reasons = skipReasons (start, length); reasons.isNotEmpty())
        {
            data.skipped.push_back ({ trackName, clipName, reasons });
            continue;
        }
        if (lane < 0)
            continue;

        ClipBarView bar;
        bar.clipId = clip.id;
        bar.lane = lane;
        bar.startTicks = start.value;
        bar.lengthTicks = length.value;
        bar.name = clipName;
        bar.nameFromTrack = ! named;
        bar.disabled = clip.disabled;
        bar.sampleMissing = clip.missingSample;
        // The clip's own colour comes first; without a readable one the bar takes the colour of
        // its lane.
        bar.colour = tonvik::readColour (clip.color, unreadableColour).value_or (data.lanes[(size_t) lane].colour);

        if (! playsSample)
        {
            // Known but empty notes leave the clip playable and rule out dragging alone. Unknown
            // notes rule out both, and the play tip then gives the stored reason.
            if (soundingRecorded && clip.usedNotes.known)
            {
                bar.canPlay = true;
                drawBarNotes (bar.notes, clip.usedNotes.value, length.value);
                bar.canDrag = ! clip.usedNotes.value.empty();
                bar.dragTooltip = bar.canDrag ? dragMidi : noSoundingNotes;
                addPlayback (clip.id, clip.usedNotes.value, length.value, clip.usedExpressions);
            }
            else
            {
                bar.playTooltip = clip.audioReason.empty() ? TRANS ("unknown") : reasonText (clip.audioReason);
                bar.dragTooltip = noSoundingNotes;
            }
        }
        else
        {
            bar.sampleId = clip.sampleId;
            bar.canPlay = bar.canDrag = true;
            // Without a share of the file there is no window, and the tip speaks of the whole
            // sample instead of a part.
            if (clip.fileShare)
                bar.window = WaveWindow { clip.fileShare->first, clip.fileShare->second };
            bar.playTooltip = samplePlayTooltip (bar.window.has_value());
            bar.dragTooltip = TRANS ("Drag sample");
        }

        // Placed after both branches because it overrides what they set: a missing file rules out
        // playing and dragging for either kind of clip.
        if (clip.missingSample)
        {
            bar.canPlay = bar.canDrag = false;
            bar.playTooltip = bar.dragTooltip = missingFile;
        }
        // Appended last, since the assignment for a missing file would otherwise wipe it out.
        if (playsSample && playsLeftFileOnly (clip))
            bar.playTooltip << "\n" << leftFileOnly;

        const auto end = bar.startTicks + bar.lengthTicks;
        // endKnown lets the first bar set the end whatever its value: a clip from -100 with length
        // 40 gives -60, which a comparison with 0 would miss.
        if (! data.endKnown || end > data.endTicks)
        {
            data.endTicks = end;
            data.endKnown = true;
        }
        data.bars.push_back (std::move (bar));
    }

    // Runs after the clip loop, when the lane kinds are final and one sounding clip anywhere on
    // the track has been seen. Folder and Audio lanes are not marked.
    for (size_t i = 0; i < data.lanes.size(); ++i)
        if (data.lanes[i].kind == TrackLaneKind::Midi && tracksThatMaySound.count (laneTracks[i]) == 0)
            data.lanes[i].silent = true;

    // Bars end up grouped by lane and ordered by start; those with equal lane and start keep the
    // order of the rows.
    std::stable_sort (data.bars.begin(), data.bars.end(), [] (const ClipBarView& a, const ClipBarView& b)
                      { return a.lane != b.lane ? a.lane < b.lane : a.startTicks < b.startTicks; });
}
