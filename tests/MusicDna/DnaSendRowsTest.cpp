/*
 * A page in JSON form is turned into the rows that show a user what is sent, and a whole request
 * into indented plain text. The tests feed parsed JSON to rows, cardCount and text and compare the
 * results word for word, so a change of wording, order or spacing shows up here.
 */
#include "MusicDna/DnaSendRows.h"

#include <gtest/gtest.h>

namespace
{
juce::var parse (const char* json)
{
    return juce::JSON::parse (juce::String (json));
}

// Builds the names n1 to n<count> as JSON by hand. They need no escaping because they hold only a
// letter and digits.
juce::String namesPage (int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add ("\"n" + juce::String (i) + "\"");
    return "{\"cards\":[],\"project_names\":[" + names.joinIntoString (",") + "]}";
}
} // namespace

TEST (DnaSendRows, RowsOfAPage)
{
    const auto page = parse (R"({"cards":[
        {"group":"","title":"Lone","value":"1","detail_line":"","trend":"not tested"},
        {"group":"A","title":"Tempo","value":"120 BPM","detail_line":"median","trend":"Rising","detail":null},
        {"group":"A","title":"Keys","value":"C","detail_line":"","trend":"Stable"},
        {"group":"B","title":"Size","value":"9","detail_line":"","trend":"Stable"},
        {"group":"A","title":"Back","value":"2","detail_line":"","trend":"Stable"}],
      "more_about_your_songs":[
        {"title":"Length","value":"3 min","note":"","trend":"not tested","rows":[{"label":"short","count":"2"},{"label":"long","count":"1"}]},
        {"title":"Types","value":"none","note":"","trend":"not tested","rows":[]}],
      "about_you":{"my_music":"","want_to_explore":"jazz"}})");

    using Row = MusicDnaSendRow;
    // A row with an empty label is a heading. It appears when the group differs from that of the
    // card before, so "A" is listed again after "B", while the ungrouped first card gets none.
    // Empty answers such as my_music give no row.
    const std::vector<Row> expected {
        { "Lone", "1", "not tested" },
        { "", "A", "" },
        { "Tempo", "120 BPM, median", "Rising" },
        { "Keys", "C", "Stable" },
        { "", "B", "" },
        { "Size", "9", "Stable" },
        { "", "A", "" },
        { "Back", "2", "Stable" },
        { "", "More about your songs", "" },
        { "Length", "3 min (short: 2; long: 1)", "not tested" },
        { "Types", "none", "not tested" },
        { "", "About you", "" },
        { "What you want to explore", "jazz", "" },
    };
    EXPECT_EQ (DnaSendRows::rows (page, 0), expected);
    // Five cards plus two entries of more_about_your_songs; headings and the "About you" answers
    // don't count.
    EXPECT_EQ (DnaSendRows::cardCount (page), 7);
    EXPECT_EQ (DnaSendRows::cardCount (parse ("{\"cards\":[{},{}]}")), 2);
}

TEST (DnaSendRows, ProjectNames)
{
    // The total passed in is 5, below the 11 names on the page, and the text still says 11 of 11.
    // Only the first ten names are spelled out.
    const auto eleven = DnaSendRows::rows (parse (namesPage (11).toRawUTF8()), 5);
    ASSERT_EQ (eleven.size(), 2u);
    EXPECT_EQ (eleven[0], (MusicDnaSendRow { "", "Project names", "" }));
    EXPECT_EQ (eleven[1].text, "n1, n2, n3, n4, n5, n6, n7, n8, n9, n10, ... (11 of 11 names are sent, all of them in the copied text)");

    const auto cut = DnaSendRows::rows (parse (namesPage (300).toRawUTF8()), 412);
    EXPECT_TRUE (cut[1].text.endsWith ("(300 of 412 names are sent, all of them in the copied text)"));

    const auto few = DnaSendRows::rows (parse (namesPage (2).toRawUTF8()), 2);
    EXPECT_EQ (few[1].text, "n1, n2 (2 of 2 names are sent, all of them in the copied text)");
}

TEST (DnaSendRows, PlainText)
{
    // The empty foreign_note and the null detail leave no line. Each object in a list ends with a
    // blank line, so the two blank lines below close the "why" entry and then its card.
    const auto request = parse (R"({"lang":"en","mode":"overview","page":{"heading":"H","foreign_note":"",
        "cards":[{"title":"Tempo","detail":null,"why":[{"period":"2010"}]}],"project_names":["a","b"]}})");
    EXPECT_EQ (DnaSendRows::text (request), "lang: en\n"
                                            "mode: overview\n"
                                            "page:\n"
                                            "  heading: H\n"
                                            "  cards:\n"
                                            "    title: Tempo\n"
                                            "    why:\n"
                                            "      period: 2010\n"
                                            "\n"
                                            "\n"
                                            "  project_names:\n"
                                            "    - a\n"
                                            "    - b\n");
}
