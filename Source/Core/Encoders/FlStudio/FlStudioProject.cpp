/*
 * Builds a project file by filling an empty template with the plan's tempo, signature, channels,
 * patterns, playlist and markers. writeFlProject checks plan and template, changes single template
 * events in place and collects the new parts from the builders; assembleOutput then splices them
 * into one list and joins it to bytes. WriterState carries the events, the result and the
 * positions found by indexTemplate, which must be looked up again after events are inserted ahead
 * of them. Channels stand in the file as instruments, audio clips, then the tempo clip, and the
 * counts passed to the builders follow that order.
 */
#include "Core/Encoders/FlStudio/FlStudioProject.h"

#include "Core/Encoders/FlStudio/FlStudioAudioClips.h"
#include "Core/Encoders/FlStudio/FlStudioChannelLevels.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioLimits.h"
#include "Core/Encoders/FlStudio/FlStudioMixerRouting.h"
#include "Core/Encoders/FlStudio/FlStudioPatterns.h"
#include "Core/Encoders/FlStudio/FlStudioSignatureMarkers.h"
#include "Core/Encoders/FlStudio/FlStudioTempoClip.h"
#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Formats/FlStudio/FlEventKinds.h"
#include "Core/Formats/FlStudio/FlEventStream.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tonvikExport
{
namespace
{
using enum tonvik::flstudio::FlEventKind;

constexpr const char* notEmptyTemplate = "Template must be an empty FL Studio 20.8 project";
constexpr const char* trackWithoutNotes = "FL Studio export: tracks without notes were left out";

// Working data of one export. The plan and templates are borrowed and must outlive it. The
// positions are indices into events, with -1 for not found.
struct WriterState
{
    const Plan* plan = nullptr;
    const FlTemplates* templates = nullptr;
    double createdDays = 0;
    FlWriteResult result;
    std::vector<FlEvent> events;
    std::vector<FlEvent> templateChannel;
    std::vector<FlTrackData> trackNotes;
    std::vector<FlInstrumentChannel> channels;
    std::int32_t ppq = 0;
    std::int32_t patternSlot = -1;
    std::int32_t channelsBegin = -1;
    std::int32_t playlistIndex = -1;
    std::int32_t channelsEnd = -1;
    bool signatureWritable = false;
};

// Drops the bytes but keeps the omitted and notices lists, so the caller still sees what was
// reported before the failure. The result is moved out, so the state must not be used afterwards.
FlWriteResult failed (WriterState& state, std::string error)
{
    state.result.error = std::move (error);
    state.result.bytes.clear();
    return std::move (state.result);
}

std::int32_t firstIndexOf (const std::vector<FlEvent>& events, std::uint8_t id)
{
    const auto found = std::find_if (events.begin(), events.end(), [&] (const FlEvent& e) { return e.id == id; });
    return found == events.end() ? -1 : static_cast<std::int32_t> (found - events.begin());
}

// The accepted values divide 16 evenly, which matters because 16 / denominator is what gets
// written: 4 gives 4 and 8 gives 2. A denominator of 1 is accepted just where the caller asks for
// whole notes.
bool isSignatureDenominator (std::int32_t d, bool wholeNotes)
{
    return (wholeNotes && d == 1) || d == 2 || d == 4 || d == 8 || d == 16;
}

/** The template's own promises: the version text of the layout the encoder writes, one channel
    and an empty playlist. */
bool isEmptyTemplate (const std::vector<FlEvent>& events)
{
    const std::string_view version (flSavedVersion);
    // The payload must begin with the version text and go on with a zero byte, so a longer version
    // that merely starts the same is refused. The size test comes first because it makes that zero
    // byte readable.
    const bool versionFits = std::any_of (events.begin(), events.end(), [&] (const FlEvent& e)
                                          { return e.id == versionEvent && e.payload.size() > version.size()
                                                   && std::equal (version.begin(), version.end(), e.payload.begin())
                                                   && e.payload[version.size()] == 0; });
    const auto channels = std::count_if (events.begin(), events.end(), [] (const FlEvent& e) { return e.id == newChannel; });
    const auto playlist = firstIndexOf (events, playlistEvent);
    return versionFits && channels == 1 && playlist >= 0 && events[static_cast<std::size_t> (playlist)].payload.empty();
}

/** Finds the pattern slot, the channel area and the playlist; false when they are not in
    that order. */
bool indexTemplate (WriterState& state)
{
    const auto& events = state.events;
    state.patternSlot = firstIndexOf (events, beforePatterns);
    state.channelsBegin = firstIndexOf (events, newChannel);
    state.playlistIndex = -1;
    for (std::size_t i = events.size(); i-- > 0 && state.playlistIndex < 0;)
        if (events[i].id == playlistEvent)
            state.playlistIndex = static_cast<std::int32_t> (i);
    state.channelsEnd = firstIndexOf (events, newArrangement);
    // Without an arrangement event, the channel area runs up to the playlist.
    if (state.channelsEnd < 0)
        state.channelsEnd = state.playlistIndex;
    // The template is later cut at these positions, so any other order would give ranges whose end
    // lies before their begin.
    return state.patternSlot >= 0 && state.channelsBegin >= 0 && state.channelsBegin < state.channelsEnd
           && state.patternSlot < state.channelsBegin;
}

/** The time signature events 17 and 18 carry: the plan's, or that of a change at beat 0. */
void writeSignature (WriterState& state)
{
    const auto& plan = *state.plan;
    // Decided by the plan's base signature alone; a change at beat 0 can replace the values but
    // cannot make an unwritable signature writable.
    state.signatureWritable = plan.numerator <= 255 && isSignatureDenominator (plan.denominator, true);
    auto numerator = plan.numerator;
    auto denominator = plan.denominator;
    for (const auto& change : plan.tempoChanges)
    {
        const auto time = numberOf (change.time);
        // The first usable change at beat 0 wins. One with a numerator or denominator that does
        // not fit is passed over and the search goes on.
        if (change.kind.has_value() && *change.kind == "signature" && time && *time == 0 && change.numerator >= 1
            && change.numerator <= 255 && isSignatureDenominator (change.denominator, false))
        {
            numerator = change.numerator;
            denominator = change.denominator;
            break;
        }
    }
    // 6/8 is written as 6 and 16 / 8 = 2. An unwritable signature is written as 4 and 4, which is
    // 4/4, and the division is then not reached, so a denominator it cannot handle does no harm.
    for (auto& event : state.events)
    {
        if (event.id == numeratorEvent)
            setFlEventValue (event, state.signatureWritable ? static_cast<std::uint32_t> (std::max (numerator, 0)) : 4);
        else if (event.id == denominatorEvent)
            setFlEventValue (event, state.signatureWritable ? static_cast<std::uint32_t> (16 / denominator) : 4);
    }
    if (! state.signatureWritable)
        omit (state.result.omitted, "Time signature", "Time signature cannot be written to FL Studio");
}

// Needs signatureWritable, so writeSignature has to run first. A marker whose beat has no tick
// value is reported and skipped, and the remaining ones are still written.
void buildMarkerEvents (WriterState& state, std::vector<FlEvent>& out)
{
    const auto& plan = *state.plan;
    const auto numerator = state.signatureWritable ? static_cast<std::uint32_t> (std::max (plan.numerator, 0)) : 4u;
    const auto denominator = state.signatureWritable ? static_cast<std::uint32_t> (16 / plan.denominator) : 4u;
    for (const auto& marker : plan.markers)
    {
        std::uint32_t ticks = 0;
        if (! flBeatsToTicks (marker.beat, state.ppq, ticks))
        {
            omit (state.result.omitted, marker.name, "Marker position is invalid");
            continue;
        }
        appendFlMarkerEvents (out, ticks, numerator, denominator, marker.name);
    }
}

/** A track that plays nothing gets no channel and no playlist row; a group gets a row of its
    own through the tracks it holds. */
void omitTracksWithoutNotes (const Plan& plan, std::vector<Omitted>& omitted)
{
    const auto groups = groupTracks (plan.tracks);
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        // Group tracks are not reported here, even when they hold no notes or audio themselves.
        if (track.notes.empty() && track.audioSections.empty() && ! groups.isGroup[i])
            omit (omitted, track.name, trackWithoutNotes);
    }
}

/** The remark on signature changes left out, which says whether the others were written. */
void noteOmittedSignatures (const Plan& plan, std::size_t leftOut, Notices& notices)
{
    if (leftOut == 0)
        return;
    const auto changes = (std::size_t) std::count_if (plan.tempoChanges.begin(), plan.tempoChanges.end(), [] (const tonvik::TempoChange& c)
                                                      { return c.kind.has_value() && *c.kind == "signature"; });
    // With three signature changes in the plan, one or two left out give the first text and three
    // give the second.
    notices.push_back (leftOut < changes ? "Some time signature changes were omitted; the others were written"
                                         : "Time signature changes were omitted; the base signature was written");
}

void appendAll (std::vector<FlEvent>& list, std::vector<FlEvent>&& events)
{
    list.insert (list.end(), std::make_move_iterator (events.begin()), std::make_move_iterator (events.end()));
}

// Moves the half-open range from begin to end. The source keeps its size, but the moved events no
// longer have dependable contents, so a range should be taken just once.
void appendRange (std::vector<FlEvent>& list, std::vector<FlEvent>& events, std::size_t begin, std::size_t end)
{
    list.insert (list.end(), std::make_move_iterator (events.begin() + static_cast<std::ptrdiff_t> (begin)),
                 std::make_move_iterator (events.begin() + static_cast<std::ptrdiff_t> (end)));
}

// Joins the template up to the pattern slot, the pattern notes, the template up to its first
// channel, the tempo link, the channels, and the template from the end of its channel area. That
// area is skipped in events; templateChannel holds a copy for the case that needs it. The lists in
// the state are moved from, so this can run once per state.
void assembleOutput (WriterState& state, std::vector<FlEvent> noteEvents, std::vector<FlEvent> detailEvents,
                     std::vector<FlEvent> markerEvents, const std::vector<std::string>& rowNames,
                     const std::vector<bool>& rowGrouped, std::vector<std::uint8_t> playlist, FlAudioBuild& audio,
                     FlTempoClipBuild& tempo)
{
    auto& events = state.events;
    // Notes that came with the template are emptied while their events stay in place. The size
    // bytes go too, as they belong to the old payload.
    for (auto& event : events)
        if (event.id == notesEvent)
        {
            event.payload.clear();
            event.sizeBytes.clear();
        }
    // Has to be filled before the ranges below move the events away.
    auto& items = events[static_cast<std::size_t> (state.playlistIndex)];
    items.payload = std::move (playlist);
    items.sizeBytes.clear();

    const auto patternSlot = static_cast<std::size_t> (state.patternSlot);
    std::vector<FlEvent> list;
    list.reserve (events.size() + noteEvents.size() + detailEvents.size() + markerEvents.size() + rowNames.size() + 64);
    appendRange (list, events, 0, patternSlot + 1);
    appendAll (list, std::move (noteEvents));
    appendRange (list, events, patternSlot + 1, static_cast<std::size_t> (state.channelsBegin));
    if (tempo.built)
        list.push_back (std::move (tempo.link));

    // The template's own channel stands in only when no channel was made, so that channel
    // numbers, the header's count and what the result reports as carried match the file.
    int channelCount = 0;
    auto& channels = state.channels;
    if (channels.empty() && audio.channels.empty())
    {
        appendAll (list, std::move (state.templateChannel));
        appendAll (list, std::move (detailEvents));
        channelCount = 1;
    }
    // Pattern details follow the first instrument channel. With audio channels alone there are
    // none to place, because a note needs an instrument channel to be encoded and so no pattern
    // was built.
    for (std::size_t c = 0; c < channels.size(); ++c)
    {
        appendAll (list, std::move (channels[c].events));
        if (c == 0)
            appendAll (list, std::move (detailEvents));
    }
    for (auto& channel : audio.channels)
        appendAll (list, std::move (channel.events));
    if (tempo.built)
        appendAll (list, std::move (tempo.events));
    // Two instruments, one audio channel and a tempo clip make 4. When the template's channel
    // stands in, both lists are empty and the total is 1, or 2 with a tempo clip.
    channelCount += static_cast<int> (channels.size() + audio.channels.size()) + (tempo.built ? 1 : 0);

    appendRange (list, events, static_cast<std::size_t> (state.channelsEnd), events.size());
    // From here on places are found by event id in the joined list, since the template positions
    // do not apply to it.
    addFlPlaylistTrackNames (list, rowNames, rowGrouped);
    const auto firstPlaylist = std::find_if (list.begin(), list.end(), [] (const FlEvent& e) { return e.id == playlistEvent; });
    if (firstPlaylist != list.end())
        list.insert (firstPlaylist + 1, std::make_move_iterator (markerEvents.begin()), std::make_move_iterator (markerEvents.end()));

    state.result.bytes = joinFlEvents (state.templates->empty, list, channelCount);
}
} // namespace

FlWriteResult writeFlProject (const Plan& plan, const FlTemplates& templates, double createdDays)
{
    WriterState state;
    state.plan = &plan;
    state.templates = &templates;
    state.createdDays = createdDays;
    auto& result = state.result;
    // Starts from what the plan had already left out, so the result reports both stages.
    result.omitted = plan.omitted;
    result.notices = plan.notices;

    // A positive denominator also keeps the later divisions for the signature and the bar length
    // away from zero.
    if (! plan.complete || ! std::isfinite (plan.baseTempo) || plan.baseTempo <= 0 || plan.numerator <= 0 || plan.denominator <= 0)
        return failed (state, "Plan has no valid base tempo or time signature");

    auto split = splitFlEvents (templates.empty);
    if (! split.error.empty())
        return failed (state, split.error);
    state.events = std::move (split.events);
    auto& events = state.events;
    if (! isEmptyTemplate (events))
        return failed (state, notEmptyTemplate);
    // Checked long before setFlCreatedDate runs, so an unsuitable template fails before the
    // builders do their work.
    if (std::none_of (events.begin(), events.end(), [] (const FlEvent& e) { return e.id == dateEvent && e.payload.size() == 16; }))
        return failed (state, "Template has no writable creation date event");
    // Reads the template a second time, as a document, to get its ticks per quarter. Zero is
    // refused because beats could not be told apart in ticks.
    const auto read = tonvik::readFlStudio (templates.empty.data(), templates.empty.size());
    if (! read.document || read.document->ppq == 0)
        return failed (state, "Template has no readable PPQ");
    state.ppq = static_cast<std::int32_t> (read.document->ppq);

    // The tempo is written in thousandths of a BPM, so 120 becomes 120000. The finite check
    // catches a tempo so large that the product overflows.
    const auto raw = std::round (plan.baseTempo * 1000);
    if (! std::isfinite (raw))
        return failed (state, "Base tempo cannot be represented in FL Studio");
    // Limited as a double first, so that the cast to an integer stays in range. The bounds are
    // wide enough that a tempo outside the permitted range is still noticed below.
    auto tempo = static_cast<std::int64_t> (std::clamp (raw, -1.0, 1e9));
    if (tempo < flMinTempoRaw || tempo > flMaxTempoRaw)
    {
        result.notices.push_back ("Base tempo is outside FL Studio's range of 10 to 522 BPM; the nearest limit was written");
        tempo = std::clamp (tempo, flMinTempoRaw, flMaxTempoRaw);
    }

    writeSignature (state);
    for (auto& event : events)
        if (event.id == tempoEvent)
            setFlEventValue (event, static_cast<std::uint32_t> (tempo));

    const auto mode = std::find_if (events.begin(), events.end(), [] (const FlEvent& e) { return e.id == songMode && e.payload.size() == 1; });
    if (mode == events.end())
        return failed (state, notEmptyTemplate);
    setFlEventValue (*mode, 1);

    if (! indexTemplate (state))
        return failed (state, "Template channel boundaries are not readable");
    // Copied before the later steps change the events; assembleOutput uses it when no other
    // channel was made.
    state.templateChannel.assign (events.begin() + state.channelsBegin, events.begin() + state.channelsEnd);

    // The channels have to exist before the notes are collected, since each note is encoded with
    // the channel that plays its key.
    state.channels = buildFlInstrumentChannels (plan, templates.sampler, templates.synth, result);
    omitTracksWithoutNotes (plan, result.omitted);
    state.trackNotes = collectFlTrackNotes (plan, state.ppq, state.channels, result);
    const auto instrumentChannels = static_cast<int> (state.channels.size());
    // Audio channels stand behind the instruments in the file, so their builder is told how many
    // come first.
    auto audio = buildFlAudioClips (plan, templates.audio, state.ppq, instrumentChannels,
                                    result.omitted);

    const auto own = writeFlMixerRouting (plan, state.channels, audio.channels, events, result);
    writeFlChannelLevels (plan, state.channels, audio.channels, own, result);
    // Mixer names and effects went into the template; where its mixer comes before the playlist
    // or the channels, the places found above have moved.
    indexTemplate (state);

    // At 96 ticks per quarter, 4/4 gives 384 and 6/8 gives 96 * (6 * 4 / 8) = 288. The lower limit
    // covers a bar that rounds to nothing.
    const auto barTicks = static_cast<std::uint32_t> (
        std::max (1.0, std::round (state.ppq * (plan.numerator * 4.0 / plan.denominator))));
    // Tracks with audio but no notes get their rows through this list. A track with several clips
    // may appear more than once, which just sets the same flag again.
    std::vector<std::int32_t> audioTracks;
    for (const auto& entry : audio.entries)
        audioTracks.push_back (entry.track);
    auto patterns = buildFlPatterns (plan, state.trackNotes, audioTracks, barTicks, result);

    for (const auto& entry : audio.entries)
    {
        const auto row = patterns.layout.rowOfTrack[static_cast<std::size_t> (entry.track)];
        // A clip is counted once it has a row, so audioClipCount matches the audio items on the
        // playlist.
        if (row < 0)
        {
            omit (result.omitted, plan.tracks[static_cast<std::size_t> (entry.track)].name,
                  "Track index cannot be represented in FL Studio");
            continue;
        }
        const auto record = makeFlAudioPlaylistRecord (entry, row);
        patterns.playlist.insert (patterns.playlist.end(), record.begin(), record.end());
        ++result.audioClipCount;
    }
    if (result.audioClipCount > flFruityEditionAudioClips)
        result.notices.push_back ("FL Studio Fruity Edition loads at most 8 audio clips per project");

    std::vector<FlEvent> markers;
    buildMarkerEvents (state, markers);
    // What the signature markers add to the list are the changes they leave out, nothing else.
    const auto signaturesFrom = result.omitted.size();
    appendAll (markers, buildFlSignatureMarkers (plan, state.ppq, result.omitted));
    noteOmittedSignatures (plan, result.omitted.size() - signaturesFrom, result.notices);

    const auto audioChannels = static_cast<int> (audio.channels.size());
    // The channel number is at least 1, because the template's own channel takes the first place
    // when no other was made. The row offered to the clip is the one behind the last row laid out.
    auto tempoClip = buildFlTempoClip (plan, templates.tempo, state.ppq, std::max (1, instrumentChannels + audioChannels),
                                       static_cast<int> (patterns.layout.rowNames.size()), barTicks, result.omitted);
    if (plan.tempoAutomated && ! tempoClip.built)
        result.notices.push_back ("Tempo changes were omitted; the base tempo was written");
    if (tempoClip.built)
    {
        // The name lands at the index that was passed as the clip's row, so nothing may be added
        // to rowNames in between. rowGrouped is not extended; addFlPlaylistTrackNames leaves a row
        // without an entry there unmarked.
        patterns.playlist.insert (patterns.playlist.end(), tempoClip.playlist.begin(), tempoClip.playlist.end());
        patterns.layout.rowNames.push_back ("Tempo");
    }

    // The date has to be set while the events are still whole, as assembleOutput moves them into
    // its own list.
    setFlCreatedDate (events, state.createdDays);
    assembleOutput (state, std::move (patterns.noteEvents), std::move (patterns.detailEvents), std::move (markers),
                    patterns.layout.rowNames, patterns.layout.rowGrouped, std::move (patterns.playlist), audio, tempoClip);
    return std::move (state.result);
}
} // namespace tonvikExport
