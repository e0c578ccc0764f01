/*
 * Checks how archive bytes become a song tree: what is refused, which findings are noted, and
 * which lines are taken out on the way. Some tests go through the whole read, from the zip entry
 * and the version text to the finished song. Others call the two duplicate-line functions directly
 * on a parsed tree, one that removes the lines and one that tells whether they carried timing
 * commands.
 */
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoiseLookup.h"
#include "Core/Formats/Renoise/RenoiseSong.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

tonvik::RenoiseRead readBytes (const Bytes& bytes) { return tonvik::readRenoiseSong (bytes.data(), bytes.size()); }

std::string linesText (const std::vector<std::string>& indices)
{
    std::string lines;
    for (const auto& index : indices)
        lines += line (index, noteColumn ("C-4"));
    return lines;
}

// Both tracks get the same indices, so a count over the song is twice that of one track. The text
// in moreLines goes to the first track alone.
SongSpec withLines (const std::vector<std::string>& indices, const std::string& moreLines = "")
{
    SongSpec spec;
    spec.patterns = pattern ("64", patternTrack (linesText (indices) + moreLines) + patternTrack (linesText (indices)));
    return spec;
}

// Looks at the first pattern and returns the indices as text in document order, so 4 and 04 stay
// apart. The path and the index attributes must exist, because they are dereferenced unchecked.
std::vector<std::string> keptIndices (const tonvik::RenoiseSong& song, std::size_t track = 0)
{
    std::vector<std::string> indices;
    const auto* tracks = tonvik::renoise::firstPath (song.root, { "PatternPool", "Patterns", "Pattern", "Tracks" });
    const auto* lines = tonvik::renoise::firstChild (tracks->children.at (track), "Lines");
    for (const auto& kept : lines->children)
        indices.push_back (*kept.findAttribute ("index"));
    return indices;
}

TEST (RenoiseSong, WhatIsNoSongOfTheKnownFormIsRefusedWithOneText)
{
    const auto song = songText (SongSpec {});
    // The archive must hold Song.xml under exactly that name at its top level, with RenoiseSong as
    // the root. The version has to be a plain whole number: a plus sign, blanks, a fraction, empty
    // text and 99999999999, which does not fit 32 bits, are refused. In all these cases the caller
    // gets the same error, no song and no findings.
    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {
        { "no bytes", {} },
        { "no zip", bytesOf ("<RenoiseSong doc_version=\"63\"/>") },
        { "lower-case name", buildZip ({ { { "song.xml", bytesOf (song) } } }) },
        { "inside a folder", buildZip ({ { { "Folder/Song.xml", bytesOf (song) } } }) },
        { "not XML", xrnsOf ("<RenoiseSong doc_version=\"63\">") },
        { "other root", xrnsOf ("<Song doc_version=\"63\"/>") },
        { "no version", xrnsOf ("<RenoiseSong/>") },
        { "plus sign", xrnsOf (songText (SongSpec {}, "+63")) },
        { "leading blank", xrnsOf (songText (SongSpec {}, " 63")) },
        { "trailing blank", xrnsOf (songText (SongSpec {}, "63 ")) },
        { "fraction", xrnsOf (songText (SongSpec {}, "6.3")) },
        { "empty", xrnsOf ("<RenoiseSong doc_version=\"\"/>") },
        { "too large", xrnsOf (songText (SongSpec {}, "99999999999")) },
    };
    for (const auto& c : cases)
    {
        const auto read = readBytes (c.bytes);
        EXPECT_FALSE (read.song) << c.what;
        EXPECT_EQ (read.error, "not a Renoise song file") << c.what;
        EXPECT_TRUE (read.findings.empty()) << c.what;
    }

    // A minus sign is accepted, unlike a plus sign, so a negative version reads as a number and
    // raises no error.
    const auto negative = readBytes (xrnsOf (songText (SongSpec {}, "-4")));
    ASSERT_TRUE (negative.song);
    EXPECT_EQ (negative.song->docVersion, -4);
    EXPECT_EQ (negative.song->root.name, "RenoiseSong");
}

TEST (RenoiseSong, SongsNewerThanTheKnownFormatReadWithAFinding)
{
    SongSpec known;
    known.docVersion = 67;
    const auto read67 = readBytes (xrnsOf (songText (known)));
    ASSERT_TRUE (read67.song);
    EXPECT_TRUE (read67.findings.empty());

    // One step above 67 the song is still read in full, and the finding carries the version as
    // text.
    known.docVersion = 68;
    const auto read68 = readBytes (xrnsOf (songText (known)));
    ASSERT_TRUE (read68.song);
    EXPECT_EQ (read68.findings, (std::vector<tonvik::ImportFinding> { { "renoise_neuere_fassung", "68", 1 } }));
}

TEST (RenoiseSong, LinesWhoseIndexRepeatsInATrackAreAllDropped)
{
    // Both lines with index 4 go, not just the later one, which makes 2 lines in each of 2 tracks,
    // the 4 that are counted. Version 70 adds a second finding, which comes after the one for the
    // lines.
    auto spec = withLines ({ "0", "4", "4", "8" });
    spec.docVersion = 70;
    const auto read = readBytes (xrnsOf (songText (spec)));
    ASSERT_TRUE (read.song);
    EXPECT_EQ (keptIndices (*read.song), (std::vector<std::string> { "0", "8" }));
    EXPECT_EQ (keptIndices (*read.song, 1), (std::vector<std::string> { "0", "8" })) << "each track counts its own lines";
    EXPECT_EQ (read.findings, (std::vector<tonvik::ImportFinding> { { "renoise_zeile_doppelt", "4", 4 }, { "renoise_neuere_fassung", "70", 1 } }));

    // Three lines with index 4 go from each of the two tracks, so 6 are removed. The tree is
    // changed in place, and the return value is the number of lines taken out.
    auto three = songOf (withLines ({ "4", "4", "4", "04", "5" }));
    EXPECT_EQ (tonvik::removeRenoiseDuplicateLines (three.root), 6);
    EXPECT_EQ (keptIndices (three), (std::vector<std::string> { "04", "5" })) << "the index is compared as text";

    auto apart = songOf (withLines ({ "1", "2" }));
    EXPECT_EQ (tonvik::removeRenoiseDuplicateLines (apart.root), 0) << "the same index in two tracks is no duplicate";
    // A root without a PatternPool has no lines to compare, so the call returns 0 instead of
    // failing.
    tonvik::XmlNode noPool { "RenoiseSong", {}, {}, {} };
    EXPECT_EQ (tonvik::removeRenoiseDuplicateLines (noPool), 0);
}

TEST (RenoiseSong, RemovedLinesWithTimingCommandsAreNoted)
{
    // Whether a command counts can depend on the version: F1 does in 37 but not in 38. The name
    // must match as a whole, so ZLX is not taken for ZL, and ZK does not affect timing.
    const struct
    {
        const char* command;
        int docVersion;
        bool affects;
    } cases[] = {
        { "ZL", 63, true }, { "ZT", 63, true }, { "ZB", 63, true }, { "ZD", 63, true },
        { "F1", 37, true }, { "F1", 38, false }, { "F0", 20, true }, { "ZK", 63, false }, { "ZLX", 63, false },
    };
    for (const auto& c : cases)
    {
        // The command sits in the second effect column, behind 0A, so looking at the first column
        // alone would miss it. The other line with index 2 has no command, so one line of the pair
        // is enough.
        auto spec = withLines ({}, line ("2", "", effectColumn ("0A") + effectColumn (c.command)) + line ("2", ""));
        spec.docVersion = c.docVersion;
        const auto song = songOf (spec);
        EXPECT_EQ (tonvik::duplicateRenoiseLinesAffectTime (song.root, c.docVersion), c.affects) << c.command << " in " << c.docVersion;
    }

    auto once = withLines ({}, line ("2", "", effectColumn ("ZL")));
    EXPECT_FALSE (tonvik::duplicateRenoiseLinesAffectTime (songOf (once).root, 63)) << "a line that stays is not examined";

    // In a full read the flag has to be worked out before the duplicates are removed, because the
    // ZT disappears from the tree together with its line.
    auto spec = withLines ({}, line ("2", "", effectColumn ("ZT")) + line ("2", ""));
    const auto read = readBytes (xrnsOf (songText (spec)));
    ASSERT_TRUE (read.song);
    EXPECT_TRUE (read.song->duplicateLinesAffectTime);
}

TEST (RenoiseSong, SampleDataEntriesAreListedInDirectoryOrder)
{
    // An entry is listed if its path begins with SampleData/, compared with case, so
    // Other/SampleData and sampledata stay out while the bare folder entry stays in. The archive's
    // order is kept and not sorted, which is why Instrument01 comes before Instrument00.
    const auto read = readBytes (xrnsOf (songText (SongSpec {}), {
                                                                 { "SampleData/Instrument01 (b)/Sample00 (x).flac", bytesOf ("b") },
                                                                 { "Other/SampleData/c.wav", bytesOf ("c") },
                                                                 { "SampleData/", {} },
                                                                 { "sampledata/d.wav", bytesOf ("d") },
                                                                 { "SampleData/Instrument00 (a)/Sample00 (y).wav", bytesOf ("a") },
                                                             }));
    ASSERT_TRUE (read.song);
    EXPECT_EQ (read.song->sampleDataEntries, (std::vector<std::string> {
                                                 "SampleData/Instrument01 (b)/Sample00 (x).flac",
                                                 "SampleData/",
                                                 "SampleData/Instrument00 (a)/Sample00 (y).wav",
                                             }));
}
} // namespace
