/*
 * Tests how the view data of the Music DNA page becomes the JSON that is sent for a description.
 * One shared view holds a card for each rule on what is left out or how a detail is chosen, and
 * page turns it into a juce::var that request wraps with language and mode. Further tests cover
 * the folder labels in the count line and the selection of project names. Most expectations
 * compare serialized text, so the order of the properties is part of what is checked.
 */
#include "MusicDna/Summary/DnaSummaryPayload.h"

#include <gtest/gtest.h>

namespace
{
MusicDnaCard card (const juce::String& title, std::int32_t section)
{
    MusicDnaCard c;
    c.title = title;
    c.value = "v";
    c.section = section;
    return c;
}

// Builds five cards that each take another path. Tempo has a history and bars, Keys has bars and a
// section number beyond the two sections, Signature sounds holds sample names, Go-to instruments
// is excluded from the description, and Lonely has no detail at all.
MusicDnaViewData view()
{
    MusicDnaViewData data;
    data.title = "Your Music DNA";
    data.scope = "Filter: Beats. 12 songs.";
    data.sections = { "Your sound", "How you work" };

    MusicDnaHistory history;
    history.sentence = "Faster";
    history.rows = { { "2010", "3", "100" } };
    data.histories.push_back (history);
    MusicDnaBars bars;
    bars.note = "Keys";
    bars.rows = { { "C major", "4 songs", 4, "", false } };
    data.bars.push_back (bars);

    auto tempo = card ("Tempo", 0);
    tempo.trendWord = "Rising";
    tempo.historyIndex = 0;
    tempo.barsIndex = 0;
    data.cards.push_back (tempo);
    auto keys = card ("Keys", 9);
    keys.barsIndex = 0;
    data.cards.push_back (keys);
    auto sounds = card ("Signature sounds", 0);
    sounds.holdsSampleNames = true;
    data.cards.push_back (sounds);
    auto plugins = card ("Go-to instruments", 1);
    plugins.inDescription = false;
    data.cards.push_back (plugins);
    data.cards.push_back (card ("Lonely", 1));
    return data;
}

juce::String json (const juce::var& value)
{
    // The second argument asks JUCE for JSON on a single line, which the literal comparisons below
    // rely on.
    return juce::JSON::toString (value, true);
}
} // namespace

TEST (DnaSummaryPayload, CardsAndTheirDetails)
{
    // The false leaves out the card with sample names. With the excluded instruments card also
    // gone, three of the five cards remain: Tempo, Keys and Lonely.
    const auto page = DnaSummaryPayload::page (view(), false, {});
    const auto text = json (page);

    EXPECT_TRUE (text.startsWith ("{\"heading\": \"Your Music DNA\", \"count\": \"Filter: Beats. 12 songs.\", \"year_note\": \"\", "
                                  "\"foreign_note\": \"\", \"footnote\": \"\", \"cards\": ["))
        << text;
    const auto& cards = *page["cards"].getArray();
    ASSERT_EQ (cards.size(), 3) << "no plugin card, no sample names while they are off";
    // Tempo points to both a history and bars, and the history becomes its detail.
    EXPECT_EQ (json (cards[0]), "{\"group\": \"Your sound\", \"title\": \"Tempo\", \"value\": \"v\", \"detail_line\": \"\", "
                                "\"trend\": \"Rising\", \"detail\": {\"sentence\": \"Faster\", \"why\": [{\"period\": \"2010\", "
                                "\"songs\": \"3\", \"value\": \"100\"}], \"tests\": [], \"spread\": \"\", \"undated\": \"\"}}");
    // Section 9 does not exist, so the group is empty instead of an index out of range. An empty
    // trend word is sent as "not tested".
    EXPECT_EQ (json (cards[1]), "{\"group\": \"\", \"title\": \"Keys\", \"value\": \"v\", \"detail_line\": \"\", \"trend\": "
                                "\"not tested\", \"detail\": {\"sentence\": \"Keys\", \"note\": \"\", \"rows\": [{\"label\": "
                                "\"C major\", \"count\": \"4 songs\"}], \"columns\": []}}");
    EXPECT_TRUE (json (cards[2]).endsWith ("\"detail\": null}"));
    EXPECT_FALSE (page.hasProperty ("more_about_your_songs"));
    EXPECT_FALSE (page.hasProperty ("about_you"));
    EXPECT_FALSE (page.hasProperty ("project_names"));

    // With sample names allowed, Signature sounds joins the other three; the instruments card
    // still stays out.
    EXPECT_EQ (DnaSummaryPayload::page (view(), true, {})["cards"].getArray()->size(), 4);
}

TEST (DnaSummaryPayload, OptionalParts)
{
    DnaSummaryPayload::Extras extras;
    extras.extraCards.push_back ({ "Length", "3 min", "n", { { "short", "2" } } });
    extras.wantToExplore = "jazz";
    extras.projectNames = { "Song" };
    const auto page = DnaSummaryPayload::page (view(), false, extras);

    EXPECT_EQ (json (page["more_about_your_songs"]),
               "[{\"title\": \"Length\", \"value\": \"3 min\", \"note\": \"n\", \"trend\": \"not tested\", \"rows\": "
               "[{\"label\": \"short\", \"count\": \"2\"}]}]");
    // One filled field is enough for about_you to appear, and the other is then sent as an empty
    // string.
    EXPECT_EQ (json (page["about_you"]), "{\"my_music\": \"\", \"want_to_explore\": \"jazz\"}");
    EXPECT_EQ (json (page["project_names"]), "[\"Song\"]");

    const auto body = DnaSummaryPayload::request (page, "en", "overview");
    EXPECT_TRUE (body.startsWith ("{\"lang\": \"en\", \"mode\": \"overview\", \"page\": {\"heading\""));
    // The body has to stay on one line.
    EXPECT_FALSE (body.containsAnyOf ("\r\n"));
}

TEST (DnaSummaryPayload, FolderLabelsLeaveTheCountLine)
{
    struct Case
    {
        std::vector<std::pair<const char*, bool>> folders;
        const char* scope;
        const char* expected;
    };
    // Only selected folders are replaced. "Beat" is also the start of "Beats", so replacing it
    // blindly would turn "Beats" into "a folders". A selected folder without a name cannot be
    // found in the text, and the whole line is then dropped.
    const Case cases[] {
        { {}, "Filter: Beats. 12 songs.", "Filter: Beats. 12 songs." },
        { { { "Beats", true } }, "Filter: Beats. 12 songs.", "Filter: a folder. 12 songs." },
        { { { "Beat", true }, { "Beats", true } }, "Filter: Beat, Beats. 12 songs.", "Filter: a folder, a folder. 12 songs." },
        { { { "Beats", false } }, "Filter: Beats. 12 songs.", "Filter: Beats. 12 songs." },
        { { { "Beats", true }, { "", true } }, "Filter: Beats. 12 songs.", "" },
    };
    for (const auto& c : cases)
    {
        auto data = view();
        data.scope = c.scope;
        for (const auto& [name, selected] : c.folders)
            data.filter.folders.push_back ({ "/music/x", name, 3, selected });
        EXPECT_EQ (DnaSummaryPayload::countLineWithoutFolder (data), c.expected) << c.scope;
    }
}

TEST (DnaSummaryPayload, ProjectNames)
{
    std::vector<DnaSongRef> songs;
    for (int i = 0; i < 400; ++i)
    {
        DnaSongRef song;
        song.name = "Song " + std::to_string (i);
        song.modified = i;
        songs.push_back (song);
    }
    // These three songs are left out for one reason each: foreign, in an import folder, without a
    // name. That makes 400 - 3 = 397.
    songs[10].looksForeign = true;
    songs[11].inImportFolder = true;
    songs[12].name.clear();
    songs[399].name = std::string (100, 'x');

    std::int32_t total = 0;
    const auto names = DnaSummaryPayload::projectNames (songs, total);
    // The total counts the songs that qualify, before the list is cut to 300 names.
    EXPECT_EQ (total, 397);
    ASSERT_EQ (names.size(), 300);
    // Song 399 has the latest modified value, so it comes first, and its 100 characters are cut to
    // 80.
    EXPECT_EQ (names[0], juce::String (std::string (80, 'x')));
    EXPECT_EQ (names[1], "Song 398");

    // The byte budget stops at the name that crosses it, though later names are shorter.
    std::vector<DnaSongRef> long_;
    for (int i = 0; i < 4; ++i)
    {
        DnaSongRef song;
        song.name = i == 3 ? "short" : std::string (80, 'a' + i);
        song.modified = 10 - i;
        long_.push_back (song);
    }
    // These songs have the modified value 100 and so sort before the four above, which have 10
    // down to 7. They use 200 * 79 = 15800 bytes.
    for (int i = 0; i < 200; ++i)
        long_.insert (long_.begin(), DnaSongRef { 0, std::string (79, 'z'), {}, false, false, 100 });
    const auto cut = DnaSummaryPayload::projectNames (long_, total);
    EXPECT_EQ (total, 204);
    // The names in a and b bring the sum to 15960. The one in c would make it 16040 and ends the
    // list, so "short" is not taken although its 5 bytes would still fit.
    ASSERT_EQ (cut.size(), 202) << "15800 + 80 + 80 bytes fit, the next 80 do not";
    EXPECT_EQ (cut[201], juce::String (std::string (80, 'b')));
}
