/*
 * Checks how the Instruments tab is built from the samples' instrument uses. Each use names a
 * device, a part, a track and a key range; the page gathers uses by track and device into groups,
 * and merges a sample's uses within a group into pads. Pad tooltips and flags follow the state of
 * the sample row, so they change with waveform results and drag failures. The last test covers the
 * naming and ordering functions on their own.
 */
#include "ViewModel/PageRows.h"

#include "ViewModel/Project/InstrumentPartText.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Starts from the standard page rows and replaces only the samples, so what the tab shows comes
// from the uses a test sets. Returned references to groups and pads belong to the model, so the
// caller must keep it alive while using them.
std::unique_ptr<ProjectViewModel> instrumentPage (std::vector<TonvikQueries::SampleViewRow> samples)
{
    auto rows = pageRows();
    rows.samples = std::move (samples);
    auto model = std::make_unique<ProjectViewModel>();
    model->setRows (rows);
    return model;
}

juce::StringArray tabTexts (const ProjectViewModel& model)
{
    juce::StringArray texts;
    for (const auto& tab : model.tabs())
        texts.add (tab.text);
    return texts;
}
} // namespace

TEST (InstrumentsTabRows, PadsOfOneInstrument)
{
    auto kick = sample (1, "kick.wav");
    kick.instrumentUses = { instrumentUse ("ableton_drum_rack", "C1", 5, 3, 36, 36, "Drums"),
                            instrumentUse ("ableton_drum_rack", "D1", 5, 4, 38, 38, "Drums") };
    auto snare = sample (2, "snare.wav");
    // This use has neither keys nor a track name, yet it joins the same group because device and
    // track number match the others.
    snare.instrumentUses = { instrumentUse ("ableton_drum_rack", "E1", 5, 2, 40, 40, "Drums"),
                             instrumentUse ("ableton_drum_rack", "", 5, 1) };

    const auto page = instrumentPage ({ kick, snare });
    const auto& groups = page->instruments().groups;
    ASSERT_EQ (groups.size(), 1u);
    EXPECT_EQ (groups[0].trackText, "Drums");
    EXPECT_EQ (groups[0].deviceText, "Drum Rack");
    // Counts samples and not uses: four uses of two files give "2 samples".
    EXPECT_EQ (groups[0].countText, "2 samples");

    const auto& pads = groups[0].pads;
    ASSERT_EQ (pads.size(), 2u);
    // Sorted by keys, keyless uses last: C2 (kick), D2 (kick), E2 (snare), then the keyless snare use.
    EXPECT_EQ (pads[0].sampleId, 1);
    EXPECT_EQ (pads[0].useCount, 2);
    EXPECT_EQ (pads[0].keys, "") << "two uses with different keys";
    EXPECT_EQ (pads[0].name, "kick.wav");
    EXPECT_EQ (pads[1].sampleId, 2);
    EXPECT_EQ (pads[1].useCount, 2);
    // A merged pad lists the part of each of its uses, in the same order as the pads are sorted.
    EXPECT_EQ (pads[1].tooltip, "Drum Rack pad E1\nDrum Rack pad") << "a waiting row adds no lines yet";
}

TEST (InstrumentsTabRows, MultisamplesHaveOnePadPerZone)
{
    auto zone = sample (1, "piano-c3.wav");
    // The capital letters check that the file extension is recognised in any case. The pad is then
    // named after the archive, and the tooltip names the single file inside it.
    zone.archive = "/Presets/Grand Piano.MULTISAMPLE";
    // Uses 1 and 2 share the range 48 to 59 and become one pad with two uses; 60 to 71 becomes a
    // second. In a multisample the key range separates pads, unlike the drum rack above, where
    // different keys of one file merge.
    zone.instrumentUses = { instrumentUse ("bitwig_sampler", "", 2, 1, 48, 59), instrumentUse ("bitwig_sampler", "", 2, 2, 48, 59),
                            instrumentUse ("bitwig_sampler", "", 2, 3, 60, 71) };
    auto page = instrumentPage ({ zone });
    const auto& pads = page->instruments().groups.at (0).pads;
    ASSERT_EQ (pads.size(), 2u) << "two key ranges of one file";
    EXPECT_EQ (pads[0].keys, "C3-B3");
    EXPECT_EQ (pads[0].useCount, 2);
    EXPECT_EQ (pads[0].name, "Grand Piano");
    EXPECT_TRUE (pads[0].tooltip.contains ("Plays and exports one file of this multisample: piano-c3.wav"));
    EXPECT_EQ (pads[1].keys, "C4-B4");
    EXPECT_EQ (page->instruments().groups[0].trackText, "Unnamed track");
}

TEST (InstrumentsTabRows, GroupsByTrackAndDevice)
{
    auto a = sample (1, "a.wav");
    // Track number 0 means no imported track, and that wins over the track name given with the
    // use.
    a.instrumentUses = { instrumentUse ("luna_sampler", "1", 0, 9, std::nullopt, std::nullopt, "Named anyway"),
                         instrumentUse ("mystery_box", "2", 3, 5, 60, 60, "Keys"), instrumentUse ("fl_sampler", "3", 3, 7) };
    auto b = sample (2, "b.wav");
    b.instrumentUses = { instrumentUse ("mystery_box", "4", 3, 6, 36, 36, "Keys") };
    const auto page = instrumentPage ({ a, b });
    const auto& groups = page->instruments().groups;
    ASSERT_EQ (groups.size(), 3u);
    EXPECT_EQ (groups[0].deviceText, "mystery_box") << "an unknown code as it is";
    EXPECT_EQ (groups[0].countText, "2 samples");
    // The pads of a group are sorted across samples: key 36 comes from the second sample and still
    // precedes key 60 from the first.
    EXPECT_EQ (groups[0].pads[0].keys, "C2");
    EXPECT_EQ (groups[0].pads[1].keys, "C4");
    EXPECT_EQ (groups[1].deviceText, "FL Studio sampler channel");
    EXPECT_EQ (groups[1].countText, "1 sample");
    EXPECT_EQ (groups[2].deviceText, "LUNA sampler");
    EXPECT_EQ (groups[2].trackText, "on no imported track");

    // The number on the Instruments tab counts groups: there are 3, although they hold 4 pads.
    EXPECT_EQ (tabTexts (*page), juce::StringArray ({ "Arrangement", "Samples (0)", "MIDI (0)", "Instruments (3)", "Plugins (0)",
                                                     "Import notes (0)" }));
    EXPECT_EQ (page->instrumentsTab().kind, ProjectTabKind::Instruments);
    EXPECT_TRUE (instrumentPage ({ sample (1, "a.wav") })->instruments().groups.empty());
    // Without any instrument use the tab is left out altogether instead of showing a zero.
    EXPECT_FALSE (tabTexts (*instrumentPage ({ sample (1, "a.wav") })).joinIntoString (",").contains ("Instruments"));
}

TEST (InstrumentsTabRows, PadTooltipsFollowTheSampleRow)
{
    auto found = sample (1, "a.wav");
    found.instrumentUses = { instrumentUse ("mpc_pad", "A01", 1, 1, 37, 37, "Beat") };
    auto gone = missingSample ("b.wav");
    gone.instrumentUses = { instrumentUse ("mpc_pad", "A02", 1, 2, 38, 38, "Beat") };
    auto page = instrumentPage ({ found, gone });
    // A copy, not a reference, since the pads are rebuilt below; it has to be fetched again after
    // each change to see the new state.
    auto pads = page->instruments().groups.at (0).pads;
    ASSERT_EQ (pads.size(), 2u);
    EXPECT_TRUE (pads[1].missing);
    EXPECT_EQ (pads[1].tooltip, "Pad A02\nThe file is not where the project says:\n/music/Samples/b.wav")
        << "a missing sample has no play or drag line";

    // A minimal successful result: a single envelope point and 44100 frames at 44100 Hz, which is
    // one second of sound.
    tonvik::WaveformProbe::Result result;
    result.envelope = { { -1.0f, 1.0f } };
    result.sampleRate = 44100.0;
    result.frames = 44100;
    ASSERT_TRUE (page->setSampleResult ("1", result));
    // Builds the pads anew from the sample rows, so that the waveform and the play and drag lines
    // reach them.
    page->setInstruments();
    pads = page->instruments().groups.at (0).pads;
    EXPECT_EQ (pads[0].tooltip, "Pad A01\nClick to play\nDrag this sample into your DAW");
    EXPECT_EQ (pads[0].wavePoints.size(), 1u);
    EXPECT_TRUE (pads[0].playable && pads[0].draggable);

    // The failure text takes the place of the drag line, while the play line stays because playing
    // is not affected.
    page->setDragFailure ("1", "the file is missing");
    EXPECT_EQ (page->instruments().groups.at (0).pads[0].tooltip, "Pad A01\nClick to play\nthe file is missing")
        << "a drag failure rebuilds the pads";
}

TEST (InstrumentsTabRows, NamesOfDevicesPartsAndKeys)
{
    // The last entry differs from a known code only in its capitals and comes back unchanged, so
    // codes are matched exactly and an unknown one is shown as it is.
    const std::pair<const char*, const char*> devices[] = {
        { "ableton_drum_rack", "Drum Rack" }, { "ableton_simpler", "Simpler" },     { "ableton_sampler", "Sampler" },
        { "bitwig_drum_machine", "Drum Machine" }, { "bitwig_sampler", "Sampler" }, { "mpc_pad", "MPC drum program" },
        { "mpc_keygroup", "MPC keygroup program" }, { "fl_sampler", "FL Studio sampler channel" },
        { "renoise_sampler", "Renoise instrument" }, { "maschine_sampler", "Maschine sampler" },
        { "luna_sampler", "LUNA sampler" }, { "tracker_sampler", "Tracker instrument" }, { "Luna_Sampler", "Luna_Sampler" },
    };
    for (const auto& [code, shown] : devices)
        EXPECT_EQ (ProjectViewModel::instrumentDeviceText (code), shown) << code;

    struct Part
    {
        const char* device;
        const char* part;
        const char* shown;
    };
    // Some devices have no use for the part, so Simpler and the Bitwig sampler drop the "x". The
    // final row uses a part called PART, the same word as a likely placeholder, and it must appear
    // as given.
    const Part parts[] = {
        { "fl_sampler", "3", "Sampler channel 3" }, { "fl_sampler", "", "Sampler channel" },
        { "ableton_drum_rack", "C1", "Drum Rack pad C1" }, { "ableton_drum_rack", "", "Drum Rack pad" },
        { "ableton_simpler", "x", "Simpler" }, { "ableton_sampler", "2", "Sampler zone 2" }, { "ableton_sampler", "", "Sampler zone" },
        { "bitwig_sampler", "x", "Sampler" }, { "bitwig_drum_machine", "x", "Drum Machine pad" },
        { "renoise_sampler", "01", "Instrument 01" }, { "renoise_sampler", "", "Instrument" }, { "mpc_keygroup", "4", "Zone 4" },
        { "mpc_pad", "A01", "Pad A01" }, { "tracker_sampler", "", "Pad" }, { "mpc_pad", "PART", "Pad PART" },
    };
    for (const auto& p : parts)
        EXPECT_EQ (instrumentPartText (p.device, p.part), p.shown) << p.device << " / " << p.part;

    EXPECT_EQ (ProjectViewModel::keysText (instrumentUse ("x", "", 1, 1, 60, 60)), "C4");
    EXPECT_EQ (ProjectViewModel::keysText (instrumentUse ("x", "", 1, 1, 36, 36)), "C2");
    EXPECT_EQ (ProjectViewModel::keysText (instrumentUse ("x", "", 1, 1, 36, 43)), "C2-G2");
    // A range needs both ends; with the upper key missing no key text is made up from the lower
    // one.
    auto half = instrumentUse ("x", "", 1, 1, 36, 36);
    half.keyHigh.reset();
    EXPECT_EQ (ProjectViewModel::keysText (half), "");

    // Having keys outranks the use number: number 9 with keys comes before number 1 without.
    EXPECT_TRUE (ProjectViewModel::padBefore (instrumentUse ("x", "", 1, 9, 36, 40), instrumentUse ("x", "", 1, 1)));
    // With equal low keys the upper key decides, 40 before 41, again ahead of the use number,
    // which counts only when the keys do not differ.
    EXPECT_TRUE (ProjectViewModel::padBefore (instrumentUse ("x", "", 1, 9, 36, 40), instrumentUse ("x", "", 1, 1, 36, 41)));
    EXPECT_TRUE (ProjectViewModel::padBefore (instrumentUse ("x", "", 1, 1), instrumentUse ("x", "", 1, 2)));
    // Equal uses must not come before each other, as a sort's comparison function has to be a
    // strict ordering.
    EXPECT_FALSE (ProjectViewModel::padBefore (instrumentUse ("x", "", 1, 1, 36, 36), instrumentUse ("x", "", 1, 1, 36, 36)));
}
