/*
 * Checks the mail that reports import failures: a mailto URL whose subject and body are built from
 * the runs, the program details and the home folder. Tests read the parameters back to compare
 * plain text, and take the escaped link where length or encoding matters. The body opens with four
 * header lines, the counts and a blank line, so the failures start at line index 6. Long lists are
 * cut to a length limit, and names from disk are put on one line with the home folder shortened.
 */
#include "UI/Import/ImportMail.h"

#include "Library/Web/TonvikWeb.h"

#include <gtest/gtest.h>

namespace
{
// `text` and `rawText` differ on purpose: the mail has to quote the raw reason, and "reworded"
// turning up in a body would show that it took the displayed one.
ImportFileView fileEntry (const juce::String& name, int state, const juce::String& reason = {})
{
    ImportFileView file;
    file.name = name;
    file.state = state;
    file.rawText = reason;
    file.text = "reworded " + reason;
    return file;
}

// The project counters keep their defaults, which the report shows as 0, unless a test sets them
// afterwards.
ImportRunView run (const juce::String& title, int state, std::vector<ImportFileView> files = {})
{
    ImportRunView view;
    view.title = title;
    view.state = state;
    view.files = std::move (files);
    return view;
}

juce::String parameter (const juce::URL& url, const juce::String& name)
{
    const int index = url.getParameterNames().indexOf (name);
    // The marker keeps a missing parameter apart from one that is present but empty.
    return index >= 0 ? url.getParameterValues()[index] : juce::String ("(absent)");
}

// Splits at \r\n only, so a lone \n that got in through a name stays inside its line and spoils
// the comparison. The text after the last break is always added, even if it is empty.
juce::StringArray bodyLines (const juce::URL& url)
{
    juce::StringArray lines;
    auto rest = parameter (url, "body");
    for (int at = rest.indexOf ("\r\n"); at >= 0; at = rest.indexOf ("\r\n"))
    {
        lines.add (rest.substring (0, at));
        rest = rest.substring (at + 2);
    }
    lines.add (rest);
    return lines;
}

const juce::String header = "Tonvik import report\r\nVersion: 1.4.0 (abcdef12, 2026-01-02)\r\nSystem: Linux\r\nLanguage: de\r\n";

juce::URL mail (const std::vector<ImportRunView>& runs, const juce::String& home = "/home/al")
{
    return ImportMail::build (runs, "1.4.0 (abcdef12, 2026-01-02)", "Linux", "de", home);
}
} // namespace

TEST (ImportMail, ListsCountsAndFailuresUnderTheHeader)
{
    struct Case
    {
        const char* what;
        std::vector<ImportRunView> runs;
        const char* subject;
        juce::String body;
    };

    // Counts are summed over the runs, 3 + 1 = 4 new projects, while the failed number comes from
    // the files in the failed state, one in each run. b.als was read and c.als skipped, so neither
    // is listed.
    auto counted = run ("Music", ImportRunState::done,
                        { fileEntry ("a.als", ImportFileState::failed, "Datei nicht lesbar: a.als"),
                          fileEntry ("b.als", ImportFileState::read), fileEntry ("c.als", ImportFileState::skipped, "unchanged") });
    counted.newProjects = 3;
    counted.changed = 2;
    counted.unchanged = 7;
    auto second = run ("Beats", ImportRunState::stopped, { fileEntry ("/home/al/Beats/x.cpr", ImportFileState::failed, "Cubase-Datei nicht lesbar: locked") });
    second.newProjects = 1;

    // The subject gives the number of failed files, and without any it speaks of a folder, even
    // when there are no runs. A failed folder gets its own line ahead of its files but doesn't
    // raise the failed count.
    const Case cases[] = {
        { "no runs", {}, "Tonvik import: a folder could not be read",
          header + "Projects: 0 new, 0 changed, 0 unchanged, failed: 0\r\n" },
        { "a folder that failed", { run ("Music", ImportRunState::failed) }, "Tonvik import: a folder could not be read",
          header + "Projects: 0 new, 0 changed, 0 unchanged, failed: 0\r\n\r\nFolder failed: Music" },
        { "failed files of two runs, the reasons as the scan gave them", { counted, second }, "Tonvik import: 2 could not be read",
          header + "Projects: 4 new, 2 changed, 7 unchanged, failed: 2\r\n\r\na.als: Datei nicht lesbar: a.als\r\n"
                   "~/Beats/x.cpr: Cubase-Datei nicht lesbar: locked" },
        { "a failed run with its failed file", { run ("Old", ImportRunState::failed, { fileEntry ("o.song", ImportFileState::failed, "x") }) },
          "Tonvik import: 1 could not be read",
          header + "Projects: 0 new, 0 changed, 0 unchanged, failed: 1\r\n\r\nFolder failed: Old\r\no.song: x" },
    };
    for (const auto& c : cases)
    {
        const auto url = mail (c.runs);
        EXPECT_EQ (url.toString (false), juce::String ("mailto:") + TonvikWeb::feedbackAddress()) << c.what;
        EXPECT_EQ (parameter (url, "subject"), c.subject) << c.what;
        EXPECT_EQ (parameter (url, "body"), c.body) << c.what;
        EXPECT_EQ (url.getParameterNames(), juce::StringArray ({ "subject", "body" })) << c.what;
    }
}

TEST (ImportMail, ManyFailuresAreCutToTheLinkLimitAndSummedUp)
{
    // Even the smallest count has to overflow the link, as the checks below expect fewer lines
    // than failures.
    for (const int count : { 60, 500, 10000 })
    {
        std::vector<ImportFileView> files;
        for (int i = 0; i < count; ++i)
            files.push_back (fileEntry ("/home/al/Projects/song " + juce::String (i) + ".als", ImportFileState::failed, "file is cut off"));
        const auto url = mail ({ run ("Projects", ImportRunState::done, files) });
        const auto link = url.toString (true);
        // Measured on the escaped link, in which a character such as & takes three places (%26).
        EXPECT_LE (link.length(), ImportMail::maxLinkLength) << count;

        const auto lines = bodyLines (url);
        // Takes off the six lines before the failures and the closing line after them. With 500
        // failures and n shown, that closing line has to say 500 - n.
        const int shown = lines.size() - 6 - 1;
        ASSERT_GT (shown, 0) << count;
        ASSERT_LT (shown, count) << count;
        EXPECT_EQ (lines[6], "~/Projects/song 0.als: file is cut off");
        EXPECT_EQ (lines[lines.size() - 1],
                   "... and " + juce::String (count - shown) + " more. Use \"Copy\" in the import window and paste the list.")
            << count;
        // One more file line (and a closing count that is no shorter) would not have fitted.
        const auto next = "~/Projects/song " + juce::String (shown) + ".als: file is cut off";
        // Guards the other side of the limit: a cut that comes too early would pass the length
        // check above but leave room for this line.
        EXPECT_GT (link.length() + juce::URL::addEscapeChars ("\r\n" + next, true).length(), ImportMail::maxLinkLength) << count;
    }
}

TEST (ImportMail, EveryFailureShownFitsWhenTheLinkIsShort)
{
    std::vector<ImportFileView> files;
    for (int i = 0; i < 5; ++i)
        files.push_back (fileEntry ("s" + juce::String (i) + ".als", ImportFileState::failed, "no marker"));
    const auto lines = bodyLines (mail ({ run ("P", ImportRunState::done, files) }));
    // 6 + 5 = 11 lines; a closing "... and more" line would make it 12.
    ASSERT_EQ (lines.size(), 11);
    EXPECT_EQ (lines[10], "s4.als: no marker");
}

TEST (ImportMail, NamesFromDiskCannotForgeLinesAndArriveEncoded)
{
    // Line breaks and tabs in a folder name, a file name and a reason. Each such character becomes
    // one space, so \r\n leaves two spaces and the tab one, and the body keeps 6 + 3 = 9 lines.
    const auto url = mail ({ run ("Mu\nsic", ImportRunState::failed,
                                  { fileEntry ("a&b?c%d#e.als", ImportFileState::failed, "bad"),
                                    fileEntry ("evil\r\nVersion: 0\t.als", ImportFileState::failed, "x\ny") }) });
    const auto link = url.toString (true);
    EXPECT_TRUE (link.contains ("a%26b%3Fc%25d%23e.als")) << link;
    // A bare # would begin the URL's fragment and end the body there. Likewise the first ? has to
    // be the one that opens the parameters.
    EXPECT_FALSE (link.contains ("#")) << link;
    EXPECT_EQ (link.indexOf ("?"), link.indexOf ("?subject=")) << link;

    const auto lines = bodyLines (url);
    ASSERT_EQ (lines.size(), 9) << parameter (url, "body");
    EXPECT_EQ (lines[6], "Folder failed: Mu sic");
    EXPECT_EQ (lines[7], "a&b?c%d#e.als: bad");
    EXPECT_EQ (lines[8], "evil  Version: 0 .als: x y");
    // indexOf() compares whole lines: the words may appear inside the file's line but not as a
    // line of their own.
    EXPECT_EQ (lines.indexOf ("Version: 0"), -1);
}

TEST (ImportMail, HomeFolderIsShownAsTilde)
{
    struct Case
    {
        const char* text;
        const char* home;
        const char* shown;
    };
    const Case cases[] = {
        { "/HOME/AL/x.als", "/home/al", "~/x.als" },
        { "/home/al2/x.als", "/home/al", "/home/al2/x.als" },
        { "/home/al", "/home/al", "~" },
        { "from /home/al/a to /Home/Al/b", "/home/al", "from ~/a to ~/b" },
        { "C:\\Users\\Al\\x.als", "c:/users/al", "~\\x.als" },
        { "/home/al/x", "\\home\\al", "~/x" },
        { "/home/al/home/al", "/home/al", "~~" },
        { "/home/al/x.als", "/", "/home/al/x.als" },
        { "/home/al/x.als", "", "/home/al/x.als" },
        { "", "/home/al", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ImportMail::withoutHome (juce::String::fromUTF8 (c.text), juce::String::fromUTF8 (c.home)),
                   juce::String::fromUTF8 (c.shown))
            << c.text << " with home " << c.home;
}
