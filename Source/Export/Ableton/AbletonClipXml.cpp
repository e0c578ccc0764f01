/*
 * Fills a track's event list in an Ableton set with clips copied from a prototype. Both public
 * functions copy the first clip they find, empty the list and add one changed copy per clip; they
 * return false only when there is no such clip. MIDI notes do not go into the XML here:
 * writeMidiClip files them in AbletonNoteEvents under the address of the clip's KeyTracks element,
 * so that element must stay alive until the set's text is written. Notes and audio sections that
 * fail a check are reported through the result, and the rest of the track goes on.
 */
#include "Export/Ableton/AbletonClipXml.h"

#include "Export/Ableton/AbletonPaths.h"
#include "Export/Ableton/AbletonSetXml.h"
#include "Export/Run/ExportPlanFacts.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <map>

using abletonXml::childPath;
using abletonXml::number;
using abletonXml::setValue;
using exportPlanFacts::isWritableNote;
using exportPlanFacts::noteEnd;

namespace
{
// In seconds: the largest difference between a section's length at the tempo and its sample range
// that still counts as unstretched.
constexpr double speedTolerance = 1e-9;
constexpr int maxLiveChannels = 2;
constexpr const char* midiEventsPath = "DeviceChain/MainSequencer/ClipTimeable/ArrangerAutomation/Events";
constexpr const char* audioEventsPath = "DeviceChain/MainSequencer/Sample/ArrangerAutomation/Events";

using NoteList = std::vector<const tonvikExport::Note*>;

void setSignature (juce::XmlElement& clip, std::int32_t numerator, std::int32_t denominator)
{
    setValue (&clip, "TimeSignature/TimeSignatures/RemoteableTimeSignature/Numerator", juce::String (numerator));
    setValue (&clip, "TimeSignature/TimeSignatures/RemoteableTimeSignature/Denominator", juce::String (denominator));
}

// Used for unwarped audio clips, whose bounds are seconds within the sample, not beats. Looping is
// off, yet the bounds still select the part that plays.
void setLoop (juce::XmlElement& clip, double loopStart, double loopEnd)
{
    setValue (&clip, "Loop/LoopStart", number (loopStart));
    setValue (&clip, "Loop/LoopEnd", number (loopEnd));
    setValue (&clip, "Loop/LoopOn", "false");
    setValue (&clip, "Loop/OutMarker", number (loopEnd));
    setValue (&clip, "Loop/HiddenLoopStart", number (loopStart));
    setValue (&clip, "Loop/HiddenLoopEnd", number (loopEnd));
}

/** Writes one MIDI clip from a copy of the prototype; nothing when the clip would be empty in time. */
void writeMidiClip (juce::XmlElement& events, const juce::XmlElement& prototype, const NoteList& notes, double start, double end,
                    const std::string& name, int clipId, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                    AbletonNoteEvents& noteEvents, AbletonSetWriteResult& result)
{
    // The negated comparison also stops a clip with a NaN bound.
    if (! (end > start))
        return;

    auto clip = std::make_unique<juce::XmlElement> (prototype);
    clip->setAttribute ("Id", clipId);
    clip->setAttribute ("Time", number (start));
    setValue (clip.get(), "Name", juce::String::fromUTF8 (name.c_str()));

    auto* keyTracks = childPath (clip.get(), "Notes/KeyTracks");
    const auto* keyTrackSource = keyTracks != nullptr ? keyTracks->getChildByName ("KeyTrack") : nullptr;

    if (keyTrackSource != nullptr)
    {
        // The map orders the pitches, so key tracks are numbered from the lowest pitch up.
        std::map<int, NoteList> byPitch;

        for (const auto* note : notes)
        {
            if (! isWritableNote (*note))
            {
                addOmitted (result, track.name, TRANS ("Note has an invalid position, pitch, length, or velocity").toStdString());
                continue;
            }

            ++result.notesWritten;
            byPitch[note->pitch].push_back (note);
        }

        // The key tracks are written with the set's text, each a copy of this prototype.
        auto& kept = noteEvents[keyTracks];
        // The copy must come before the next line, which destroys the element keyTrackSource
        // points to.
        kept.prototype = std::make_shared<const juce::XmlElement> (*keyTrackSource);
        keyTracks->deleteAllChildElements();
        const bool hasNoteList = kept.prototype->getChildByName ("Notes") != nullptr;
        int keyTrackId = 0;
        int noteId = 1;

        for (const auto& [pitch, pitchNotes] : byPitch)
        {
            const auto id = keyTrackId++;

            if (! hasNoteList)
                continue;

            auto& key = kept.keys.emplace_back();
            key.id = id;
            key.pitch = pitch;
            key.notes.reserve (pitchNotes.size());

            // Note times count from the start of the clip: a note at 9 in a clip starting at 8 is
            // stored at 1. Ids run on across the pitches and so stay unique within the clip.
            for (const auto* note : pitchNotes)
                key.notes.push_back ({ note->start - start, note->length, note->velocity, ! note->muted, noteId++ });
        }

        // The current range is in song time, the loop range in clip time: a clip from 8 to 12 gets
        // 8 and 12 here, then 0 and 4 below.
        setValue (clip.get(), "CurrentStart", number (start));
        setValue (clip.get(), "CurrentEnd", number (end));
        setValue (clip.get(), "Loop/LoopStart", "0");
        setValue (clip.get(), "Loop/LoopEnd", number (end - start));
        setValue (clip.get(), "Loop/LoopOn", "false");
        setValue (clip.get(), "Loop/OutMarker", number (end - start));
        setValue (clip.get(), "Loop/HiddenLoopStart", "0");
        setValue (clip.get(), "Loop/HiddenLoopEnd", number (end - start));
    }

    setValue (clip.get(), "Disabled", track.muted ? "true" : "false");
    setSignature (*clip, plan.numerator, plan.denominator);
    // The list takes ownership. The clip itself does not move in memory, so the KeyTracks address
    // used as a key above stays valid.
    events.addChildElement (clip.release());
}

/** Why a section cannot become a clip; a section that plays at its sample's own speed still
    takes a clip id when a later check fails. */
struct SampleProblem
{
    juce::String reason;
    bool atOwnSpeed = false;
};

/** The first check the section fails, in Live's order of concern; an empty reason when none. */
SampleProblem sampleProblem (const tonvikExport::AudioSection& section, double tempo, juce::AudioFormatManager& formats)
{
    const bool finite = std::isfinite (section.start) && std::isfinite (section.end) && std::isfinite (section.sampleStart)
                     && std::isfinite (section.sampleEnd);

    if (! finite || section.start < 0 || ! (section.end > section.start) || section.sampleStart < 0
        || ! (section.sampleEnd > section.sampleStart))
        return { TRANS ("Audio section has an invalid position or sample range") };

    // At tempo 120 a section of 4 beats lasts 2 seconds, so its sample range must also be 2
    // seconds long. The negated form refuses a NaN or infinite result as well, such as a tempo of
    // zero gives.
    if (! (std::abs ((section.end - section.start) * 60.0 / tempo - (section.sampleEnd - section.sampleStart)) <= speedTolerance))
        return { TRANS ("Stretched audio section is omitted in this version") };

    const auto path = juce::String::fromUTF8 (section.samplePath.c_str());

    // The path is tested first, so a juce::File is built only from an absolute one. From here on
    // each result carries true, because the speed check has passed.
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return { TRANS ("The sample file is missing or its path is not absolute"), true };

    const juce::File sample (path);
    const auto extension = sample.getFileExtension().toLowerCase();

    if (! juce::StringArray { ".wav", ".wave", ".aif", ".aiff", ".aifc", ".flac", ".ogg", ".mp3" }.contains (extension))
        return { TRANS ("This sample file format is not supported by Live 10"), true };

    // Opened only to learn whether the file can be read and how many channels it has; it closes on
    // return.
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (sample));

    if (reader == nullptr)
        return { TRANS ("The sample file cannot be read reliably"), true };

    if (reader->numChannels > maxLiveChannels)
        return { TRANS ("Live 10 supports mono and stereo samples only"), true };

    return { {}, true };
}
} // namespace

bool writeAbletonMidiClips (juce::XmlElement& midiTrack, const tonvikExport::Track& track, const tonvikExport::Plan& plan,
                            AbletonNoteEvents& noteEvents, AbletonSetWriteResult& result)
{
    auto* events = childPath (&midiTrack, midiEventsPath);
    const auto* source = events != nullptr ? events->getChildByName ("MidiClip") : nullptr;

    if (source == nullptr)
        return false;

    // A full copy, since `source` points into the list that is emptied next.
    const juce::XmlElement prototype (*source);
    events->deleteAllChildElements();

    // The track keeps an empty event list, which counts as success.
    if (track.notes.empty() && track.midiSections.empty())
        return true;

    // Without sections one unnamed clip holds all notes. It starts at 0, however late the first
    // note begins, and is at least 1 long.
    if (track.midiSections.empty())
    {
        NoteList all;
        double end = 1;

        for (const auto& note : track.notes)
        {
            all.push_back (&note);
            end = std::max (end, noteEnd (note));
        }

        writeMidiClip (*events, prototype, all, 0, end, {}, 0, track, plan, noteEvents, result);
        return true;
    }

    const auto sectionCount = static_cast<int> (track.midiSections.size());

    for (int j = 0; j < sectionCount; ++j)
    {
        const auto& section = track.midiSections[static_cast<std::size_t> (j)];
        NoteList inSection;
        double end = section.start;

        for (const auto& note : track.notes)
        {
            // A note names its section by index into midiSections; -1 marks a note outside the
            // sections.
            if (note.section != j)
                continue;

            inSection.push_back (&note);
            end = std::max (end, noteEnd (note));
        }

        // A negative section end means open: the clip then ends with its last note. An open
        // section without notes has equal bounds and writes nothing. The id is the section's
        // index, so a clip that is not written leaves a gap.
        writeMidiClip (*events, prototype, inSection, section.start, section.end >= 0 ? section.end : end, section.name, j, track,
                       plan, noteEvents, result);
    }

    NoteList outside;

    for (const auto& note : track.notes)
        if (note.section == -1)
            outside.push_back (&note);

    // Loose notes share one clip that spans from the earliest start to the latest end. Its id is
    // the section count, one past the last section's id.
    if (! outside.empty())
    {
        auto start = outside.front()->start;
        auto end = noteEnd (*outside.front());

        for (const auto* note : outside)
        {
            start = std::min (start, note->start);
            end = std::max (end, noteEnd (*note));
        }

        writeMidiClip (*events, prototype, outside, start, end, track.name, sectionCount, track, plan, noteEvents, result);
    }

    return true;
}

bool replaceAudioClips (juce::XmlElement& audioTrack, const std::vector<tonvikExport::AudioSection>& sections,
                        const juce::File& setFolder, bool trackMuted, double tempo, std::int32_t numerator, std::int32_t denominator,
                        AbletonSetWriteResult& result)
{
    auto* events = childPath (&audioTrack, audioEventsPath);
    const auto* source = events != nullptr ? events->getChildByName ("AudioClip") : nullptr;

    if (source == nullptr)
        return false;

    const juce::XmlElement prototype (*source);
    events->deleteAllChildElements();
    juce::AudioFormatManager formats;
    // Without this the manager knows no formats and createReaderFor would find no reader. One
    // manager serves all sections.
    formats.registerBasicFormats();
    int clipId = 1;

    for (const auto& section : sections)
    {
        // A stage before the writer gave up on this section and said why.
        if (! section.skipReason.empty())
        {
            addOmitted (result, section.samplePath, section.skipReason);
            continue;
        }

        if (const auto problem = sampleProblem (section, tempo, formats); problem.reason.isNotEmpty())
        {
            addOmitted (result, section.samplePath, problem.reason.toStdString());

            // The id is used up although no clip is written: if the first section's file is
            // missing, the next clip gets id 2. Sections left out for other reasons above use
            // none.
            if (problem.atOwnSpeed)
                ++clipId;

            continue;
        }

        const juce::File sample (juce::String::fromUTF8 (section.samplePath.c_str()));
        auto clip = std::make_unique<juce::XmlElement> (prototype);
        // Taken before the path is written, so a section dropped at that step also uses up its id.
        clip->setAttribute ("Id", clipId++);
        clip->setAttribute ("Time", number (section.start));
        setValue (clip.get(), "CurrentStart", number (section.start));
        setValue (clip.get(), "CurrentEnd", number (section.end));
        setLoop (*clip, section.sampleStart, section.sampleEnd);
        setValue (clip.get(), "Disabled", trackMuted || section.muted ? "true" : "false");
        setValue (clip.get(), "IsWarped", "false");
        setValue (clip.get(), "SampleVolume", "1");
        setValue (clip.get(), "Name", sample.getFileNameWithoutExtension());
        setSignature (*clip, numerator, denominator);

        auto* fileRef = childPath (clip.get(), "SampleRef/FileRef");

        // On failure the unfinished clip is destroyed with its unique_ptr and never reaches the
        // list.
        if (fileRef == nullptr || ! writeAbletonSamplePath (*fileRef, setFolder, sample))
        {
            addOmitted (result, section.samplePath,
                        TRANS ("The sample is on another drive and cannot be referenced relatively by Ableton").toStdString());
            continue;
        }

        if (auto* markers = clip->getChildByName ("WarpMarkers"))
        {
            // The prototype's markers belong to another sample. Two new ones tie the ends of the
            // sample range to the ends of the section: beats 8 to 12 playing seconds 0 to 2 give
            // the pairs 0 and 8, then 2 and 12.
            markers->deleteAllChildElements();
            auto* first = markers->createNewChildElement ("WarpMarker");
            first->setAttribute ("Id", 0);
            first->setAttribute ("SecTime", number (section.sampleStart));
            first->setAttribute ("BeatTime", number (section.start));
            auto* last = markers->createNewChildElement ("WarpMarker");
            last->setAttribute ("Id", 1);
            last->setAttribute ("SecTime", number (section.sampleEnd));
            last->setAttribute ("BeatTime", number (section.end));
        }

        events->addChildElement (clip.release());
        ++result.audioClipsWritten;
    }

    return true;
}
