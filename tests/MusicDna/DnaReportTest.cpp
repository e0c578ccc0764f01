/*
 * Checks the report as a page and as a file. viewData supplies one set of contents that
 * DnaReport::html turns into a single string, compared by fragments and by how often they occur.
 * DnaReport::write puts that page into a folder under a dated name and reports failure through an
 * empty File and the error text. The file tests fix the time zone and use a temporary folder each,
 * because names and file counts are compared exactly.
 */
#include "MusicDna/DnaReport.h"
#include "Library/Places/ReportPage.h"

#include "Support/LocalTimeIsUtc.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// The tests count the files in here, so they depend on the folder being empty at the start.
struct TempFolder
{
    juce::File folder { juce::String (tonvik::test::freshFolder ("dna-report").string()) };
};

// Value and detail are the same for every card; tests tell cards apart by title, section, state
// and tone.
MusicDnaCard card (const juce::String& title, std::int32_t section, const juce::String& state, MusicDnaCard::Tone tone)
{
    MusicDnaCard c;
    c.title = title;
    c.value = "120 BPM";
    c.detail = "median";
    c.state = state;
    c.tone = tone;
    c.section = section;
    return c;
}

// The three cards cover different paths: "Tempo" has a history, "Keys" has a state but no tone and
// no history, and "Lost" names section 7 although there are only two sections. The undated note is
// filled in so that its absence from the page means something.
MusicDnaViewData viewData()
{
    MusicDnaViewData data;
    data.title = "Your Music DNA";
    data.intro = "How you make music";
    data.scope = "All projects: 3 songs from 4 projects.";
    data.undatedNote = "1 song has no reliable year. Set it to see how your music changed over time.";
    data.footnote = "Each song counts once.";
    data.sections = { "Your sound", "How you work" };

    MusicDnaHistory history;
    history.title = "Tempo";
    history.state = "Rising";
    history.tone = MusicDnaCard::Tone::changed;
    history.unit = "BPM";
    history.dots = { { 2019, 100, false }, { 2021, 130, true } };
    history.rows = { { "2019", "1", "100" } };
    data.histories.push_back (history);

    auto tempo = card ("Tempo", 0, "Rising", MusicDnaCard::Tone::changed);
    tempo.historyIndex = 0;
    data.cards.push_back (tempo);
    data.cards.push_back (card ("Keys", 1, "Stable", MusicDnaCard::Tone::none));
    data.cards.push_back (card ("Lost", 7, "", MusicDnaCard::Tone::stable));
    return data;
}

// JUCE counts months from 0, so 2 is March. The time is given in UTC, and a test that expects
// 2024-03-07 in a file name also needs LocalTimeIsUtc.
juce::Time march7()
{
    return juce::Time (2024, 2, 7, 12, 0, 0, 0, false);
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int n = 0;
    for (int i = text.indexOf (part); i >= 0; i = text.indexOf (i + 1, part))
        ++n;
    return n;
}
} // namespace

TEST (DnaReport, PageHoldsHeadingCardsAndDetailsInOrder)
{
    // The empty summary has no headline, which is what keeps the description box out.
    const auto page = DnaReport::html (viewData(), "2024-03-07", {});

    EXPECT_TRUE (page.startsWith ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Your Music DNA 2024-03-07</title>"));
    EXPECT_TRUE (page.contains ("<style>" + DnaReport::styleSheet() + "</style>"));
    EXPECT_TRUE (page.contains ("<h1>Your Music DNA</h1><p class=\"dim\">2024-03-07</p><p class=\"soft\">How you make music</p>"
                                "<p>All projects: 3 songs from 4 projects.</p><h2>Your sound</h2>"));
    // The invitation to set years belongs to the tab only.
    EXPECT_FALSE (page.contains ("no reliable year"));
    EXPECT_FALSE (page.contains ("Why?")) << "no description box without a headline";

    EXPECT_TRUE (page.contains ("<div class=\"card\"><div class=\"dim\">Tempo<span class=\"state change\">Rising</span></div>"
                                "<div class=\"value\">120 BPM</div><div class=\"soft\">median</div></div>"));
    // The state word is shown even without a tone; only the class after "state " stays empty.
    EXPECT_TRUE (page.contains ("Keys<span class=\"state \">Stable</span>"));
    EXPECT_TRUE (page.contains ("<h3>Tempo <span class=\"change\">Rising</span></h3>"));
    EXPECT_TRUE (page.contains ("<table><tr><td>2019</td><td class=\"dim\">1</td><td>100</td></tr></table>"));

    // A card of no group has its detail box but no grid cell; one without detail an empty box.
    EXPECT_FALSE (page.contains (">Lost<"));
    // The two empty boxes belong to "Keys" and "Lost". The next count also matches these, so it
    // gives 3 together with the filled box for "Tempo".
    EXPECT_EQ (occurrences (page, "<div class=\"detail\"></div>"), 2);
    EXPECT_EQ (occurrences (page, "<div class=\"detail\">"), 3);
    EXPECT_TRUE (page.endsWith ("<p class=\"dim\">Each song counts once.</p></body></html>"));

    // The page has to work as a lone file, so it may not load anything. The one chart brings the
    // single "http", in its namespace.
    EXPECT_FALSE (page.contains ("<script"));
    EXPECT_FALSE (page.contains ("src="));
    EXPECT_EQ (occurrences (page, "http"), 1) << "only the SVG namespace";
    EXPECT_TRUE (page.contains ("xmlns=\"http://www.w3.org/2000/svg\""));
}

TEST (DnaReport, StyleSheetIsTheOneLine)
{
    // Compared character by character, so any change to the style has to be repeated here. The
    // page test can't catch one, as it takes its expectation from styleSheet itself.
    EXPECT_EQ (DnaReport::styleSheet(),
               "body{background:#17191c;color:#e6e8ea;font:14px/1.45 -apple-system,'Segoe UI',Helvetica,Arial,sans-serif;"
               "max-width:1000px;margin:24px auto;padding:0 20px}h1{font-size:24px;margin:0}h2{font-size:12px;"
               "letter-spacing:.06em;text-transform:uppercase;color:#8b9099;margin:22px 0 8px}h3{font-size:16px;"
               "margin:0 0 6px}.dim{color:#8b9099}.soft{color:#b4b9c0}.cards{display:grid;grid-template-columns:"
               "repeat(auto-fill,minmax(180px,1fr));gap:10px}.card,.detail{background:#212429;border:1px solid "
               "#333840;border-radius:6px;padding:10px 12px}.detail{margin-top:12px}.value{font-size:18px;"
               "font-weight:600;margin:2px 0}.state{float:right;font-weight:600}.change{color:#ff8c00}.unclear{"
               "color:#ecd23c}.stable{color:#b4b9c0}table{border-collapse:collapse;margin-top:8px}td{padding:2px "
               "14px 2px 0}.row{display:flex;align-items:center;gap:8px;margin:3px 0}.row .l{width:220px}.row .b{"
               "height:10px;border-radius:2px}");
}

// A headline brings in the box. The empty second paragraph is dropped rather than written as an
// empty element, while "Why?" and its list stay even without reasons.
TEST (DnaReport, DescriptionBox)
{
    MusicDnaSummaryText summary;
    summary.headline = "A <steady> hand";
    summary.paragraphs = { "One.", "", "Three." };
    summary.byline = "Overview, 2024-03-07";

    const auto page = DnaReport::html (viewData(), "2024-03-07", summary);
    EXPECT_TRUE (page.contains ("<div class=\"detail\"><h2>A &lt;steady&gt; hand</h2><p class=\"soft\">One.</p>"
                                "<p class=\"soft\">Three.</p><h3>Why?</h3><ul></ul><p class=\"dim\">Overview, 2024-03-07</p></div>"));

    summary.why = { "Fast" };
    EXPECT_TRUE (DnaReport::html (viewData(), "d", summary).contains ("<ul><li class=\"soft\">Fast</li></ul>"));
}

TEST (DnaReport, EscapesEveryTextOnce)
{
    EXPECT_EQ (exportReportHtmlInternal::escapeHtml ("&<>\"'"), "&amp;&lt;&gt;&quot;&#39;");
    // An ampersand is escaped even where it already begins an entity, so escaping a text twice
    // would show up on the page. That is why each text may pass through only once.
    EXPECT_EQ (exportReportHtmlInternal::escapeHtml ("&amp;"), "&amp;amp;");

    auto data = viewData();
    data.cards[0].title = "&<>\"'";
    EXPECT_TRUE (DnaReport::html (data, "d", {}).contains (">&amp;&lt;&gt;&quot;&#39;<span"));
}

TEST (DnaReport, WritesNewFilesAndNeverOverwrites)
{
    tonvik::test::LocalTimeIsUtc utc;
    TempFolder temp;
    auto data = viewData();
    // Carries a Windows line break and a two-byte character through to the file. CharPointer_UTF8
    // is needed because a plain char string is taken as ASCII by juce::String.
    data.intro = juce::String (juce::CharPointer_UTF8 ("line one\r\nline two \xc3\xa4"));

    juce::String error;
    const auto first = DnaReport::write (temp.folder, data, march7(), error, {});
    ASSERT_EQ (first.getFileName(), "Tonvik Music DNA 2024-03-07.html") << error;
    // Same folder and same day, so the name is already taken and gets "_2" instead of replacing
    // the first report.
    const auto second = DnaReport::write (temp.folder, data, march7(), error, {});
    EXPECT_EQ (second.getFileName(), "Tonvik Music DNA 2024-03-07_2.html");

    juce::MemoryBlock bytes;
    ASSERT_TRUE (first.loadFileAsData (bytes));
    const auto text = bytes.toString();
    // 0xEF is the first byte of a UTF-8 byte-order mark.
    EXPECT_NE ((unsigned char) bytes[0], 0xEF) << "no byte-order mark";
    EXPECT_FALSE (text.containsChar ('\r'));
    // Decoded as UTF-8 explicitly, to show that the character was stored as the same two bytes.
    EXPECT_TRUE (juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()).contains (juce::CharPointer_UTF8 ("two \xc3\xa4")));

    // Only the two reports are left: no temporary file behind.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 2);
    // The count above leaves hidden files out and this one includes them. Both being 2 means that
    // the reports are visible and nothing hidden is left beside them.
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

TEST (DnaReport, FailuresWriteNothing)
{
    tonvik::test::LocalTimeIsUtc utc;
    TempFolder temp;
    juce::String error;

    // The folder must already exist: write neither creates it nor leaves anything behind.
    const auto missing = temp.folder.getChildFile ("absent");
    EXPECT_EQ (DnaReport::write (missing, viewData(), march7(), error, {}), juce::File());
    EXPECT_EQ (error, "no folder " + missing.getFullPathName());
    EXPECT_FALSE (missing.exists());

    // A path that exists but is a file is turned down in the same way as a missing one.
    const auto plainFile = temp.folder.getChildFile ("plain");
    plainFile.replaceWithText ("x");
    EXPECT_EQ (DnaReport::write (plainFile, viewData(), march7(), error, {}), juce::File());
    EXPECT_TRUE (error.startsWith ("no folder "));

    // File permissions don't stop root, so the write below would succeed. The checks above have
    // run by then and still count.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const auto locked = temp.folder.getChildFile ("locked");
    locked.createDirectory();
    locked.setReadOnly (true);
    // Clears the text of the previous failure, so it can't be taken for the result of this one.
    error.clear();
    EXPECT_EQ (DnaReport::write (locked, viewData(), march7(), error, {}), juce::File());
    EXPECT_EQ (error, "could not write " + locked.getChildFile ("Tonvik Music DNA 2024-03-07.html").getFullPathName());
    // Made writable again before the count, which also allows the folder to be removed later.
    locked.setReadOnly (false);
    EXPECT_EQ (locked.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
