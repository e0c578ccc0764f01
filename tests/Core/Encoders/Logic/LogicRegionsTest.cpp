/*
 * Writes MIDI and audio regions into copies of the template project and reads back the blocks,
 * names, ids and arrangement events. Both kinds clone their blocks from a prototype file and add
 * one 80-byte event per region to the arrangement, in front of its 16-byte end record. They differ
 * on bad input: a MIDI call checks its whole list and leaves the file unchanged on failure, while
 * an audio call skips a bad input, records a reason and goes on. The helpers for file references
 * and region names are also tested alone. Many offsets count from the start of a block, so 36 is
 * taken off where only the payload is read.
 */
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
using namespace logicTest;
using tonvik::LogicAudioRegionInput;
using tonvik::LogicRegionSpec;

// Object numbers from 0x1200000 on belong to added regions, so the main sequence at 0x40000 is
// left out.
std::vector<std::size_t> regionSequences (const LogicFile& file)
{
    return find (file, [] (const LogicBlock& b) { return b.tag == "qeSM" && objectOf (b) >= 0x1200000; });
}

// Two event sequences carry object number 0x40000, and the arrangement is the later one, hence
// `back()`. The file must hold at least one of them. The reference points into the file and is
// lost when blocks are inserted or removed.
const Bytes& arrangement (const LogicFile& file)
{
    return file.blocks[find (file, [] (const LogicBlock& b) { return b.tag == "qSvE" && objectOf (b) == 0x40000; }).back()].payload;
}

TEST (LogicMidiRegions, RegionsCloneThePrototypeFamilyOntoTheirTrack)
{
    auto file = templates().base;
    // A spec gives name, instrument track, notes, position and length, with 0 for a length to be
    // worked out. A note gives start, pitch, velocity and duration.
    const std::vector<LogicRegionSpec> specs = {
        { "Verse", 1, { { 0, 60, 100, 480 }, { 960, 62, 90, 480 } }, 3840, 0 },
        { "", 1, { { 0, 60, 100, 3841 }, { 0, 128, 1, 1 } }, 4294932735u, 0 },
        { "Empty", 1, {}, 0, 0 },
        { "Fixed", 1, { { 0, 60, 100, 3841 } }, 0, 100 },
    };
    std::string error = "old";
    ASSERT_TRUE (tonvik::fillLogicMidiRegions (file, templates().audio, specs, error)) << error;
    EXPECT_EQ (error, "");

    const auto sequences = regionSequences (file);
    ASSERT_EQ (sequences.size(), 4u);
    // A length of 0 becomes the end of the last note rounded up to bars of 3840, with one bar as
    // the least. "Verse" ends at 960 + 480 = 1440 and gets 3840, while 3841 needs 7680. "Fixed"
    // keeps its 100 although its note runs longer.
    const std::uint32_t lengths[] = { 3840, 7680, 3840, 100 };
    const std::string names[] = { "Verse", "MIDI 1", "Empty", "Fixed" };
    for (std::size_t s = 0; s < 4; ++s)
    {
        const auto& seq = file.blocks[sequences[s]];
        EXPECT_EQ (objectOf (seq), 0x1200000u + s * 0x40000);
        // The name's length is stored unpadded, but the fields behind it move by the length
        // rounded up to even. "Verse" has 5 characters and takes 6 bytes, so its length field is
        // at 120 - 36 + 6 - 6 = 84 in the payload.
        const auto nameLength = u16 (seq.payload, 16);
        EXPECT_EQ (std::string (seq.payload.begin() + 18, seq.payload.begin() + 18 + nameLength), names[s]);
        EXPECT_EQ (u32 (seq.payload, 120 - 36 + (nameLength + (nameLength & 1u)) - 6), lengths[s]) << s;
        EXPECT_EQ (u32 (seq.payload, 284 - 36 + (nameLength + (nameLength & 1u)) - 6), specs[s].position) << s;
    }
    EXPECT_EQ (u16 (file.blocks[sequences[0]].payload, 16), 5);
    // The name starts at 18, so with 5 characters the pad byte is at 23.
    EXPECT_EQ (file.blocks[sequences[0]].payload[23], 0) << "pad byte of an odd name";

    // The family's note sequence holds the region's kept notes.
    const auto notes = find (file, [] (const LogicBlock& b) { return b.tag == "qSvE" && objectOf (b) == 0x1240000; });
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (decodeNotes (file.blocks[notes[0]].payload), (std::vector<DecodedNote> { { 0, 60, 100, 3841 } }));
    // The head repeats the payload size at 28, so it has to be updated whenever notes change the
    // payload.
    EXPECT_EQ (u32 (file.blocks[notes[0]].head, 28), file.blocks[notes[0]].payload.size());
    const auto family = find (file, [] (const LogicBlock& b) { return objectOf (b) == 0x1200000; });
    EXPECT_EQ (family.size(), 5u);
    // Behind the first family come three more of five blocks, which makes the 15.
    EXPECT_EQ (file.blocks[family.back() + 1 + 15].tag, "OgnS") << "the families sit in front of the song options, in spec order";

    // The newest region event comes first.
    const auto& events = arrangement (file);
    ASSERT_EQ (events.size(), 4 * 80 + 16u);
    for (std::size_t e = 0; e < 4; ++e)
    {
        // Events run against the spec order, so event 0 belongs to spec 3.
        const auto s = 3 - e;
        EXPECT_EQ (u32 (events, 80 * e), 32u);
        // Arrangement positions are 34560 ticks above those in the specs, so a region at 0 is
        // stored as 34560.
        EXPECT_EQ (u32 (events, 80 * e + 4), specs[s].position + 34560) << s;
        EXPECT_EQ (Bytes (events.begin() + 80 * e + 16, events.begin() + 80 * e + 21), (Bytes { 0x58, 0, 0, 0, 1 }));
        // An event refers to its sequence by the object number without the low 16 bits. Spec 1 has
        // object 0x1240000, so its event holds 0x124.
        EXPECT_EQ (u16 (events, 80 * e + 32), 0x120 + 4 * s);
        EXPECT_EQ (u16 (events, 80 * e + 34), 0);
    }
    EXPECT_EQ (u32 (events, 2 * 80 + 4), 0xFFFFFFFFu);
}

TEST (LogicMidiRegions, RegionsFindTheirInstrumentTrackByRowOrder)
{
    auto file = templates().base;
    std::string error;
    ASSERT_TRUE (tonvik::addLogicAudioTracks (file, templates().plus1Audio, 2, {}, error)) << error;
    ASSERT_TRUE (tonvik::fillLogicMidiRegions (file, templates().audio, { { "A", 1, {}, 0, 0 } }, error));
    // Byte 20 is the track's row. The added audio tracks leave the instrument in row 1.
    EXPECT_EQ (arrangement (file)[20], 1);
    // The ordinal counts instrument tracks alone, so 2 is out of range although the project has
    // more rows than that.
    EXPECT_FALSE (tonvik::fillLogicMidiRegions (file, templates().audio, { { "A", 2, {}, 0, 0 } }, error));
    EXPECT_EQ (error, "MIDI region instrument ordinal is out of range");
}

TEST (LogicMidiRegions, TheWholeCallFailsOnItsFirstBadSpec)
{
    const auto& base = templates().base;
    auto noEvent = templates().audio;
    for (auto& b : noEvent.blocks)
        if (b.tag == "qSvE" && objectOf (b) == 0x40000)
            b.payload.assign (b.payload.size(), 0);
    auto shortSequence = templates().audio;
    shortSequence.blocks[only (find (shortSequence, [] (const LogicBlock& b) { return b.tag == "qeSM" && objectOf (b) == 0x1200000; }))].payload.resize (250);
    // The marker event sequence has the arrangement's object number too.
    auto noArrangement = base;
    const auto sequences = find (noArrangement, [] (const LogicBlock& b) { return b.tag == "qSvE" && objectOf (b) == 0x40000; });
    ASSERT_EQ (sequences.size(), 2u);
    // Erased from the back, because removing the earlier block first would shift the index of the
    // later one.
    for (auto i = sequences.rbegin(); i != sequences.rend(); ++i)
        noArrangement.blocks.erase (noArrangement.blocks.begin() + static_cast<std::ptrdiff_t> (*i));

    struct Case
    {
        const char* what;
        LogicFile file;
        const LogicFile* prototype;
        std::vector<LogicRegionSpec> specs;
        std::string error;
    };
    const std::vector<LogicRegionSpec> one = { { "A", 1, {}, 0, 0 } };
    const Case cases[] = {
        { "no event", base, &noEvent, one, "MIDI region prototype is incomplete" },
        { "short sequence", base, &shortSequence, one, "MIDI region prototype is incomplete" },
        { "ordinal", base, &templates().audio, { { "A", 1, {}, 0, 0 }, { "B", 2, {}, 0, 0 } }, "MIDI region instrument ordinal is out of range" },
        { "ordinal 0", base, &templates().audio, { { "A", 0, {}, 0, 0 } }, "MIDI region instrument ordinal is out of range" },
        { "position", base, &templates().audio, { { "A", 1, {}, 4294932736u, 0 } }, "MIDI region position is out of range" },
        { "arrangement", noArrangement, &templates().audio, one, "arrangement sequence is missing" },
    };
    for (const auto& c : cases)
    {
        auto file = c.file;
        std::string error;
        EXPECT_FALSE (tonvik::fillLogicMidiRegions (file, *c.prototype, c.specs, error)) << c.what;
        EXPECT_EQ (error, c.error) << c.what;
        EXPECT_TRUE (sameBytes (file, c.file)) << c.what;
    }

    auto file = base;
    std::string error;
    // With no specs the call succeeds without looking at the prototype, which is empty here.
    EXPECT_TRUE (tonvik::fillLogicMidiRegions (file, LogicFile {}, {}, error));
    EXPECT_TRUE (sameBytes (file, base));
    std::vector<LogicRegionSpec> many (tonvik::logicMidiRegionLimit + 1, LogicRegionSpec { "", 1, {}, 0, 0 });
    EXPECT_FALSE (tonvik::fillLogicMidiRegions (file, templates().audio, many, error));
    EXPECT_EQ (error, "too many MIDI regions");
}

// Describes one second of 24-bit stereo at 44.1 kHz. A frame has 2 * 3 = 6 bytes, and 44 more
// stand for the WAV header. By default the region uses the first half second of the source, and
// tests change single fields from there.
LogicAudioRegionInput wav (int track, double start, double sourceEnd = 0.5)
{
    LogicAudioRegionInput in;
    in.trackNumber = track;
    in.start = start;
    in.end = start + 1;
    in.sourceStart = 0;
    in.sourceEnd = sourceEnd;
    in.fileName = "Media/Audio Files/Kick.wav";
    in.container = "WAV";
    in.sampleRate = 44100;
    in.channels = 2;
    in.bitsPerSample = 24;
    in.frames = 44100;
    in.bytes = 44100 * 6 + 44;
    return in;
}

TEST (LogicAudioFileRefs, TheFileBlockTakesTheNameAndFacts)
{
    const auto& prototype = templates().audio;
    auto block = prototype.blocks[only (find (prototype, [] (const LogicBlock& b) { return b.tag == "lFuA"; }))];
    auto in = wav (1, 0);
    in.fileName = "Kick.wav";
    in.frames = 9546;
    // The size is not what the other facts would give, 9546 * 6 + 44 = 57320, so the block must
    // take it from the input as it is.
    in.bytes = 59610;
    std::string error;
    ASSERT_TRUE (tonvik::patchLogicAudioFileRef (block, in, error)) << error;
    // Head and payload are joined so that offsets count from the start of the block.
    Bytes raw = block.head;
    raw.insert (raw.end(), block.payload.begin(), block.payload.end());
    EXPECT_EQ (u16 (raw, 44), 8);
    // The format code is stored with its bytes reversed. Its place depends on the name, which
    // takes two bytes per character: 502 + 2 * 8 = 518 for "Kick.wav".
    EXPECT_EQ (std::string (raw.begin() + 518, raw.begin() + 522), "EVAW");
    EXPECT_EQ (u32 (raw, 518 - 50), 59610u);
    EXPECT_EQ (u32 (raw, 518 + 12), 9546u);
    EXPECT_EQ (u32 (raw, 518 + 20), 44100u);
    EXPECT_EQ (u16 (raw, 518 + 24), 2);
    EXPECT_EQ (u16 (raw, 518 + 26), 24);
    // The input has no folder in its name, yet the block still holds this one.
    EXPECT_EQ (std::string (raw.begin() + 200, raw.begin() + 212), std::string ("Audio Files") + '\0');
    EXPECT_EQ (u32 (raw, 28), block.payload.size());

    // A container that is neither WAV nor AIFF gets the CAF code here. Refusing unknown containers
    // is left to `fillLogicAudioRegions`.
    for (const auto& [container, type] : { std::pair { "AIFF", "FFIA" }, { "CAF", "ffac" }, { "other", "ffac" } })
    {
        auto b = prototype.blocks[only (find (prototype, [] (const LogicBlock& x) { return x.tag == "lFuA"; }))];
        in.container = container;
        // These are five UTF-8 bytes but four characters. The name is stored as UTF-16, so the
        // last character becomes E9 00, and the format code moves to 502 + 2 * 4 = 510.
        in.fileName = "caf\xC3\xA9";
        // This is 2^32 + 5, so 5 remains in a 32-bit field.
        in.frames = 4294967301ull;
        ASSERT_TRUE (tonvik::patchLogicAudioFileRef (b, in, error));
        EXPECT_EQ (std::string (b.payload.begin() + 516 - 36 - 6, b.payload.begin() + 516 - 36 - 2), type);
        EXPECT_EQ (Bytes (b.payload.begin() + 46 - 36 + 6, b.payload.begin() + 46 - 36 + 8), (Bytes { 0xE9, 0 }));
        EXPECT_EQ (u32 (b.payload, 516 - 36 - 6 + 12), 5u) << "the lowest 32 bits";
    }

    auto bad = block;
    // Changing every "E" spoils the code "EVAW", which the patch needs to find its fields.
    std::replace (bad.payload.begin(), bad.payload.end(), 'E', 'e');
    const auto before = bad;
    EXPECT_FALSE (tonvik::patchLogicAudioFileRef (bad, in, error));
    EXPECT_EQ (error, "audio region file format is missing");
    EXPECT_EQ (bad, before);
}

TEST (LogicAudioFileRefs, RegionNamesAreTheFileNameWithoutFolderAndExtension)
{
    const auto& prototype = templates().audio;
    const auto& region = prototype.blocks[only (find (prototype, [] (const LogicBlock& b) { return b.tag == "gRuA"; }))];
    struct Case
    {
        std::string path;
        std::string name;
    };
    // Both kinds of slash end a folder, and only the last extension goes, so "b.c.d" becomes
    // "b.c". A leading dot starts no extension, or ".wav" would leave an empty name.
    for (const auto& c : { Case { "/x/Audio Files/Bass.aif", "Bass" }, Case { "Bass line.aif", "Bass line" }, Case { "take 3.wav", "take 3" },
                           Case { ".wav", ".wav" }, Case { "C:\\a\\b.c.d", "b.c" } })
    {
        Bytes raw = region.head;
        raw.insert (raw.end(), region.payload.begin(), region.payload.end());
        std::size_t idAt = 0;
        ASSERT_TRUE (tonvik::patchLogicAudioRegionName (raw, c.path, idAt));
        EXPECT_EQ (u16 (raw, 110), c.name.size());
        EXPECT_EQ (std::string (raw.begin() + 112, raw.begin() + 112 + static_cast<std::ptrdiff_t> (c.name.size())), c.name);
        // The id's place moves with the padded name. "Bass" gives 112 + 4 + 86 = 202, and "b.c"
        // gives the same with its pad byte.
        EXPECT_EQ (idAt, 112 + c.name.size() + c.name.size() % 2 + 86);
        EXPECT_EQ (u32 (raw, 28), raw.size() - 36);
    }
    // The name's length would be at 110, behind the end of these 100 bytes, so the call must fail
    // before it writes.
    Bytes tiny (100, 0);
    std::size_t idAt = 0;
    EXPECT_FALSE (tonvik::patchLogicAudioRegionName (tiny, "a.wav", idAt));
    EXPECT_EQ (tiny, Bytes (100, 0));
}

TEST (LogicAudioRegions, TwoWavInputsOnTheFirstAudioTrack)
{
    auto file = templates().base;
    auto muted = wav (1, 2.5);
    muted.muted = true;
    const auto result = tonvik::fillLogicAudioRegions (file, templates().audio, { wav (1, 0), muted });
    EXPECT_EQ (result.written, 2);
    EXPECT_EQ (result.failed, 0);
    EXPECT_TRUE (result.reasons.empty());
    EXPECT_EQ (song (file).payload[223], 0);
    EXPECT_EQ (u16 (song (file).payload, 286), 0xE970);

    const auto regions = find (file, [] (const LogicBlock& b) { return b.tag == "gRuA"; });
    const auto files = find (file, [] (const LogicBlock& b) { return b.tag == "lFuA"; });
    ASSERT_EQ (regions.size(), 2u);
    // Both inputs name the same file and still get a file block each, followed by its region.
    ASSERT_EQ (files.size(), 2u);
    EXPECT_EQ (files[0] + 1, regions[0]);
    EXPECT_EQ (objectOf (file.blocks[files[0]]), 0u);
    EXPECT_EQ (objectOf (file.blocks[regions[1]]), 0x40000u);
    EXPECT_EQ (objectOf (file.blocks[files[1]]), 0x40000u);
    const Bytes firstId = { 0x11, 0x12, 0x13 };
    // The bytes are multiples of 17, 18 and 19 by the region's number counted from 1: the second
    // has 34, 36 and 38, or 22 24 26.
    const Bytes secondId = { 0x22, 0x24, 0x26 };
    const auto idOf = [&] (std::size_t i) {
        const auto& p = file.blocks[i].payload;
        // The offset holds for a four-letter name such as "Kick", with the 36 head bytes taken
        // off.
        return Bytes (p.begin() + 112 + 4 + 86 - 36, p.begin() + 112 + 4 + 86 - 36 + 3);
    };
    EXPECT_EQ (idOf (regions[0]), firstId);
    EXPECT_EQ (idOf (regions[1]), secondId);
    // This is the length in the source. The region's span from start to end is 1, twice as long.
    EXPECT_EQ (u32 (file.blocks[regions[0]].payload, 58 - 36), 22050u) << "half a second at 44.1 kHz";

    const auto& events = arrangement (file);
    ASSERT_EQ (events.size(), 2 * 80 + 16u);
    EXPECT_EQ (u32 (events, 0), 36u);
    EXPECT_EQ (u32 (events, 44), 0u);
    // Unlike MIDI events, audio events keep the input order: the first refers to object 0 and the
    // second to 0x40000, stored as 4.
    EXPECT_EQ (u32 (events, 80 + 44), 4u);
    // A start of 2.5 is 2.5 * 960 = 2400 ticks, plus the arrangement's offset of 34560.
    EXPECT_EQ (u32 (events, 80 + 4), 36960u);
    EXPECT_EQ (events[12] & 1, 0);
    // The lowest bit of byte 12 mutes the region.
    EXPECT_EQ (events[80 + 12] & 1, 1);
    EXPECT_EQ (Bytes (events.begin() + 16, events.begin() + 21), (Bytes { 0x5C, 0, 0, 0, 2 }));
    EXPECT_EQ (Bytes (events.end() - 16, events.end()), Bytes (tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end()));
}

TEST (LogicAudioRegions, EachInputFailsOnItsOwn)
{
    auto file = templates().base;
    const auto at = [] (LogicAudioRegionInput in, auto change) {
        change (in);
        return in;
    };
    // Three of the 13 inputs are usable: the first, the one ending at 1.00001 and the one without
    // an extension. The first also fixes the rate at 44100, so the 48000 input after it fails.
    const std::vector<LogicAudioRegionInput> inputs = {
        wav (1, 0),
        at (wav (1, 0), [] (auto& in) { in.sampleRate = 48000; in.frames = 48000; }),
        at (wav (1, 0), [] (auto& in) { in.start = NAN; }),
        at (wav (1, 0), [] (auto& in) { in.end = 0; }),
        at (wav (1, 0), [] (auto& in) { in.sourceStart = 0.5; }),
        at (wav (1, 0), [] (auto& in) { in.container = "MP3"; }),
        at (wav (1, 0), [] (auto& in) { in.fileName.clear(); }),
        at (wav (1, 0), [] (auto& in) { in.bytes = 1ull << 32; }),
        wav (1, 0, 1.001),
        wav (1, 0, 1.00001),
        at (wav (1, 4473888.3), [] (auto& in) { in.end = 5e6; }),
        wav (2, 0),
        at (wav (1, 0), [] (auto& in) { in.fileName = "Kick"; }),
    };
    const auto result = tonvik::fillLogicAudioRegions (file, templates().audio, inputs);
    EXPECT_EQ (result.reasons, (std::vector<std::string> {
                                   "audio file sample rate differs from the project rate", "audio region has a non-finite time",
                                   "audio region has an invalid range", "audio region has an invalid range", "audio container is unsupported",
                                   "audio file information is incomplete", "audio file information exceeds Logic limits",
                                   "audio region exceeds the source file", "audio region time is out of range", "audio track is missing" }));
    EXPECT_EQ (result.written, 3) << "1.00001 s lies within a frame of the end";
    EXPECT_EQ (result.failed, 10);
    EXPECT_EQ (song (file).payload[223], 0);

    // The first usable input sets the rate.
    auto fast = templates().base;
    // The input with the NaN start comes first but is refused, so its 44100 doesn't count. The
    // 48000 input sets the rate, and this time the 44100 one fails.
    const auto second = tonvik::fillLogicAudioRegions (fast, templates().audio, { inputs[2], inputs[1], inputs[0] });
    EXPECT_EQ (second.reasons, (std::vector<std::string> { "audio region has a non-finite time", "audio file sample rate differs from the project rate" }));
    EXPECT_EQ (second.written, 1);
    EXPECT_EQ (song (fast).payload[223], 22);
    EXPECT_EQ (u16 (song (fast).payload, 286), 0xF8AC);
    EXPECT_EQ (u16 (song (fast).payload, 288), 0xF8AC);
}

TEST (LogicAudioRegions, TheLastStartThatFitsIsStoredInTheTopOf32Bits)
{
    auto file = templates().base;
    // 4473888.265625 * 960 is 4294932735, and 34560 more gives the largest 32-bit value. The
    // 4473888.3 in the test above is just past it.
    auto last = wav (1, 4473888.265625);
    last.end = 5e6;
    const auto result = tonvik::fillLogicAudioRegions (file, templates().audio, { last });
    ASSERT_EQ (result.written, 1) << (result.reasons.empty() ? "" : result.reasons[0]);
    EXPECT_EQ (u32 (arrangement (file), 4), 0xFFFFFFFFu);
}

TEST (LogicAudioRegions, WholeCallFailures)
{
    const auto& base = templates().base;
    auto file = base;
    auto in = wav (1, 0);
    in.sampleRate = 96000;
    in.frames = 96000;
    auto result = tonvik::fillLogicAudioRegions (file, templates().audio, { in, in });
    EXPECT_EQ (result.failed, 2);
    // An unsupported rate is reported once per input, whereas an incomplete prototype below gives
    // one reason for the whole call. `failed` counts both inputs either way.
    EXPECT_EQ (result.reasons, (std::vector<std::string> (2, "project sample rate is unsupported")));
    EXPECT_TRUE (sameBytes (file, base));

    // The plain project serves as prototype here and has no audio region to clone.
    result = tonvik::fillLogicAudioRegions (file, base, { wav (1, 0), wav (1, 1) });
    EXPECT_EQ (result.failed, 2);
    EXPECT_EQ (result.reasons, (std::vector<std::string> { "audio region prototype is incomplete" }));
    EXPECT_TRUE (sameBytes (file, base));

    auto shortSong = base;
    // The rate is also written at 288 and 289, so a payload of 289 bytes is one too short.
    shortSong.blocks[0].payload.resize (289);
    result = tonvik::fillLogicAudioRegions (shortSong, templates().audio, { wav (1, 0) });
    EXPECT_EQ (result.reasons, (std::vector<std::string> { "project sample rate could not be set" }));

    auto noArrangement = base;
    noArrangement.blocks.erase (noArrangement.blocks.begin()
                                + static_cast<std::ptrdiff_t> (only (find (noArrangement, [] (const LogicBlock& b) {
                                      return b.tag == "qSvE" && groupOf (b) == 2 && objectOf (b) == 0x40000;
                                  }))));
    auto rated = noArrangement;
    // The rate is set before the arrangement is looked up. Starting from 22, the field is back at
    // its 44.1 kHz value after the failed call, so the file equals `noArrangement`.
    rated.blocks[0].payload[223] = 22;
    result = tonvik::fillLogicAudioRegions (rated, templates().audio, { wav (1, 0), wav (1, 1) });
    EXPECT_EQ (result.reasons, (std::vector<std::string> (2, "arrangement audio sequence is missing")));
    EXPECT_TRUE (sameBytes (rated, noArrangement)) << "only the sample rate fields change";
}

TEST (LogicAudioRegions, IdsStayDistinctPastTheBytePatternAndTheObjectNumberLimitIsKept)
{
    EXPECT_EQ (tonvik::logic::audioRegionId (0)[0], 0x11);
    EXPECT_EQ (tonvik::logic::audioRegionId (254)[0], static_cast<std::uint8_t> (255 * 17));
    // Index 255 would multiply by 256, and the low byte of each product would be 0. Ids from here
    // on are therefore built from a prefix and a count.
    EXPECT_EQ (tonvik::logic::audioRegionId (255), tonvik::logicId (0xB0, 256));
    std::set<tonvik::LogicId> ids;
    for (int i = 0; i < 600; ++i)
        ids.insert (tonvik::logic::audioRegionId (i));
    EXPECT_EQ (ids.size(), 600u);
    // An all-zero id is what the overflowing pattern would have given.
    EXPECT_EQ (ids.count (tonvik::LogicId {}), 0u);

    auto file = templates().base;
    // One input more than the limit: the rest are still written, and the surplus one is reported.
    std::vector<LogicAudioRegionInput> inputs (tonvik::logicAudioRegionLimit + 1, wav (1, 0));
    const auto result = tonvik::fillLogicAudioRegions (file, templates().audio, inputs);
    EXPECT_EQ (result.written, tonvik::logicAudioRegionLimit);
    EXPECT_EQ (result.reasons, (std::vector<std::string> { "too many audio regions" }));
    // Object numbers rise by 4 in the upper 16 bits, starting at 0, so the last region has 4 *
    // (limit - 1) there.
    EXPECT_EQ (objectOf (file.blocks[find (file, [] (const LogicBlock& b) { return b.tag == "gRuA"; }).back()]),
               static_cast<std::uint32_t> (4 * (tonvik::logicAudioRegionLimit - 1)) << 16);
}
} // namespace
