/*
 * Pins the keys that error texts and file extensions turn into, and the fingerprint made of a file
 * and a version. An error text becomes a reason key and an extension a format key; scanReason
 * joins the two into a dotted key, and errors() lists such keys in a fixed order. The fingerprint
 * tests first check the hash alone and then the text that goes into it. The expected keys are
 * written out as literals, so renaming one of them breaks a test here.
 */
#include "Support/TestSupport.h"

#include "Scan/Road/UsageFingerprint.h"
#include "Scan/Road/UsageKeys.h"

#include <gtest/gtest.h>

TEST (UsageKeys, EachErrorTextGetsTheKeyOfItsFirstMatchingRule)
{
    struct Case
    {
        const char* error;
        const char* key;
    };
    // The rows expect thirteen different keys, as many as reasons() holds, from English and German
    // wordings. Near twins show how narrow a rule is: "File not readable: /x.als" is file_read,
    // but "DAWproject file not readable: no Project" is reader.
    const Case cases[] {
        { "LUNA database is cut off", "truncated" },
        { "LUNA database is cut off at page 3", "reader" }, // the LUNA rule comes before the cut-off rule
        { "LUNA root table missing", "reader" },
        { "Audio warp markers are invalid", "audio" },
        { "Arrangement audio clip 3 excluded: no file", "audio" },
        { "Arrangement audio clip 3 has no file", "other" },
        { "Sonar audio offsets unknown", "audio" },
        { "File not readable: /x.als", "file_read" },
        { "Datei nicht lesbar: /x.als", "file_read" },
        { "DAWproject file not readable: no Project", "reader" },
        { "corrupt Mixcraft block tree", "reader" },
        { "Unbekannte Endung: x.foo", "other" },
        { "Project is locked by its owner", "locked" },
        { "the locked xml part", "locked" }, // before the XML rule
        { "Reason file not readable: song stored encrypted", "locked" }, // before the reader rule
        { "Datei abgeschnitten", "truncated" },
        { "ProjectData is missing in the bundle", "no_data" },
        { "unknown CPR header", "bad_header" },
        { "Cubase-Songdatei nicht lesbar: Kopf", "song_file" },
        { "unclear which alternative is active", "ambiguous" },
        { "Nicht entpackbar: x", "unpack" },
        { "Archiv enthaelt zu viele Dateien", "unpack" },
        { "bad xml near line 3", "xml" },
        { "Converted project has no tracks", "convert" },
        { "Spur nicht umwandelbar", "convert" },
        { "Session audio is broken", "audio" },
        { "Sample resolution failed", "audio" },
        { "Spur-Audio fehlt", "audio" },
        { "MorningDAW file not readable: Not a MorningDAW project", "reader" },
        { "header partially read", "reader" },
        { "Leser fuer ableton fehlt noch", "other" },
        { "", "other" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UsageKeys::reasonOfError (c.error), c.key) << c.error;
}

TEST (UsageFingerprint, TheHashIsTheFrameworksTextHashOverCodePoints)
{
    EXPECT_EQ (UsageFingerprint::hashOf (""), 0u);
    EXPECT_EQ (UsageFingerprint::hashOf ("a"), 97u);
    // Each step multiplies the value so far by 101 and adds the next code point, so "ab" gives 101
    // * 97 + 98 = 9895.
    EXPECT_EQ (UsageFingerprint::hashOf ("ab"), 101u * 97u + 98u);
    // The bytes c3 bc are one code point in UTF-8, so a hash taken over the bytes would differ
    // from the expected one here.
    const auto text = juce::String (juce::CharPointer_UTF8 ("/m\xc3\xbcsik/Lied.als|12|34|1.4.2"));
    EXPECT_EQ (UsageFingerprint::hashOf (text), static_cast<std::uint64_t> (text.hashCode64()));
}

TEST (UsageFingerprint, ChangesWithTheFileAndTheVersionButNotWithTheLetterCaseOfThePath)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("prints").string());
    const auto file = folder.getChildFile ("Song.ALS");
    ASSERT_TRUE (file.replaceWithText ("1234"));
    // The time is fixed because its milliseconds are part of the hashed text.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (1700000000000)));

    const auto print = UsageFingerprint::of (file, "1.4.2");
    // Path in lower case, size in bytes, modification time and version, joined by bars; the
    // content "1234" gives the 4.
    const auto expected = folder.getFullPathName().toLowerCase() + "/song.als|4|1700000000000|1.4.2";
    EXPECT_EQ (print, juce::String::toHexString (static_cast<juce::int64> (UsageFingerprint::hashOf (expected))));
    EXPECT_EQ (print, print.toLowerCase());
    // The hex text is not padded, so its length may vary from file to file.
    EXPECT_FALSE (print.startsWith ("0"));

    EXPECT_NE (UsageFingerprint::of (file, "1.4.3"), print);
    const auto lowerCase = folder.getChildFile ("song.als");
    ASSERT_TRUE (file.moveFileTo (lowerCase));
    // Set again so that the letter case of the name is the one thing that differs from the first
    // print.
    ASSERT_TRUE (lowerCase.setLastModificationTime (juce::Time (1700000000000)));
    EXPECT_EQ (UsageFingerprint::of (lowerCase, "1.4.2"), print);
    ASSERT_TRUE (lowerCase.setLastModificationTime (juce::Time (1700000001000)));
    EXPECT_NE (UsageFingerprint::of (lowerCase, "1.4.2"), print);
}

TEST (UsageKeys, TheReportListsHoldEveryFormatReasonAndFeatureOnce)
{
    EXPECT_EQ (UsageKeys::formats().size(), 26);
    EXPECT_EQ (UsageKeys::formats()[25], "other");
    EXPECT_EQ (UsageKeys::reasons().size(), 13);
    EXPECT_EQ (UsageKeys::features().size(), 11);

    const auto& errors = UsageKeys::errors();
    // Two general keys, then one block of 14 for each of the 26 formats: the unreadable key and 13
    // reasons, so 2 + 26 * 14 = 366. Block i starts at 2 + 14 * i, which puts acid at 2 and sonar
    // at 16.
    ASSERT_EQ (errors.size(), 366);
    EXPECT_EQ (errors[0], "app.unclean_exit");
    EXPECT_EQ (errors[1], "scan.not_written");
    EXPECT_EQ (errors[2], "scan.unreadable.acid");
    EXPECT_EQ (errors[3], "scan.reason.acid.file_read");
    EXPECT_EQ (errors[15], "scan.reason.acid.other");
    EXPECT_EQ (errors[16], "scan.unreadable.sonar");
    EXPECT_EQ (errors[365], "scan.reason.other.other");
    auto unique = errors;
    // Works on a copy, as errors() gives a const reference; false makes the comparison heed letter
    // case.
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), errors.size());
    // Tracker modules are counted locally but are no report format.
    EXPECT_FALSE (errors.contains ("scan.unreadable.tracker"));
}

TEST (UsageKeys, AnExtensionGetsTheFormatOfItsFirstRow)
{
    struct Case
    {
        const char* extension;
        const char* format;
    };
    // Letter case and leading dots do not matter, and a lone dot counts as no extension. The rows
    // reach 27 formats: the 26 of the report and tracker.
    const Case cases[] {
        { ".ALS", "ableton" },  { "als", "ableton" },     { "..als", "ableton" },     { "xrns", "renoise" }, // before the tracker test
        { ".xm", "tracker" },   { "MOD", "tracker" },     { ".cpr", "cubase" },       { "sng", "cubase" },
        { "npr", "nuendo" },    { "ptxt", "protools" },   { "acd-zip", "acid" },      { "wrk", "sonar" },
        { "mx10", "mixcraft" }, { "cub", "kcs" },         { "dp", "digitalperformer" }, { "mdproject", "morningdaw" },
        { "pat", "logic" },     { "logicx", "logic" },    { "sid", "c64" },           { "trkedit", "tracktion" },
        { "ses", "audition" },  { "mxprj", "maschine" },  { "song", "studioone" },    { "RPP", "reaper" },
        { "reedemo", "reason" }, { "luna", "luna" },      { "band", "garageband" },   { "xpa", "mpc" },
        { "dawproject", "dawproject" }, { "bwproject", "bitwig" }, { "flp", "flstudio" },
        { "", "other" },        { "wav", "other" },       { ".", "other" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (UsageKeys::formatOfExtension (c.extension), c.format) << c.extension;

    EXPECT_EQ (UsageKeys::scanReason (".ALS", "xml"), "scan.reason.ableton.xml");
    // A key is built for tracker too, although the report list has no unreadable key for it.
    EXPECT_EQ (UsageKeys::scanReason (".it", "reader"), "scan.reason.tracker.reader");
}
