/*
 * Turns the tracks of an export plan into MIDI files. Both entry points check the time signature,
 * let sequenceFor make one sorted sequence of a track's notes and curve events, and hand it to
 * writeFile, which adds tempo, signature and end-of-track events. The file is written under a
 * temporary name and then moved into place. writeMidiStems keeps its finished sequences, so the
 * combined file holds the same events as the single ones.
 */
#include "Export/Stems/MidiStems.h"

#include "Core/Music/Ticks.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Run/ExportFolderError.h"
#include "Export/Stems/MidiMetaEvents.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Places/ExportFile.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tonvik
{
namespace
{
/** One MIDI event before it enters a track. */
struct Event
{
    // Absolute position from the start of the file, not a distance from the previous event.
    std::int64_t tick = 0;
    // Read by the sort only, which puts note ends ahead of other events at the same tick.
    bool noteOff = false;
    juce::MidiMessage message;
};


// Nearest tick for a position or length in beats: 1.5 gives 1440, 0.0004 gives 0. Empty when the
// result is not finite or reaches tickLimit in either direction; that is tested before the cast,
// because casting a double the integer cannot hold is undefined.
std::optional<std::int64_t> ticksOf (double beats)
{
    const double ticks = std::round (beats * stemMidiTicksPerQuarter);
    if (! std::isfinite (ticks) || std::abs (ticks) >= (double) tickLimit)
        return std::nullopt;
    return (std::int64_t) ticks;
}

// Builds a channel message from raw status and data bytes. The low half of the status is the
// channel counted from 0, while JUCE counts from 1: 0xB2 is a controller event on channel 3. A
// status of another kind gives nothing, and the caller skips it.
std::optional<juce::MidiMessage> curveMessage (const tonvikExport::CurveEvent& event)
{
    const int channel = (event.status & 0x0F) + 1;
    switch (event.status & 0xF0)
    {
        case 0xA0: return juce::MidiMessage::aftertouchChange (channel, event.data1, event.data2);
        case 0xB0: return juce::MidiMessage::controllerEvent (channel, event.data1, event.data2);
        case 0xD0: return juce::MidiMessage::channelPressureChange (channel, event.data1);
        // data1 holds the low seven bits: data2 = 64 with data1 = 0 gives 8192, the wheel's
        // centre.
        case 0xE0: return juce::MidiMessage::pitchWheel (channel, event.data2 * 128 + event.data1);
        default: return std::nullopt;
    }
}

/** The track's events in file order; adds the notes it wrote to `noteCount`, those of muted
    clips it left out to `muted` and those no file can hold to `unfit`. */
juce::MidiMessageSequence sequenceFor (const tonvikExport::Track& track, std::int32_t& noteCount, std::int32_t& muted,
                                       std::int32_t& unfit)
{
    std::vector<Event> events;
    events.reserve (track.notes.size() * 2 + track.curveEvents.size());
    for (const auto& note : track.notes)
    {
        // Tested first, so a muted note with unusable values counts as muted and not as unfit.
        if (note.muted)
        {
            ++muted;
            continue;
        }
        // Tested in beats, before rounding: a start of -0.0001 would round to tick 0 and pass the
        // check below.
        if (! std::isfinite (note.start) || ! std::isfinite (note.length) || note.start < 0 || ! (note.length > 0))
        {
            ++unfit;
            continue;
        }
        const auto start = ticksOf (note.start);
        const auto length = ticksOf (note.length);
        // A length that rounds to 0 ticks would end the note where it starts. Velocity 0 is
        // refused because MIDI reads a note-on with velocity 0 as a note-off.
        if (! start || ! length || *start < 0 || *length < 1 || note.pitch < 0 || note.pitch > 127 || note.velocity < 1
            || note.velocity > 127 || note.channel < 0 || note.channel > 15)
        {
            ++unfit;
            continue;
        }
        // Start and length are rounded separately, so the end may lie a tick off the rounded end:
        // start 0.0005 and length 1.0005 give 0 + 960, while 1.001 beats would round to 961.
        events.push_back ({ *start + *length, true, juce::MidiMessage::noteOff (note.channel + 1, note.pitch, (juce::uint8) 0) });
        events.push_back ({ *start, false, juce::MidiMessage::noteOn (note.channel + 1, note.pitch, (juce::uint8) note.velocity) });
        ++noteCount;
    }
    for (const auto& curve : track.curveEvents)
        if (auto message = curveMessage (curve))
            events.push_back ({ curve.tick, false, std::move (*message) });

    // A note that starts where another of its pitch ends must not be cut by that end.
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b)
                      { return a.tick < b.tick || (a.tick == b.tick && a.noteOff && ! b.noteOff); });

    juce::MidiMessageSequence sequence;
    for (auto& event : events)
    {
        // addEvent places a message behind those of the same or an earlier time, so the sorted
        // order survives within a tick.
        event.message.setTimeStamp ((double) event.tick);
        sequence.addEvent (event.message);
    }
    return sequence;
}

// False for a zero, negative, infinite or NaN tempo. The file then gets no tempo event, and MIDI
// readers assume 120 bpm. It also keeps such values away from tempoMetaEvent.
bool hasTempo (const tonvikExport::Plan& plan)
{
    return plan.baseTempo > 0 && std::isfinite (plan.baseTempo);
}

/** Errors name the file by its path below `shownFrom`. */
juce::String writeFile (const tonvikExport::Plan& plan, const juce::File& file, const juce::File& shownFrom,
                        const std::vector<const juce::MidiMessageSequence*>& tracks, bool withConductorTrack)
{
    juce::MidiFile midi;
    midi.setTicksPerQuarterNote (stemMidiTicksPerQuarter);
    if (withConductorTrack)
    {
        juce::MidiMessageSequence conductor;
        if (hasTempo (plan))
            conductor.addEvent (tempoMetaEvent (plan.baseTempo));
        conductor.addEvent (timeSignatureMetaEvent (plan.numerator, plan.denominator));
        conductor.addEvent (juce::MidiMessage::endOfTrack());
        midi.addTrack (conductor);
    }
    for (const auto* events : tracks)
    {
        // A copy, because writeMidiStems uses the caller's sequence again for the combined file,
        // where these additions do not belong.
        auto track = *events;
        // A track alone in its file carries tempo and signature itself; behind a conductor track
        // they would be there twice.
        if (tracks.size() == 1 && ! withConductorTrack)
        {
            // Added at tick 0 behind what is there already.
            if (hasTempo (plan))
                track.addEvent (tempoMetaEvent (plan.baseTempo));
            track.addEvent (timeSignatureMetaEvent (plan.numerator, plan.denominator));
        }
        auto end = juce::MidiMessage::endOfTrack();
        // Without this the marker would keep time 0 and be sorted in ahead of the later notes.
        end.setTimeStamp (track.getEndTime());
        track.addEvent (end);
        midi.addTrack (track);
    }

    // Beside the target, so the final move stays within one folder and a half-written file does
    // not carry the real name. A leftover of that name is removed first.
    const auto temporary = file.getSiblingFile (file.getFileName() + ".teil");
    temporary.deleteFile();
    bool written = false;
    auto failure = ExportFile::Failure::other;
    {
        // The inner scope destroys the stream before the file is moved or deleted. close() is part
        // of the condition, so an error that shows only on closing also counts as a failed write.
        ExportFileStream stream (temporary);
        written = stream.openedOk() && midi.writeTo (stream, 1) && stream.close();
        failure = stream.failure();
    }
    if (! written)
    {
        temporary.deleteFile();
        return exportWriteError (file, shownFrom, failure);
    }
    if (! temporary.moveFileTo (file))
    {
        temporary.deleteFile();
        return TRANS ("The MIDI file could not be published");
    }
    return {};
}

// Tests plan.complete as well, so an incomplete plan stops here with the same error text.
bool signatureUsable (const tonvikExport::Plan& plan)
{
    return plan.complete && plan.numerator > 0 && plan.denominator > 0;
}

juce::String trackFileName (const tonvikExport::Track& track)
{
    return QueryHelpers::utf8 (safeFileName (track.name, "Track"));
}

juce::String tempoProblem()
{
    return TRANS ("Tempo changes are not written to MIDI files; the starting tempo is used.");
}
} // namespace

StemMidiResult writeMidiStems (const tonvikExport::Plan& plan, const juce::File& folder, bool allTracksInOneFile,
                               const StopCheck& stopCheck)
{
    StemMidiResult result;
    if (! signatureUsable (plan))
    {
        result.error = TRANS ("The time signature is missing or invalid");
        return result;
    }
    // Made before the first file: a project that plays nothing leaves no folder.
    const auto midiFolder = folder.getChildFile ("MIDI tracks");
    const auto folderMade = [&midiFolder, &result]
    {
        if (const auto failure = tonvikExportRun::makeFolder (midiFolder); failure != 0)
        {
            result.error = tonvikExportRun::folderError (midiFolder, failure);
            return false;
        }
        return true;
    };

    std::vector<juce::MidiMessageSequence> written;
    for (const auto& track : plan.tracks)
    {
        if (stopRequested (stopCheck))
            return result;
        // Joins the total only once the track's file is written. The two left-out counts go
        // straight into the result, even for a track that gets no file.
        std::int32_t notes = 0;
        auto sequence = sequenceFor (track, notes, result.mutedNotesLeftOut, result.notesLeftOut);
        if (notes == 0 && track.curveEvents.empty())
            continue;
        if (! folderMade())
            return result;
        const auto file = midiFolder.getNonexistentChildFile (trackFileName (track), ".mid", false);
        if (auto error = writeFile (plan, file, folder, { &sequence }, false); error.isNotEmpty())
        {
            result.error = std::move (error);
            return result;
        }
        ++result.files;
        result.notes += notes;
        written.push_back (std::move (sequence));
    }

    if (allTracksInOneFile && ! written.empty())
    {
        if (stopRequested (stopCheck))
            return result;
        // Pointers into `written` are taken only now that it has stopped growing; a later
        // push_back could leave them dangling.
        std::vector<const juce::MidiMessageSequence*> tracks;
        for (const auto& sequence : written)
            tracks.push_back (&sequence);
        const auto file = midiFolder.getNonexistentChildFile ("All MIDI tracks", ".mid", false);
        // Only `files` grows here, as the notes were counted with the track files. On an error
        // those files stay and remain counted.
        if (auto error = writeFile (plan, file, folder, tracks, true); error.isNotEmpty())
            result.error = std::move (error);
        else
            ++result.files;
    }

    if (plan.tempoAutomated)
        result.problems.add (tempoProblem());
    return result;
}

StemMidiFileResult writeMidiStemFile (const tonvikExport::Plan& plan, std::size_t trackIndex, const juce::File& folder)
{
    StemMidiFileResult result;
    if (! signatureUsable (plan))
    {
        result.error = TRANS ("The time signature is missing or invalid");
        return result;
    }
    if (trackIndex >= plan.tracks.size())
    {
        result.error = TRANS ("The track could not be matched");
        return result;
    }

    const auto& track = plan.tracks[trackIndex];
    std::int32_t notes = 0, muted = 0, unfit = 0;
    const auto sequence = sequenceFor (track, notes, muted, unfit);
    // The empty `file` returned here is what writeTrackMidiFile recognises as a track with nothing
    // to play.
    if (notes == 0 && track.curveEvents.empty())
        return result;
    if (const auto failure = tonvikExportRun::makeFolder (folder); failure != 0)
    {
        result.error = tonvikExportRun::folderError (folder, failure);
        return result;
    }

    auto target = folder.getChildFile (trackFileName (track) + ".mid");
    // Deleting can fail, for instance while another program holds the file open. A free name is
    // then used, so callers must take the path from result.file and not work it out themselves.
    if (target.exists() && ! target.deleteFile())
        target = target.getNonexistentSibling (false);
    if (auto error = writeFile (plan, target, folder, { &sequence }, false); error.isNotEmpty())
    {
        result.error = std::move (error);
        return result;
    }
    result.file = target;
    result.notes = notes;
    if (plan.tempoAutomated)
        result.problems.add (tempoProblem());
    return result;
}
} // namespace tonvik
