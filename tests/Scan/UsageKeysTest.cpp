/*
 * Checks the short keys that stand for error texts and the fingerprint that stands for one state
 * of a project file. reasonOfError is run over a table of texts in English and German. For the
 * fingerprint, hashOf is pinned down first, so that the last test can use it to build the value it
 * expects from UsageFingerprint::of.
 */
#include "Support/TestSupport.h"

#include "Scan/UsageFingerprint.h"
#include "Scan/UsageKeys.h"

#include <gtest/gtest.h>

TEST (UsageKeys, EachErrorTextGetsTheKeyOfItsFirstMatchingRule)
{
    struct Case
    {
        const char* error;
        const char* key;
    };
    // Several texts fit more than one rule and hold the order of the rules in place. "header
    // partially read" gives reader and not bad_header, and "File not readable" alone gives
    // file_read, but reader with a format's name in front. A new or moved rule has to leave these
    // pairs as they are.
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
    // The hash so far is multiplied by 101 and the next character added: 97 * 101 + 98 = 9895.
    EXPECT_EQ (UsageFingerprint::hashOf ("ab"), 101u * 97u + 98u);
    // The two bytes \xc3\xbc are one character, ü, and enter the hash as the single code point
    // 252.
    const auto text = juce::String (juce::CharPointer_UTF8 ("/m\xc3\xbcsik/Lied.als|12|34|1.4.2"));
    EXPECT_EQ (UsageFingerprint::hashOf (text), static_cast<std::uint64_t> (text.hashCode64()));
}

TEST (UsageFingerprint, ChangesWithTheFileAndTheVersionButNotWithTheLetterCaseOfThePath)
{
    const auto folder = juce::File (tonvik::test::freshFolder ("prints").string());
    const auto file = folder.getChildFile ("Song.ALS");
    ASSERT_TRUE (file.replaceWithText ("1234"));
    // Set after writing, which would otherwise leave the current time. Whole seconds survive even
    // where milliseconds are dropped.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time (1700000000000)));

    const auto print = UsageFingerprint::of (file, "1.4.2");
    // Path in lower case, size in bytes (4 for "1234"), time in milliseconds and version, joined
    // by bars.
    const auto expected = folder.getFullPathName().toLowerCase() + "/song.als|4|1700000000000|1.4.2";
    EXPECT_EQ (print, juce::String::toHexString (static_cast<juce::int64> (UsageFingerprint::hashOf (expected))));
    EXPECT_EQ (print, print.toLowerCase());
    EXPECT_FALSE (print.startsWith ("0"));

    EXPECT_NE (UsageFingerprint::of (file, "1.4.3"), print);
    const auto lowerCase = folder.getChildFile ("song.als");
    ASSERT_TRUE (file.moveFileTo (lowerCase));
    // Set again so that the letter case of the name is the one difference from the first print.
    ASSERT_TRUE (lowerCase.setLastModificationTime (juce::Time (1700000000000)));
    EXPECT_EQ (UsageFingerprint::of (lowerCase, "1.4.2"), print);
    ASSERT_TRUE (lowerCase.setLastModificationTime (juce::Time (1700000001000)));
    EXPECT_NE (UsageFingerprint::of (lowerCase, "1.4.2"), print);
}
