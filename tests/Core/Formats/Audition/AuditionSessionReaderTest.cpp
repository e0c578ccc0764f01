/*
 * Session XML built by the fixtures is parsed by readAuditionSession, and the resulting fields are
 * checked from the sample rate down to the racks. A read gives either a session or one of two
 * error texts. The reader keeps values as the file has them, such as a negative start point or a
 * pan of -50, because judging and rescaling them is left to the conversion. Tests that expect
 * success go through readSession, and those about refusal look at the result of readText directly.
 */
#include "Core/Formats/Audition/AuditionSessionReader.h"
#include "Core/Formats/Audition/SessionFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using namespace tonvik::test::sesx;

tonvik::AuditionRead readText (const std::string& text)
{
    return tonvik::readAuditionSession (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
}

// On a failed read the expectation reports the error and an empty session is returned, so the
// caller has a value to work with. Tests that index into it check the size first or use at().
tonvik::AuditionSession readSession (const Session& session)
{
    const auto read = readText (text (session));
    EXPECT_EQ (read.error, "");
    return read.session.value_or (tonvik::AuditionSession {});
}

// Only well-formed XML with another root gets notAuditionSession. Damage, a missing session and an
// unusable rate share the other text. The rate must be a positive whole number that fits in 64
// bits, so even "48000.0" is refused.
TEST (AuditionSessionReader, RefusesWhatIsNoSessionWithOneOfTwoTexts)
{
    Session session;
    // The fixture's text already begins with a document type, so putting another in front makes
    // the file invalid.
    const auto whole = text (session);
    auto withRate = [&] (const std::string& rate)
    {
        Session other;
        other.sampleRate = rate;
        return text (other);
    };
    const struct
    {
        const char* what;
        std::string text;
        const char* error;
    } cases[] = {
        { "empty", "", tonvik::auditionNotReadable },
        { "damaged XML", whole.substr (0, whole.size() / 2), tonvik::auditionNotReadable },
        { "other root", "<session sampleRate=\"48000\"/>", tonvik::notAuditionSession },
        { "no session", "<sesx version=\"1.9\"><files/></sesx>", tonvik::auditionNotReadable },
        { "rate with a fraction", withRate ("48000.0"), tonvik::auditionNotReadable },
        { "rate 0", withRate ("0"), tonvik::auditionNotReadable },
        { "negative rate", withRate ("-48000"), tonvik::auditionNotReadable },
        { "empty rate", withRate (""), tonvik::auditionNotReadable },
        { "rate past 64 bits", withRate ("99999999999999999999"), tonvik::auditionNotReadable },
        { "no rate", "<sesx><session/></sesx>", tonvik::auditionNotReadable },
        { "second declaration", "<!DOCTYPE sesx>" + whole, tonvik::auditionNotReadable },
    };
    for (const auto& c : cases)
    {
        const auto read = readText (c.text);
        EXPECT_FALSE (read.session) << c.what;
        EXPECT_EQ (read.error, c.error) << c.what;
    }
    // A null pointer is refused even when the size claims 4 bytes.
    EXPECT_FALSE (tonvik::readAuditionSession (nullptr, 4).session);
    EXPECT_EQ (tonvik::readAuditionSession (nullptr, 4).error, tonvik::auditionNotReadable);

    // The same helper with a good rate does read, so the refusals above are due to the rate alone.
    const auto read = readText (withRate ("44100"));
    ASSERT_TRUE (read.session);
    EXPECT_EQ (read.session->sampleRate, 44100);
}

TEST (AuditionSessionReader, ALeadingDocumentTypeReadsLikeTheFileWithoutIt)
{
    Session session;
    session.tracks = audioTrack ("10001", named ("Vox"));
    const auto with = text (session);
    auto without = with;
    // 15 is the length of the text that is searched for.
    without.erase (without.find ("<!DOCTYPE sesx>"), 15);
    const auto a = readText (with);
    const auto b = readText (without);
    ASSERT_TRUE (a.session);
    ASSERT_TRUE (b.session);
    EXPECT_EQ (*a.session, *b.session);
    EXPECT_EQ (a.session->tracks.at (0).name, "Vox");
}

// The element between the two files is skipped, and a file with empty paths is still kept.
TEST (AuditionSessionReader, SessionFieldsAndFiles)
{
    Session session;
    session.version = "";
    session.files = file ("1", "C:\\Audio\\a.wav", "a.wav") + "<other/>" + file ("2", "", "");
    session.xmp = "<x:xmpmeta/>";
    auto sessionText = text (session);
    // Replaces the 20 characters of the root's opening tag with one that also has an appVersion.
    // The session's own version is empty here, which is what lets the root's value through.
    sessionText.replace (sessionText.find ("<sesx version=\"1.9\">"), 20, "<sesx version=\"1.9\" appVersion=\"13.0\">");
    const auto read = readText (sessionText);
    ASSERT_TRUE (read.session);
    const auto& s = *read.session;
    EXPECT_EQ (s.application, "Adobe Audition");
    EXPECT_EQ (s.version, "13.0") << "the root's version stands in for the session's";
    EXPECT_EQ (s.sampleRate, 48000);
    EXPECT_EQ (s.xmpMetadata, "<x:xmpmeta/>");
    EXPECT_TRUE (s.cuesRead);
    EXPECT_EQ (s.timeFormat, (std::vector<std::pair<std::string, std::string>> {
                                 { "beatsPerMinute", "120" }, { "beatsPerBar", "4" }, { "noteLength", "4" } }));
    EXPECT_EQ (s.files, (std::vector<tonvik::AuditionFile> { { "1", "C:\\Audio\\a.wav", "a.wav" }, { "2", "", "" } }));
}

// Audio tracks and buses go to separate lists, and the video track between them goes to neither.
TEST (AuditionSessionReader, TracksWithTheirNamesLevelsAndRouting)
{
    Session session;
    // The second track differs in two ways: its static gain is 0.5 instead of the default, and its
    // output is given as a busID. The third has a usable volume number, but keyframes beside it.
    session.tracks = audioTrack ("1", named ("Drums") + audioParameters ("5", levels ("0.8", "-50")))
                   + audioTrack ("2", named ("") + audioParameters ("5", levels ("0.8", "25", "0.5"), "busID"))
                   + audioTrack ("3", audioParameters ("", component ("trackFader", parameter ("static gain", "1")
                                                                                     + parameter ("volume", "0.7", "<parameterKeyframes/>"))))
                   + "<videoTrack id=\"4\"/>"
                   + busTrack ("5", named ("Bus A") + audioParameters ("6", levels ("1.5", "0")))
                   + busTrack ("6", "", "masterTrack");
    const auto s = readSession (session);
    ASSERT_EQ (s.tracks.size(), 3u);
    EXPECT_EQ (s.tracks[0].id, "1");
    EXPECT_EQ (s.tracks[0].name, "Drums");
    EXPECT_EQ (s.tracks[0].output, "5");
    EXPECT_EQ (s.tracks[0].volume, 0.8);
    EXPECT_EQ (s.tracks[0].pan, -50.0);

    EXPECT_EQ (s.tracks[1].name, "") << "an empty name is still a name";
    EXPECT_EQ (s.tracks[1].output, "") << "only a track id is a routing target";
    EXPECT_FALSE (s.tracks[1].volume) << "static gain 0.5 gives no volume";
    EXPECT_EQ (s.tracks[1].pan, 25.0);

    EXPECT_FALSE (s.tracks[2].name);
    EXPECT_FALSE (s.tracks[2].volume) << "an automated volume gives none";

    ASSERT_EQ (s.channels.size(), 2u);
    // The bus keeps its output "6", which is the id of the master that follows. The master has no
    // name element, and for a channel that gives an empty name, whereas a track's name stays
    // unset.
    EXPECT_EQ (s.channels[0], (tonvik::AuditionChannel { "5", "Bus A", "submix", "6", 1.5, 0.0, {} }));
    EXPECT_EQ (s.channels[1], (tonvik::AuditionChannel { "6", "", "master", "", std::nullopt, std::nullopt, {} }));
}

// Points are read as whole numbers or left unset. "12.5", "1e5" and an empty text are all unset,
// while -5 is kept although no clip can be placed there.
TEST (AuditionSessionReader, ClipsAsWritten)
{
    Session session;
    const auto mute = [] (const std::string& value) { return component ("clipMute", parameter ("mute", value)); };
    session.tracks = audioTrack ("1", placedClip ("7", 0, 48000, 0, 48000, "name=\"Take\" looped=\"true\"")
                                          + audioClip ("fileID=\"8\" startPoint=\"12.5\" endPoint=\"1e5\" looped=\"TRUE\"",
                                                       "<clipStretch/>" + mute ("1"))
                                          + audioClip ("startPoint=\"-5\" sourceOutPoint=\"\"", mute ("0")));
    const auto s = readSession (session);
    const auto& clips = s.tracks.at (0).clips;
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (clips[0], (tonvik::AuditionClip { 0, 48000, 0, 48000, "7", "Take", true, false, false }));
    // The clipStretch element and the mute value "1" set the last two flags, and "TRUE" does not
    // set looped.
    EXPECT_EQ (clips[1], (tonvik::AuditionClip { std::nullopt, std::nullopt, std::nullopt, std::nullopt, "8", "", false, true, true }))
        << "a fraction or an exponent leaves a point not set; capitals do not loop";
    EXPECT_EQ (clips[2].startPoint, -5);
    EXPECT_FALSE (clips[2].sourceOutPoint);
    EXPECT_FALSE (clips[2].muted);
}

// The same rack is read under five versions. The newer form applies to 26.5 and its point
// releases, not to everything above: 26.50 and 27.0 are read in the older form.
TEST (AuditionSessionReader, RacksOfTheNewerAndTheOlderForm)
{
    const std::string vst3Id = "3:56535458 41627364 656C6179 00000000";
    const std::string builtinId = "8D8F24A1-5C7A-4F5B-9E2B-37C3A5C9D001";
    // Of these six components three are kept. The one without a name goes, and so do the two in
    // slots "16" and "x", since slots run from 0 to 15. The last argument switches the whole rack
    // off, while the "false" on slot 1 switches off only Reverb.
    const auto trackRack = rack (slot ("0", rackComponent ("Delay", vst3Id, "AAAA") + rackComponent ("", builtinId))
                                     + slot ("1", rackComponent ("Reverb", builtinId), "false")
                                     + slot ("16", rackComponent ("Lost", builtinId)) + slot ("x", rackComponent ("Lost", builtinId))
                                     + slot ("2", rackComponent ("Old", "2:1234")),
                                 "false");
    const struct
    {
        const char* version;
        bool newer;
    } cases[] = { { "26.5", true }, { "26.5.1", true }, { "26.50", false }, { "26.4.2", false }, { "27.0", false } };
    for (const auto& c : cases)
    {
        Session session;
        session.version = c.version;
        session.tracks = audioTrack ("1", trackRack) + busTrack ("2", trackRack);
        const auto s = readSession (session);
        ASSERT_EQ (s.tracks.size(), 1u) << c.version;
        const auto& effects = s.tracks[0].effects;
        // Checked before the effects are indexed. The bus holds the same rack, yet its effects are
        // not added to the track's.
        ASSERT_EQ (effects.size(), 3u) << c.version;

        EXPECT_EQ (effects[0].name, "Delay");
        EXPECT_EQ (effects[0].trackIndex, 0u);
        EXPECT_EQ (effects[0].slotIndex, 0u);
        // In the older form the "3:" id is not understood, so plugin id and state are dropped
        // along with the format.
        EXPECT_EQ (effects[0].format, c.newer ? "vst3" : "unknown") << c.version;
        EXPECT_EQ (effects[0].pluginId, c.newer ? "vst3:5653545841627364656C617900000000" : "") << c.version;
        EXPECT_EQ (effects[0].state, c.newer ? "AAAA" : "") << c.version;
        EXPECT_EQ (effects[0].powered, c.newer ? std::optional<bool> (false) : std::optional<bool> (true))
            << c.version << ": an unpowered rack mix switches the whole rack off in the newer form only";

        // A built-in effect is recognised in both forms, so these checks do not depend on the
        // version.
        EXPECT_EQ (effects[1].format, "builtin");
        EXPECT_EQ (effects[1].pluginId, "builtin:audition:" + builtinId);
        // Its own slot is off, so the result is false even in the older form, where the rack's
        // switch is ignored.
        EXPECT_EQ (effects[1].powered, false);

        EXPECT_EQ (effects[2].name, "Old");
        EXPECT_EQ (effects[2].format, "unknown") << "a \"2:\" id is unknown in both forms";
        EXPECT_EQ (effects[2].pluginId, "");
    }
    // A session from the fixture's defaults has no buses, so the channels above come from the
    // test's own text.
    EXPECT_TRUE (readSession (Session {}).channels.empty());
}

// Each clip rack counts 2, and two clips make 4. A track's rack drops a component without a name,
// but here it is counted because something is lost either way. The conversion later reports this
// number as a finding.
TEST (AuditionSessionReader, ClipEffectsAreCountedNeverKept)
{
    Session session;
    const auto clipRack = rack (slot ("0", rackComponent ("Fade", "x") + rackComponent ("", "y")) + slot ("16", rackComponent ("Lost", "z")));
    session.tracks = audioTrack ("1", audioClip ("fileID=\"1\"", clipRack) + audioClip ("fileID=\"1\"", clipRack));
    const auto s = readSession (session);
    EXPECT_EQ (s.clipEffects, 4) << "a component without a name counts; a slot past 15 does not";
    EXPECT_TRUE (s.tracks.at (0).effects.empty());
    EXPECT_TRUE (s.effects.empty());
}
} // namespace
