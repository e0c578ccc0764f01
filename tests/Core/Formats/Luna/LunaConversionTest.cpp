/*
 * Converts whole LUNA sessions, built in memory, and compares parts of the resulting tree as text.
 * Every conversion goes through `converted`, which also has `readDawProject` read the tree back,
 * so a tree with the expected text still fails if it can't be read. `partOf` and `codes` then pick
 * out the tree part and the findings a test looks at. Findings cover the whole session, so a test
 * with tracks whose subject is not levels calls `centred` after setting them, which keeps pan
 * findings out of its list.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Luna/LunaConversion.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Bytes/NumberText.h"
#include "LunaSessions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::luna;
using tonvik::ImportFinding;

// ASSERT needs a function that returns nothing, so this one uses EXPECT and guards the tree
// itself. `errors.front()` is evaluated only when the check fails, and then the list has an entry.
tonvik::LunaConversion converted (const tonvik::LunaSession& session)
{
    auto conversion = tonvik::convertLuna (session);
    EXPECT_TRUE (conversion.project);
    if (conversion.project)
    {
        const auto checked = tonvik::readDawProject (*conversion.project);
        EXPECT_TRUE (checked.errors.empty()) << checked.errors.front() << "\n" << xml (*conversion.project);
    }
    return conversion;
}

// Looks at the project's direct children. A part that is absent gives an empty text.
std::string partOf (const tonvik::LunaConversion& conversion, const std::string& name)
{
    for (const auto& part : conversion.project->children)
        if (part.name == name)
            return xml (part);
    return "";
}

// Code and detail in the order of the findings, which the tests rely on; the count is left out.
std::vector<std::string> codes (const tonvik::LunaConversion& conversion)
{
    std::vector<std::string> texts;
    for (const auto& finding : conversion.findings)
        texts.push_back (finding.code + "=" + finding.detail);
    return texts;
}

/** Outputs that leave every track's levels alone. */
void centred (tonvik::LunaSession& session)
{
    // No volume, and -1 and 1 for the two sides of the pan, which together give 0.5, the centre.
    for (const auto& t : session.tracks)
        session.outputs.push_back ({ t.uid, std::nullopt, std::string ("-1"), std::string ("1") });
}

// An unknown tempo or signature is a finding, not a failure. With nothing to place, the tree has
// no `Arrangement`.
TEST (LunaConversion, AnEmptySessionStillGivesATree)
{
    tonvik::LunaSession session;
    session.name = "Demo";
    session.packageName = "Demo.luna";
    const auto conversion = converted (session);
    EXPECT_EQ (xml (*conversion.project), "<Project version=\"1.0\"><Application name=\"LUNA\" version=\"\"/><Transport/><Structure/></Project>");
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "luna_signature_unknown", "1", 1 }, { "luna_tempo_unknown", "1", 1 } }));
    EXPECT_EQ (conversion.name, "Demo");
    EXPECT_EQ (conversion.packageName, "Demo.luna");
}

TEST (LunaConversion, TracksInTheirOrderWithTheirLevels)
{
    auto session = session120();
    // The last number sorts the tracks: `first` leads with -1. `bus` and `neg` have lower numbers
    // still and would stand before it if their kinds, 2 and -1, were not left out.
    session.tracks = { track ("five", 0, 5), track ("first", 1, -1), track ("bus", 2, -5), track ("neg", -1, -9), track ("alsoFive", 0, 5),
                       track ("quiet", 0, 6), track ("left", 0, 7), track ("odd", 0, 8), track ("bare", 0, 9) };
    // The volume in decibels, then the two pan sides. -6 becomes 10^(-6/20), about 0.501. Sides of
    // -1 and 1 give the pan 0.5, -1 and -1 give 0. `alsoFive` lacks a side, `quiet` has 0 and 1,
    // `odd` has one that is no number and `bare` has no output: these are the four unknown pans.
    // `loud` and -100000 are the two invalid volumes.
    session.outputs = { { "five", std::string ("0"), std::string ("-1"), std::string ("1") },
                        { "first", std::string ("-6"), std::string ("-1"), std::string ("-1") },
                        { "alsoFive", std::string ("loud"), std::string ("-1"), std::nullopt },
                        { "quiet", std::string ("-100000"), std::string ("0"), std::string ("1") },
                        { "left", std::nullopt, std::string ("-1"), std::string ("-1") },
                        { "odd", std::nullopt, std::string ("x"), std::string ("1") } };
    const auto conversion = converted (session);
    EXPECT_EQ (partOf (conversion, "Structure"),
               "<Structure>"
               "<Track id=\"luna_track_first\" name=\"Track first\" contentType=\"notes\"><Channel><Volume unit=\"linear\" value=\""
                   + tonvik::numberAttributeText (std::pow (10.0, -6.0 / 20)) + "\"/><Pan unit=\"normalized\" value=\"0\"/></Channel></Track>"
               "<Track id=\"luna_track_five\" name=\"Track five\" contentType=\"audio\"><Channel><Volume unit=\"linear\" value=\"1\"/>"
               "<Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Track id=\"luna_track_alsoFive\" name=\"Track alsoFive\" contentType=\"audio\"/>"
               "<Track id=\"luna_track_quiet\" name=\"Track quiet\" contentType=\"audio\"/>"
               "<Track id=\"luna_track_left\" name=\"Track left\" contentType=\"audio\"><Channel><Pan unit=\"normalized\" value=\"0\"/></Channel></Track>"
               "<Track id=\"luna_track_odd\" name=\"Track odd\" contentType=\"audio\"/>"
               "<Track id=\"luna_track_bare\" name=\"Track bare\" contentType=\"audio\"/>"
               "</Structure>")
        << "-1 before the 5s, which keep their order; other kinds of track are left out";
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "luna_pan_unknown=4", "luna_volume_invalid=2" }));
}

TEST (LunaConversion, MidiClipsMarkersAndAudio)
{
    auto session = session120();
    session.tracks = { track ("m", 1, 0), track ("a", 0, 1), track ("e", 1, 2, "") };
    // Without a playlist the track gets no `Clips` element at all, not an empty one.
    session.tracks[2].playlist.clear();
    centred (session);
    auto muted = midiClip ("m2", "pm", 0, 0);
    muted.mute = 1;
    // `m2` has no length and is written without a duration; `m3` starts before 0 and is left out.
    // Both count as an invalid length. The audio clip plays half a second in one beat, which fits
    // the tempo, so it needs no warps.
    session.clips = { midiClip ("m1", "pm", 0, 2 * beat), muted, midiClip ("m3", "pm", -1, beat), audioClip ("pa", 0, beat, uid ('1'), 0, second / 2) };
    session.clips[0].name = "Riff";
    // 0x90 starts a note and 0x80 ends it: one beat between them gives the duration 1, and
    // velocity 127 becomes 1. The note started in `m2` has no end, and its `Notes` stay empty.
    session.midiEvents = { midi ("m1", 0, 0x90, 60, 127, 1), midi ("m1", beat, 0x80, 60, 0, 2), midi ("m2", 0, 0x90, 61, 1, 3) };
    session.markers = { { -5, "Before" }, { 0, "" }, { 2 * beat, "Chorus" } };
    // The first descriptor gives a length of 0, yet its clip keeps the play range. The second has
    // a uid that is not accepted, which gives a finding in place of a reference.
    session.audioDescriptors = { { uid ('1'), "one", "wav", "audio/x.wav", 44100, 3, 0 }, { std::string (32, 'A'), "", "", "", 0, 0, 0 },
                                 { uid ('3'), "unused", "wav", "", 48000, 3, 0 } };
    const auto conversion = converted (session);
    EXPECT_EQ (partOf (conversion, "Arrangement"),
               "<Arrangement><Lanes>"
               "<Clips track=\"luna_track_m\"><Clip time=\"0\" duration=\"2\" name=\"Riff\"><Notes>"
               "<Note time=\"0\" duration=\"1\" key=\"60\" vel=\"1\"/></Notes></Clip>"
               "<Clip time=\"0\" enable=\"false\"><Notes/></Clip></Clips>"
               "<Clips track=\"luna_track_a\"><Clip time=\"0\" duration=\"1\" contentTimeUnit=\"seconds\" playStart=\"0\" playStop=\"0.5\"/></Clips>"
               "</Lanes><Markers><Marker time=\"0\" name=\"\"/><Marker time=\"2\" name=\"Chorus\"/></Markers></Arrangement>");
    ASSERT_EQ (conversion.audioReferences.size(), 2u);
    EXPECT_EQ (conversion.audioReferences[0].sampleRate, 44100);
    EXPECT_EQ (conversion.audioReferences[0].locations.size(), 1u);
    EXPECT_TRUE (conversion.audioReferences[1].locations.empty()) << "a file no clip plays is still referred to";
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "luna_clip_invalid_length=2", "luna_marker_invalid=1",
                                                               "luna_source_uid_invalid=1" }));
}

TEST (LunaConversion, DevicesSamplesAndPluginsWithoutAPlace)
{
    auto session = session120();
    session.tracks = { track ("a", 0), track ("m", 1) };
    centred (session);
    // Three plugins without a track follow, but the finding at the end counts 1: the other two are
    // passed over without a word.
    auto cue = effect ("", "uaudio_pultec", 66, "Cue EQ");
    cue.busType = 2;
    auto console = effect ("", "uaudio_neve_console", 66, "Console");
    auto nameless = effect ("", "uaudio_pultec", 66, "");
    // 72 comes out as slot 2 of the audio effects, 65 as the instrument, which has no slot.
    session.effects = { effect ("a", "uaudio_pultec", 72, "EQ"), effect ("m", "com.appl.au.aumu_samp", 65, "Sampler"), cue, console, nameless };
    const auto conversion = converted (session);
    ASSERT_EQ (conversion.devices.size(), 2u);
    EXPECT_EQ (conversion.devices[0].role, "audioFX");
    EXPECT_EQ (conversion.devices[0].slot, 2);
    EXPECT_EQ (conversion.devices[1].role, "instrument");
    EXPECT_FALSE (conversion.devices[1].slot);
    EXPECT_TRUE (conversion.instrumentSamples.empty()) << "the sampler saved no settings";
    ASSERT_FALSE (conversion.findings.empty());
    EXPECT_EQ (conversion.findings.front(),
               (ImportFinding { "luna_plugins_not_on_track",
                                "Some plugins are not on a track, a user bus or the main output (for example on a cue bus) and are not read yet: 1",
                                1 }))
        << "it stands before every counted finding";
}
} // namespace
