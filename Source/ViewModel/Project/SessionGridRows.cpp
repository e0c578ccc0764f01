/*
 * Turns a project's stored scene and clip rows into the session grid and, in the same pass, into a
 * list of play clips with one entry per occupied slot. Cells point to their scene and track by
 * index into the grid's vectors, so those vectors only grow while the rows are walked. Each cell
 * first gets its look and its play and drag state from the best source its row offers, then a
 * missing file overrides that state, and only then does the cell count towards its scene. The
 * finished grid later serves name lookups by clip id.
 */
#include "ViewModel/Project/SessionGridRows.h"

#include "Core/Analysis/Notes/NotePicture.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/Project/ClipTexts.h"
#include "ViewModel/ColourText.h"
#include "ViewModel/Project/PageCalcs.h"
#include "ViewModel/PatternPictures.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ReasonTexts.h"
#include "ViewModel/StoredText.h"

#include <map>
#include <set>
#include <unordered_map>

namespace
{
// A clip without a stored value counts as enabled. The comparison is exact, so "0" and "false"
// disable a clip while "False" does not.
bool isDisabled (const std::optional<std::string>& enable)
{
    return enable && (*enable == "false" || *enable == "0");
}
} // namespace

void ProjectViewModel::setSession (const TonvikQueries::ProjectViewRows& rows)
{
    // Everything from the previous project goes first, because the early return below must leave
    // an empty grid and no play clips behind.
    sessionData = {};
    sceneClips.clear();
    scenes = rows.scenes;
    auto& session = sessionData;

    if (rows.scenes.empty())
    {
        session.message = TRANS ("No scenes in this project.");
        return;
    }

    std::unordered_map<std::int64_t, std::int32_t> sceneIndex;
    for (const auto& scene : rows.scenes)
    {
        // The index is the size before the name is added, so it equals the scene's place in
        // rows.scenes. If an id occurs twice, the first index stays and the second scene still
        // gets its own row.
        sceneIndex.try_emplace (scene.id, (std::int32_t) session.sceneNames.size());
        // Positions count from zero: an unnamed scene at position 0 is shown as "Scene 1".
        session.sceneNames.push_back (scene.name && ! scene.name->empty()
                                          ? storedText (*scene.name)
                                          : withPlaceholders (TRANS ("Scene NUMBER"), { { "NUMBER", juce::String (scene.position + 1) } }));
        session.sceneIds.push_back (scene.id);
        session.sceneCanPlay.push_back (false);
    }
    std::vector<bool> sceneHasClip (rows.scenes.size(), false);

    // Cell pictures are only trusted from the as-used notes of these exact versions.
    const bool notesTrusted = hasCalcAt (rows.calcs, PageCalcs::usedLength.name, 1)
                              && hasCalcAt (rows.calcs, PageCalcs::soundingNotes.name, 1);

    const auto fromFile = TRANS ("from the project file");
    const auto noSoundingNotes = TRANS ("No sounding notes are stored for this clip");
    const auto missingFile = TRANS ("the file is missing");

    std::unordered_map<std::int64_t, std::int32_t> trackIndex;
    std::set<std::pair<std::int64_t, std::int64_t>> slotsWithPlayClip;
    std::map<std::pair<std::int32_t, std::int32_t>, size_t> firstCellOfSlot;
    bool unreadableColour = false;

    for (const auto& row : rows.sessionCells)
    {
        // Clips whose scene is not in the list have no grid row and are dropped before they can
        // create a track.
        const auto scene = sceneIndex.find (row.sceneId);
        if (scene == sceneIndex.end())
            continue;
        sceneHasClip[(size_t) scene->second] = true;

        // The first row of a scene and track pair becomes the play clip. Further clips in that
        // slot still get a cell below, but no play clip.
        if (slotsWithPlayClip.insert ({ row.sceneId, row.trackId }).second)
        {
            ScenePlayClip play;
            play.sceneId = row.sceneId;
            play.trackId = row.trackId;
            play.clipId = row.clipId;
            play.lengthTicks = row.usedTicks.known ? row.usedTicks.value : 0;
            play.trackDawId = row.trackDawId;
            play.trackName = row.trackName ? storedText (*row.trackName) : juce::String();
            play.name = row.name;
            play.enable = row.enable;
            play.sampleId = row.sampleId;
            play.sampleMissing = row.sampleMissing;
            play.notes = row.usedNotes;
            if (row.usedExpressions.known)
                play.expressions = row.usedExpressions.value;
            play.trackMuted = row.trackMuted;
            sceneClips.push_back (std::move (play));
        }

        // A track gets its column when its first clip turns up, so tracks without scene clips have
        // none.
        auto [trackAt, newTrack] = trackIndex.try_emplace (row.trackId, (std::int32_t) session.tracks.size());
        if (newTrack)
        {
            SessionTrackView track;
            track.name = row.trackName && ! row.trackName->empty() ? storedText (*row.trackName)
                                                                   : ClipTexts::numberedTrackName (row.trackPosition);
            track.colour = tonvik::readColour (row.trackColor, unreadableColour).value_or (tonvik::neutralClipColour);
            track.trackId = row.trackId;
            track.dawId = row.trackDawId;
            session.tracks.push_back (std::move (track));
        }

        SessionCellView cell;
        cell.trackIndex = trackAt->second;
        cell.sceneIndex = scene->second;

        const bool named = row.name && ! row.name->empty();
        cell.clip.text = named ? storedText (*row.name) : TRANS ("unnamed clip");
        cell.clip.tooltip = cell.clip.text + "\n" + (named ? fromFile : TRANS ("no clip name in the project file"));

        // A clip without a readable colour of its own takes its track's colour, which was settled
        // above and may itself be the neutral one.
        cell.colour = tonvik::readColour (row.color, unreadableColour).value_or (session.tracks[(size_t) cell.trackIndex].colour);
        cell.clipId = row.clipId;
        cell.sampleMissing = row.sampleMissing;
        if (row.fileShare)
            cell.window = WaveWindow { row.fileShare->first, row.fileShare->second };

        if (row.sampleId != 0)
        {
            cell.sampleId = row.sampleId;
            cell.canPlay = cell.canDrag = true;
            cell.playTooltip = samplePlayTooltip (cell.window.has_value());
            cell.dragTooltip = TRANS ("Drag sample");
        }
        else if (notesTrusted && row.usedTicks.known && row.usedNotes.known)
        {
            // Having notes and a length both known is enough to play, even when the list is empty;
            // dragging needs at least one note.
            const auto& notes = row.usedNotes.value;
            const auto length = row.usedTicks.value;
            addPlayback (row.clipId, notes, length, row.usedExpressions);

            if (const auto thumbnail = tonvik::usedNoteThumbnail (notes, length); thumbnail.known)
            {
                cell.notes.notes.reserve (thumbnail.value.notes.size());
                for (const auto& box : thumbnail.value.notes)
                    cell.notes.notes.push_back ({ box.x, box.y, box.width, box.height, std::nullopt });
                // At least 12 pitch rows keep a narrow melody from being stretched: pitches 60 to
                // 64 span 5 rows and get 12, while 48 to 72 get 25.
                cell.notes.pitchRows = std::max (12, (int) (thumbnail.value.highestPitch - thumbnail.value.lowestPitch + 1));
            }
            // The share of the picture that one beat takes, 0.25 for a clip of four beats. The
            // check avoids dividing by a zero length.
            if (length > 0)
                cell.notes.beatFraction = (double) tonvik::ticksPerBeat / (double) length;

            cell.canPlay = true;
            cell.canDrag = ! notes.empty();
            cell.playTooltip = TRANS ("Play clip");
            cell.dragTooltip = cell.canDrag ? TRANS ("Drag MIDI clip") : noSoundingNotes;
        }
        else if (auto pattern = row.patternNotes.known ? patternPicture (row.patternNotes.value) : NotePictureView();
                 ! pattern.notes.empty())
        {
            // Pattern notes can be played but not dragged: canDrag keeps its default of false.
            cell.notes = std::move (pattern);
            cell.canPlay = true;
            cell.playTooltip = TRANS ("Play clip") + "\n"
                               + TRANS ("Notes as stored in the pattern. The pattern length is unknown, so the picture ends at the last note");
            cell.dragTooltip = noSoundingNotes;
        }
        else
        {
            // Neither flag is set here, so the tooltip has to say why the clip cannot be played.
            cell.playTooltip = row.audioReason.empty() ? TRANS ("unknown") : reasonText (row.audioReason);
            cell.dragTooltip = noSoundingNotes;
        }

        // Stores the index this cell is about to get, so nothing between here and the push_back
        // may skip the cell or add another.
        const auto slot = firstCellOfSlot.try_emplace ({ cell.trackIndex, cell.sceneIndex }, session.cells.size());
        if (! slot.second)
        {
            // The first cell did not know it would share its slot, so it is marked when a second
            // one arrives.
            session.cells[slot.first->second].sharesSlot = true;
            cell.sharesSlot = true;
        }

        // Must follow the branches above, whose flags and tooltips it replaces, and precede the
        // scene check below, so that a missing file does not make its scene playable.
        if (cell.sampleMissing)
        {
            cell.canPlay = cell.canDrag = false;
            cell.playTooltip = cell.dragTooltip = missingFile;
        }

        // A disabled clip keeps its own play button but does not make the scene playable.
        if (cell.canPlay && ! isDisabled (row.enable))
            session.sceneCanPlay[(size_t) cell.sceneIndex] = true;

        session.cells.push_back (std::move (cell));
    }

    if (session.cells.empty())
        session.message = TRANS ("No clips in the session view of this project.");

    // Counts back from the last scene to the first one that holds a clip: with clips in scenes 0
    // and 2 of five, the result is 2. Without clips it is the number of scenes.
    for (auto i = sceneHasClip.size(); i > 0 && ! sceneHasClip[i - 1]; --i)
        ++session.trailingEmptyScenes;

    // The flag is shared by all colour reads above, so many bad colours still give one log line.
    if (unreadableColour)
        juce::Logger::writeToLog ("Clip view | unreadable colour, neutral fallback | " + headView.title);
}

// The clip's detail entry wins when there is one; otherwise the grid cells are searched. Both
// names are empty for an id found in neither place.
std::pair<juce::String, juce::String> ProjectViewModel::clipAndTrackName (std::int64_t clipId) const
{
    if (const auto* found = detail (clipId))
        return { found->clip, found->track };
    for (const auto& cell : sessionData.cells)
        if (cell.clipId == clipId && cell.trackIndex >= 0 && (size_t) cell.trackIndex < sessionData.tracks.size())
            return { cell.clip.text, sessionData.tracks[(size_t) cell.trackIndex].name };
    return {};
}
