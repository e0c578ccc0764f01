/*
 * Checks the inspection on songs of early sequencers that are built byte by byte in memory, so no
 * shared fixtures are needed. Small builders make one valid song per format, and inspectFile
 * writes the bytes to a fresh folder, runs the tool and parses its line. The first test checks
 * what is read from valid songs, the second that unusual ones pass, and the third that damaged or
 * empty ones give their exact error texts. Many of the damaged files are altered copies of the
 * valid songs, so a change to a builder can reach all three tests.
 */
#include "Core/Formats/EarlySequencers/KcsBytes.h"
#include "Core/Formats/EarlySequencers/NotatorBytes.h"
#include "Core/Formats/EarlySequencers/Pro24Bytes.h"
#include "Core/Formats/EarlySequencers/WrkBytes.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using Bytes = std::vector<std::uint8_t>;

// A null pointer or a value that is not a text gives this fixed wording. The tests also use it on
// purpose, to state that a field holds no text.
std::string text (const tonvik::JsonValue* value)
{
    const auto* string = tonvik::jsonString (value);
    return string != nullptr ? *string : "(not a text)";
}

// Keeps the raw output beside the parsed value, so that a failed check can show what the tool
// really printed.
struct Line
{
    tonvik::JsonValue value;
    int exitCode = 0;
    std::string output;
};

// The extension of the name matters as well as the bytes: the same five zero bytes are reported as
// a KCS file under tiny.cub and as a Cubase song under tiny.all.
Line inspectFile (const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    writeBytes (folder / name, bytes);
    const auto [output, exitCode] = inspect ({ (folder / name).string() });
    auto read = tonvik::readJson (output.data(), output.size());
    EXPECT_TRUE (read.value) << output;
    return { read.value ? std::move (*read.value) : tonvik::JsonValue {}, exitCode, output };
}

/** The codes and counts of a line's findings, "code=count" one per line. */
std::string findings (const tonvik::JsonValue& line)
{
    // The part after the equals sign is the text of the finding's detail field. The order is that
    // of the tool's output, so expected strings must list the codes in the same order.
    std::string out;
    for (const auto& finding : line.member ("findings")->items)
        out += text (finding.member ("code")) + "=" + text (finding.member ("detail")) + "\n";
    return out;
}

// The tempo is stored in hundredths, so 12000 is read as 120. The meter's last number is a power
// of two: 6 and 3 give 6/8, as 2 to the third is 8. With the two empty 0x15 blocks in place, the
// first test expects wrk_marker_nicht_uebernommen=2.
Bytes wrkSong()
{
    using namespace wrk;
    auto file = head();
    block (file, 0x0A, resolution (120));
    block (file, 0x24, track3 ({ 1, "Piano" }));
    block (file, 0x31, segment (1, 480, 1, "", { note (540, 60, 100, 60) }));
    block (file, 0x0F, tempos ({ { 0, 12000 } }));
    block (file, 0x17, meters ({ { 0, 6, 3 } }));
    block (file, 0x15, {});
    block (file, 0x15, {});
    return ended (std::move (file));
}

// No time signature is set, and the first test expects a finding that says it is unknown.
Bytes pro24Song()
{
    pro24::Song song;
    song.tracks[2].name = "Lead";
    song.tracks[2].patterns.push_back ({ 384, 1536, "", pro24::notes ({ { 60, 100, 12 } }) });
    return pro24::write (song);
}

// The 5 in the arrangement's first entry is the same 5 that the track is stored under; this is how
// the arrangement refers to it.
Bytes notatorSong()
{
    using namespace notator;
    Song song;
    song.tracks.push_back ({ 5, 0, Track { "Keys", 0, false, note (0, 96, 60) } });
    song.arrangement = { { 5, 0 }, { 0, 3072 } };
    return write (song);
}

// One song serves both programs, and the flag alone decides whether the result is reported as KCS
// or Tiger Cub. The timing pair is the tempo, 100, and the resolution, 96.
Bytes kcsSong (bool tigerCub)
{
    kcs::Song song;
    song.tigerCub = tigerCub;
    song.timing = std::make_pair (100.0f, std::uint16_t { 96 });
    song.parts = { { false, 1, "Drums", { kcs::note (0, 9, 36, 100, 48), kcs::note (96, 9, 38, 100, 48) } } };
    return kcs::write (song);
}

TEST (InspectEarlySequencers, SongsOfEachFormatAreRead)
{
    const auto folder = freshFolder ("early");
    // A null tempo or signature stands for a field without a text. Extensions are written in mixed
    // case here, such as Song.ALL, while other tests use the lower-case form.
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* format;
        const char* application;
        const char* tempo;
        const char* signature;
        int notes;
        const char* findings;
    } cases[] {
        { "Song.wrk", wrkSong(), "sonar", "Cakewalk", "120", "6/8", 1, "wrk_marker_nicht_uebernommen=2\n" },
        { "Song.sng", pro24Song(), "cubase", "Steinberg Pro-24", "120", nullptr, 1, "pro24_taktart_unbekannt=1\n" },
        { "Song.son", notatorSong(), "logic", "C-Lab Notator", "120", "4/4", 1, "" },
        { "Song.ALL", kcsSong (false), "kcs", "KCS", "100", nullptr, 2, "kcs_taktart_unbekannt=1\n" },
        { "Song.cub", kcsSong (true), "kcs", "Tiger Cub", "100", nullptr, 2, "kcs_taktart_unbekannt=1\n" },
        { "Take.pat", notator::patternFile ({ { "One", 0, false, notator::note (0, 96, 60) } }), "logic", "C-Lab Notator", nullptr, nullptr, 1,
          "notator_taktart_unbekannt=1\nnotator_tempo_unbekannt=1\n" },
    };
    for (const auto& c : cases)
    {
        const auto line = inspectFile (folder, c.name, c.bytes);
        ASSERT_EQ (line.exitCode, 0) << line.output;
        EXPECT_EQ (text (line.value.member ("format")), c.format) << c.name;
        EXPECT_EQ (text (line.value.member ("application")), c.application) << line.output;
        // With a null tempo both sides become the same wording, so for Take.pat the tempo is
        // covered by its finding, notator_tempo_unbekannt=1. The signature below is compared
        // directly, and a null there demands that the field holds no text.
        EXPECT_EQ (c.tempo != nullptr ? text (line.value.member ("tempo")) : "(not a text)", c.tempo != nullptr ? c.tempo : "(not a text)") << c.name;
        EXPECT_EQ (text (line.value.member ("timeSignature")), c.signature != nullptr ? c.signature : "(not a text)") << c.name;
        EXPECT_EQ (tonvik::jsonInteger (line.value.member ("notes")), c.notes) << c.name;
        EXPECT_EQ (findings (line.value), c.findings) << c.name;
        EXPECT_EQ (text (line.value.member ("checksum")).size(), 64u) << c.name;
    }
}

// These songs have features that the plain ones lack. Exit code 0 is the main point, and the few
// figures checked show how the feature was taken up.
TEST (InspectEarlySequencers, ScenesMutesChangesAndClipsWithoutLengthPassTheCheck)
{
    const auto folder = freshFolder ("early-more");

    // A muted track with a tempo change and a meter change. The line reports the first tempo,
    // 12000 or 120, and not the 14000 that follows at 480.
    auto changing = wrk::head();
    wrk::block (changing, 0x24, wrk::track3 ({ 1, "Muted", 0xFF, 0, 0, true }));
    wrk::block (changing, 0x12, wrk::stream (1, { wrk::note (0, 60, 100, 60) }));
    wrk::block (changing, 0x0F, wrk::tempos ({ { 0, 12000 }, { 480, 14000 } }));
    wrk::block (changing, 0x17, wrk::meters ({ { 0, 4, 2 }, { 2, 3, 2 } }));
    const auto wrkLine = inspectFile (folder, "Changes.wrk", wrk::ended (changing));
    EXPECT_EQ (wrkLine.exitCode, 0) << wrkLine.output;
    EXPECT_EQ (text (wrkLine.value.member ("tempo")), "120") << wrkLine.output;

    // Both leading numbers of this pattern are 0, where pro24Song has 384 and 1536, so the clip
    // comes without a length.
    pro24::Song open;
    open.tracks[0].patterns.push_back ({ 0, 0, "", pro24::notes ({ { 60, 100, 12 } }) });
    const auto pro24Line = inspectFile (folder, "Open.sng", pro24::write (open));
    EXPECT_EQ (pro24Line.exitCode, 0) << pro24Line.output;

    // Track 6 is stored but the arrangement names 5 alone. One scene is expected for what the
    // arrangement leaves out.
    notator::Song scenes;
    scenes.tracks.push_back ({ 5, 0, notator::Track { "Keys", 0, false, notator::note (0, 96, 60) } });
    scenes.tracks.push_back ({ 6, 0, notator::Track { "Keys", 0, false, notator::note (0, 96, 62) } });
    scenes.arrangement = { { 5, 0 } };
    const auto notatorLine = inspectFile (folder, "Scenes.son", notator::write (scenes));
    EXPECT_EQ (notatorLine.exitCode, 0) << notatorLine.output;
    EXPECT_EQ (tonvik::jsonInteger (notatorLine.value.member ("scenes")), 1) << notatorLine.output;

    // Both parts have their first flag set, unlike the part in kcsSong, and each is expected to
    // come out as a scene.
    kcs::Song sequences;
    sequences.parts = { { true, 2, "", { kcs::note (0, 0, 60, 100, 24) } }, { true, 3, "B", { kcs::note (0, 0, 62, 100, 24) } } };
    const auto kcsLine = inspectFile (folder, "Sequences.all", kcs::write (sequences));
    EXPECT_EQ (kcsLine.exitCode, 0) << kcsLine.output;
    EXPECT_EQ (tonvik::jsonInteger (kcsLine.value.member ("scenes")), 2) << kcsLine.output;
}

// Some texts come from the check of the file's head and others from the reader behind it. To reach
// a later text, a file has to pass the earlier checks, which is why several copies are altered
// with care and not just cut.
TEST (InspectEarlySequencers, HeadChecksAndReadersGiveTheirTexts)
{
    const auto folder = freshFolder ("early-bad");
    // The byte at index 8 belongs to the mark that the head check wants. Cutting the song to 8
    // bytes, as short.wrk does, leaves indexes 0 to 7 and gives the same error.
    auto wrongMark = wrkSong();
    wrongMark[8] = 0x1B;
    auto pro24Head = pro24Song();
    // The number at offset 4 must be the file size less 752. Taking off 753 makes it one too
    // small, and the head is refused.
    pro24::put32 (pro24Head, 4, static_cast<std::uint32_t> (pro24Head.size() - 753));
    auto sixthByte = notatorSong();
    sixthByte[5] = 0x51;
    auto shortSong = notatorSong();
    // The start of the file stays intact, so the head is accepted and the later length check gives
    // its own text.
    shortSong.resize (7531);
    auto wrongMagic = notatorSong();
    wrongMagic[1] = 0x9F;
    auto noEnd = wrkSong();
    // Without its last byte the file still has a valid head, but its run of blocks no longer ends
    // properly.
    noEnd.pop_back();
    auto cutPro24 = pro24Song();
    cutPro24.resize (1519);
    // The shortened file gets a matching number, 1519 - 752 = 767. Without this step it would fail
    // on the number, as head.sng does, and not on its length.
    pro24::put32 (cutPro24, 4, 1519 - 752);
    // This song has no parts either, yet the error names the resolution, so that is checked before
    // the search for notes. The song named empty keeps its default timing and gets the text about
    // missing notes.
    kcs::Song unknownResolution;
    unknownResolution.timing = std::make_pair (120.0f, std::uint16_t { 100 });
    kcs::Song empty;

    // Files ending in .all are told apart by their content: a KCS song gives KCS texts, and bytes
    // that do not look like one are reported as a Cubase song.
    const struct
    {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] {
        { "short.wrk", [] { auto b = wrkSong(); b.resize (8); return b; }(), "Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf" },
        { "mark.wrk", wrongMark, "Cakewalk-.wrk-Datei nicht lesbar: kein Cakewalk-Kopf" },
        { "noend.wrk", noEnd, "Cakewalk-.wrk-Datei nicht lesbar: Blockstrom kaputt" },
        { "head.sng", pro24Head, "Pro-24-.sng-Datei nicht lesbar: kein Pro-24-Kopf" },
        { "cut.sng", cutPro24, "Pro-24-.sng-Datei nicht lesbar: Datei zu kurz für einen Pro-24-Kopf" },
        { "short.pat", Bytes (43, 0x2C), "Notator-Datei nicht lesbar: kein Notator-Kopf" },
        { "sixth.son", sixthByte, "Notator-Datei nicht lesbar: kein Notator-Kopf" },
        { "short.son", shortSong, "Notator-Datei nicht lesbar: too short for a Notator song" },
        { "magic.son", wrongMagic, "Notator-Datei nicht lesbar: kein Notator-Kopf" },
        { "broken.pat", notator::patternFile ({ { "One", 0, false, notator::note (0, 96, 60), false } }), "Notator-Datei nicht lesbar: not a Notator pattern" },
        { "tiny.cub", Bytes (5, 0), "KCS-Datei nicht lesbar: keine KCS-Datei" },
        { "timing.all", kcs::write (unknownResolution), "KCS-Datei nicht lesbar: Zeitauflösung unbekannt" },
        { "empty.all", kcs::write (empty), "KCS-Datei ohne lesbare Note" },
        { "other.all", Bytes (100, 1), "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch" },
        { "tiny.all", Bytes (5, 0), "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch" },
        { "Song.arr", Bytes (100, 1), "Cubase-Songdatei nicht lesbar: Leser fuer Cubase-Songs fehlt noch" },
        { "silent.sng", pro24::write ({}), "Pro-24-.sng-Datei ohne lesbare Note" },
        { "silent.son", notator::write ({}), "Notator-Datei ohne lesbare Note" },
    };
    // Even a file that cannot be read must print a line that parses, as inspectFile checks this
    // too. The error text is compared in full, so any change to its wording in the tool must be
    // repeated here.
    for (const auto& c : cases)
    {
        const auto line = inspectFile (folder, c.name, c.bytes);
        EXPECT_EQ (line.exitCode, 1) << c.name;
        EXPECT_EQ (text (line.value.member ("errorCode")), c.error) << c.name;
    }
}
} // namespace
