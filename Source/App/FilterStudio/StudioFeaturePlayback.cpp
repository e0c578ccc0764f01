/*
 * Plays clips from the studio, previews similar ones and exports a clip as MIDI. Playback runs
 * from a stored row through playbackReason and buildClipProgramme to clipPlayer, and the selected
 * clip and a preview share that path. The studio keeps the selected clip's programme beside its
 * clip id, so that a tick can tell the view how long it lasts. studioPlaybackChanged drops state
 * that no longer matches the player and then ticks once. Positive ids are clips, negative ids are
 * samples and 0 is no item.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "App/FilterStudio/StudioDockPlaces.h"
#include "Audio/Players/ClipProgrammeBuild.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Music/Bands.h"
#include "Core/Music/Ticks.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Library/Places/AppConfig.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Writing/UsedNotePackets.h"
#include "Scan/Samples/SampleExport.h"
#include "UI/Project/ProjectDetailView.h"

namespace
{
using QueryHelpers::utf8;
} // namespace

juce::Component& StudioFeature::playPressPlace()
{
    // A key plays the item the dock shows.
    auto& dock = studioView.detailDock();
    return dock.isShowing() ? static_cast<juce::Component&> (dock) : studioView;
}

// Pointer and id must both match, because the player can be on a clip whose programme the studio
// does not hold, such as a preview. Id 0 never matches.
bool StudioFeature::studioHoldsProgrammeFor (long long clipId) const
{
    return clipId != 0 && studio.programme != nullptr && studio.programmeClipId == clipId;
}

// Starts the selected clip, or stops it when it is the one already playing. Samples and an empty
// selection are ignored here.
void StudioFeature::toggleStudioPlayback()
{
    const auto id = studio.selectedId;
    if (id <= 0)
        return;
    if (clipPlayer.playingClipId() == id)
    {
        clipPlayer.stop();
        studio.playing = false;
        studio.programme.reset();
        studio.programmeClipId = 0;
        return;
    }

    studio.playing = true;
    // Both players are silenced before anything can fail, so a press that ends in an error also
    // ends the earlier sound.
    samplePlayer.stop();
    clipPlayer.stop();
    auto& dock = studioView.detailDock();
    host.notePlayPress (playPressPlace());
    // The output is checked before the database is read. When the host has its own text for a
    // missing device, that text replaces the player's reason and a notice is shown as well;
    // otherwise the dock shows the player's reason alone.
    if (const auto unavailable = clipPlayer.unavailableReason(); unavailable.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | playback unavailable | " + unavailable);
        const auto noDevice = host.noAudioDeviceText (unavailable);
        dock.setReason (noDevice.isNotEmpty() ? noDevice : unavailable);
        if (noDevice.isNotEmpty())
            host.showNoAudioDeviceNotice();
        return;
    }

    TonvikStudioQueries::PlaybackRow row;
    // A failed read goes to the log only; the dock keeps what it showed.
    if (const auto error = TonvikStudioQueries::loadPlayback (library.reader(), id, row); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | could not read playback | " + error);
        return;
    }
    // The dock shows the reason already.
    if (playbackReason (row).isNotEmpty())
        return;

    juce::String reason, note;
    auto programme = buildClipProgramme (row, reason, note);
    if (programme == nullptr)
    {
        dock.setReason (reason);
        return;
    }
    // A note does not stop playback: it tells how the tempo was chosen while the clip plays.
    if (note.isNotEmpty())
        dock.setReason (note);
    // The studio takes its share of the programme before std::move below empties the local
    // pointer. studioPlaybackTick reads the length from this copy.
    studio.programme = programme;
    studio.programmeClipId = id;
    clipPlayer.play (std::move (programme), id, 0.0, true);
}

// Returns null with reason set, or a programme with note set when the tempo needs explaining. It
// leaves the dock alone, so toggleStudioPlayback can show the texts while previewSimilarClip drops
// them.
std::shared_ptr<const tonvikAudio::ClipProgramme> StudioFeature::buildClipProgramme (const TonvikStudioQueries::PlaybackRow& row,
                                                                                   juce::String& reason,
                                                                                   juce::String& note) const
{
    reason.clear();
    note.clear();
    // A pack with too many notes is refused before it is unpacked. Exactly the limit still passes,
    // and a pack whose count cannot be read goes on to the unpacking check below.
    if (const auto count = tonvik::notesPackCount (row.usedNotes.data(), row.usedNotes.size());
        count && *count > (std::uint32_t) tonvikAudio::clipPlaybackNoteLimit())
    {
        reason = TRANS ("too many notes to play");
        return nullptr;
    }
    std::vector<tonvik::UsedNote> notes;
    // The unpacker returns a problem text, so an empty result means success.
    if (! tonvik::unpackUsedNotes (row.usedNotes.data(), row.usedNotes.size(), notes).empty())
    {
        reason = TRANS ("the stored sounding notes are damaged");
        return nullptr;
    }

    bool tempoUnknown = false;
    auto programme = tonvikAudio::buildUsedClipProgramme (
        notes, row.usedTicks.value_or (0), row.tempo, host.instrumentChoice (utf8 (row.clipName), utf8 (row.trackName)),
        &tempoUnknown, row.expressions ? &*row.expressions : nullptr, nullptr);
    if (! programme.problem.empty())
    {
        juce::Logger::writeToLog ("Filter studio | playback failed | " + utf8 (programme.problem));
        // The builder's problem is matched by its exact words; any other wording falls through to
        // the last message.
        reason = programme.problem == "too many notes" ? TRANS ("too many notes to play")
                 : programme.problem == "no notes"     ? TRANS ("no notes in this clip")
                                                       : TRANS ("no note can be played");
        return nullptr;
    }

    // A varying tempo is tested first, so a clip whose tempo both varies and is unknown gets the
    // message that names both. One known tempo leaves the note empty.
    if (tonvik::tempoState (row.tempo, row.tempoAutomated).value == tonvik::TempoState::varies)
        note = tempoUnknown ? TRANS ("The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute")
                            : TRANS ("The project tempo varies. Playing at the starting tempo");
    else if (tempoUnknown)
        note = TRANS ("The project tempo is unknown. Playing at 120 beats per minute");
    return std::make_shared<const tonvikAudio::ClipProgramme> (std::move (programme));
}

// Pressing the clip that is playing stops it. Otherwise the same checks as for the selected clip
// apply, but the programme is not kept in studio.programme.
void StudioFeature::previewSimilarClip (long long id)
{
    if (clipPlayer.playingClipId() == id)
    {
        clipPlayer.stop();
        studio.similarPreviewClipId = 0;
        return;
    }
    samplePlayer.stop();
    clipPlayer.stop();
    studio.playing = false;

    // A preview that cannot play stays silent: the dock belongs to the selected item. A missing
    // output is no clip's fault, and is said where the preview was pressed.
    if (const auto unavailable = clipPlayer.unavailableReason(); unavailable.isNotEmpty())
    {
        host.notePlayPress (studioView.detailDock());
        if (host.noAudioDeviceText (unavailable).isNotEmpty())
            host.showNoAudioDeviceNotice();
        return;
    }
    TonvikStudioQueries::PlaybackRow row;
    if (TonvikStudioQueries::loadPlayback (library.reader(), id, row).isNotEmpty() || playbackReason (row).isNotEmpty())
        return;
    juce::String reason, note;
    auto programme = buildClipProgramme (row, reason, note);
    if (programme == nullptr)
        return;
    clipPlayer.play (std::move (programme), id, 0.0, true);
    // Set only once play has been called, so a preview that failed on the way never counts as
    // running. studioPlaybackChanged clears it when the player moves to another clip.
    studio.similarPreviewClipId = id;
}

void StudioFeature::studioPlaybackChanged()
{
    if (clipPlayer.playingClipId() != studio.similarPreviewClipId)
        studio.similarPreviewClipId = 0;
    // A playing id of 0 means that nothing plays, so the held programme is released.
    if (clipPlayer.playingClipId() == 0 && studio.selectedId >= 0)
    {
        studio.programme.reset();
        studio.programmeClipId = 0;
    }
    studioPlaybackTick();
}

void StudioFeature::studioPlaybackTick()
{
    const auto playing = clipPlayer.playingClipId();
    const auto position = clipPlayer.position();
    auto& dock = studioView.detailDock();
    // The dock's similar list follows the player for every selection, samples included; the rest
    // of the method does not apply to a selected sample.
    dock.setSimilarPlayingClip (playing);
    dock.setSimilarPlayhead (position);
    if (studio.selectedId < 0)
        return;

    // Stays empty when the studio does not hold the playing programme. A loop length goes first:
    // with loopSeconds 0 and lengthSeconds 8 the view gets 8, and with both at 0 it gets no
    // length.
    std::optional<double> length;
    if (playing != 0 && studioHoldsProgrammeFor (playing))
        if (const auto seconds = studio.programme->loopSeconds > 0.0 ? studio.programme->loopSeconds
                                                                     : studio.programme->lengthSeconds;
            seconds > 0.0)
            length = seconds;
    studioView.setPlayback (playing, position, length);
}

tonvik::ClipMidiResult StudioFeature::exportStudioMidi (long long id, juce::Component* dragSource)
{
    // The ids come from the snapshot's tiles and dock; one it does not hold has no clip to
    // write, like 0.
    const auto found = studio.data.clipIndex.find (id);
    // The tests run in this order because found may be read only when it is not the end. The last
    // one keeps the row lookup further down within range. The empty result carries no error text.
    if (id < 1 || found == studio.data.clipIndex.end() || found->second >= studio.data.model.rows.size())
        return {};

    tonvik::ClipMidiResult result;
    TonvikStudioQueries::PlaybackRow row;
    if (const auto error = TonvikStudioQueries::loadPlayback (library.reader(), id, row); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | could not read MIDI notes | " + error);
        // A read error is returned to the caller but not shown in the dock, unlike the two
        // refusals below, which do both.
        result.error = error;
        return result;
    }

    auto& dock = studioView.detailDock();
    if (const auto reason = playbackReason (row); reason.isNotEmpty())
    {
        result.error = reason;
        dock.setReason (reason);
        return result;
    }
    std::vector<tonvik::UsedNote> notes;
    if (! tonvik::unpackUsedNotes (row.usedNotes.data(), row.usedNotes.size(), notes).empty())
    {
        result.error = TRANS ("the stored sounding notes are damaged");
        dock.setReason (result.error);
        return result;
    }

    // Only a single, known tempo is passed on. A varying or unknown one leaves this empty, unlike
    // playback, which picks a tempo to play at.
    std::optional<double> tempo;
    if (tonvik::tempoState (row.tempo, row.tempoAutomated).value == tonvik::TempoState::oneTempo)
        if (const auto bpm = tonvik::tempoBpm (row.tempo); bpm.known)
            tempo = bpm.value;

    const auto& name = studio.data.model.rows[found->second].name;
    const auto title = name.empty() ? TRANS ("Unnamed clip") : utf8 (name);
    // The callback may run after this object is gone. The weak reference then reads as null and
    // the text is dropped.
    juce::WeakReference<StudioFeature> self (this);
    return host.exportPreparedMidi (title, notes, row.usedTicks.value_or (0), row.expressions, tempo, dragSource,
                               [self] (const juce::String& text)
                               {
                                   if (self != nullptr)
                                       self->studioView.detailDock().setReason (text);
                               });
}

// The sign of the id picks the export. A stale snapshot is refused because its ids may no longer
// match the stored items.
void StudioFeature::dragStudioItem (long long id, juce::Component* dragSource)
{
    if (studio.stale || id == 0)
        return;
    if (id < 0)
        exportStudioSample (id, dragSource);
    else
        exportStudioMidi (id, dragSource);
}
