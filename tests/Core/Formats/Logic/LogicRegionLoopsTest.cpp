// Looped regions and notes ahead of their regions, made from regions the Logic export writes and
// then given what Logic and GarageBand save: the region event's loop length, notes stored before
// the region's start. Read, converted and played as a scan does.
#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Logic/LogicAudio.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "LogicReadBack.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace logic = tonvik::logic;
using Bytes = std::vector<std::uint8_t>;

// Number under which the events block of "R0" is found in the file; noteAhead and the folder test
// look the block up by it.
constexpr std::uint32_t firstRegion = 0x1200000;
// Loop value of a region that does not repeat. A loop of 0 reads the same way, as the first two
// cases of the first test show.
constexpr std::uint32_t unlooped = tonvik::logicRegionUnlooped;

/** The base template with two one-bar regions on its instrument track, "R0" at `first` with
    notes on its first and third beat and "R1" at four bars. */
tonvik::LogicFile twoRegions (std::uint32_t first = 0)
{
    // Positions are in ticks, 960 to a beat and 3840 to a bar of four, so 1920 is the third beat
    // and 15360 is four bars in.
    const auto& templates = tonvik::logicTemplates();
    auto file = templates.base;
    std::string error;
    const std::vector<tonvik::LogicRegionSpec> specs {
        { "R0", 1, { { 0, 60, 100, 240 }, { 1920, 62, 100, 240 } }, first, 3840 },
        { "R1", 1, { { 0, 64, 100, 240 } }, 15360, 3840 },
    };
    // An EXPECT, since the fatal ASSERT macros return nothing and cannot be used in a function
    // that returns a value.
    EXPECT_TRUE (tonvik::fillLogicMidiRegions (file, templates.regionPrototypes, specs, error)) << error;
    return file;
}

// Returns a reference into `file.blocks`, so edits land in the file itself. It holds as long as no
// block is added to or removed from the vector; changing payloads is fine.
tonvik::LogicBlock& arrangement (tonvik::LogicFile& file)
{
    // Searched from the end, so the last matching block is taken if several carry the same tag and
    // number.
    for (auto block = file.blocks.rbegin(); block != file.blocks.rend(); ++block)
        if (logic::isObject (*block, logic::eventsTag, logic::trackRowObject))
            return *block;
    ADD_FAILURE() << "no arrangement";
    return file.blocks.front();
}

/** Writes the loop length into the arrangement's region event of that kind at `ticks`. */
void setLoop (tonvik::LogicFile& file, std::uint8_t kind, std::uint32_t ticks, std::uint32_t loop)
{
    auto& events = arrangement (file).payload;
    // Steps by whole region events from offset 0. A remainder shorter than one event is not looked
    // at. Positions are stored with logicRegionOrigin added, so `ticks` counts from the project's
    // start.
    for (std::size_t at = 0; at + tonvik::logicRegionEventSize <= events.size(); at += tonvik::logicRegionEventSize)
        if (events[at] == kind && logic::read32 (events, at + 4) == ticks + tonvik::logicRegionOrigin)
        {
            // Overwrites four bytes in place. The payload keeps its size, so no refreshLength is
            // needed here, unlike in the folder test.
            logic::write32 (events, at + tonvik::logicRegionLoopAt, loop);
            return;
        }
    ADD_FAILURE() << "no region event at " << ticks;
}

/** Moves the first note of the region's sequence to `ticks` before the region's start. */
void noteAhead (tonvik::LogicFile& file, std::uint32_t region, std::uint32_t ticks)
{
    const auto notes = std::find_if (file.blocks.begin(), file.blocks.end(),
                                     [&] (const tonvik::LogicBlock& b) { return logic::isObject (b, logic::eventsTag, region); });
    // A failed ASSERT leaves this helper only; the calling test goes on with the file unchanged.
    ASSERT_NE (notes, file.blocks.end());
    // Positions are stored unsigned with logicEventOrigin standing for the region's start, so a
    // note ahead of it is a smaller number. `ticks` must not exceed the origin. With 6, the note
    // reads back at -6.
    logic::write32 (notes->payload, tonvik::logicNotePositionAt, tonvik::logicEventOrigin - ticks);
}

// One file at three stages: as parsed, as converted with its findings, and as the model that is
// played. `model` stays empty when the conversion or the project check yields nothing.
struct Read
{
    logic::Document document;
    logic::Conversion conversion;
    tonvik::Project model;

    // Hands out the element of `model.clips` itself, not a copy; sounding works out the clip's
    // index from its address.
    const tonvik::Clip& clip (const std::string& name) const
    {
        const auto found = std::find_if (model.clips.begin(), model.clips.end(), [&] (const tonvik::Clip& c) { return c.name == name; });
        EXPECT_NE (found, model.clips.end()) << name;
        return found != model.clips.end() ? *found : model.clips.front();
    }

    /** Ticks from the clip's start at which its notes sound, as the player plays them. */
    std::vector<std::int64_t> sounding (const std::string& name) const
    {
        // clipAnalyses runs parallel to clips, so the clip's distance from the start of the vector
        // picks its analysis.
        const auto& analysis = model.clipAnalyses[static_cast<std::size_t> (&clip (name) - model.clips.data())];
        EXPECT_TRUE (analysis.usedNotes.known) << analysis.usedNotes.reason;
        std::vector<std::int64_t> times;
        for (const auto& note : analysis.usedNotes.value)
            times.push_back (note.time);
        // Sorted so that the expected lists depend on the times alone, not on the order in which
        // the analysis gives the notes.
        std::sort (times.begin(), times.end());
        return times;
    }
};

/** What the file reads as, with the audio files its regions name found where it says. */
Read readAll (const tonvik::LogicFile& file)
{
    Read read;
    read.document = tonvik::test::readBack (file);
    read.conversion = logic::convert (read.document, "GarageBand", "10.2", "/songs/Song.band");
    EXPECT_TRUE (read.conversion.project.has_value());
    if (! read.conversion.project)
        return read;
    auto tree = *read.conversion.project;
    // One answer for each audio reference the conversion lists, all naming the same one-second
    // file. With MIDI regions alone the list is empty.
    const std::vector<logic::AudioResolution> found (read.conversion.audio.size(),
                                                    { "/songs/Kick.wav", tonvik::AudioHeader { "wav", "pcm", 44100, 2, 44100, 24 } });
    // An empty string means success. It has to run before readDawProject, which then checks the
    // tree with its audio filled in.
    EXPECT_EQ (logic::applyAudio (read.conversion.audio, found, tree, read.conversion.findings), "");
    const auto checked = tonvik::readDawProject (tree);
    EXPECT_TRUE (checked.project.has_value());
    if (checked.project)
        read.model = tonvik::toProjectModel (*checked.project, nullptr, { "/songs/Song.band", "garageband", std::string (64, 'a'), 0, 0 });
    return read;
}

const std::optional<std::string> none;
} // namespace

TEST (LogicRegionLoops, ALoopedRegionRepeatsItselfForItsLoopLengthUnlessItIsNoLoopOfLogic)
{
    // `loop` is in ticks, `duration` in beats: 11520 / 960 gives "12". A loop may end exactly
    // where "R1" starts, at 15360; one tick more is refused and the region keeps its own 4 beats.
    const struct
    {
        const char* what;
        std::uint32_t loop;
        const char* duration;
        bool looped;
        // Half a bar into the second pass, at 5760, the first note repeats at 3840. The second
        // would fall at 3840 + 1920 = 5760, right on the clip's end, and does not sound.
        std::vector<std::int64_t> sounding;
        // Number of findings expected. No loop at all is not reported, while a loop that is turned
        // down gives one.
        std::int64_t refused;
    } cases[] = {
        { "not looped", unlooped, "4", false, { 0, 1920 }, 0 },
        { "a loop of no length", 0, "4", false, { 0, 1920 }, 0 },
        { "three bars", 11520, "12", true, { 0, 1920, 3840, 5760, 7680, 9600 }, 0 },
        { "up to the next region", 15360, "16", true, { 0, 1920, 3840, 5760, 7680, 9600, 11520, 13440 }, 0 },
        { "half a bar into a second pass", 5760, "6", true, { 0, 1920, 3840 }, 0 },
        { "as long as the region", 3840, "4", true, { 0, 1920 }, 0 },
        { "into the next region", 15361, "4", false, { 0, 1920 }, 1 },
        { "shorter than the region", 1920, "4", false, { 0, 1920 }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Built anew for each case, because setLoop changes the file.
        auto file = twoRegions();
        setLoop (file, tonvik::logicMidiRegionEvent, 0, c.loop);
        const auto read = readAll (file);
        const auto& clip = read.clip ("R0");
        EXPECT_EQ (clip.time, "0");
        EXPECT_EQ (clip.duration, c.duration);
        // Loop bounds count from the clip's start and span one pass, 0 to 4 beats, however long
        // the loop runs.
        EXPECT_EQ (clip.loopStart, c.looped ? std::optional<std::string> ("0") : none);
        EXPECT_EQ (clip.loopEnd, c.looped ? std::optional<std::string> ("4") : none);
        EXPECT_EQ (read.sounding ("R0"), c.sounding);
        EXPECT_EQ (tonvik::findingCountOf (read.conversion.findings, "logic_schleife_nicht_uebernommen"), c.refused);
        // The region after it is untouched.
        EXPECT_EQ (read.clip ("R1").time, "16");
        EXPECT_EQ (read.clip ("R1").loopEnd, std::nullopt);
    }
}

TEST (LogicRegionLoops, AnAudioRegionLoopsItsSpanOfTheFile)
{
    const auto& templates = tonvik::logicTemplates();
    // Half a second of the file, from a quarter second in: a beat at 120 BPM.
    const auto audio = [] (double start)
    {
        tonvik::LogicAudioRegionInput in;
        in.trackNumber = 1;
        in.start = start;
        // The region is placed in beats and lasts one, which matches the half second taken from
        // the file at 120 BPM.
        in.end = start + 1;
        in.sourceStart = 0.25;
        in.sourceEnd = 0.75;
        in.fileName = "Media/Audio Files/Kick.wav";
        in.container = "WAV";
        in.sampleRate = 44100;
        in.channels = 2;
        in.bitsPerSample = 24;
        in.frames = 44100;
        // Two channels of 3 bytes make 6 bytes a frame; 44 more stand for the WAV header.
        in.bytes = 44100 * 6 + 44;
        return in;
    };
    // A region is one beat or 960 ticks long, so 3840 gives four passes and 2880 three, ending
    // right at the region on beat 3. With the next region on beat 2, 3840 would run into it; 480
    // is half the region. Both are refused and leave one pass.
    const struct
    {
        const char* what;
        std::vector<double> regions;
        std::uint32_t loop;
        const char* duration;
        std::size_t passes;
        std::int64_t refused;
    } cases[] = {
        { "four beats", { 0 }, 3840, "4", 4, 0 },
        { "up to the next region", { 0, 3 }, 2880, "3", 3, 0 },
        { "into the next region", { 0, 2 }, 3840, "1", 1, 1 },
        { "shorter than the region", { 0 }, 480, "1", 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto file = templates.base;
        std::vector<tonvik::LogicAudioRegionInput> inputs;
        for (const auto start : c.regions)
            inputs.push_back (audio (start));
        // Fatal, since the rest of the case needs each region to be written.
        ASSERT_EQ (tonvik::fillLogicAudioRegions (file, templates.regionPrototypes, inputs).written, static_cast<std::int32_t> (inputs.size()));
        setLoop (file, tonvik::logicAudioRegionEvent, 0, c.loop);
        const auto read = readAll (file);
        ASSERT_FALSE (read.model.clips.empty());
        const auto& clip = read.model.clips.front();
        EXPECT_EQ (clip.time, "0");
        EXPECT_EQ (clip.duration, c.duration);
        // Place and length of the clip are in beats, but playStart and the loop bounds are in
        // seconds of the audio file.
        EXPECT_EQ (clip.playStart, "0.25");
        EXPECT_EQ (clip.loopStart, c.refused == 0 ? std::optional<std::string> ("0.25") : none);
        EXPECT_EQ (clip.loopEnd, c.refused == 0 ? std::optional<std::string> ("0.75") : none);
        EXPECT_EQ (tonvik::findingCountOf (read.conversion.findings, "logic_schleife_nicht_uebernommen"), c.refused);

        // Unrolls the loop into the stretches of the file that are heard, one section for each
        // pass.
        const auto use = tonvik::audioAsUsed (clip, read.model.tempo, false);
        ASSERT_TRUE (use.known) << use.reason;
        ASSERT_EQ (use.value.sections.size(), c.passes);
        for (const auto& section : use.value.sections)
        {
            EXPECT_DOUBLE_EQ (section.sourceStart, 0.25);
            EXPECT_DOUBLE_EQ (section.sourceEnd, 0.75);
        }
    }
}

TEST (LogicRegionLoops, NotesJustBeforeARegionSoundAtTheirTimeAndTheLoopStaysTheRegions)
{
    // The note is 6 ticks early, 6 / 960 = 0.00625 beats. The clip starts that much sooner, at
    // 3.99375, and grows as much, so the note at 1920 sounds at 1926 from its start.
    const struct
    {
        const char* what;
        std::uint32_t position;
        std::uint32_t loop;
        const char* time;
        const char* duration;
        // Measured from the clip's start, so the early note pushes the loop to 0.00625 and
        // 4.00625. The second pass brings back the note at 1926 + 3840 = 5766, but not the early
        // one, which lies outside the loop.
        std::optional<std::string> loopStart, loopEnd;
        std::vector<std::int64_t> sounding;
    } cases[] = {
        // The clip begins at the early note; the region's notes keep their places.
        { "a region at a bar", 3840, unlooped, "3.99375", "4.00625", std::nullopt, std::nullopt, { 0, 1926 } },
        // Nothing sounds before the project's start: the note comes at 0.
        { "a region at the start", 0, unlooped, "0", "4", std::nullopt, std::nullopt, { 0, 1920 } },
        // The loop repeats the region from its start, not the note ahead of it.
        { "a looped region", 3840, 7680, "3.99375", "8.00625", "0.00625", "4.00625", { 0, 1926, 5766 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto file = twoRegions (c.position);
        noteAhead (file, firstRegion, 6);
        setLoop (file, tonvik::logicMidiRegionEvent, c.position, c.loop);
        const auto read = readAll (file);
        ASSERT_FALSE (read.document.midiRegions.empty());
        // "R0" comes last among the regions read, hence back(). The position stays negative here;
        // the conversion is what moves the clip's start.
        EXPECT_EQ (read.document.midiRegions.back().notes.front().position, -6) << "read at its own time";
        EXPECT_EQ (tonvik::findingCountOf (read.conversion.findings, "note_ohne_pflichtangabe"), 0);
        const auto& clip = read.clip ("R0");
        EXPECT_EQ (clip.time, c.time);
        EXPECT_EQ (clip.duration, c.duration);
        EXPECT_EQ (clip.loopStart, c.loopStart);
        EXPECT_EQ (clip.loopEnd, c.loopEnd);
        EXPECT_EQ (read.sounding ("R0"), c.sounding);
    }
}

TEST (LogicRegionLoops, ALoopedFolderOfTakesPlaysItsTakesOnceAndSaysSo)
{
    // The first region becomes a folder that holds the second as its take.
    auto file = twoRegions();
    // References into the file's block and its payload. They stay valid below, as blocks are
    // changed but none is added or removed.
    auto& arranged = arrangement (file);
    auto& events = arranged.payload;
    Bytes take;
    for (std::size_t at = 0; at + tonvik::logicRegionEventSize <= events.size(); at += tonvik::logicRegionEventSize)
        if (logic::read32 (events, at + 4) == 15360 + tonvik::logicRegionOrigin)
        {
            const auto first = events.begin() + static_cast<std::ptrdiff_t> (at);
            // Copied before the erase, which invalidates `first`.
            take.assign (first, first + tonvik::logicRegionEventSize);
            events.erase (first, first + tonvik::logicRegionEventSize);
            // The erase has shifted the events behind it, so the walk must stop here.
            break;
        }
    ASSERT_FALSE (take.empty());
    // The payload has lost one event, and the length kept with the block has to follow.
    logic::refreshLength (arranged);
    // Moves the take from 15360 to tick 0, the start of the folder.
    logic::write32 (take, 4, tonvik::logicRegionOrigin);
    // Closes the new sequence, which holds a single region event.
    take.insert (take.end(), tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end());
    const auto folder = std::find_if (file.blocks.begin(), file.blocks.end(),
                                      [] (const tonvik::LogicBlock& b) { return logic::isObject (b, logic::eventsTag, firstRegion); });
    ASSERT_NE (folder, file.blocks.end());
    // Replaces the notes of "R0" with the take's region event, which turns the region into a
    // folder.
    folder->payload = take;
    logic::refreshLength (*folder);
    // Three bars, a length the first test accepts for a plain region. It goes to the event at tick
    // 0 of the arrangement, now the folder's.
    setLoop (file, tonvik::logicMidiRegionEvent, 0, 11520);

    const auto read = readAll (file);
    // The folder makes no clip of its own; its take "R1" is the one clip, 4 beats long and not 12.
    ASSERT_EQ (read.model.clips.size(), 1u);
    EXPECT_EQ (read.model.clips.front().name, "R1");
    EXPECT_EQ (read.model.clips.front().duration, "4");
    EXPECT_EQ (read.model.clips.front().loopEnd, std::nullopt);
    EXPECT_EQ (tonvik::findingCountOf (read.conversion.findings, "logic_schleife_nicht_uebernommen"), 1);
}

TEST (LogicRegionLoops, RegionsOurExportWritesAreNotLooped)
{
    // No setLoop here: the loop field is read just as the export left it.
    const auto document = tonvik::test::readBack (twoRegions());
    ASSERT_EQ (document.midiRegions.size(), 2u);
    for (const auto& region : document.midiRegions)
        EXPECT_EQ (region.loop, std::nullopt);
}
