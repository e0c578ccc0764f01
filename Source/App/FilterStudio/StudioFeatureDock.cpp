/*
 * Fills the detail dock for a selected clip group, decides whether the selection starts, continues
 * or stops playback, and opens a project at the place where a clip is used. The dock combines the
 * model in memory with playback and occurrence rows read from the library; a failed read is logged
 * and the remaining fields are still filled. studio.selectedId and the stored programme link the
 * methods: a new id discards the programme, and closing the dock resets both. Places are checked
 * against the current library before a clip is revealed, since a project may have changed in the
 * meantime.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "App/FilterStudio/StudioDockPlaces.h"
#include "Audio/Players/SamplePlayer.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Bands.h"
#include "Core/Music/Bars.h"
#include "Core/Music/Ticks.h"
#include "Library/Places/AppConfig.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/KeyNameText.h"
#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/ShownNumber.h"
#include <set>
#include <utility>

namespace
{
using QueryHelpers::utf8;

// Codes that are not listed go through reasonText, with the general sentence as the fallback
// message.
juce::String keyReasonText (const std::string& code)
{
    if (code == "mixed")
        return TRANS ("the grouped clips have different keys");
    if (code == "fehler")
        return TRANS ("the key could not be computed");
    if (code == "unknown")
        return TRANS ("key cannot be determined");
    if (code == "ungeeignet")
        return TRANS ("this looks like a drum track, a key does not apply");
    if (code == "mehrdeutig")
        return TRANS ("all notes share a single pitch, no key to compute");
    if (code == "keine_noten")
        return TRANS ("no notes to determine a key from");
    return reasonText (utf8 (code), TRANS ("key cannot be determined"));
}

// Returns a pointer into model.groups, so it stays valid only while that container is unchanged,
// or null if no group has the id.
const FilterStudioModel::Group* groupOf (const FilterStudioModel& model, std::int64_t id)
{
    for (const auto& group : model.groups)
        if (group.id == id)
            return &group;
    return nullptr;
}
} // namespace

// Selecting a different id rebuilds the dock and carries on any playback that was running.
// Selecting the same id rebuilds the dock too, and with play set it switches that clip on or off.
void StudioFeature::selectStudioClip (long long id, bool play)
{
    stopSimilarPreview();

    const bool sampleSounds = samplePlayer.playingKey().isNotEmpty() || samplePlayer.loadingKey().isNotEmpty();
    // This must be worked out before the sample player is stopped. Otherwise going from a sounding
    // file to a clip would look like silence and playback would end. A sample that is still
    // loading counts as sounding.
    const bool keepPlaying = clipPlayer.playingClipId() != 0 || studio.playing || sampleSounds;
    if (sampleSounds)
        samplePlayer.stop();

    // A refresh of the same id keeps its programme, so rebuilding the dock does not disturb what
    // is playing.
    const bool changed = id != studio.selectedId;
    if (changed)
    {
        studio.programme.reset();
        studio.programmeClipId = 0;
        studio.selectedId = id;
        reloadStudioProbes (false);
    }

    const auto& model = studio.data.model;
    const auto found = studio.data.clipIndex.find (id);
    // The index holds positions in model.rows, so the bounds test has to come before the row is
    // read.
    if (found == studio.data.clipIndex.end() || found->second >= model.rows.size())
        return;
    const auto* group = groupOf (model, id);
    if (group == nullptr)
        return;
    const auto& row = model.rows[found->second];

    StudioDockData dock;
    dock.id = id;
    dock.title = studioClipTitle (group->name, row.trackName);

    juce::String subtitle;
    if (! group->name.empty() && ! row.trackName.empty())
        subtitle << utf8 (row.trackName) << studioDockDot();
    // One project is shown by name, while none or several are shown as a count.
    if (group->projects.size() == 1)
    {
        if (const auto name = studio.data.projectNames.find (*group->projects.begin()); name != studio.data.projectNames.end())
            subtitle << name->second;
    }
    else
    {
        subtitle << countedText ((std::int64_t) group->projects.size(), "COUNT project", "COUNT projects");
    }
    if (const auto muted = mutedHintText (group->mutedCount, (int) group->clipIds.size()); muted.isNotEmpty())
        subtitle << studioDockDot() << muted;
    dock.subtitle = subtitle;

    const auto bar = tonvik::barLength (row.timeSigNum, row.timeSigDen);
    // Bars need a known group length, recorded ticks and one readable time signature. If that
    // fails, beats are tried, and after that the reason is given.
    if (group->length.known && row.usedTicks && ! row.timeSigAutomated && bar.known)
    {
        dock.lengthText = ProjectViewModel::shownLength (*row.usedTicks, bar.value);
    }
    else if (const auto beats = studioLengthInBeats (*group, row))
    {
        dock.lengthText = *beats;
    }
    else
    {
        // The first match wins: lengths that differ between projects are reported even if the time
        // signature varies as well.
        const auto message = group->length.reason == "mixed" ? TRANS ("length differs between projects")
                             : row.timeSigAutomated          ? TRANS ("time signature varies")
                                                             : TRANS ("length cannot be determined");
        dock.lengthText = unknownText (TRANS ("unknown length"), utf8 (group->length.reason), message);
    }

    const auto unknownPitch = unknownText (TRANS ("unknown pitch range"), utf8 (group->pitch.reason),
                                           TRANS ("pitch range cannot be determined"));
    // Set in advance so the line still has a text if the playback row cannot be read or its notes
    // are out of date.
    dock.notesText = unknownPitch;

    TonvikStudioQueries::PlaybackRow playback;
    if (const auto error = TonvikStudioQueries::loadPlayback (library.reader(), id, playback); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | could not read playback | " + error);
    }
    else
    {
        dock.reason = playbackReason (playback);
        // Has to be settled before the tempo part below, which reuses dock.reason for a mere
        // remark. Taken later, such a remark would wrongly block dragging.
        dock.canDrag = dock.reason.isEmpty();

        const auto count = tonvik::notesPackCount (playback.usedNotes.data(), playback.usedNotes.size());
        // The note count is shown only when both the notes and their uses are marked current. The
        // pitch range is added to it, or the unknown text if either end is missing.
        if (count && playback.notesCurrent && playback.usesCurrent)
        {
            const auto range = group->pitch.known && row.pitchLow && row.pitchHigh
                                   ? noteName (*row.pitchLow) + "-" + noteName (*row.pitchHigh)
                                   : unknownPitch;
            dock.notesText = countedText (*count, "COUNT note", "COUNT notes") + studioDockDot() + range;
        }

        const auto tempo = tonvik::tempoState (playback.tempo, playback.tempoAutomated).value;
        if (tempo == tonvik::TempoState::oneTempo)
        {
            dock.tempoText = ShownNumber::decimal (utf8 (tonvik::tempoText (playback.tempo)));
            dock.tempoHint = TRANS ("from the project file");
        }
        else
        {
            dock.tempoText = tempo == tonvik::TempoState::varies      ? TRANS ("tempo varies")
                             : tempo == tonvik::TempoState::notGiven ? TRANS ("tempo missing")
                                                                     : TRANS ("tempo unreadable");
            // A clip that cannot be played keeps its real reason, which a tempo remark would
            // overwrite.
            if (dock.canDrag)
            {
                // A missing or unreadable tempo is announced as 120. A varying one is announced
                // with its starting tempo if that can be read, otherwise also as 120.
                if (tempo != tonvik::TempoState::varies)
                    dock.reason = TRANS ("The project tempo is unknown. Playing at 120 beats per minute");
                else if (tonvik::tempoBpm (playback.tempo).known)
                    dock.reason = TRANS ("The project tempo varies. Playing at the starting tempo");
                else
                    dock.reason = TRANS ("The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute");
            }
        }
    }

    if (group->key.known)
    {
        dock.keyText = shownKeyName (utf8 (group->key.value));
    }
    else
    {
        dock.keyText = TRANS ("unknown");
        dock.keyHint = keyReasonText (group->key.reason);
    }

    if (group->content == "notes")
    {
        std::vector<TonvikStudioQueries::Label> labels;
        // The set only filters out repeats, while the vector keeps the order of first appearance:
        // A, B, A across the clips gives A, B.
        std::set<TonvikStudioQueries::Label> seen;
        for (const auto clipId : group->clipIds)
            if (const auto member = studio.data.clipIndex.find (clipId); member != studio.data.clipIndex.end())
                for (const auto& label : model.rows[member->second].labels)
                    if (seen.insert (label).second)
                        labels.push_back (label);
        // The four texts are read by position: instrument, role, contains and hint.
        const auto texts = studioTypeDock (labels, group->typeKnown);
        dock.instrumentText = texts[0];
        dock.roleText = texts[1];
        dock.containsText = texts[2];
        dock.typeHint = texts[3];
        dock.hasType = true;
        studioTypeTags (labels, group->typeKnown, dock);
    }

    if (const auto picture = studio.pictures.find (id); picture != studio.pictures.end())
    {
        dock.picture = picture->second.picture;
        dock.pictureNote = picture->second.note;
    }
    else
    {
        dock.pictureNote = TRANS ("Note picture unavailable");
    }

    std::vector<TonvikStudioQueries::Occurrence> uses;
    // With grouping on, a group of 3 clips that has a fingerprint lists the places of all of them.
    // With grouping off, for a single clip or without a fingerprint, the lookup goes by this id.
    const bool allOfGroup = studio.grouped && group->clipIds.size() > 1 && row.fingerprint.has_value();
    const auto error = allOfGroup ? TonvikStudioQueries::loadOccurrences (library.reader(), *row.fingerprint, 0, uses)
                                  : TonvikStudioQueries::loadOccurrences (library.reader(), {}, id, uses);
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Filter studio | could not read occurrences | " + error);
    appendStudioOccurrences (dock, uses);

    studioView.setDock (std::move (dock));

    // Runs after setDock, so the dock already shows the new clip when playback starts. The search
    // for similar clips is needed only for a new id.
    if (changed)
    {
        findSimilarClips();
        if (play || keepPlaying)
            toggleStudioPlayback();
    }
    else if (play)
    {
        // Asks the player itself whether this clip is sounding, so a second request stops it and a
        // request for a silent clip starts it.
        if (clipPlayer.playingClipId() == id)
        {
            clipPlayer.stop();
            studio.playing = false;
            studio.programme.reset();
        }
        else
        {
            toggleStudioPlayback();
        }
    }
}

// The leading :: is needed, since the plain name would find this member again and not the free
// function.
void StudioFeature::appendStudioOccurrences (StudioDockData& dock, const std::vector<TonvikStudioQueries::Occurrence>& rows) const
{
    ::appendStudioOccurrences (dock, rows, studio.data.projectNames, studio.data.projectFormats);
}

// Opens the project of a place and shows the clip there, provided its address still leads to the
// same content. It gives up without changing tabs when the project does not open or the clip is
// not confirmed.
void StudioFeature::openStudioPlace (const StudioPlaceView& place)
{
    samplePlayer.stop();
    clipPlayer.stop();
    if (! host.openProjectFromStudio (place.projectUid))
        return;

    auto& page = host.projectPage();
    // An instrument place leads to the samples tab and needs no clip lookup.
    if (place.placement == "instrument")
    {
        page.selectTab (ProjectTabKind::Samples);
        return;
    }

    // The clip that has this address now, when it still plays the same content in the same place.
    const auto resolve = [this, &place] (const juce::String& useKey, long long ordinal, const juce::String& hash,
                                          const juce::String& placement, const juce::String* sceneName,
                                          std::int64_t& clipId, juce::String& error)
    {
        std::vector<TonvikStudioQueries::AddressClip> clips;
        error = TonvikStudioQueries::resolveOccurrence (library.reader(), place.projectUid.toStdString(),
                                                        useKey.toStdString(), ordinal, clips);
        // The address must match exactly one clip; none or several count as not found. A failed
        // query also returns false, and the error text is what tells the two apart.
        if (error.isNotEmpty() || clips.size() != 1)
            return false;
        const auto& clip = clips.front();
        // The address may now belong to other content, so hash and placement are compared too. The
        // scene name is compared only if the caller passes one.
        if (utf8 (clip.contentHash) != hash || utf8 (clip.placement) != placement
            || (sceneName != nullptr && utf8 (clip.sceneName) != *sceneName))
            return false;
        clipId = clip.clipId;
        return true;
    };

    std::int64_t clipId = 0;
    juce::String error;
    const bool found = resolve (place.useKey, place.useOrdinal, place.contentHash, place.placement, &place.sceneName, clipId, error);
    // Tested before the found flag, because a read error is not evidence that the clip has
    // changed.
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | could not resolve occurrence | " + error);
        return;
    }
    if (! found)
    {
        page.setStatus (TRANS ("This clip has changed since it was found"));
        return;
    }

    std::vector<long long> flashed;
    // Further uses are highlighted only if they share the placement, and so the tab, of the main
    // clip. No scene name is passed, so uses in other scenes count too. One that fails to resolve
    // is left out without stopping the jump.
    for (const auto& address : place.addresses)
    {
        std::int64_t other = 0;
        juce::String ignored;
        if (address.placement == place.placement
            && resolve (address.useKey, address.useOrdinal, address.contentHash, place.placement, nullptr, other, ignored))
            flashed.push_back (other);
    }

    if (place.placement == "arrangement")
    {
        page.selectTab (ProjectTabKind::Arrangement);
        auto& view = page.arrangementView();
        view.setSelectedClip (clipId);
        view.revealClip (clipId);
        view.flashClips (flashed);
    }
    else
    {
        page.selectTab (ProjectTabKind::Sessions);
        auto& view = page.sessionView();
        view.setSelectedClip (clipId);
        view.revealClip (clipId);
        view.flashClips (flashed);
    }
    // JUCE expects a component to be on screen when it takes the keyboard focus.
    if (page.isShowing())
        page.grabKeyboardFocus();
}

// Stops both players whatever the mode and forgets the selection. As selectedId returns to 0,
// choosing the same tile again counts as a new selection.
void StudioFeature::closeStudioDock()
{
    clipPlayer.stop();
    samplePlayer.stop();
    studio.programme.reset();
    studio.programmeClipId = 0;
    studio.playing = false;
    studio.selectedId = 0;
    studio.similarPreviewClipId = 0;
    studio.similarPreviewSampleKey.clear();
    studioView.setPlayback (0, std::nullopt, std::nullopt);
}
