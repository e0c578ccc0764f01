// The editors in the writer's order on the base template, read back from the written bytes.
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicPlugins.h"
#include "Core/Encoders/Logic/LogicProjectEnd.h"
#include "Core/Encoders/Logic/LogicStrips.h"
#include "Core/Encoders/Logic/LogicTimeline.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"
#include "Core/Encoders/Logic/LogicTrackStacks.h"

#include "Core/Encoders/LogicFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace logicTest;

// One component identity serves the instrument and both effects below. The test checks that the
// plug-in editors report no errors, not what they wrote.
std::string plist()
{
    return "<plist><dict><key>type</key><integer>1635085685</integer><key>subtype</key><integer>1400467060</integer>"
           "<key>manufacturer</key><integer>1097034085</integer></dict></plist>";
}

// One file value passes through the editors in turn and each later one works on what the earlier
// ones added: tracks come first, then names, regions, levels, plug-ins, stacks, project end and
// timeline. The results are judged after a write and a parse, so the block sizes and headers have
// to survive serialisation too.
TEST (LogicChain, TheWrittenProjectHoldsThePlansTracksNotesTempoAndMarkers)
{
    const auto& t = templates();
    auto file = t.base;
    std::string error;

    // The count is a total, not a number to add. The base already has one audio track, so 3 adds
    // two.
    ASSERT_TRUE (tonvik::addLogicAudioTracks (file, t.plus1Audio, 3, { "Drums", "Bass", "Vox" }, error)) << error;
    ASSERT_TRUE (tonvik::addLogicInstrumentTracks (file, t.plus1, t.plus2, 2, error)) << error;
    // This has to follow the track editor, because a name without a track to take it is ignored.
    tonvik::setLogicInstrumentTrackNames (file, { "Keys", "Lead" });

    // Note and region positions are in ticks, 960 to a beat, so the second region starts at 7680 /
    // 960 = beat 8. Its notes are listed out of time order to show that they are sorted on the way
    // in.
    const std::vector<tonvik::LogicRegionSpec> specs = {
        { "Chords", 1, { { 0, 60, 100, 960 }, { 0, 64, 100, 960 } }, 0, 0 },
        { "Line", 2, { { 480, 72, 90, 240 }, { 0, 71, 80, 240 } }, 7680, 3840 },
    };
    ASSERT_TRUE (tonvik::fillLogicMidiRegions (file, t.audio, specs, error)) << error;

    // The values agree with each other: 48000 frames of one 16-bit channel take 96000 bytes, and a
    // 44-byte WAV header makes 96044.
    tonvik::LogicAudioRegionInput hit;
    hit.trackNumber = 2;
    hit.start = 4;
    hit.end = 5;
    hit.sourceEnd = 0.25;
    hit.fileName = "Bass.wav";
    hit.container = "WAV";
    hit.sampleRate = 48000;
    hit.channels = 1;
    hit.bitsPerSample = 16;
    hit.frames = 48000;
    hit.bytes = 96044;
    const auto audio = tonvik::fillLogicAudioRegions (file, t.audio, { hit });
    // The reasons list is tested for empty first, since indexing an empty vector would be
    // undefined.
    ASSERT_EQ (audio.written, 1) << (audio.reasons.empty() ? "" : audio.reasons[0]);

    std::vector<const tonvik::LogicTrackLevel*> clamped;
    tonvik::setLogicTrackLevels (file, { { true, 2, 0.5, 0.25 }, { false, 3, 1, 1 } }, clamped);
    // One list collects the errors of both plug-in calls, so the single check covers the
    // instrument and the two effects.
    std::vector<std::string> errors;
    tonvik::addLogicInstrumentPlugins (file, t.donors, { { 1, "Synth", plist(), "", true } }, errors);
    tonvik::addLogicEffectPlugins (file, t.donors, { { false, 1, "Comp", plist(), true }, { true, 1, "Delay", plist(), true } }, errors);
    EXPECT_TRUE (errors.empty());

    using Item = tonvik::LogicStackItem;
    // The third value is the nesting depth. "Rhythm" is followed by two items at depth 1 and
    // stays, while "Empty" is followed by an item at depth 0, has no members and is dropped. The
    // track list read back therefore holds one stack row.
    const auto items = tonvik::dropEmptyLogicStacks ({ { Item::stack, 0, 0, "Rhythm" }, { Item::audioTrack, 1, 1, {} }, { Item::audioTrack, 2, 1, {} },
                                                       { Item::stack, 0, 0, "Empty" }, { Item::instrumentTrack, 1, 0, {} } });
    ASSERT_TRUE (tonvik::addLogicTrackStacks (file, t.stackDonor, items, error)) << error;
    EXPECT_TRUE (tonvik::extendLogicProjectEnd (file, 600000, { { 0, 4, 4 } }));

    // Time and tempo arrive as text. Beat 8 becomes tick 7680, and the plan's starting tempo of
    // 100 supplies the point at 0.
    tonvik::TempoChange faster;
    faster.time = "8";
    faster.kind = "tempo";
    faster.tempo = "140";
    faster.form = "jump";
    int refused = 0;
    const auto points = tonvik::logicTempoPointsForPlan (100, { faster }, refused);
    // The braces in "Chorus {1}" are RTF syntax, so this name shows whether escaping survives the
    // whole chain.
    const auto timeline = tonvik::setLogicTimeline (file, points, 4, 4, {}, { { 0, "Start" }, { 8, "Chorus {1}" } });
    ASSERT_EQ (timeline.error, "");

    const auto bytes = tonvik::writeLogicFile (file);
    ASSERT_FALSE (bytes.empty());
    const auto reread = tonvik::parseLogicFile (bytes);
    ASSERT_EQ (reread.error, "");

    // Track list: the stack with its two audio members, the first instrument, the rest by object.
    EXPECT_EQ (trackList (reread), (std::vector<Row> { { 0x6C0000, 0, 0 }, { 0x5C0000, 1, 1 }, { 0x600000, 2, 1 }, { 0x580000, 3, 0 },
                                                       { 0x640000, 4, 0 }, { 0x680000, 5, 0 }, { 0x500000, 6, 0 } }));
    // Object ids rise by 0x40000 in call order. The base has the instrument 0x580000 and the audio
    // track 0x5C0000; the added audio tracks get 0x600000 and 0x640000, the second instrument
    // 0x680000 and the stack 0x6C0000. Reordering the editors would change these ids.
    EXPECT_EQ (objectName (reread.blocks[object (reread, 0x6C0000)]), "Rhythm");
    EXPECT_EQ (objectName (reread.blocks[object (reread, 0x680000)]), "Lead");
    EXPECT_EQ (objectName (reread.blocks[object (reread, 0x600000)]), "Bass");

    // Regions: the events name the tracks and the region objects whose notes they play.
    const auto& arrangement = reread.blocks[find (reread, [] (const LogicBlock& b) { return b.tag == "qSvE" && objectOf (b) == 0x40000; }).back()].payload;
    // Three region events of 80 bytes, two MIDI and one audio, and the 16-byte end record.
    ASSERT_EQ (arrangement.size(), 3 * 80 + 16u);
    // Maps a region's number to its track's number. Both are the upper halves of object ids, so
    // 0x58 stands for 0x580000 and 0x68 for 0x680000. Type 32 selects the MIDI regions; the audio
    // event has type 36 and is passed over.
    std::map<std::uint32_t, std::uint32_t> regionTrack;
    for (std::size_t e = 0; e < 3; ++e)
        if (u32 (arrangement, 80 * e) == 32)
            regionTrack[u16 (arrangement, 80 * e + 32)] = u16 (arrangement, 80 * e + 16);
    EXPECT_EQ (regionTrack, (std::map<std::uint32_t, std::uint32_t> { { 0x120, 0x58 }, { 0x124, 0x68 } }));
    // The events carry the short number while the block header carries the full id, hence the
    // shift: region 0x120 owns the note sequence of object 0x1200000.
    const auto notesOf = [&] (std::uint32_t region) {
        return decodeNotes (reread.blocks[only (find (reread, [&] (const LogicBlock& b) { return b.tag == "qSvE" && objectOf (b) == region << 16; }))].payload);
    };
    EXPECT_EQ (notesOf (0x120), (std::vector<DecodedNote> { { 0, 60, 100, 960 }, { 0, 64, 100, 960 } }));
    EXPECT_EQ (notesOf (0x124), (std::vector<DecodedNote> { { 0, 71, 80, 240 }, { 480, 72, 90, 240 } }));
    // Event 0 is "Line", although "Chords" starts earlier, so this list is not in time order.
    // Region positions are stored 34560 ticks up, unlike notes and markers, which are stored 38400
    // up.
    EXPECT_EQ (u32 (arrangement, 4), 7680u + 34560);
    EXPECT_EQ (u32 (arrangement, 160), 36u);
    EXPECT_EQ (u16 (arrangement, 160 + 16), 0x60) << "the audio region sits on audio track 2";

    EXPECT_EQ (decodeTempo (reread), (std::vector<DecodedTempo> { { 0, 100 }, { 7680, 140 } }));
    EXPECT_EQ (decodeMarkers (reread), (std::vector<DecodedMarker> { { 0, "Start" }, { 7680, "Chorus \\{1\\}" } }));
    // A 4/4 bar has 4 * 960 = 3840 ticks. The requested 600000 is 156.25 bars, and the stored end
    // is the bar line at 158 * 3840 = 606720.
    EXPECT_EQ (tonvik::logicProjectEnd (reread), 606720u);
    EXPECT_EQ (reread.blocks[0].payload[223], 22) << "48 kHz";
}

TEST (LogicChain, EveryEditorCopesWithEveryTemplateCutShort)
{
    // Each block of the base cut to a few sizes: no editor reads outside a block, and a failing
    // one leaves the file as it was.
    const auto& t = templates();
    const auto& base = t.base;
    // Takes every third block, which keeps the number of file copies down while still reaching
    // blocks all along the file.
    for (std::size_t b = 0; b < base.blocks.size(); b += 3)
        for (const std::size_t keep : { std::size_t { 0 }, std::size_t { 17 }, base.blocks[b].payload.size() / 2 })
        {
            auto cut = base;
            // The minimum keeps resize from growing a block: one with fewer than 17 bytes stays as
            // it is instead of being padded with zeros.
            cut.blocks[b].payload.resize (std::min (keep, cut.blocks[b].payload.size()));
            std::string error;
            auto file = cut;
            // Success is allowed here, since the shortened block may be one this editor does not
            // need. Only a refusal has a condition: the file must equal the cut copy.
            if (! tonvik::addLogicAudioTracks (file, t.plus1Audio, 4, {}, error))
            {
                EXPECT_TRUE (sameBytes (file, cut)) << b << " " << keep << " " << error;
            }
            // Each editor starts again from the cut copy, so one that succeeded cannot hide or
            // cause a failure in the next.
            file = cut;
            if (! tonvik::addLogicInstrumentTracks (file, t.plus1, t.plus2, 3, error))
            {
                EXPECT_TRUE (sameBytes (file, cut)) << b << " " << keep << " " << error;
            }
            file = cut;
            if (! tonvik::fillLogicMidiRegions (file, t.audio, { { "A", 1, { { 0, 60, 100, 10 } }, 0, 0 } }, error))
            {
                EXPECT_TRUE (sameBytes (file, cut)) << b << " " << keep << " " << error;
            }
            file = cut;
            using Item = tonvik::LogicStackItem;
            if (! tonvik::addLogicTrackStacks (file, t.stackDonor, { { Item::stack, 0, 0, "S" }, { Item::audioTrack, 1, 1, {} } }, error))
            {
                EXPECT_TRUE (sameBytes (file, cut)) << b << " " << keep << " " << error;
            }
            file = cut;
            if (! tonvik::extendLogicProjectEnd (file, 600000, {}))
            {
                EXPECT_TRUE (sameBytes (file, cut)) << b << " " << keep;
            }
        }
}

TEST (LogicChain, AStackDonorOrDrummerStateCutShortIsNamed)
{
    const auto& t = templates();
    auto donor = t.stackDonor;
    donor.blocks[0].payload.resize (200);
    auto file = t.base;
    std::string error;
    using Item = tonvik::LogicStackItem;
    EXPECT_FALSE (tonvik::addLogicTrackStacks (file, donor, { { Item::stack, 0, 0, "S" }, { Item::audioTrack, 1, 1, {} } }, error));
    EXPECT_EQ (error, "stack donor is incomplete");

    auto reference = t.plus1Audio;
    auto& settings = reference.blocks[find (reference, [] (const LogicBlock& b) { return b.tag == "MneG"; }).at (0)].payload;
    // The settings text runs to the end of its block, so dropping 45 bytes breaks off its tail.
    // The block is still present, yet the editor reports the drummer state as missing.
    settings.resize (settings.size() - 45);
    EXPECT_FALSE (tonvik::addLogicAudioTracks (file, reference, 3, {}, error));
    EXPECT_EQ (error, "drummer state block is missing");
    // Both refused calls worked on the same file, so this one comparison covers the two of them.
    EXPECT_TRUE (sameBytes (file, t.base));
}
} // namespace
