/*
 * Feeds song files assembled in memory to readGoatTracker and checks the document, findings or
 * error that comes back. Songs of the newer layouts start as a GtSong that songBytes turns into
 * bytes, and a test alters either the struct or single bytes at offsets counted from the layout.
 * The older "GTS!" layout has its own builder, legacyBytes. The cut-off tests need the patterns to
 * be the last part of the file, so that dropping bytes from the end touches nothing else.
 */
#include "Core/Formats/C64/GoatTrackerSong.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/C64/GoatTrackerSongs.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// Several kinds of damage share this message, so a match proves that the file was refused but not
// by which rule.
constexpr const char* noLayout = "The GoatTracker file has an incomplete or inconsistent three-voice layout";

GoatTrackerRead readBytes (const Bytes& bytes)
{
    return readGoatTracker (bytes.data(), bytes.size());
}

TEST (GoatTrackerSong, IdentifierErrors)
{
    EXPECT_EQ (readGoatTracker (nullptr, 0).error, "The GoatTracker file is shorter than its four-byte identifier");
    const std::pair<std::string, std::string> cases[] {
        { "GTS", "The GoatTracker file is shorter than its four-byte identifier" },
        { "GTS6", "The .sng file does not have a supported GoatTracker identifier" },
        { "gts5", "The .sng file does not have a supported GoatTracker identifier" },
    };
    for (const auto& [text, error] : cases)
    {
        auto bytes = songBytes (simpleSong());
        bytes.erase (bytes.begin(), bytes.begin() + 4);
        bytes.insert (bytes.begin(), text.begin(), text.end());
        // Without this cut the "T" of "Tune" would become the fourth byte, and "GTST" would give
        // the unsupported text instead.
        if (text.size() < 4)
            bytes.resize (text.size());
        const auto read = readBytes (bytes);
        EXPECT_EQ (read.error, error) << text;
        EXPECT_FALSE (read.document) << text;
    }
}

TEST (GoatTrackerSong, AThreeVoiceSongReadsWithItsTextsOrdersAndPatterns)
{
    auto song = simpleSong ({ { 0x90, 0x0F, 0x06 }, { 0xBE } });
    song.name = "Tune   ";
    song.instruments = { "Bass", "" };
    const auto read = readBytes (songBytes (song));
    ASSERT_EQ (read.error, "");
    ASSERT_TRUE (read.document);
    const auto& doc = *read.document;
    EXPECT_EQ (doc.identifier, "GTS5");
    EXPECT_EQ (doc.name, "Tune");
    EXPECT_EQ (doc.author, "Author");
    EXPECT_EQ (doc.copyright, "");
    EXPECT_EQ (doc.voiceCount, 3u);
    ASSERT_EQ (doc.subtunes.size(), 1u);
    ASSERT_EQ (doc.subtunes[0].orders.size(), 3u);
    // The length byte is dropped, while the end mark and the restart position stay in the entries.
    EXPECT_EQ (doc.subtunes[0].orders[0].entries, (Bytes { 0x00, 0xFF, 0x00 }));
    EXPECT_EQ (doc.instrumentNames, (std::vector<std::string> { "Bass", "" }));
    ASSERT_EQ (doc.patterns.size(), 1u);
    ASSERT_EQ (doc.patterns[0].size(), 2u) << "the end row is not stored";
    EXPECT_EQ (doc.patterns[0][0].command, 0x0F);
    EXPECT_EQ (doc.patterns[0][0].data, 0x06);
    EXPECT_TRUE (read.findings.empty());

    song.name = std::string (32, ' ');
    EXPECT_EQ (readBytes (songBytes (song)).document->name, "") << "a field of blanks";
}

TEST (GoatTrackerSong, ASongCutInsideItsPatternsKeepsTheWholeOnes)
{
    auto song = simpleSong();
    song.patterns.push_back ({ { 0x93 }, { 0x95 } });
    const auto whole = songBytes (song);

    auto cut = whole;
    // The second pattern takes 1 + 3 * 4 = 13 bytes, so one byte of its end row is left.
    cut.resize (cut.size() - 3);
    const auto read = readBytes (cut);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->voiceCount, 3u);
    EXPECT_EQ (read.document->patterns.size(), 1u);
    EXPECT_EQ (read.findings, (std::vector<ImportFinding> { { "goattracker_muster_unlesbar", "A pattern row was cut off", 1 } }));

    // A row count of 0 after a whole pattern ends the patterns there, whatever follows.
    auto zero = whole;
    const auto secondPattern = whole.size() - 13;
    // Guards the offset: the count is two rows plus the end row, and with a changed song the next
    // line could overwrite some other byte.
    ASSERT_EQ (zero[secondPattern], 3);
    zero[secondPattern] = 0;
    EXPECT_EQ (readBytes (zero).findings.size(), 1u);
    EXPECT_EQ (readBytes (zero).document->patterns.size(), 1u);

    auto withoutSecond = whole;
    withoutSecond.resize (secondPattern);
    EXPECT_EQ (readBytes (withoutSecond).document->patterns.size(), 1u) << "the file ends where a pattern is due";

    auto insideFirst = whole;
    // Cuts into the end row of the first pattern. A cut is accepted only behind at least one whole
    // pattern, and none is left here.
    insideFirst.resize (secondPattern - 2);
    EXPECT_EQ (readBytes (insideFirst).error, noLayout);

    auto longer = whole;
    longer.push_back (0);
    EXPECT_EQ (readBytes (longer).error, noLayout) << "one byte too many is no cut-off";
}

TEST (GoatTrackerSong, LayoutChecks)
{
    const auto whole = songBytes (simpleSong());
    // The identifier and three 32-byte texts fill 100 bytes, so the subtune count is at 100 and
    // the first order list at 101: length, entry, end mark, restart. Three such lists put the
    // instrument count at 113. With no instruments, four table bytes follow and the pattern count
    // is at 118.
    const auto firstOrder = 101;
    const struct
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } cases[] = {
        { "no subtune", 100, 0 },
        { "33 subtunes", 100, 33 },
        { "order list of length 0", firstOrder, 0 },
        { "last entry is no end mark", firstOrder + 2, 0x01 },
        { "restart on the end mark", firstOrder + 3, 1 },
        { "64 instruments", firstOrder + 12, 64 },
        { "209 patterns", firstOrder + 17, 209 },
    };
    // With 209 patterns the file could otherwise pass as a song that ends where its second pattern
    // is due, so that case depends on the count itself being refused. A restart of 1 points at the
    // end mark, because the single entry is position 0.
    for (const auto& c : cases)
    {
        auto bytes = whole;
        bytes[c.at] = c.value;
        EXPECT_EQ (readBytes (bytes).error, noLayout) << c.what;
    }

    auto endRowFirst = simpleSong ({ { 0xFF }, { 0x90 } });
    EXPECT_EQ (readBytes (songBytes (endRowFirst)).error, noLayout) << "the end row is not the last row";
    auto onlyEndRow = simpleSong ({});
    EXPECT_EQ (readBytes (songBytes (onlyEndRow)).error, noLayout) << "a pattern of only its end row";
}

TEST (GoatTrackerSong, SixVoicesAreToldFromThreeByWhichLayoutFits)
{
    GtSong six;
    six.subtunes = { std::vector<Bytes> (6, orderList ({ 0x00 }, 0)) };
    six.patterns = { { { 0x90 } } };
    const auto read = readBytes (songBytes (six));
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->voiceCount, 6u);
    EXPECT_EQ (read.document->subtunes[0].orders.size(), 6u);

    // Bytes after the third order list that read as three more lists and a pattern, and also
    // as two instruments, empty tables and a whole pattern followed by a cut-off one.
    auto both = songBytes (simpleSong());
    both.resize (101 + 3 * 4);
    // Six voices: three lists of 4 bytes, then an instrument count of 1. Three voices: the first 2
    // is the instrument count, and the other 12 bytes begin the 50 bytes of two instruments.
    const Bytes tail = { 2, 0, 0xFF, 0, 2, 0, 0xFF, 0, 2, 0, 0xFF, 0, 1 };
    both.insert (both.end(), tail.begin(), tail.end());
    // Six voices: one instrument of 25 bytes and four empty tables, so the 1 and 6 that follow are
    // the pattern count and the row count.
    both.insert (both.end(), 25 + 4, 0);
    both.insert (both.end(), { 1, 6 });
    both.insert (both.end(), 11, 0);
    // Six voices: the 11 zeros and these 13 bytes make six rows, the last starting with 0xFF.
    // Three voices: the last 4 of those zeros are the tables, then come 2 patterns, one of two
    // rows and one whose row count is 0.
    both.insert (both.end(), { 2, 2, 0x60, 0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0 });
    EXPECT_EQ (readBytes (both).error, "The GoatTracker file fits both the three-voice and the six-voice layout");
}

TEST (GoatTrackerSong, Gts2HasThreeTablesAndNoCutOffEnding)
{
    auto song = simpleSong();
    song.identifier = "GTS2";
    song.patterns.push_back ({ { 0x93 } });
    const auto whole = songBytes (song);
    const auto read = readBytes (whole);
    ASSERT_TRUE (read.document) << read.error;
    EXPECT_EQ (read.document->patterns.size(), 2u);

    auto cut = whole;
    // The first pattern is still whole, which would be enough for a "GTS5" file to be read with a
    // finding.
    cut.resize (cut.size() - 2);
    EXPECT_EQ (readBytes (cut).error, "The GTS2 file does not end exactly after its legacy layout");
}

/** A legacy song of one subtune with the given 3-byte rows as its only pattern. */
Bytes legacyBytes (const Bytes& rows, std::size_t trailer = goattracker::legacyTrailerBytes)
{
    Bytes out = { 'G', 'T', 'S', '!' };
    appendText (out, "Old", 32);
    appendText (out, "", 64);
    out.push_back (1);
    for (int v = 0; v < 3; ++v)
        out.insert (out.end(), { 2, 0x00, 0xFF, 0x00 });
    for (std::size_t i = 0; i < goattracker::legacyInstruments; ++i)
    {
        out.insert (out.end(), 7, 0);
        out.push_back (i == 0 ? 2 : 0); // the first instrument carries two more bytes
        appendText (out, i == 0 ? "Lead" : "", 16);
        if (i == 0)
            out.insert (out.end(), { 9, 9 });
    }
    out.push_back (1);
    // Legacy patterns give their size in bytes, not rows: ten rows of 3 bytes are stored as 30.
    out.push_back (static_cast<std::uint8_t> (rows.size()));
    out.insert (out.end(), rows.begin(), rows.end());
    out.insert (out.end(), trailer, 0);
    return out;
}

TEST (GoatTrackerSong, LegacyRowsAreTranslated)
{
    const Bytes rows = { 0x00, 0x00, 0, 0x5C, 0x00, 0, 0x5D, 0x00, 0, 0x5E, 0x00, 0, 0x5F, 0x00, 0, 0xA0, 0x00, 0,
                         0x00, 0x2F, 0xF3, 0x00, 0x2F, 0x06, 0x00, 0x0D, 0x44, 0xFF, 0x00, 0x00 };
    const auto read = readBytes (legacyBytes (rows));
    ASSERT_TRUE (read.document) << read.error;
    const auto& doc = *read.document;
    EXPECT_EQ (doc.identifier, "GTS!");
    EXPECT_EQ (doc.voiceCount, 3u);
    EXPECT_EQ (doc.name, "Old");
    ASSERT_EQ (doc.instrumentNames.size(), 31u);
    EXPECT_EQ (doc.instrumentNames[0], "Lead");
    ASSERT_EQ (doc.patterns.size(), 1u);
    const auto& p = doc.patterns[0];
    ASSERT_EQ (p.size(), 9u);
    // A legacy note is raised by 0x60 within one byte: 0x5C becomes 0xBC, and 0xA0 becomes 0x100,
    // of which 0x00 is left. The exception is 0x5F, which gives 0xBD like 0x5D.
    const std::uint8_t notes[] = { 0x60, 0xBC, 0xBD, 0xBE, 0xBD, 0x00 };
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ (p[i].note, notes[i]) << "row " << i;
    // The second byte packs the instrument above three command bits: 0x2F is instrument 5 with
    // command 7. The data byte decides what command 7 becomes: 0xF3 gives 0x0D with 0x03, and 0x06
    // gives 0x0F with 0x06.
    EXPECT_EQ (p[6].instrument, 5);
    EXPECT_EQ (p[6].command, 0x0D);
    EXPECT_EQ (p[6].data, 0x03);
    EXPECT_EQ (p[7].command, 0x0F);
    EXPECT_EQ (p[7].data, 0x06);
    EXPECT_EQ (p[8].instrument, 1);
    EXPECT_EQ (p[8].command, 0x0A) << "legacy command 5";
    EXPECT_EQ (p[8].data, 0x44);

    for (const auto trailer : { goattracker::legacyTrailerBytes - 1, goattracker::legacyTrailerBytes + 1 })
        EXPECT_EQ (readBytes (legacyBytes (rows, trailer)).error, "The GTS! file does not end exactly after its legacy layout") << trailer;
}
} // namespace
