/*
 * Checks the conversion of song documents into a project tree, and the later step that writes
 * audio files into the clips of that tree. The documents are built directly as structs, so no song
 * archive is parsed here. Results are compared as text: the tree as XML and the findings as one
 * joined string, which makes the order of elements and findings part of what is checked. Audio
 * tests run in two stages, since applying the audio needs the references that the conversion
 * returned and one resolution for each of them.
 */
#include "Core/Formats/StudioOne/StudioOneAudio.h"
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"
#include "Core/Formats/StudioOne/SongFixtures.h"
#include "Core/Formats/TreeXml.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::studioone;
using tonvik::StudioOneDocument;
using tonvik::test::xml;

// The check does not stop the test: after an error the conversion is still returned, possibly
// without a project. Cases that expect an error call convertStudioOne() directly.
tonvik::StudioOneConversion converted (const StudioOneDocument& document)
{
    auto conversion = tonvik::convertStudioOne (document);
    EXPECT_EQ (conversion.error, "");
    return conversion;
}

// Gives an empty text when there is no project, so the comparison fails instead of reading through
// an empty pointer.
std::string treeOf (const StudioOneDocument& document)
{
    const auto conversion = converted (document);
    return conversion.project ? xml (*conversion.project) : std::string();
}

// Joins the findings in their own order, so an expected text also fixes that order. An empty text
// means there were none. The count of a finding is not included and has to be checked on its own.
std::string findingsOf (const tonvik::StudioOneConversion& conversion)
{
    std::string out;
    for (const auto& finding : conversion.findings)
        out += finding.code + "=" + finding.detail + ";";
    return out;
}

tonvik::StudioOneTrack musicTrackWith (tonvik::StudioOnePart part)
{
    tonvik::StudioOneTrack track;
    track.name = "M";
    track.parts.push_back (std::move (part));
    return track;
}

// Tempo is given in seconds per beat, so 0.5 means 60 / 0.5 = 120 bpm. The last field of a tempo
// point is true for a constant step; the ramp case further down sets it to false.
StudioOneDocument songAt120()
{
    StudioOneDocument document;
    document.tempoPoints = { { 0, 0.5, true } };
    document.signatures = { { 0, 4, 4 } };
    return document;
}

// The generator is split at the slash into name and version, and without a slash the version stays
// empty. 0.4615 s per beat is 130.0108 bpm, expected as 130.011.
TEST (StudioOneConversion, SongHead)
{
    const struct
    {
        const char* name;
        std::optional<std::string> generator;
        double tempo;
        const char* application;
        const char* tempoText;
    } cases[] = {
        { "6.5.2", "Studio One/6.5.2", 0.5, "<Application name=\"Studio One\" version=\"6.5.2\"/>", "value=\"120\"" },
        { "no slash", "Studio One", 0.4615, "<Application name=\"Studio One\" version=\"\"/>", "value=\"130.011\"" },
        { "none", std::nullopt, 0.5, "<Application name=\"\" version=\"\"/>", "value=\"120\"" },
    };
    for (const auto& c : cases)
    {
        auto document = songAt120();
        document.generator = c.generator;
        document.tempoPoints[0].tempo = c.tempo;
        const auto tree = treeOf (document);
        EXPECT_NE (tree.find (c.application), std::string::npos) << c.name << tree;
        EXPECT_NE (tree.find (c.tempoText), std::string::npos) << c.name << tree;
        // The comparison of the whole tree also shows that a song without tracks gets no
        // arrangement. The two searches before it only make a failure easier to place.
        EXPECT_EQ (tree, "<Project version=\"1.0\">" + std::string (c.application)
                             + "<Transport><Tempo unit=\"bpm\" " + c.tempoText
                             + "/><TimeSignature numerator=\"4\" denominator=\"4\"/></Transport><Structure/></Project>")
            << c.name;
    }

    auto unclear = songAt120();
    unclear.tempoPoints.clear();
    // The text is set by hand and must come back unchanged as the detail of the finding. The
    // cleared signatures give a finding with an empty detail.
    unclear.tempoProblem = "erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0";
    unclear.signatures.clear();
    const auto conversion = converted (unclear);
    EXPECT_EQ (findingsOf (conversion), "studioone_tempo_unklar=erste Tempo-Stufe nicht bei Lage 0 oder curveType ungleich 0;studioone_taktart_unklar=;");
    // The space after the word limits the search to the tempo element with its attributes; a
    // longer name such as TempoAutomation would not match.
    EXPECT_EQ (xml (*conversion.project).find ("Tempo "), std::string::npos);

    // The first points stay at beat 0, so the tree has a starting tempo and meter besides the
    // changes.
    auto changing = songAt120();
    changing.tempoPoints.push_back ({ 8, 0.4, true });
    changing.signatures.push_back ({ 8, 3, 4 });
    EXPECT_NE (treeOf (changing).find ("<Arrangement><TempoAutomation/><TimeSignatureAutomation/></Arrangement>"), std::string::npos);
    // The tree only marks the changes; the findings say they were left out, a repeated value
    // counting for nothing.
    changing.tempoPoints.push_back ({ 16, 0.4, true });
    changing.tempoPoints.push_back ({ 24, 0.5, true });
    changing.signatures.push_back ({ 16, 4, 4 });
    // The tempos 0.5, 0.4, 0.4, 0.5 count as two changes, the return to the first value included.
    // Signatures count differently: 3/4 and then 4/4 again give 1, because going back to the
    // opening signature adds nothing.
    EXPECT_EQ (findingsOf (converted (changing)), "tempowechsel_nicht_uebernommen=2 Tempowechsel;taktart_wechsel_nicht_uebernommen=1 Taktarten;");
}

// Roots count fifths upwards from C: 2 is D, 3 is A and -1 is F. The number names the tonic
// itself, also in minor, so 3 with "minor" is A minor. Only the key at beat 0 gives the song key;
// later ones matter for the finding about changes.
TEST (StudioOneConversion, SongKey)
{
    const struct
    {
        const char* name;
        std::vector<tonvik::StudioOneKey> keys;
        const char* value;
        const char* reason;
        const char* findings;
    } cases[] = {
        { "A minor", { { 0, 3, "minor" } }, "A minor", "", "" },
        { "dorian", { { 0, 0, "dorian" } }, "", "scale weder major noch minor", "" },
        { "only later", { { 8, 0, "major" } }, "", "keine Tonart am Songanfang", "studioone_tonartwechsel=1 Eintraege;" },
        { "repeats are no change", { { 0, 0, "major" }, { 16, 0, "major" }, { 32, 1, "major" }, { 48, 1, "major" } }, "C major", "",
          "studioone_tonartwechsel=1 Eintraege;" },
        { "last at the start wins", { { 0, 0, "major" }, { 0, 2, "major" } }, "D major", "", "" },
        { "fifths below C", { { 0, -1, "major" } }, "F major", "", "" },
    };
    for (const auto& c : cases)
    {
        auto document = songAt120();
        document.keys = c.keys;
        const auto conversion = converted (document);
        EXPECT_EQ (conversion.songKey.value, c.value) << c.name;
        EXPECT_EQ (conversion.songKey.reason, c.reason) << c.name;
        // A repeated key is no change: C, C, G, G counts as one entry. Two keys at beat 0 give no
        // finding either, as the later one simply replaces the earlier.
        EXPECT_EQ (findingsOf (conversion), c.findings) << c.name;
    }
}

TEST (StudioOneConversion, MusicPartsKeepTheNotesOfTheirWindow)
{
    // The part shows the beats 2 to 6 of its content and places them at beat 8 of the song. Note
    // times in the clip are relative to the window, so content beat 2 becomes time 0.
    tonvik::StudioOnePart part;
    part.start = 8;
    part.offset = 2;
    part.length = 4;
    part.transpose = 12;
    // Both near-whole times are taken as whole: 1.9999999995 counts as 2 and is kept at time 0,
    // while 5.9999999995 counts as 6, the end of the window, and is dropped. Pitch 120 plus the
    // transposition of 12 is 132, above the highest key 127. The note at 4 is muted and the one at
    // 1 lies before the window.
    part.notes = { { 1.9999999995, 1, 60, 0.5, false }, { 5.9999999995, 1, 61, 0.5, false }, { 3, 1, 120, 0.5, false },
                   { 4, 0.5, 62, 1, true }, { 1, 1, 63, 0.5, false } };
    // The window starts between the two points, so a value is interpolated for it: halfway from
    // 0.5 to 1 gives 0.75 at time 0. The point at 4 moves to time 2.
    part.curves = { { "pitchBend", -1, { { 0, 0.5 }, { 4, 1 } } } };
    auto document = songAt120();
    document.tracks.push_back (musicTrackWith (part));
    const auto conversion = converted (document);
    EXPECT_NE (xml (*conversion.project)
                   .find ("<Clip time=\"8\" duration=\"4\"><Lanes><Notes><Note time=\"0\" duration=\"1\" channel=\"0\" key=\"72\" vel=\"0.5\"/></Notes>"
                          "<Points><Target expression=\"pitchBend\" channel=\"0\"/><RealPoint time=\"0\" value=\"0.75\" interpolation=\"linear\"/>"
                          "<RealPoint time=\"2\" value=\"1\" interpolation=\"linear\"/></Points></Lanes></Clip>"),
               std::string::npos)
        << xml (*conversion.project);
    // Only the muted note and the one out of range are reported. Notes outside the window are left
    // out without a finding as long as another note remains.
    EXPECT_EQ (findingsOf (conversion), "studioone_noten_stumm=1 Noten;studioone_tonhoehe_ausserhalb=1 Noten;");

    // A curve whose points all lie outside the window still leaves one point, at the nearer edge:
    // time 0 for a point before it, time 4 for one after it. A value above 1 is dropped, not
    // clamped, and does not affect the remaining point.
    const struct
    {
        const char* name;
        std::vector<tonvik::StudioOneCurvePoint> points;
        const char* written;
    } curves[] = {
        { "before the window", { { 1, 0.3 } }, "<RealPoint time=\"0\" value=\"0.3\" interpolation=\"linear\"/>" },
        { "after the window", { { 7, 0.6 } }, "<RealPoint time=\"4\" value=\"0.6\" interpolation=\"linear\"/>" },
        { "a value outside", { { 2, 1.2 }, { 3, 0.25 } }, "<RealPoint time=\"1\" value=\"0.25\" interpolation=\"linear\"/>" },
    };
    for (const auto& c : curves)
    {
        auto curvePart = part;
        curvePart.curves = { { "channelController", 7, c.points } };
        auto withCurve = songAt120();
        withCurve.tracks.push_back (musicTrackWith (curvePart));
        const auto tree = treeOf (withCurve);
        EXPECT_NE (tree.find ("<Points><Target expression=\"channelController\" channel=\"0\" controller=\"7\"/>" + std::string (c.written) + "</Points>"),
                   std::string::npos)
            << c.name << tree;
    }

    // Each case makes the same part unusable in one way and expects a single finding and no clip.
    const struct
    {
        const char* name;
        void (*spoil) (tonvik::StudioOnePart&);
        const char* finding;
    } skipped[] = {
        { "note file missing", [] (tonvik::StudioOnePart& p) { p.noteFileMissing = true; }, "studioone_notendatei_fehlt=1 Teile;" },
        { "no length", [] (tonvik::StudioOnePart& p) { p.lengthMissing = true; }, "studioone_teil_ohne_laenge=1 Teile;" },
        { "not musical", [] (tonvik::StudioOnePart& p) { p.timeNotMusical = true; }, "studioone_zeit_unklar=1 Teile;" },
        { "all outside", [] (tonvik::StudioOnePart& p) { p.notes = { { 9, 1, 60, 1, false } }; }, "studioone_teile_ohne_noten=1 Teile;" },
    };
    for (const auto& c : skipped)
    {
        auto spoilt = part;
        // Keeps just the first note. The muted and the too high note would otherwise add findings
        // of their own to the expected text.
        spoilt.notes.resize (1);
        c.spoil (spoilt);
        auto withPart = songAt120();
        withPart.tracks.push_back (musicTrackWith (spoilt));
        const auto skippedConversion = converted (withPart);
        EXPECT_EQ (findingsOf (skippedConversion), c.finding) << c.name;
        EXPECT_EQ (xml (*skippedConversion.project).find ("<Clip"), std::string::npos) << c.name;
    }

    auto failing = songAt120();
    auto badNote = part;
    // The note starts inside the window, so it reaches the writing of its values, where the
    // infinite length ends the whole conversion. An error leaves no project behind, unlike the
    // skipped parts above.
    badNote.notes = { { 2, std::numeric_limits<double>::infinity(), 60, 1, false } };
    failing.tracks.push_back (musicTrackWith (badNote));
    const auto failed = tonvik::convertStudioOne (failing);
    EXPECT_EQ (failed.error, "Note value cannot be written");
    EXPECT_FALSE (failed.project);
}

TEST (StudioOneConversion, AudioEventsInBeatsAndSeconds)
{
    // Returns the clip's tag, or the findings when no clip was written, so one comparison covers
    // both outcomes. It cuts at the first "/>", which fits because these clips have no children
    // before audio is applied.
    const auto clipOf = [] (std::vector<tonvik::StudioOneTempoPoint> tempo, tonvik::StudioOneAudioEvent event)
    {
        auto document = songAt120();
        document.tempoPoints = std::move (tempo);
        tonvik::StudioOneTrack track;
        track.audio = true;
        track.audioEvents.push_back (event);
        document.tracks.push_back (track);
        const auto conversion = converted (document);
        const auto tree = xml (*conversion.project);
        const auto at = tree.find ("<Clip ");
        return at == std::string::npos ? findingsOf (conversion) : tree.substr (at, tree.find ("/>", at) + 2 - at);
    };
    tonvik::StudioOneAudioEvent beats;
    beats.timeFormat = "2";
    beats.start = 4;
    beats.length = 8;
    beats.offset = 0.5;
    // In beats the start, length and offset pass through as they are; the offset becomes
    // playStart.
    EXPECT_EQ (clipOf ({ { 0, 0.5, true } }, beats), "<Clip time=\"4\" duration=\"8\" contentTimeUnit=\"beats\" playStart=\"0.5\"/>");
    tonvik::StudioOneAudioEvent seconds;
    seconds.timeFormat = "0";
    seconds.start = 4;
    seconds.length = 3;
    // With time format "0" only the length is in seconds: 3 s at 0.5 s per beat make 6 beats. The
    // start of 4 remains a beat position.
    EXPECT_EQ (clipOf ({ { 0, 0.5, true } }, seconds), "<Clip time=\"4\" duration=\"6\" contentTimeUnit=\"seconds\"/>");
    seconds.start = 6;
    // The length is followed across the tempo change at beat 8. From 6 to 8 takes 1 s, and the
    // other 2 s at 0.25 s per beat make 8 beats, so the duration is 10.
    EXPECT_EQ (clipOf ({ { 0, 0.5, true }, { 8, 0.25, true } }, seconds), "<Clip time=\"6\" duration=\"10\" contentTimeUnit=\"seconds\"/>");
    // Seconds are not converted over a tempo point marked as not constant. The event is then
    // reported instead of written, ahead of the finding for the tempo change.
    EXPECT_EQ (clipOf ({ { 0, 0.5, true }, { 8, 0.25, false } }, seconds), "studioone_zeit_unklar=1 Teile;tempowechsel_nicht_uebernommen=1 Tempowechsel;")
        << "a ramp";
    seconds.timeFormat = "";
    EXPECT_EQ (clipOf ({ { 0, 0.5, true } }, seconds), "studioone_zeit_unklar=1 Teile;");
}

// Parents are given as positions in the folder list and destinations as ids, which may name a
// folder or a channel. Ids in the tree come from the position in the document, so "outside" stays
// track 2 although the empty track before it is left out.
TEST (StudioOneConversion, FoldersTracksAndChannels)
{
    auto document = songAt120();
    document.folders = { { "A", -1, false, std::nullopt, std::nullopt, "", "{FA}" }, { "B", 0, true, 0.5, 0.25, "{BUS}", "{FB}" },
                         { "Empty", -1, false, std::nullopt, std::nullopt, "", "" } };
    document.channels = { { "{BUS}", "Bus", "submix", "{MAIN}", 1.0, std::nullopt }, { "{MAIN}", "Main", "master", "", std::nullopt, 0.5 } };
    tonvik::StudioOnePart part;
    part.length = 1;
    part.notes = { { 0, 1, 60, 1, false } };
    auto inB = musicTrackWith (part);
    inB.name = "in B";
    inB.parentFolder = 1;
    inB.destination = "{FA}";
    inB.volume = 0.5;
    inB.mute = true;
    auto empty = musicTrackWith ({});
    empty.parentFolder = 2;
    auto outside = musicTrackWith (part);
    outside.name = "outside";
    // There is no folder 5, so the track moves to the top level, where it stands before the
    // folders. Its unknown destination leaves no attribute.
    outside.parentFolder = 5;
    outside.destination = "{unknown}";
    document.tracks = { inB, empty, outside };

    const auto conversion = converted (document);
    const auto tree = xml (*conversion.project);
    // 12 is the length of the closing tag, which the cut has to include.
    const auto structure = tree.substr (tree.find ("<Structure>"), tree.find ("</Structure>") - tree.find ("<Structure>") + 12);
    // The track without notes is missing, and so is the folder "Empty", which held nothing else.
    // Folders and tracks write their mute state even when it is false; volume and pan appear only
    // where they were set.
    EXPECT_EQ (structure,
               "<Structure>"
               "<Track id=\"studioone_track_2\" name=\"outside\" contentType=\"notes\"><Channel><Mute value=\"false\"/></Channel></Track>"
               "<Track id=\"studioone_folder_0\" name=\"A\" contentType=\"tracks\"><Channel><Mute value=\"false\"/></Channel>"
               "<Track id=\"studioone_folder_1\" name=\"B\" contentType=\"tracks\"><Channel destination=\"studioone_channel_0\"><Mute value=\"true\"/>"
               "<Pan unit=\"normalized\" value=\"0.25\"/><Volume unit=\"linear\" value=\"0.5\"/></Channel>"
               "<Track id=\"studioone_track_0\" name=\"in B\" contentType=\"notes\"><Channel destination=\"studioone_folder_0\"><Mute value=\"true\"/>"
               "<Volume unit=\"linear\" value=\"0.5\"/></Channel></Track></Track></Track>"
               "<Channel id=\"studioone_channel_0\" name=\"Bus\" role=\"submix\" destination=\"studioone_channel_1\"><Volume unit=\"linear\" value=\"1\"/></Channel>"
               "<Channel id=\"studioone_channel_1\" name=\"Main\" role=\"master\"><Pan unit=\"normalized\" value=\"0.5\"/></Channel>"
               "</Structure>");
    EXPECT_NE (tree.find ("<Lanes><Clips track=\"studioone_track_0\">"), std::string::npos);
    EXPECT_NE (tree.find ("<Clips track=\"studioone_track_2\">"), std::string::npos);
}

/** One audio track of the given events on the given clips, converted, then given its audio. */
struct AudioCase
{
    StudioOneDocument document = songAt120();
    tonvik::StudioOneConversion conversion;
    // Holds one entry per audio reference, in the same order. A test fills it between construction
    // and applied().
    std::vector<tonvik::StudioOneAudioResolution> resolutions;

    AudioCase (std::vector<tonvik::StudioOneAudioClip> clips, std::vector<tonvik::StudioOneAudioEvent> events)
    {
        document.audioClips = std::move (clips);
        tonvik::StudioOneTrack track;
        track.audio = true;
        track.tempoFollow = "2";
        track.audioEvents = std::move (events);
        document.tracks.push_back (std::move (track));
        // The document has to be complete before this, since the references are made during the
        // conversion.
        conversion = converted (document);
        resolutions.resize (conversion.audioReferences.size());
    }

    // Changes the project and the findings of the conversion, so it is meant to be called once per
    // case. The text runs from the lanes to the end of the tree, then a space and the findings; a
    // text ending in that space means there were none.
    std::string applied()
    {
        EXPECT_EQ (tonvik::applyStudioOneAudio (conversion.audioReferences, resolutions, document, *conversion.project, conversion.findings), "");
        const auto tree = xml (*conversion.project);
        const auto at = tree.find ("<Lanes>");
        return (at == std::string::npos ? std::string() : tree.substr (at)) + " " + findingsOf (conversion);
    }
};

// 441000 frames at 44100 Hz are 10 s. With the clip tempo of 0.5 s per beat the whole file is 20
// beats long.
tonvik::StudioOneAudioClip fileClip (std::int64_t frames = 441000)
{
    tonvik::StudioOneAudioClip clip;
    clip.url = "file:///Users/me/Song/Media/Take.wav";
    clip.frameCount = frames;
    clip.sampleRate = 44100;
    clip.channelCount = 2;
    clip.tempoApproved = "1";
    clip.tempoSegments = { { 0, 0.5 } };
    return clip;
}

tonvik::AudioHeader headerOf (std::uint64_t frames, std::int32_t channels = 2)
{
    tonvik::AudioHeader header;
    header.frames = frames;
    header.sampleRate = 44100;
    header.channels = channels;
    return header;
}

TEST (StudioOneAudio, FilesAreWrittenIntoTheirClips)
{
    tonvik::StudioOneAudioEvent seconds;
    seconds.audioClipIndex = 0;
    seconds.timeFormat = "0";
    seconds.length = 10;
    AudioCase inSeconds ({ fileClip() }, { seconds });
    // The file is found by its name, the last part of the clip's URL, whatever folder the URL
    // gives. "Other.wav" is listed first to show that the position in the list does not decide.
    const auto resolved = tonvik::resolveStudioOneAudio (inSeconds.conversion.audioReferences, inSeconds.document,
                                                         { { "Other.wav", "/m/Other.wav" }, { "Take.wav", "/m/Take.wav" } });
    ASSERT_EQ (resolved.size(), 1u);
    EXPECT_EQ (resolved[0].path, "/m/Take.wav");
    inSeconds.resolutions = resolved;
    // The test sets the header itself. It matches the frames, rate and channels of fileClip(), so
    // the file is accepted.
    inSeconds.resolutions[0].header = headerOf (441000);
    // The clip lasts 20 beats, 10 s at the song's 120 bpm, while the audio keeps its length in
    // seconds. The space at the end stands for an empty list of findings.
    EXPECT_EQ (inSeconds.applied(), "<Lanes><Clips track=\"studioone_track_0\"><Clip time=\"0\" duration=\"20\" contentTimeUnit=\"seconds\">"
                                    "<Audio duration=\"10\" sampleRate=\"44100\" channels=\"2\"><File path=\"/m/Take.wav\" external=\"true\"/>"
                                    "</Audio></Clip></Clips></Lanes></Arrangement></Project> ");

    tonvik::StudioOneAudioEvent beats;
    beats.audioClipIndex = 0;
    beats.timeFormat = "2";
    beats.length = 8;
    AudioCase inBeats ({ fileClip() }, { beats });
    inBeats.resolutions[0] = { "/m/Take.wav", headerOf (441000) };
    // The warp points cover the whole file, not just the 8 beats of the event: 10 s at the clip's
    // own 0.5 s per beat end at beat 20.
    EXPECT_NE (inBeats.applied().find ("<Warps timeUnit=\"beats\" contentTimeUnit=\"seconds\"><Warp time=\"0\" contentTime=\"0\"/>"
                                       "<Warp time=\"20\" contentTime=\"10\"/><Audio duration=\"10\""),
               std::string::npos);

    // A header without channels counts as unreadable, just like a missing one. A header of 44100
    // frames can be read, but does not match the 441000 frames the song expects.
    const struct
    {
        const char* name;
        std::optional<tonvik::AudioHeader> header;
        const char* finding;
    } headers[] = {
        { "no channels", headerOf (441000, 0), "studioone_audio_ohne_tonquelle=Kopf nicht lesbar: 1;" },
        { "another length", headerOf (44100), "studioone_audio_ohne_tonquelle=Datei passt nicht zum Song: 1;" },
        { "no header", std::nullopt, "studioone_audio_ohne_tonquelle=Kopf nicht lesbar: 1;" },
    };
    for (const auto& c : headers)
    {
        AudioCase unfit ({ fileClip() }, { seconds });
        unfit.resolutions[0] = { "/m/Take.wav", c.header };
        EXPECT_NE (unfit.applied().find (std::string ("</Clips></Lanes></Arrangement></Project> ") + c.finding), std::string::npos) << c.name;
    }
}

TEST (StudioOneAudio, EventsThatCannotPlayTheirFileAreCounted)
{
    tonvik::StudioOneAudioEvent looping;
    looping.audioClipIndex = 0;
    looping.timeFormat = "0";
    looping.length = 1;
    looping.loop = true;
    // The copy still loops but has no clip. It is counted as missing from the pool and not as a
    // loop, so that reason comes first.
    auto unknown = looping;
    unknown.audioClipIndex.reset();
    auto shifted = looping;
    shifted.loop = false;
    shifted.offset = 1;
    // Has the offset of `shifted` as well, but is counted for its changed speed.
    auto faster = shifted;
    faster.speed = 2;
    AudioCase mixed ({ fileClip() }, { looping, unknown, looping, shifted, faster });
    const auto applied = mixed.applied();
    // Five events give two loops and one each of the other three reasons. Each event is counted
    // under one reason, and all of them share a single finding.
    EXPECT_NE (applied.find ("studioone_audio_ohne_tonquelle=Clip fehlt im Medienpool: 1; Schleife: 2; Tonhoehe oder Tempo veraendert: 1; "
                             "Versatz in Sekunden ungeprueft: 1;"),
               std::string::npos)
        << applied;
    // Valid only after applied(), which adds this finding. Its count is the sum over the reasons:
    // 1 + 2 + 1 + 1.
    EXPECT_EQ (mixed.conversion.findings.back().count, 5);

    tonvik::StudioOneAudioEvent beats;
    beats.audioClipIndex = 0;
    beats.timeFormat = "2";
    beats.length = 8;
    auto unapproved = fileClip();
    // An event in beats needs the clip's tempo to relate beats to file time. With "0" here that
    // tempo counts as unclear, although the segments are still present.
    unapproved.tempoApproved = "0";
    AudioCase unclear ({ unapproved }, { beats });
    EXPECT_NE (unclear.applied().find ("Clip-Tempo unklar: 1;"), std::string::npos);

    // The track has no events, so the conversion returns no references and the project has no
    // audio lanes. Three calls follow: nothing to apply is no error, one reference without a
    // resolution is a mismatch, and a matching pair then fails on the missing lanes.
    AudioCase none ({}, {});
    EXPECT_EQ (tonvik::applyStudioOneAudio ({}, {}, none.document, *none.conversion.project, none.conversion.findings), "");
    EXPECT_EQ (tonvik::applyStudioOneAudio ({ {} }, {}, none.document, *none.conversion.project, none.conversion.findings),
               "Studio One: audio references and resolutions differ");
    EXPECT_EQ (tonvik::applyStudioOneAudio ({ {} }, { {} }, none.document, *none.conversion.project, none.conversion.findings),
               "Studio One: audio lanes are missing");
}
} // namespace
