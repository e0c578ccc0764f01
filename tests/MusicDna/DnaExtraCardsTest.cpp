/*
 * Feeds hand-made song extras to dnaExtraCards and compares the titles, values, notes and rows of
 * the cards as exact text. The small makers each fill one aspect of a song and leave the rest at
 * its defaults, so a song made for one card stays out of the counts of the others. Cards are
 * picked by position: length, structure, instrument types, track types. A new card in between
 * would shift the indexes in all tests here.
 */
#include "MusicDna/DnaExtraCards.h"

#include <gtest/gtest.h>

namespace
{
using Rows = std::vector<DnaExtraCard::Row>;

DnaSongExtras withBars (double bars)
{
    DnaSongExtras song;
    song.bars = bars;
    return song;
}

// Sets both flags, so each song made here counts under the section names and under the markers,
// even with an empty list.
DnaSongExtras withSections (std::vector<std::string> sections)
{
    DnaSongExtras song;
    song.hasMarkers = true;
    song.hasSections = true;
    song.sections = std::move (sections);
    return song;
}

DnaSongExtras withTracks (std::uint32_t notes, std::uint32_t audio)
{
    DnaSongExtras song;
    song.noteTracks = notes;
    song.audioTracks = audio;
    return song;
}
} // namespace

TEST (DnaExtraCards, NoSongsGiveFourEmptyCards)
{
    const auto cards = dnaExtraCards ({});
    ASSERT_EQ (cards.size(), 4u);
    EXPECT_EQ (cards[0].title, "Arrangement length");
    EXPECT_EQ (cards[0].value, "Not known for any song");
    EXPECT_EQ (cards[0].note, "Bars from the start to the end of the last clip, not the playing time.");
    EXPECT_TRUE (cards[0].rows.empty());
    EXPECT_EQ (cards[1].title, "Song structure");
    EXPECT_EQ (cards[1].value, "Section names in 0 songs, markers in 0 songs");
    EXPECT_TRUE (cards[1].rows.empty());
    EXPECT_EQ (cards[2].title, "Detected instrument types");
    EXPECT_EQ (cards[2].value, "Detected in 0 songs");
    EXPECT_TRUE (cards[2].rows.empty());
    EXPECT_EQ (cards[3].title, "Track types");
    EXPECT_EQ (cards[3].value, "Of 0 songs with note or audio tracks");
    // Unlike the other cards, this one keeps its rows without any songs and shows them with zero.
    EXPECT_EQ (cards[3].rows, (Rows { { "only note tracks", "0 songs" }, { "only audio tracks", "0 songs" },
                                      { "note and audio tracks", "0 songs" } }));
}

TEST (DnaExtraCards, ArrangementLengthsFallIntoFourRanges)
{
    // The third song has no bars set, so it is missing from the count and from the median, which
    // is (32 + 33) / 2. Exactly 32 still belongs to the first range.
    const auto two = dnaExtraCards ({ withBars (32), withBars (33), DnaSongExtras {} });
    EXPECT_EQ (two[0].value, "Median 32.5 bars, of 2 songs with a known length");
    EXPECT_EQ (two[0].rows, (Rows { { "up to 32 bars", "1 song" }, { "over 32 to 64 bars", "1 song" },
                                    { "over 64 to 128 bars", "0 songs" }, { "over 128 bars", "0 songs" } }));

    // A length of 0 is a known length and falls into the first range. Sorted, the values are 0,
    // 64, 64.5, 128 and 200, so the middle one is 64.5; 64 and 128 stay in the range they close.
    const auto edges = dnaExtraCards ({ withBars (64), withBars (64.5), withBars (128), withBars (200), withBars (0) });
    EXPECT_EQ (edges[0].value, "Median 64.5 bars, of 5 songs with a known length");
    EXPECT_EQ (edges[0].rows, (Rows { { "up to 32 bars", "1 song" }, { "over 32 to 64 bars", "1 song" },
                                      { "over 64 to 128 bars", "2 songs" }, { "over 128 bars", "1 song" } }));
}

TEST (DnaExtraCards, SongStructureCountsPatternsThenSections)
{
    std::vector<DnaSongExtras> songs;
    // Eight patterns, of which five are shown: "intro - drop" three times, "verse - chorus" twice, six once.
    for (int i = 0; i < 3; ++i)
        songs.push_back (withSections ({ "intro", "drop" }));
    for (int i = 0; i < 2; ++i)
        songs.push_back (withSections ({ "verse", "chorus" }));
    // With the four-part pattern added last, these are the patterns that occur once. In byte order
    // "break", "bridge" and "build" come first and take the three places left after the two more
    // frequent ones.
    for (const char* other : { "outro", "bridge", "break", "build", "intro" })
        songs.push_back (withSections ({ other }));
    // An unclear song counts in the section names but adds no pattern and no key.
    auto unclear = withSections ({});
    unclear.sectionsUnclear = true;
    songs.push_back (unclear);
    // Markers without sections.
    DnaSongExtras markersOnly;
    markersOnly.hasMarkers = true;
    songs.push_back (markersOnly);
    // Each key once per song.
    songs.push_back (withSections ({ "verse", "chorus", "verse", "outro" }));

    const auto card = dnaExtraCards (songs)[1];
    // The names count 3 + 2 + 5 songs, the unclear one and the last one. The song with markers
    // only adds the thirteenth to the markers.
    EXPECT_EQ (card.value, "Section names in 12 songs, markers in 13 songs");
    // The rows with "has" are not cut to five. For "intro" the 3 songs with "intro - drop" and the
    // single "intro" make 4; "verse" gets 2 + 1, as its second place in the last song does not
    // count.
    EXPECT_EQ (card.rows, (Rows { { "intro - drop", "3 songs" },
                                  { "verse - chorus", "2 songs" },
                                  { "break", "1 song" },
                                  { "bridge", "1 song" },
                                  { "build", "1 song" },
                                  { "has intro", "4 songs" },
                                  { "has chorus", "3 songs" },
                                  { "has drop", "3 songs" },
                                  { "has verse", "3 songs" },
                                  { "has outro", "2 songs" },
                                  { "has break", "1 song" },
                                  { "has bridge", "1 song" },
                                  { "has build", "1 song" } }));
}

TEST (DnaExtraCards, LabelsAndTrackTypes)
{
    DnaSongExtras a, b, c;
    a.labels = { "drums", "bass" };
    b.labels = { "pad" };
    c.labels = { "pad", "drums", "bass" };
    // The three labelled songs have no tracks and the last song has none of either type, so only
    // three of the seven reach the track card.
    std::vector<DnaSongExtras> songs { a, b, c, withTracks (2, 0), withTracks (0, 1), withTracks (3, 4), withTracks (0, 0) };

    const auto cards = dnaExtraCards (songs);
    EXPECT_EQ (cards[2].value, "Detected in 3 songs");
    EXPECT_EQ (cards[2].rows, (Rows { { "bass", "2 songs" }, { "drums", "2 songs" }, { "pad", "2 songs" } }))
        << "equal counts keep their byte order";
    EXPECT_EQ (cards[2].note,
               "Detected from clip, track and folder names and from the notes. A missing type does not mean it is not used.");

    EXPECT_EQ (cards[3].value, "Of 3 songs with note or audio tracks");
    EXPECT_EQ (cards[3].rows, (Rows { { "only note tracks", "1 song" }, { "only audio tracks", "1 song" },
                                      { "note and audio tracks", "1 song" } }));
}
