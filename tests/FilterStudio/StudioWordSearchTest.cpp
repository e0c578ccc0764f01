/*
 * Follows the word search from the typed text to the clip ids that are left. The first four tests
 * need no library: they parse text into terms, combine ready-made hit sets, label the shown words
 * and widen hits through an index built by hand. The fixture tests then store two projects, read
 * them back into data, and pass its search index to searchStudioWords with the reader and a
 * callback that loads the project search. Their expected ids come from SQL on the stored rows, so
 * no test relies on the ids the library happens to give out.
 */
#include "Library/StudioFixture.h"

#include "FilterStudio/StudioData.h"
#include "FilterStudio/StudioWordSearch.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using Ids = std::set<std::int64_t>;

TEST (StudioWordSearch, BlanksAndPunctuationAreNoSearchButSymbolsAreTerms)
{
    // No text and blanks alone both give an empty term list, which matchStudioTerms takes as
    // "everything passes".
    EXPECT_TRUE (parseStudioSearch ("").empty());
    EXPECT_TRUE (parseStudioSearch ("   ").empty());
    // A no-break space passes the parser as a word but holds nothing to look for.
    EXPECT_TRUE (parseStudioSearch (juce::String::fromUTF8 ("\xc2\xa0 !! \xe3\x80\x80")).empty());
    // An emoji holds no letter, yet names hold it: it is looked for as it is.
    const auto emoji = parseStudioSearch (juce::String::fromUTF8 ("\xf0\x9f\x98\x80 \xe2\x99\xaa"));
    // Asserted, as the lines below index into the list and would read past the end of a shorter
    // one.
    ASSERT_EQ (emoji.size(), 2u);
    EXPECT_EQ (emoji[0].text, "\xf0\x9f\x98\x80");
    EXPECT_EQ (emoji[1].text, "\xe2\x99\xaa");

    // Four pieces go in and three terms come out, as the lone no-break space is dropped. The minus
    // leaves the text and becomes the kind, the quotes become the phrase flag, and the blank
    // inside the quotes stays.
    const auto terms = parseStudioSearch (juce::String::fromUTF8 ("kick \xc2\xa0 -\xc3\xa9t\xc3\xa9 \"deep bass\""));
    ASSERT_EQ (terms.size(), 3u);
    EXPECT_EQ (terms[0].text, "kick");
    EXPECT_EQ (terms[1].text, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ (terms[1].kind, search::Kind::excluded);
    EXPECT_EQ (terms[2].text, "deep bass");
    EXPECT_TRUE (terms[2].phrase);
}

TEST (StudioWordSearch, TermsCombineByTheirKinds)
{
    // The ids a search may return. A search of excluded terms alone subtracts from this set:
    // "-808" with the hits 3 and 9 leaves 1, 2, 4, 5 and 6, and the 9, which is not in the set,
    // has no effect.
    const Ids all { 1, 2, 3, 4, 5, 6 };
    struct Case
    {
        const char* text;
        // One set of hits for each term, in the order typed. Position alone ties a set to its
        // term, so a new row needs as many sets as its text has terms.
        std::vector<Ids> hits;
        Ids expected;
    };
    // The row "+bass +kick -snare hat" uses all the rules at once: bass and kick share 2, 3 and 4,
    // snare takes away 4, and of the 2 and 3 that remain only 3 is also among the hits of hat.
    const std::vector<Case> cases {
        { "+bass +sunset", { { 1, 2, 3 }, { 2, 3, 4 } }, { 2, 3 } },
        { "bass sub", { { 1, 2 }, { 2, 5 } }, { 1, 2, 5 } },
        { "kick -808", { { 1, 2, 3 }, { 3 } }, { 1, 2 } },
        { "-808", { { 3, 9 } }, { 1, 2, 4, 5, 6 } },
        // A must-term with optional ones keeps what has it and at least one of the others.
        { "+bass kick snare", { { 1, 2, 3, 4 }, { 1 }, { 4, 6 } }, { 1, 4 } },
        { "+bass kick", { { 1, 2 }, {} }, {} },
        { "+bass +kick -snare hat", { { 1, 2, 3, 4 }, { 2, 3, 4 }, { 4 }, { 3, 4, 5 } }, { 3 } },
        { "bass -bass", { { 1, 2 }, { 2 } }, { 1 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (matchStudioTerms (parseStudioSearch (c.text), c.hits, all), c.expected) << c.text;

    EXPECT_EQ (matchStudioTerms ({}, {}, all), all) << "no terms let everything pass";
}

TEST (StudioWordSearch, TheShownWordsGoMustOptionalNotWithTheirLabels)
{
    using Parts = std::vector<StudioWordPart>;
    // Each part is a label and a word. Without a must-term the first optional word has an empty
    // label and the next says OR; with one, several optional words begin with ONE OF.
    struct Case
    {
        const char* text;
        Parts parts;
    };
    // Within a group the typed order stays: "-808 hat +bass -909" becomes bass, hat, 808, 909. The
    // optional hat comes after the must-term and takes the label MUST, since it is the only
    // optional one.
    const std::vector<Case> cases {
        { "+bass +sunset", { { "MUST", "bass" }, { "MUST", "sunset" } } },
        { "bass sub", { { "", "bass" }, { "OR", "sub" } } },
        { "kick -808", { { "", "kick" }, { "NOT", "808" } } },
        // With a must-term a single optional one is required as well.
        { "kick +bass", { { "MUST", "bass" }, { "MUST", "kick" } } },
        { "+bass kick snare", { { "MUST", "bass" }, { "ONE OF", "kick" }, { "OR", "snare" } } },
        { "-808 hat +bass -909", { { "MUST", "bass" }, { "MUST", "hat" }, { "NOT", "808" }, { "NOT", "909" } } },
        { "!!!", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ (studioWordParts (parseStudioSearch (c.text)), c.parts) << c.text;
}

TEST (StudioWordSearch, AHitWidensToTheItemsOfItsTrackSampleAndProject)
{
    // Instrument uses share one id space with clips: their id is the row id in instrument_samples
    // plus this large offset, as instrumentUse() below computes it. Row 4 therefore can't be
    // mistaken for clip 4 in a set of ids.
    const std::int64_t use = 281474976710656 + 4;
    // The first list gives an item, its project and its track, with track 0 for an item on no
    // track. The second says that sample 50 is used by clip 3 and by the instrument use.
    const auto index = makeStudioSearchIndex ({ { 1, 10, 100 }, { 2, 10, 100 }, { 3, 11, 101 }, { use, 11, 0 } },
                                              { { 50, { 3, use } } });
    EXPECT_EQ (index.clipsByTrack.at (0), (std::vector<std::int64_t> { use })) << "an instrument on no track";

    StudioWordHits hits;
    // A word without hits widens to nothing, unlike a search without terms, which lets everything
    // through.
    EXPECT_TRUE (studioClipsForWord (index, hits).empty());
    hits.clips = { 2, 99 }; // 99: an inner clip, not in the snapshot
    EXPECT_EQ (studioClipsForWord (index, hits), (Ids { 2 }));
    hits = {};
    // Track 555 is not in the index and adds nothing; it must not raise an error either.
    hits.tracks = { 100, 555 };
    EXPECT_EQ (studioClipsForWord (index, hits), (Ids { 1, 2 }));
    hits = {};
    hits.samples = { 50 };
    EXPECT_EQ (studioClipsForWord (index, hits), (Ids { 3, use }));
    hits = {};
    // Hits of different sorts are united: project 11 brings clip 3 and the instrument use, and
    // clip 1, which is in project 10, comes in by itself.
    hits.projects = { 11 };
    hits.clips = { 1 };
    EXPECT_EQ (studioClipsForWord (index, hits), (Ids { 1, 3, use }));
}

// Two stored projects whose names overlap on purpose, so that a word can reach an item by several
// ways: "bass" is in a track name of both, "808" only in a clip name of the second, and
// "warehouse" only in a sample's file name.
class StudioWordLookUp : public StudioFixture
{
protected:
    void SetUp() override
    {
        StudioFixture::SetUp();
        auto sunset = project ("/m/Sunset Drive.als");
        sunset.tracks = { track ("t1", "Bass"), track ("t2", "Keys") };
        auto riff = notesClip ("t1", std::nullopt, { note ("0", "1", "40") });
        riff.name = "Riff";
        auto chords = notesClip ("t2", std::nullopt, { note ("0", "1", "60") });
        chords.name = "Chords";
        // No name is set on this clip, and the test below finds it by name IS NULL. The word
        // "warehouse" can thus reach it only through its sample.
        auto kick = externalAudio ("/s/Warehouse kick.wav");
        kick.trackDawId = "t2";
        sunset.clips = { riff, chords, kick };
        sunset.clipAnalyses.assign (3, knownAnalysis());
        InstrumentSample pad;
        // The same path as the kick clip, which gives this one sample two uses: a clip and an
        // instrument.
        pad.path = "/s/Warehouse kick.wav";
        pad.external = "true";
        pad.device = "ableton_simpler";
        pad.part = "sample";
        sunset.instrumentSamples = { pad };
        sunsetId = store (sunset);

        auto other = project ("/m/Night.als", std::string (64, 'b'));
        other.tracks = { track ("t1", "Sub Bass") };
        auto sub = notesClip ("t1", std::nullopt, { note ("0", "1", "30") });
        sub.name = "808 line";
        other.clips = { sub };
        other.clipAnalyses = { knownAnalysis() };
        otherId = store (other);

        // Reading comes first, as buildStudioData works on what it put into data. An error text
        // ends the set-up here.
        ASSERT_EQ (readStudioData (reader(), data, {}), "");
        buildStudioData (data, true);
    }

    // Searches with the index built in SetUp. The callback tells whether the project search could
    // be loaded: loadProjectSearch gives an error text, so an empty one means ready.
    StudioWordSearch search (const juce::String& text)
    {
        return searchStudioWords (reader(), text, data.searchIndex,
                                  [this] { return TonvikStudioQueries::loadProjectSearch (reader()).isEmpty(); });
    }

    // Inner clips are left out because the search gives back only items of the snapshot, which
    // doesn't hold them. The default condition "1" is true for every row.
    Ids clipsOf (std::int64_t projectId, const std::string& where = "1")
    {
        Ids ids;
        for (const auto& row : rows ("SELECT id FROM clips WHERE placement <> 'inner' AND project_id = " + std::to_string (projectId)
                                     + " AND " + where))
            ids.insert (std::stoll (*row[0]));
        return ids;
    }

    // SetUp stores a single instrument sample, so the query has one row; a second one would make
    // the result ambiguous.
    std::int64_t instrumentUse()
    {
        return 281474976710656 + number ("SELECT id FROM instrument_samples");
    }

    StudioData data;
    std::int64_t sunsetId = 0, otherId = 0;
};

TEST_F (StudioWordLookUp, WordsFindClipsThroughTheirTracksSamplesAndProjects)
{
    // The names are compared in full, so the track "Sub Bass" of the other project is not taken
    // here, although the word "bass" finds it.
    const auto bassTrack = "track_id = (SELECT id FROM tracks WHERE name = 'Bass')";
    const auto kickClip = clipsOf (sunsetId, "name IS NULL");
    auto sunsetItems = clipsOf (sunsetId);
    sunsetItems.insert (instrumentUse());
    auto kickItems = kickClip;
    kickItems.insert (instrumentUse());
    auto bassItems = clipsOf (sunsetId, bassTrack);
    const auto subBass = clipsOf (otherId);
    Ids allBass = bassItems;
    allBass.insert (subBass.begin(), subBass.end());
    auto bassOrKeys = allBass;
    bassOrKeys.merge (clipsOf (sunsetId, "track_id = (SELECT id FROM tracks WHERE name = 'Keys')"));

    struct Case
    {
        const char* text;
        Ids matches;
    };
    // "+bass +sunset" keeps what both words reach: bass also finds the clip of the second project,
    // but sunset does not. "-808" takes the only clip of the second project from the whole and
    // leaves the first project. "riff -bass" ends empty because Riff lies on the track Bass and is
    // excluded through it.
    const std::vector<Case> cases {
        { "warehouse", kickItems }, // a sample's name: its clip and its instrument use
        { "sunset", sunsetItems },  // a project's name: all of its items
        { "bass", allBass },        // track names
        { "+bass +sunset", bassItems },
        { "bass keys", bassOrKeys },
        { "-808", sunsetItems },
        { "riff -bass", {} },
    };
    for (const auto& c : cases)
    {
        const auto found = search (c.text);
        EXPECT_TRUE (found.active) << c.text;
        EXPECT_EQ (found.error, "") << c.text;
        EXPECT_EQ (found.matches, c.matches) << c.text;
    }

    // active tells "no search" from "nothing found": "riff -bass" above is active without matches,
    // while "!!!" holds no term and is not active.
    const auto none = search ("!!!");
    EXPECT_FALSE (none.active);
    EXPECT_TRUE (none.parts.empty());
    EXPECT_TRUE (none.matches.empty());
}

TEST_F (StudioWordLookUp, AFailedLookUpStopsTheSearch)
{
    denyReading (reader(), "search_fts");
    const auto names = search ("ba");
    EXPECT_TRUE (names.error.isNotEmpty());
    EXPECT_TRUE (names.matches.empty());
    denyReading (reader(), {});

    // The ban on search_fts is lifted before this, so the only cause of failure left is the
    // callback answering false.
    const auto projects = searchStudioWords (reader(), "bass", data.searchIndex, [] { return false; });
    EXPECT_EQ (projects.error, "could not prepare search");
    EXPECT_TRUE (projects.matches.empty());
    EXPECT_EQ (projects.parts.size(), 1u) << "the words are still known";
}
} // namespace
} // namespace tonvik::test
