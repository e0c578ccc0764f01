/*
 * Converts sets whose tracks hold samplers, Simplers and racks, and checks which samples are
 * listed, under which device and part, and with which keys. The builders nest into one another:
 * parts go into a sampler, samplers into pads or rack branches, and these into a track. The result
 * comes as two lists that run in step, the samples and the references to their files, and
 * `expectSamples` compares both index by index.
 */
#include "Core/Formats/Ableton/AudioFixtures.h"

namespace tonvik::test
{
namespace
{
/** One sample part of a sampler; an empty key text leaves that key out. */
std::string part (const std::string& file, const std::string& low = "0", const std::string& high = "127")
{
    std::string range = "<KeyRange>" + (low.empty() ? std::string() : "<Min Value=\"" + low + "\"/>")
                      + (high.empty() ? std::string() : "<Max Value=\"" + high + "\"/>") + "</KeyRange>";
    // An empty file name gives an empty SampleRef, which stands for a part without a sample.
    return "<MultiSamplePart>" + range + (file.empty() ? std::string ("<SampleRef/>") : sampleRef (file)) + "</MultiSamplePart>";
}

// `kind` is the device's element name. `mode` matters for OriginalSimpler, where "2" means
// slicing.
std::string sampler (const std::string& kind, const std::vector<std::string>& parts, const std::string& mode = "0")
{
    std::string all;
    for (const auto& p : parts)
        all += p;
    return "<" + kind + "><Globals><PlaybackMode Value=\"" + mode + "\"/></Globals><Player><MultiSampleMap><SampleParts>" + all
         + "</SampleParts></MultiSampleMap></Player></" + kind + ">";
}

std::string pad (const std::string& note, const std::string& name, const std::string& devices)
{
    return "<DrumBranch><Name><EffectiveName Value=\"" + name + "\"/></Name><BranchInfo><ReceivingNote Value=\"" + note
         + "\"/></BranchInfo><DeviceChain><MidiToAudioDeviceChain><Devices>" + devices
         + "</Devices></MidiToAudioDeviceChain></DeviceChain></DrumBranch>";
}

// The branches come ready-made, because drum racks and instrument racks use different branch
// elements.
std::string rack (const std::string& kind, const std::string& branches)
{
    return "<" + kind + "><Branches>" + branches + "</Branches></" + kind + ">";
}

/** A MIDI track whose device chain holds `devices` in Live 11's nesting. */
std::string instrumentTrack (const std::string& id, const std::string& devices)
{
    return midiTrack (id, {}, {}, {}, {}, "<DeviceChain><Devices>" + devices + "</Devices></DeviceChain>");
}

// An empty `low` or `high` means the key must be unknown, which is not the same as 0. The track
// defaults to the first one in the set.
struct Sample
{
    std::string device, part;
    std::optional<std::int32_t> low, high;
    std::string track = "als_track_0";
};

// The ASSERT macros leave by a plain return, so this helper must return void. The size checks come
// first because the loop indexes both lists by the expected count.
void expectSamples (const AbletonConversion& conversion, const std::vector<Sample>& expected)
{
    ASSERT_EQ (conversion.error, "");
    ASSERT_EQ (conversion.instrumentSamples.size(), expected.size());
    ASSERT_EQ (conversion.instrumentSampleRefs.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        const auto& sample = conversion.instrumentSamples[i];
        EXPECT_EQ (sample.device, expected[i].device) << i;
        EXPECT_EQ (sample.part, expected[i].part) << i;
        EXPECT_EQ (sample.keyLow, expected[i].low) << i;
        EXPECT_EQ (sample.keyHigh, expected[i].high) << i;
        EXPECT_EQ (sample.trackDawId, expected[i].track) << i;
        // These hold for every instrument sample at this stage: no path is set yet, and the file's
        // whereabouts are in the reference at the same index.
        EXPECT_EQ (sample.path, "") << i;
        EXPECT_EQ (sample.external, "true") << i;
        EXPECT_EQ (conversion.instrumentSampleRefs[i].location, "Instrument " + expected[i].track) << i;
    }
}

TEST (InstrumentSamples, SamplerPartsWithTheirKeyRanges)
{
    // Tracks are numbered from zero by their place, not by their Id. The audio track takes 0 and
    // the Odd element is not counted, so the instrument track is als_track_1.
    const auto conversion = converted (
        "<Tracks>" + track ("AudioTrack", "1") + "<Odd/>"
        + instrumentTrack ("2", sampler ("MultiSampler", { part ("a.wav", "60", "48"), part (""), part ("c.wav", "0", "127"),
                                                           part ("d.wav", "128", "130"), part ("e.wav", "", "12"), part ("f.wav", "007", "12") })
                                    + sampler ("OriginalSimpler", { part ("g.wav", "36", "36") }) + "<Reverb/>")
        + "</Tracks>");
    // The second part has no file and yields no sample but keeps its number, so c.wav is part 3. A
    // range is taken whole or not at all: 60 to 48 is reversed, 128 to 130 lies above 127, and
    // e.wav has only a Max, so all three have no keys. 007 reads as 7. The Simpler starts again at
    // part 1.
    expectSamples (conversion, { { "ableton_sampler", "1", {}, {}, "als_track_1" },
                                 { "ableton_sampler", "3", 0, 127, "als_track_1" },
                                 { "ableton_sampler", "4", {}, {}, "als_track_1" },
                                 { "ableton_sampler", "5", {}, {}, "als_track_1" },
                                 { "ableton_sampler", "6", 7, 12, "als_track_1" },
                                 { "ableton_simpler", "1", 36, 36, "als_track_1" } });
    EXPECT_EQ (conversion.instrumentSampleRefs[1].relativePath, "c.wav");
    EXPECT_EQ (conversion.instrumentSampleRefs[1].projectRoot, "/music/Song Project");
    EXPECT_FALSE (conversion.instrumentSampleRefs[1].warped);
    // Ranges that cannot be used leave the keys empty without this finding, which is kept for
    // slicing.
    EXPECT_TRUE (withCode (conversion.findings, "instrument_slicing_tasten_unbekannt").empty());
}

TEST (InstrumentSamples, DrumPadsPlayOnTheirReceivingNote)
{
    const auto simpler = sampler ("OriginalSimpler", { part ("kick.wav", "0", "127") });
    const auto conversion = converted (
        "<Tracks>"
        + instrumentTrack ("1", rack ("DrumGroupDevice", pad ("92", "Kick", simpler) + pad ("0", "Zero", simpler) + pad ("128", "High", simpler)
                                                             + pad ("91", "Nested", rack ("DrumGroupDevice", pad ("60", "Inner", simpler)))))
        + instrumentTrack ("2", rack ("InstrumentGroupDevice", "<InstrumentBranch><DeviceChain><Devices>" + simpler
                                                                   + "</Devices></DeviceChain></InstrumentBranch>"))
        + "</Tracks>");
    // A pad's key is 128 minus its receiving note, so 92 gives 36 and 91 gives 37. Notes 0 and 128
    // name no key, and those samples are listed under the Simpler with its own range. For nested
    // drum racks the outer pad decides: the sample carries "Nested" and 37, nothing from the inner
    // pad. An instrument rack changes neither device nor keys.
    expectSamples (conversion, { { "ableton_drum_rack", "Kick", 36, 36 },
                                 { "ableton_simpler", "1", 0, 127 },
                                 { "ableton_simpler", "1", 0, 127 },
                                 { "ableton_drum_rack", "Nested", 37, 37 },
                                 { "ableton_simpler", "1", 0, 127, "als_track_1" } });
}

TEST (InstrumentSamples, SlicingSimplersHaveNoKeys)
{
    const auto sliced = sampler ("OriginalSimpler", { part ("loop.wav", "0", "127") }, "2");
    const auto conversion = converted ("<Tracks>" + instrumentTrack ("1", sliced + rack ("DrumGroupDevice", pad ("92", "Kick", sliced))) + "</Tracks>");
    // The part's own range of 0 to 127 is dropped when slicing, but on a pad the key comes from
    // the pad and remains known.
    expectSamples (conversion, { { "ableton_simpler", "1", {}, {} }, { "ableton_drum_rack", "Kick", 36, 36 } });
    // Both samples are summed up in one finding, including the one whose pad supplies a key.
    EXPECT_EQ (withCode (conversion.findings, "instrument_slicing_tasten_unbekannt"),
               (std::vector<ImportFinding> { { "instrument_slicing_tasten_unbekannt", "2 Samples", 2 } }));

    // Playback mode 2 means slicing only for a Simpler.
    expectSamples (converted ("<Tracks>" + instrumentTrack ("1", sampler ("MultiSampler", { part ("a.wav") }, "2")) + "</Tracks>"),
                   { { "ableton_sampler", "1", 0, 127 } });
}
} // namespace
} // namespace tonvik::test
