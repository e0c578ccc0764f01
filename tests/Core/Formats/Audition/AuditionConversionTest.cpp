/*
 * Hand-built AuditionSession values go through convertAudition, and the resulting tree is compared
 * as XML text beside the findings and the audio references. Nearly all cases use converted, which
 * also runs the tree through readDawProject, so an expected text must satisfy that check as well
 * as the comparison. partOf and codes then cut the result down to the piece under test. Positions
 * are samples at 48000 per second, so with the default tempo of 120 a span of 48000 is one second
 * or two beats.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Audition/AuditionConversion.h"
#include "Core/Formats/Audition/SessionFixtures.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Bytes/NumberText.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::AuditionAudioLocation;
using tonvik::AuditionClip;
using tonvik::AuditionSession;
using tonvik::ImportFinding;

// With the default argument the timeline comes out in beats. Passing an empty list leaves the
// session without a tempo, and the same positions come out in seconds.
AuditionSession withTempo (std::vector<std::pair<std::string, std::string>> timeFormat = { { "beatsPerMinute", "120" } })
{
    AuditionSession session;
    session.sampleRate = 48000;
    session.application = "Adobe Audition";
    session.version = "26.5";
    session.timeFormat = std::move (timeFormat);
    return session;
}

// The four points are samples: start and end on the timeline, then in and out within the source
// file. A nullopt stands for a point that is not set. Name and flags start out empty and false,
// and a test sets the ones it needs on the returned value.
AuditionClip clip (std::optional<std::int64_t> start, std::optional<std::int64_t> end, std::optional<std::int64_t> in,
                   std::optional<std::int64_t> out, const std::string& file = "1")
{
    return { start, end, in, out, file, "", false, false, false };
}

// EXPECT is used because googletest's ASSERT macros return without a value and so only work in
// void functions. The test therefore runs on after a failure, and the condition below keeps a
// missing project from being dereferenced here.
tonvik::AuditionConversion converted (const AuditionSession& session)
{
    auto conversion = tonvik::convertAudition (session);
    EXPECT_TRUE (conversion.project);
    if (conversion.project)
    {
        const auto checked = tonvik::readDawProject (*conversion.project);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty error list.
        EXPECT_TRUE (checked.errors.empty()) << checked.errors.front() << "\n" << xml (*conversion.project);
    }
    return conversion;
}

// Looks only at the direct children of the project and returns the first match. A missing part
// gives an empty string, which differs from a part that is there but empty, such as <Transport/>.
// The conversion must hold a project.
std::string partOf (const tonvik::AuditionConversion& conversion, const std::string& name)
{
    for (const auto& part : conversion.project->children)
        if (part.name == name)
            return xml (part);
    return "";
}

// Joins code and detail only. The finding's third field is left out and is compared in
// FindingsInCodeOrderWithTheReadersCounts.
std::vector<std::string> codes (const std::vector<ImportFinding>& findings)
{
    std::vector<std::string> texts;
    for (const auto& finding : findings)
        texts.push_back (finding.code + "=" + finding.detail);
    return texts;
}

// Transport and Structure are written even with nothing in them, while Arrangement and Scenes are
// left out.
TEST (AuditionConversion, AnEmptySessionGivesTheFrameOfATree)
{
    auto session = withTempo ({});
    session.version = "";
    const auto conversion = converted (session);
    EXPECT_EQ (xml (*conversion.project),
               "<Project version=\"1.0\"><Application name=\"Adobe Audition\" version=\"\"/><Transport/><Structure/></Project>")
        << "the check wants a version, so an empty one is written";
    EXPECT_TRUE (conversion.findings.empty());
    EXPECT_TRUE (conversion.audioReferences.empty());
    EXPECT_TRUE (conversion.devices.empty());
}

TEST (AuditionConversion, TempoAndTimeSignatureFromTheTimeFormat)
{
    const struct
    {
        std::vector<std::pair<std::string, std::string>> timeFormat;
        std::string transport;
    } cases[] = {
        { { { "beatsPerMinute", "120" }, { "beatsPerBar", "7" }, { "noteLength", "8" } },
          "<Transport><Tempo unit=\"bpm\" value=\"120\"/><TimeSignature numerator=\"7\" denominator=\"8\"/></Transport>" },
        { { { "beatsPerMinute", "fast" }, { "beatsPerBar", "3.0" }, { "noteLength", "4" } },
          "<Transport><TimeSignature numerator=\"3\" denominator=\"4\"/></Transport>" },
        { { { "beatsPerMinute", "0" } }, "<Transport/>" },
        { { { "beatsPerMinute", "-120" } }, "<Transport/>" },
        { { { "beatsPerMinute", "90" }, { "beatsPerMinute", "120" } }, "<Transport><Tempo unit=\"bpm\" value=\"90\"/></Transport>" },
        { { { "beatsPerBar", "4" }, { "noteLength", "6" } }, "<Transport/>" },
        { { { "beatsPerBar", "4" }, { "noteLength", "64" } }, "<Transport/>" },
        { { { "beatsPerBar", "4" }, { "noteLength", "0.5" } }, "<Transport/>" },
        { { { "beatsPerBar", "0" }, { "noteLength", "4" } }, "<Transport/>" },
        { { { "beatsPerBar", "2.5" }, { "noteLength", "4" } }, "<Transport/>" },
        { { { "beatsPerBar", "99" }, { "noteLength", "32" } }, "<Transport><TimeSignature numerator=\"99\" denominator=\"32\"/></Transport>" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (partOf (converted (withTempo (c.timeFormat)), "Transport"), c.transport);
}

// Pan moves from -100..100 to 0..1 as (pan + 100) / 200, so -100 gives 0, 0 gives 0.5 and 100
// gives 1. Values outside their range are dropped rather than clamped: the second track's volume
// -0.5 and pan 100.5 leave it without a Channel element. Its empty name is still written, whereas
// a name that is not set gives no attribute.
TEST (AuditionConversion, TracksBusesAndMasterWithLevelsAndRouting)
{
    auto session = withTempo();
    // Track ids in the tree come from the position in this list, not from the session's id. The
    // outputs cover a plain bus, the track itself, an id nobody has, an id shared by a track and a
    // bus, and a bus that is part of a loop. Only the first yields a destination.
    session.tracks = {
        { "t1", "bA", std::string ("Drums"), 0.0, -100.0, {}, {} },
        { "t2", "t2", std::string (""), -0.5, 100.5, {}, {} },
        { "t3", "nobody", std::nullopt, std::nullopt, 0.0, {}, {} },
        { "t4", "twice", std::nullopt, std::nullopt, std::nullopt, {}, {} },
        { "twice", "loopA", std::nullopt, 1.5, 100.0, {}, {} },
    };
    // Channel ids are built from the session's ids, so the last entry, which has none, gets no
    // element. loopA and loopB feed each other and both lose their destination, while the chain
    // from bA over bB to m is kept.
    session.channels = {
        { "bA", "Bus A", "submix", "bB", 1.0, std::nullopt, {} },
        { "bB", "Bus B", "submix", "m", std::nullopt, std::nullopt, {} },
        { "m", "Master", "master", "", std::nullopt, std::nullopt, {} },
        { "twice", "Clash", "submix", "", std::nullopt, std::nullopt, {} },
        { "loopA", "", "submix", "loopB", std::nullopt, std::nullopt, {} },
        { "loopB", "", "submix", "loopA", std::nullopt, std::nullopt, {} },
        { "", "Nameless", "submix", "", std::nullopt, std::nullopt, {} },
    };
    EXPECT_EQ (partOf (converted (session), "Structure"),
               "<Structure>"
               "<Track id=\"audition_track_0\" contentType=\"audio\" name=\"Drums\"><Channel destination=\"audition_channel_bA\">"
               "<Volume unit=\"linear\" value=\"0\"/><Pan unit=\"normalized\" value=\"0\"/></Channel></Track>"
               "<Track id=\"audition_track_1\" contentType=\"audio\" name=\"\"/>"
               "<Track id=\"audition_track_2\" contentType=\"audio\"><Channel><Pan unit=\"normalized\" value=\"0.5\"/></Channel></Track>"
               "<Track id=\"audition_track_3\" contentType=\"audio\"/>"
               "<Track id=\"audition_track_4\" contentType=\"audio\"><Channel>"
               "<Volume unit=\"linear\" value=\"1.5\"/><Pan unit=\"normalized\" value=\"1\"/></Channel></Track>"
               "<Channel id=\"audition_channel_bA\" name=\"Bus A\" role=\"submix\" destination=\"audition_channel_bB\">"
               "<Volume unit=\"linear\" value=\"1\"/></Channel>"
               "<Channel id=\"audition_channel_bB\" name=\"Bus B\" role=\"submix\" destination=\"audition_channel_m\"/>"
               "<Channel id=\"audition_channel_m\" name=\"Master\" role=\"master\"/>"
               "<Channel id=\"audition_channel_twice\" name=\"Clash\" role=\"submix\"/>"
               "<Channel id=\"audition_channel_loopA\" name=\"\" role=\"submix\"/>"
               "<Channel id=\"audition_channel_loopB\" name=\"\" role=\"submix\"/>"
               "</Structure>");
}

// The same five clips run twice, with and without a tempo, to show that the numbers and unit
// attributes change but the references and findings do not.
TEST (AuditionConversion, ClipsOnTheTimelineInBeatsOrSeconds)
{
    for (const bool tempo : { true, false })
    {
        auto session = withTempo (tempo ? std::vector<std::pair<std::string, std::string>> { { "beatsPerMinute", "120" } }
                                        : std::vector<std::pair<std::string, std::string>> {});
        session.files = { { "1", "C:\\Audio\\a.wav", "Audio\\a.wav" } };
        // Timeline length and source length are both 48000, so this is the one clip whose content
        // is placed in seconds with a playStart. Its start at 48000 becomes 2 beats or 1 second.
        auto named = clip (48000, 96000, 0, 48000);
        named.name = "Take";
        named.muted = true;
        auto looped = clip (0, 48000, 0, 48000);
        looped.looped = true;
        auto stretched = clip (0, 48000, 0, 960000);
        stretched.stretched = true;
        // The other four clips cannot be taken at face value: the source span is twice the
        // timeline span, the clip loops, it is stretched, or its in point is not set. They keep
        // their place and duration but get no playStart, and together they make up the count of 4
        // in the finding below.
        session.tracks = { { "t1", "", std::nullopt, std::nullopt, std::nullopt,
                             { named, clip (0, 48000, 0, 96000), looped, stretched, clip (0, 48000, std::nullopt, 72000) }, {} } };
        const auto conversion = converted (session);
        // Without a tempo the lanes are in seconds, so the four uncertain clips have to name beats
        // for their content. With a tempo the attribute is left out.
        const std::string stretchUnit = tempo ? "" : " contentTimeUnit=\"beats\"";
        const std::string one = tempo ? "2" : "1";
        EXPECT_EQ (partOf (conversion, "Arrangement"),
                   std::string ("<Arrangement><Lanes") + (tempo ? "" : " timeUnit=\"seconds\"") + "><Clips track=\"audition_track_0\">"
                       "<Clip time=\"" + one + "\" duration=\"" + one + "\" name=\"Take\" enable=\"false\" contentTimeUnit=\"seconds\" playStart=\"0\"/>"
                       "<Clip time=\"0\" duration=\"" + one + "\"" + stretchUnit + "/>"
                       "<Clip time=\"0\" duration=\"" + one + "\"" + stretchUnit + "/>"
                       "<Clip time=\"0\" duration=\"" + one + "\"" + stretchUnit + "/>"
                       "<Clip time=\"0\" duration=\"" + one + "\"" + stretchUnit + "/>"
                       "</Clips></Lanes></Arrangement>")
            << "tempo " << tempo;
        // All five clips name file "1", so they share one reference. ASSERT stops the test here
        // before the element is indexed.
        ASSERT_EQ (conversion.audioReferences.size(), 1u);
        const auto& reference = conversion.audioReferences[0];
        EXPECT_EQ (reference.fileName, "a.wav");
        EXPECT_EQ (reference.useCount, 5);
        // The furthest out point that counts is the second clip's 96000. The stretched clip's
        // 960000 would win if it were included.
        EXPECT_EQ (reference.neededSamples, 96000) << "looped and stretched clips do not count";
        EXPECT_EQ (reference.sampleRate, 48000);
        EXPECT_EQ (reference.locations.size(), 5u);
        // The fifth clip: track 0, position 4 within that track's clips, and not in a scene. The
        // third number belongs to scenes, as the next test shows.
        EXPECT_EQ (reference.locations[4], (AuditionAudioLocation { 0, 4, 0, false }));
        EXPECT_EQ (codes (conversion.findings), (std::vector<std::string> { "audition_audio_dehnung_ungeprueft=4" }));
    }
}

// Three clips have no usable place: one of zero length, one that starts at -5 and one without an
// end. Each becomes a scene of its own, and the scene numbers run on across tracks. The clip
// naming file "9", which the session does not list, gives neither clip nor scene and is counted in
// a separate finding.
TEST (AuditionConversion, UnplaceableClipsBecomeScenesAndClipsWithoutFilesNothing)
{
    auto session = withTempo();
    // The first file has only an absolute path and the second has both, so the names expected
    // below show that the relative path is preferred.
    session.files = { { "1", "/Audio/one.wav", "" }, { "2", "x", "sub/two.wav" } };
    session.tracks = { { "t1", "", std::nullopt, std::nullopt, std::nullopt, { clip (10, 10, 0, 0), clip (0, 100, 0, 100, "9") }, {} },
                       { "t2", "", std::nullopt, std::nullopt, std::nullopt,
                         { clip (-5, 100, 0, 100), clip (0, std::nullopt, 0, 7000), clip (0, 100, 0, 100, "2") }, {} } };
    const auto conversion = converted (session);
    EXPECT_EQ (partOf (conversion, "Scenes"),
               "<Scenes>"
               "<Scene id=\"audition_audio_scene_0\"><Lanes><ClipSlot id=\"audition_audio_scene_0_slot\" track=\"audition_track_0\" "
               "timeUnit=\"seconds\"><Clip time=\"0\"/></ClipSlot></Lanes></Scene>"
               "<Scene id=\"audition_audio_scene_1\"><Lanes><ClipSlot id=\"audition_audio_scene_1_slot\" track=\"audition_track_1\" "
               "timeUnit=\"seconds\"><Clip time=\"0\"/></ClipSlot></Lanes></Scene>"
               "<Scene id=\"audition_audio_scene_2\"><Lanes><ClipSlot id=\"audition_audio_scene_2_slot\" track=\"audition_track_1\" "
               "timeUnit=\"seconds\"><Clip time=\"0\"/></ClipSlot></Lanes></Scene>"
               "</Scenes>");
    // 100 samples at 48000 are about 0.00417 beats. The expected text is formatted by the
    // library's own number function, so the test does not depend on a hand-written run of digits.
    EXPECT_EQ (partOf (conversion, "Arrangement"),
               "<Arrangement><Lanes><Clips track=\"audition_track_1\"><Clip time=\"0\" duration=\""
                   + tonvik::numberAttributeText (100.0 / 48000 * 120 / 60)
                   + "\" contentTimeUnit=\"seconds\" playStart=\"0\"/></Clips></Lanes></Arrangement>")
        << "a track whose clips all became scenes has no Clips";
    ASSERT_EQ (conversion.audioReferences.size(), 2u);
    const auto& one = conversion.audioReferences[0];
    EXPECT_EQ (one.fileName, "one.wav") << "without a relative path the absolute one names the file";
    EXPECT_EQ (one.useCount, 3);
    // The value is the out point of the clip without an end. The clip that starts at -5 reaches
    // only 100.
    EXPECT_EQ (one.neededSamples, 7000) << "an unplaced plain clip still says how far it plays";
    // Track, clip position, scene number and scene flag: one scene from track 0 and two from track
    // 1.
    EXPECT_EQ (one.locations, (std::vector<AuditionAudioLocation> { { 0, 0, 0, true }, { 1, 0, 1, true }, { 1, 0, 2, true } }));
    EXPECT_EQ (conversion.audioReferences[1].fileName, "two.wav");
    EXPECT_EQ (codes (conversion.findings), (std::vector<std::string> { "audition_clip_ohne_datei=1", "audition_clip_ungueltig=3" }));
}

// Markers from the packet come first, then those from the cue list, all in the unit of the
// timeline.
TEST (AuditionConversion, MarkersFromTheXmpPacketAndTheCueList)
{
    for (const bool tempo : { true, false })
    {
        auto session = withTempo (tempo ? std::vector<std::pair<std::string, std::string>> { { "beatsPerMinute", "120" } }
                                        : std::vector<std::pair<std::string, std::string>> {});
        // Sample 72000 at rate f48000 is 1.5 seconds, or 3 beats. "R" has a duration and is
        // therefore a range, and "X" belongs to a track whose rate lacks the leading f, so its
        // unit is unknown.
        session.xmpMetadata = sesx::xmpPacket (sesx::xmpTrack ("f48000", { sesx::marker ("72000", "Verse"),
                                                                           sesx::marker ("1", "R") + "<xmpDM:duration>5</xmpDM:duration>" })
                                               + sesx::xmpTrack ("48000", { sesx::marker ("1", "X") }));
        // Cue markers are already in seconds: 3.0 becomes 6 beats at tempo 120. The empty name
        // leaves the attribute out.
        session.markers = { { 3.0, "" } };
        session.rangeCues = 2;
        const auto conversion = converted (session);
        EXPECT_EQ (partOf (conversion, "Arrangement"),
                   tempo ? "<Arrangement><Markers><Marker time=\"3\" name=\"Verse\"/><Marker time=\"6\"/></Markers></Arrangement>"
                         : "<Arrangement><Markers timeUnit=\"seconds\"><Marker time=\"1.5\" name=\"Verse\"/><Marker time=\"3\"/></Markers></Arrangement>");
        // The 3 adds the packet's one range to the two range cues.
        EXPECT_EQ (codes (conversion.findings), (std::vector<std::string> { "audition_bereich_nicht_uebernommen=3",
                                                                            "audition_marker_einheit_unbekannt=1" }));
    }

    auto session = withTempo();
    session.xmpMetadata = "<broken";
    session.cuesRead = false;
    EXPECT_EQ (codes (converted (session).findings), (std::vector<std::string> { "audition_marker_nicht_lesbar=2" }))
        << "an unreadable packet and a damaged cue list count apart";
    // readAuditionMarkers reports an empty text as not read, so the conversion has to tell a
    // session without a packet from one with a damaged packet.
    session.xmpMetadata.clear();
    session.cuesRead = true;
    EXPECT_TRUE (converted (session).findings.empty()) << "no packet is no finding";
}

// The reader's own findings and those of the conversion are merged by code and sorted by it. The
// clip from 5 to 5 adds 1 to the 2 already counted for audition_clip_ungueltig, which gives 3.
// Each finding carries its count both as text and as a number.
TEST (AuditionConversion, FindingsInCodeOrderWithTheReadersCounts)
{
    auto session = withTempo();
    session.findings = { { "audition_clip_ungueltig", 2 }, { "audition_ses_spur_unbekannt", 1 } };
    session.clipEffects = 3;
    session.files = { { "1", "", "a.wav" } };
    auto stretched = clip (0, 10, 0, 10);
    stretched.stretched = true;
    session.tracks = { { "t", "", std::nullopt, std::nullopt, std::nullopt, { clip (5, 5, 0, 0), stretched }, {} } };
    const auto conversion = converted (session);
    EXPECT_EQ (conversion.findings, (std::vector<ImportFinding> { { "audition_audio_dehnung_ungeprueft", "1", 1 },
                                                                  { "audition_clip_effekte_nicht_uebernommen", "3", 3 },
                                                                  { "audition_clip_ungueltig", "3", 3 },
                                                                  { "audition_ses_spur_unbekannt", "1", 1 } }));
}
} // namespace
