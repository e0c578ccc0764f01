/*
 * Runs the screenshot tool as a separate program and checks the two things it gives back: the JSON
 * it prints and the picture it writes. The usual path is to build a library or a JSON input, call
 * a helper that runs the tool, read the texts from the JSON, then take the bounds from it and
 * count pixels of a palette colour inside them. The picture is thus tested against the tool's own
 * account of where things are, and a wrong place shows as a missing colour. Input is made anew in
 * the tests or read from fixed fixtures, so no test needs the result of another. Tests that open a
 * view skip themselves where canShowWindows() is false; the test of wrong arguments runs
 * regardless.
 */
#include "Core/Data/JsonReader.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "UI/Library/LibraryWidths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace
{
using namespace tonvik::test;

// Heights in pixels that turn a row number into a place in the picture: row r starts at 30 + 32 *
// r, so row 2 starts at 94. The MIDI table has taller rows and does not use rowHeight.
constexpr int headerHeight = 30, rowHeight = 32;
/** Small dim text seldom reaches its exact colour: a pixel counts when it is over halfway. */
constexpr int smallText = 40;

// Asks whether a display is named and whether python3 is at the path makeViewLibrary() starts it
// from. A display that is named but cannot be opened is not noticed here; the tool's exit code
// shows that later.
bool canShowWindows()
{
    return std::getenv ("DISPLAY") != nullptr && juce::File ("/usr/bin/python3").existsAsFile();
}

/** The library of the fixture script: its file and the uid of every project by its name. */
struct ViewLibrary
{
    // Lies below the script's folder at the fixed place data/Tonvik/tonvik.db, and is put together
    // here rather than read from the script's output.
    juce::File file;
    // The keys are the names the script prints, with folders, such as "Songs/A/My Song/My Song",
    // since the last part alone can occur twice. Tests look them up with at(), which throws on an
    // unknown name instead of going on with an empty uid.
    std::map<juce::String, juce::String> uids;
};

// The script gets the scan tool's path and a fresh folder, and prints a name, a tab and a uid per
// project. The checks in here are EXPECT and not ASSERT, because ASSERT returns without a value
// and so does not compile in a function that returns something.
ViewLibrary makeViewLibrary()
{
    const auto folder = juce::File (freshFolder ("view-library").string());
    const auto [output, code] = runTool ("/usr/bin/python3", { TONVIK_VIEW_LIBRARY_SCRIPT, "--scan", TONVIK_SCAN,
                                                               folder.getFullPathName() });
    EXPECT_EQ (code, 0) << output;
    ViewLibrary library { folder.getChildFile ("data/Tonvik/tonvik.db"), {} };
    juce::StringArray lines;
    lines.addLines (juce::String (output));
    // Lines without a tab are passed over, so the script may print other things as well. The split
    // is at the first tab: "P1/P1", a tab and "abc" store "abc" under "P1/P1".
    for (const auto& line : lines)
        if (line.contains ("\t"))
            library.uids[line.upToFirstOccurrenceOf ("\t", false, false)] = line.fromFirstOccurrenceOf ("\t", false, false);
    return library;
}

/** What the tool printed and the picture it wrote. */
struct Shot
{
    // Void when the output is not valid JSON. Indexing a void value gives void again and no crash,
    // so tests first assert that it is an object to get a clear failure.
    juce::var shown;
    // An image that is not valid when the file is missing or cannot be read as a picture; tests
    // that measure pixels rely on it being valid.
    juce::Image picture;
};

// The arguments come by value, as they are changed here: the library goes in at index 1, right
// behind the view's switch, so the switch must be first. { "--page", uid, "--tab", "1" } becomes
// --page, library, uid, --tab, 1, and then --out with the picture. The time zone is set for the
// whole test process and stays set after the call.
Shot viewshot (const juce::File& library, juce::StringArray view = { "--table" })
{
    // The Edited column shows local time.
    setenv ("TZ", "UTC", 1);
    // A new folder for each call, so a picture from an earlier run cannot be taken for this one's
    // when the tool writes none.
    const auto out = juce::File (freshFolder ("shot").string()).getChildFile ("view.png");
    view.insert (1, library.getFullPathName());
    view.addArray ({ "--out", out.getFullPathName() });
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, view);
    EXPECT_EQ (code, 0) << output;
    // A failed run is already recorded above but does not stop here. The caller gets whatever
    // could be read and has to check it before use.
    return { juce::JSON::parse (juce::String (output)), juce::ImageFileFormat::loadFrom (out) };
}

// Reads bounds written as [x, y, width, height]. Anything else gives an empty rectangle, in which
// pixelsNear() finds nothing, so a check for more than some number of pixels fails cleanly. A
// check for zero pixels would pass there, so it needs another check that shows the area exists.
juce::Rectangle<int> rectangleOf (const juce::var& bounds)
{
    if (! bounds.isArray() || bounds.size() != 4)
        return {};
    return { (int) bounds[0], (int) bounds[1], (int) bounds[2], (int) bounds[3] };
}

/** Pixels of the area near the colour. */
int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 24)
{
    // A pixel counts when red, green and blue are each within the tolerance; alpha is not
    // compared. With the default of 24, a channel of 100 accepts 76 to 124. The right and bottom
    // edges of the area are not part of it.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // The channels are bytes, but the subtraction below is done in int and does not wrap:
            // 10 minus 200 gives -190, and abs makes that 190.
            const auto p = image.getPixelAt (x, y);
            count += std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                             && std::abs (p.getBlue() - colour.getBlue()) <= tolerance
                         ? 1 : 0;
        }
    return count;
}

// Keeps the order of the JSON and also takes empty titles, so one comparison with a list checks
// the number, the order and the wording of the columns.
juce::StringArray columnTitles (const juce::var& shown)
{
    juce::StringArray titles;
    for (const auto& column : arrayOf (shown["columns"]))
        titles.add (column["title"].toString());
    return titles;
}

// Looks a column up by its id, which is not its position on screen. The end is exclusive: x 20 and
// width 80 give 20 to 100. An unknown id gives an empty range, so no pixel is found in it.
juce::Range<int> columnSpan (const juce::var& shown, int id)
{
    for (const auto& column : arrayOf (shown["columns"]))
        if ((int) column["id"] == id)
            return { (int) column["x"], (int) column["x"] + (int) column["width"] };
    return {};
}

/** The row whose Name cell reads `name`, or -1. */
int rowNamed (const juce::var& shown, const juce::String& name)
{
    // Cells are stored under the column's id as text, and "2" is the Name column. The match is
    // exact and the first one wins. Tests assert that the result is not -1 before they use it as a
    // row number.
    const auto& rows = arrayOf (shown["rows"]);
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]["2"].toString() == name)
            return i;
    return -1;
}

// Takes the column's id, not its position, and turns it into the property name: 6 reads the
// property "6". A row out of range or an id that is not there gives an empty text, which then
// shows as a mismatch.
juce::String cell (const juce::var& shown, int row, int column)
{
    return (arrayOf (shown["rows"]))[row][juce::Identifier (juce::String (column))].toString();
}

/** Pixels of the cell near the colour. */
int pixelsNear (const juce::Image& image, juce::Range<int> columns, int row, juce::Colour colour)
{
    // The area for row 2 begins at 30 + 2 * 32 = 94 and is 31 px high: the last pixel line belongs
    // to the separator and is left out. This fits a table in the picture's top left corner that is
    // not scrolled, as --table shows it.
    return pixelsNear (image, { columns.getStart(), headerHeight + row * rowHeight, columns.getLength(), rowHeight - 1 }, colour);
}
} // namespace

TEST (ViewshotTool, TableOfTheViewLibrary)
{
    // GTEST_SKIP returns from the function it is written in, so the check is repeated in the tests
    // themselves; inside a helper it would leave just the helper.
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    // Stops here when the script's output was not understood, before the at() calls below throw on
    // a missing name.
    ASSERT_EQ (library.uids.size(), 9u);
    const auto [shown, picture] = viewshot (library.file);
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    // The view is at least 1280 px wide and grows to the full table's width, so that no column is
    // dropped and the list of titles below can be complete.
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, std::max (1280, LibraryWidths::fullTable()), 800))
        << "every column shows";

    // The titles stand in the order on screen, while the ids used with cell() and columnSpan() are
    // others: Samples is the third column here, but its cells are read with id 11.
    EXPECT_EQ (columnTitles (shown), juce::StringArray ({ "Master", "Name", "Samples", "MIDI", "Key", "Tempo", "Time",
                                                          "Edited", "DAW", "Plugins", "Version", "Content" }));
    const auto& rows = arrayOf (shown["rows"]);
    ASSERT_EQ (rows.size(), 9);

    // Sorted by name; equal names told apart by their folders.
    const auto songA = rowNamed (shown, "My Song  A"), songB = rowNamed (shown, "My Song  B");
    ASSERT_GE (songA, 0);
    ASSERT_GE (songB, 0);
    // The hour and minute hold because viewshot() set the time zone to UTC before the tool
    // started.
    EXPECT_EQ (cell (shown, songA, 6), "07.03.2024 18:05");
    // The two rows called "My Song" differ on screen by the added folder letter; the uid proves
    // that the letter A stands at the project from folder A.
    EXPECT_EQ (rows[songA]["uid"].toString(), library.uids.at ("Songs/A/My Song/My Song"));
    const auto dub = rowNamed (shown, "Dub Techno 2");
    // Row 0 follows from the sorting by name, and the selection checked below is compared by uid,
    // so both have to agree on the same project.
    EXPECT_EQ (dub, 0);
    EXPECT_EQ (cell (shown, dub, 4), "124 varies");
    EXPECT_EQ (shown["selected"].toString(), library.uids.at ("Dub/Dub Techno 2")) << "the first row is selected";
    const auto waltz = rowNamed (shown, "Waltz");
    ASSERT_GE (waltz, 0);
    EXPECT_EQ (cell (shown, waltz, 5), "6/8");
    EXPECT_EQ (cell (shown, waltz, 3), "A minor *");
    const auto noTempo = rowNamed (shown, "NoTempo");
    ASSERT_GE (noTempo, 0);
    EXPECT_EQ (cell (shown, noTempo, 4), "unknown");
    const auto gone = rowNamed (shown, "(no longer there) Gone");
    ASSERT_GE (gone, 0);
    const auto samples = rowNamed (shown, "Samples");
    ASSERT_GE (samples, 0);
    EXPECT_EQ (cell (shown, samples, 9), "2 of 11 samples missing");
    EXPECT_EQ (cell (shown, samples, 11), "11");
    // The bytes e2 80 93 are an en dash in UTF-8. They go through CharPointer_UTF8 because a
    // juce::String made from a plain char pointer expects ASCII.
    const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
    for (int row = 0; row < rows.size(); ++row)
    {
        EXPECT_EQ (cell (shown, row, 7), "Bitwig Studio") << row;
        EXPECT_EQ (cell (shown, row, 10), dash) << row << ": no plugin counts";
        EXPECT_EQ (cell (shown, row, 12), dash) << row << ": no MIDI counts";
    }

    // The picture: a 30 px header, 32 px rows with a separator, the first row selected.
    const int clear = 120;  // inside the Master cell, right of its button
    // The points step down through the first row: y 29 is the header's last line, 30 and 60 are
    // the row's first and last tinted lines, 61 is the separator and 64 lies in the second row,
    // which is not selected.
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight - 1), Palette::outline) << "the header's bottom rule";
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight), Palette::accentTint);
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight - 2), Palette::accentTint);
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight - 1), Palette::raised) << "row separator";
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight + 2), Palette::background);
    // Nine rows end at 30 + 9 * 32 = 318, so y 323 is just below the last one. This relies on the
    // nine rows asserted above.
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + 9 * rowHeight + 5), Palette::background) << "below the rows";

    // The checks come in pairs: the colour must be in the cell that needs it and wholly absent
    // from the same column in a normal row. The second half fails when the colour is given to each
    // row.
    EXPECT_GT (pixelsNear (picture, columnSpan (shown, 2), gone, Palette::danger), 20) << "a missing project's name";
    EXPECT_EQ (pixelsNear (picture, columnSpan (shown, 2), songA, Palette::danger), 0);
    EXPECT_GT (pixelsNear (picture, columnSpan (shown, 9), samples, Palette::warning), 20) << "missing samples";
    EXPECT_EQ (pixelsNear (picture, columnSpan (shown, 9), songA, Palette::warning), 0);
    // The DAW cell: the format's badge in its first 34 px, the application's name after it.
    const auto daw = columnSpan (shown, 7);
    // The badge and the name share one cell, so the span is split at 34 px. Without the split, the
    // pixels of one could hide that the other is not drawn.
    EXPECT_GT (pixelsNear (picture, { daw.getStart(), daw.getStart() + 34 }, songA, juce::Colour (0xFF9AA3AD)), 10);
    EXPECT_GT (pixelsNear (picture, { daw.getStart() + 34, daw.getEnd() }, songA, Palette::textMuted), 10);
}

TEST (ViewshotTool, EmptyLibraryShowsItsMessage)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    // tonvik-scan of an empty folder leaves a library without projects in the test's data folder.
    const auto empty = juce::File (freshFolder ("empty-music").string());
    // The scan gets no data folder here, so it writes where TonvikPaths() in this process also
    // looks. Both must resolve to the same folder, or the view below opens another library.
    const auto [scanned, scanCode] = runTool (TONVIK_SCAN, { empty.getFullPathName() });
    ASSERT_EQ (scanCode, 0) << scanned;
    const auto [shown, picture] = viewshot (TonvikPaths().dataFolder.getChildFile ("tonvik.db"));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (arrayOf (shown["rows"]).size(), 0);
    EXPECT_EQ (shown["empty"].toString(), "No projects in this folder yet.");
    EXPECT_EQ (shown["selected"].toString(), "");

    // Counts whatever differs from the background in a window of 480 by 60 px around the middle,
    // so the text's colour does not matter here. The single point at y 200 is the counter-check
    // that the space between header and message stays bare.
    int messagePixels = 0;
    for (int y = 380; y < 440; ++y)
        for (int x = 400; x < 880; ++x)
            messagePixels += picture.getPixelAt (x, y) != Palette::background ? 1 : 0;
    EXPECT_GT (messagePixels, 50) << "the message in the middle below the header";
    EXPECT_EQ (picture.getPixelAt (640, 200), Palette::background);
}

// Tells the tool's two kinds of failure apart: exit code 2 for a command line it does not accept,
// and 1 for accepted arguments whose file cannot be used.
TEST (ViewshotTool, RefusesWrongArgumentsAndUnreadableLibraries)
{
    // The rows cover a missing library or --out, two views at once, an option of another view,
    // such as --card with --table, and a bad value, such as the tab "mixer" or the width "wide".
    // The test makes none of the named files and still expects 2 and not 1, so the arguments have
    // to be refused before a file is opened.
    for (const auto& arguments : { juce::StringArray { "--table" }, juce::StringArray { "--popup", "--out", "x.png" },
                                   juce::StringArray { "--table", "a.db", "--popup", "--out", "x.png" },
                                   juce::StringArray { "--table", "a.db", "--library", "a.db", "--out", "x.png" },
                                   juce::StringArray { "--library", "a.db" },
                                   juce::StringArray { "--page", "a.db", "uid", "--tab", "7", "--out", "x.png" },
                                   juce::StringArray { "--page", "a.db", "uid", "--tab", "mixer", "--out", "x.png" },
                                   juce::StringArray { "--table", "a.db", "--tab", "sessions", "--out", "x.png" },
                                   juce::StringArray { "--table", "a.db", "--by-plugin", "--out", "x.png" },
                                   juce::StringArray { "--library", "a.db", "--installed", "Serum", "--out", "x.png" },
                                   juce::StringArray { "--plugin-sheet", "s.json", "--table", "a.db", "--out", "x.png" },
                                   juce::StringArray { "--plugin-sheet", "s.json" },
                                   juce::StringArray { "--table", "a.db", "--mode", "1", "--out", "x.png" },
                                   juce::StringArray { "--studio", "f.json", "--mode", "3", "--out", "x.png" },
                                   juce::StringArray { "--studio", "f.json", "--table", "a.db", "--out", "x.png" },
                                   juce::StringArray { "--plugins", "p.json", "--studio", "f.json", "--out", "x.png" },
                                   juce::StringArray { "--plugins", "p.json", "--mode", "1", "--out", "x.png" },
                                   juce::StringArray { "--table", "a.db", "--card", "1", "--out", "x.png" },
                                   juce::StringArray { "--dna", "a.db", "--width", "wide", "--out", "x.png" },
                                   juce::StringArray { "--dna-undated", "a.db", "--card", "2", "--out", "x.png" } })
        EXPECT_EQ (runTool (TONVIK_VIEWSHOT, arguments).second, 2) << arguments.joinIntoString (" ");
    // One file with the text "junk" serves the three runs below, as it is neither a database nor a
    // JSON object. The arguments are complete in each run, so the content is what makes it fail.
    const auto notALibrary = juce::File (freshFolder ("bad").string()).getChildFile ("junk.db");
    notALibrary.replaceWithText ("junk");
    const auto [failed, failedCode] = runTool (TONVIK_VIEWSHOT, { "--table", notALibrary.getFullPathName(), "--out",
                                                                  notALibrary.getSiblingFile ("x.png").getFullPathName() });
    EXPECT_EQ (failedCode, 1);
    EXPECT_EQ (runTool (TONVIK_VIEWSHOT, { "--studio", notALibrary.getFullPathName(), "--out",
                                           notALibrary.getSiblingFile ("x.png").getFullPathName() }).second, 1)
        << "a fixture that is no JSON object";
    EXPECT_EQ (runTool (TONVIK_VIEWSHOT, { "--plugins", notALibrary.getFullPathName(), "--out",
                                           notALibrary.getSiblingFile ("x.png").getFullPathName() }).second, 1)
        << "a plugins file that is no JSON object";
}

TEST (ViewshotTool, LibraryScreenOfTheViewLibrary)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto [shown, picture] = viewshot (library.file, { "--library" });
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1280, 800));

    // The tree: "All projects" open with every project, "Favorites" open with its hint.
    const auto& tree = arrayOf (shown["tree"]);
    // The tree mixes three kinds of rows: headers, hints and projects. What is neither a header
    // nor a hint is counted as a project.
    juce::StringArray headers;
    int projectRows = 0;
    for (const auto& row : tree)
        if ((bool) row["header"])
            headers.add (row["text"].toString());
        else if (! (bool) row["hint"])
            ++projectRows;
    EXPECT_EQ (headers, juce::StringArray ({ "All projects", "Favorites" }));
    EXPECT_EQ (projectRows, 9);
    // Two headers, nine projects and one hint make 12: index 0 is "All projects", 1 to 9 are its
    // projects, 10 is "Favorites" and 11 its hint. The fixed indices below depend on this, hence
    // the ASSERT.
    ASSERT_EQ (tree.size(), 12);
    EXPECT_EQ (tree[0]["value"].toString(), "9");
    EXPECT_EQ ((int) tree[0]["y"], 10);
    EXPECT_EQ (tree[10]["value"].toString(), "0");
    EXPECT_TRUE ((bool) tree[11]["hint"]);
    EXPECT_EQ (tree[11]["text"].toString(), "Click the star next to a project to keep it here.");

    // One chip per source format beside "All".
    const auto& chips = arrayOf (shown["chips"]);
    // The view library has a single source format, so there are two chips and both count the same
    // nine projects.
    ASSERT_EQ (chips.size(), 2);
    EXPECT_EQ (chips[0]["key"].toString(), "all");
    EXPECT_EQ ((int) chips[0]["count"], 9);
    EXPECT_EQ (chips[1]["key"].toString(), "dawproject");
    EXPECT_EQ ((int) chips[1]["count"], 9);

    // The areas must fill the window without a gap. Across, the tree's 250, the resizer's 6 and
    // the table's 1024 make 1280. Down, the bar's 46 and the 754 below it make 800.
    const auto bar = rectangleOf (shown["barBounds"]), chipArea = rectangleOf (shown["chipsBounds"]);
    const auto treeArea = rectangleOf (shown["treeBounds"]), resizer = rectangleOf (shown["resizerBounds"]);
    const auto table = rectangleOf (shown["tableBounds"]);
    EXPECT_EQ (bar, juce::Rectangle<int> (0, 0, 1280, 46));
    // The chips' height is the one size taken from the tool and not fixed here. It must be above
    // zero, and the tree has to begin where the chips end and take the rest.
    ASSERT_GT (chipArea.getHeight(), 0);
    EXPECT_EQ (chipArea, juce::Rectangle<int> (0, 46, 250, chipArea.getHeight()));
    EXPECT_EQ (treeArea, juce::Rectangle<int> (0, chipArea.getBottom(), 250, 800 - chipArea.getBottom()));
    EXPECT_EQ (resizer, juce::Rectangle<int> (250, 46, 6, 754));
    EXPECT_EQ (table, juce::Rectangle<int> (256, 46, 1024, 754));
    EXPECT_EQ (arrayOf (shown["table"]["rows"]).size(), 9);

    // The picture.
    EXPECT_EQ (picture.getPixelAt (700, 5), Palette::outline) << "the bar";
    // A chip's bounds are relative to the chip area, so the area's position is added to reach the
    // place in the picture.
    const auto chip = [&] (int i) { return rectangleOf (chips[i]["bounds"]) + chipArea.getPosition(); };
    EXPECT_GT (pixelsNear (picture, chip (0), Palette::accent), 100) << "All is chosen";
    EXPECT_GT (pixelsNear (picture, chip (1), juce::Colour (0xFF9AA3AD)), 10) << "the DAWproject badge";
    // A row's y is relative to the tree: the first header, at y 10, lies 10 px below the tree's
    // top edge in the picture.
    const auto treeRow = [&] (int i) { return juce::Rectangle<int> (0, treeArea.getY() + (int) tree[i]["y"], 250, (int) tree[i]["height"]); };
    // Looks at the 16 px from x 8 on, where the icon is, and leaves the header's text out. The
    // text could have the same colour and hide a missing icon.
    for (const int header : { 0, 10 })
        EXPECT_GT (pixelsNear (picture, treeRow (header).withX (8).withWidth (16), Palette::text, 8), 20) << header << ": its icon";
    EXPECT_EQ (picture.getPixelAt (200, treeRow (0).getCentreY()), Palette::accentTint) << "the active section";
    EXPECT_GT (pixelsNear (picture, treeRow (11), Palette::textFaint, smallText), 20) << "the hint's text";
    // The resizer is 754 px high, so a line one pixel wide over its whole height gives about 754
    // hits. Asking for more than 700 fails on a line that is broken or too short.
    EXPECT_GT (pixelsNear (picture, resizer, Palette::outlineStrong, 8), 700) << "the resizer's line";
    EXPECT_EQ (picture.getPixelAt (table.getX() + 344, table.getY() + headerHeight - 1), Palette::outline) << "the table's header";
    // The same probe as in the test of the table alone, moved by the table's corner: y is 46 + 30
    // + 4 = 80, inside the first row.
    EXPECT_EQ (picture.getPixelAt (table.getX() + 120, table.getY() + headerHeight + 4), Palette::accentTint) << "its first row selected";
}

TEST (ViewshotTool, LibraryScreenWithThePluginPopup)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto [shown, picture] = viewshot (library.file, { "--library", "--popup" });
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    const auto& popup = shown["popup"];
    // Without --popup there would be nothing to measure; the ASSERT keeps the text and bounds
    // checks below from failing one after another for the same reason.
    ASSERT_TRUE (popup.isObject()) << "the popup shows";
    EXPECT_EQ (popup["footer"].toString(), "0 plugins, most used first");
    EXPECT_EQ (popup["missingStatus"].toString(), "checking installed plugins...");

    const auto area = rectangleOf (popup["bounds"]);
    // Some of the areas below are measured from the popup's left edge and others from its right
    // edge, so its width has to be right before their pixels mean anything.
    ASSERT_EQ (area.getWidth(), 340);
    EXPECT_GT (area.getY(), 23) << "below the plugin filter button";
    // Six pixels in from the left edge and halfway down, in the margin beside the text, so the
    // popup's own face is what is read.
    EXPECT_EQ (picture.getPixelAt (area.getX() + 6, area.getCentreY()), Palette::surface);
    // The count rows: "Projects with plugin list" bright, the missing row dim with its status.
    const int field = 32;
    // The two count rows lie 30 px apart, at 48 and 78 px below the popup's top. The bright one is
    // held to a tolerance of 8, the dim ones to the wider smallText.
    EXPECT_GT (pixelsNear (picture, { area.getX() + 24, area.getY() + field + 16, 200, 26 }, Palette::text, 8), 30);
    EXPECT_GT (pixelsNear (picture, { area.getX() + 24, area.getY() + field + 46, 150, 26 }, Palette::textFaint, smallText), 30);
    // The status stands at the right end of the same row, so its area is taken from the right
    // edge: 120 px wide, ending 20 px before the border.
    EXPECT_GT (pixelsNear (picture, { area.getRight() - 140, area.getY() + field + 46, 120, 26 }, Palette::textMuted, smallText), 20);
    EXPECT_GT (pixelsNear (picture, { area.getX() + 24, area.getBottom() - 24, 200, 24 }, Palette::textFaint, smallText), 20)
        << "the footer";
}

TEST (ViewshotTool, EmptyLibraryScreenShowsTheStartCard)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto empty = juce::File (freshFolder ("empty-music").string());
    // As in the table's test of an empty library, the scan runs with no project to find and leaves
    // its library in the data folder that TonvikPaths() names.
    const auto [scanned, scanCode] = runTool (TONVIK_SCAN, { empty.getFullPathName() });
    ASSERT_EQ (scanCode, 0) << scanned;
    const auto [shown, picture] = viewshot (TonvikPaths().dataFolder.getChildFile ("tonvik.db"), { "--library" });
    ASSERT_TRUE (picture.isValid());
    const auto& start = shown["start"];
    ASSERT_TRUE (start.isObject()) << "the start screen instead of the table";
    EXPECT_EQ (start["button"].toString(), "Choose folder");

    const auto card = rectangleOf (start["card"]);
    EXPECT_EQ (card.getWidth(), 560);
    // Half of 1280 less half of 560: the card is centred in the window, with its left edge at 360.
    // The button is checked against the same middle, x 640.
    EXPECT_EQ (card.getX(), 640 - 280);
    const auto button = rectangleOf (start["buttonBounds"]);
    EXPECT_EQ (button.getY(), card.getBottom() + 32);
    EXPECT_EQ (button.getCentreX(), 640);
    EXPECT_EQ (picture.getPixelAt (card.getX() + 4, card.getCentreY()), Palette::raised) << "the card";
    // The first sentence is looked for in the top 18 px inside the card's 24 px margin and the
    // second in the bottom 16 px, so swapped or merged sentences fail.
    EXPECT_GT (pixelsNear (picture, card.reduced (24).removeFromTop (18), Palette::text, 8), 100) << "the first sentence";
    EXPECT_GT (pixelsNear (picture, card.reduced (24).removeFromBottom (16), Palette::textFaint, smallText), 50) << "the second";
    // Scales with the button: at 150 px wide it asks for more than 1500 pixels, as many as ten
    // full lines. An outline or the caption alone in the accent colour does not reach that easily.
    EXPECT_GT (pixelsNear (picture, button, Palette::accent, 8), button.getWidth() * 10) << "the accent button";
}

TEST (ViewshotTool, SessionsTabOfP1)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto [shown, picture] = viewshot (library.file, { "--page", library.uids.at ("P1/P1"), "--tab", "sessions" });
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    // The grid starts 100 px in and 24 px down, which leaves room for the scene names on the left
    // and the track names above. The fixed numbers below build on this corner.
    EXPECT_EQ (rectangleOf (shown["areas"]["grid"]), juce::Rectangle<int> (100, 24, 1170, 766));
    EXPECT_EQ (arrayOf (shown["tracks"]), (juce::Array<juce::var> { "Drums", "Bass" }));
    const auto& scenes = arrayOf (shown["scenes"]);
    ASSERT_EQ (scenes.size(), 2);
    // A scene's row is 58 px high and begins at 24 + 58 * i, so scene 1 starts at y 82 and its
    // triangle is looked for from y 103 on.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (scenes[i]["name"].toString(), "Scene " + juce::String (i + 1));
        EXPECT_TRUE ((bool) scenes[i]["playButton"]) << i;
        EXPECT_GT (pixelsNear (picture, { 7, 24 + 58 * i + 21, 16, 16 }, Palette::textMuted, 8), 40) << "scene " << i << "'s play triangle";
        EXPECT_GT (pixelsNear (picture, { 27, 24 + 58 * i + 20, 60, 18 }, Palette::textMuted, smallText), 10) << "scene " << i << "'s name";
    }
    EXPECT_GT (pixelsNear (picture, { 106, 4, 60, 16 }, Palette::textMuted, smallText), 10) << "a track name";

    // The boxes are kept by clip name. Two clips of the same name would fall together, so the size
    // of 3 also shows that the names differ.
    std::map<juce::String, juce::Rectangle<int>> boxes;
    for (const auto& cell : arrayOf (shown["cells"]))
        boxes[cell["name"].toString()] = rectangleOf (cell["box"]);
    ASSERT_EQ (boxes.size(), 3u);
    // A slot is 120 by 58 px and the box lies 2 px inside it, which leaves 116 by 54. The second
    // track starts at 100 + 120 + 2 = 222, the second scene at 24 + 58 + 2 = 84.
    EXPECT_EQ (boxes["Loop A"], juce::Rectangle<int> (102, 26, 116, 54));
    EXPECT_EQ (boxes["Bass A"], juce::Rectangle<int> (222, 26, 116, 54));
    EXPECT_EQ (boxes["Loop B"], juce::Rectangle<int> (102, 84, 116, 54));
    for (const auto& [name, box] : boxes)
    {
        EXPECT_NE (picture.getPixelAt (box.getX() + 60, box.getY() + 2), Palette::background) << name << ": its title strip";
        // Without the 14 px title strip and a 2 px border, 112 by 36 = 4032 pixels are left; more
        // than 1000 of them must have the picture's dark ground, and the rest may be notes or
        // wave.
        EXPECT_GT (pixelsNear (picture, box.withTrimmedTop (14).reduced (2), juce::Colour (0xFF161616), 4), 1000) << name << ": its picture";
    }
    // The point lies in the second track's slot of the second scene, x 220 to 339 and y 82 to 139,
    // for which no clip is listed. The next check reads the line at x 220, where that slot begins.
    EXPECT_EQ (picture.getPixelAt (280, 110), Palette::background) << "the empty slot";
    EXPECT_EQ (picture.getPixelAt (220, 110), Palette::outline) << "a grid line";
}

TEST (ViewshotTool, InstrumentsTabOfStoredDrumPads)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto uid = library.uids.at ("Missing/Samples");
    {
        // Three of the project's samples on its track's drum rack, the first one on two pads of
        // the same key, as a Live set with a Drum Rack would store them.
        TonvikDatabase database;
        // The library is changed directly by SQL. The block closes before the tool is started on
        // the same file, so the test's own database object is gone by then.
        ASSERT_TRUE (database.open (library.file, TonvikDatabase::Role::ReadWrite)) << database.lastError;
        // The ids are not known to the test, so they are looked up by sub-selects inside the
        // INSERT. The texts put into the SQL are the test's own names and a uid from the script,
        // which is why they are joined in without escaping.
        const auto project = "(SELECT id FROM projects WHERE uid = '" + uid + "')";
        const auto sample = [&] (const char* name) { return "(SELECT id FROM samples WHERE project_id = " + project + " AND file_name = '" + name + "')"; };
        // Takes the project's track with the lowest id. The order is needed, as LIMIT 1 without it
        // may pick any track and the group's title below is a certain one.
        const auto track = "(SELECT id FROM tracks WHERE project_id = " + project + " ORDER BY id LIMIT 1)";
        juce::String sql;
        // Four pads, but three files: hit0.wav is there twice with the same key 36 and the
        // positions 0 and 1. This is the case in which the tab has to join two pads into one.
        const struct { const char* file; int key, position; } pads[] = {
            { "hit0.wav", 36, 0 }, { "hit0.wav", 36, 1 }, { "hit1.wav", 38, 2 }, { "hit2.wav", 42, 3 } };
        // The lowest and the highest key are the same number, so a pad answers to one key. The
        // statements are collected in one string and run together.
        for (const auto& pad : pads)
            sql << "INSERT INTO instrument_samples (project_id, sample_id, track_id, position, device, part, key_low, key_high) VALUES ("
                << project << ", " << sample (pad.file) << ", " << track << ", " << pad.position << ", 'ableton_drum_rack', 'Pad "
                << pad.position << "', " << pad.key << ", " << pad.key << ");";
        ASSERT_TRUE (database.execute (sql)) << database.lastError;
    }

    const auto [shown, picture] = viewshot (library.file, { "--page", uid, "--tab", "instruments" });
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    const auto& groups = arrayOf (shown["groups"]);
    // The four stored pads share a track and a device, so they form one group. It counts samples
    // and not pads, which is why it says 3.
    ASSERT_EQ (groups.size(), 1);
    const auto& group = groups[0];
    EXPECT_EQ (group["title"].toString(), "Hits");
    EXPECT_EQ (group["device"].toString(), "Drum Rack");
    EXPECT_EQ (group["count"].toString(), "3 samples");
    EXPECT_EQ (rectangleOf (group["header"]), juce::Rectangle<int> (16, 16, 1238, 20));

    const auto& pads = arrayOf (group["pads"]);
    ASSERT_EQ (pads.size(), 3);
    // Key 36 is shown as C2, so 38 is D2, two semitones up, and 42 is F#2, six up. The joined pad
    // keeps one key text and counts its two uses.
    const struct { const char* name; const char* keys; int uses; } expected[] = { { "hit0.wav", "C2", 2 }, { "hit1.wav", "D2", 1 }, { "hit2.wav", "F#2", 1 } };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (pads[i]["name"].toString(), expected[i].name) << i;
        EXPECT_EQ (pads[i]["keys"].toString(), expected[i].keys) << i;
        EXPECT_EQ ((int) pads[i]["uses"], expected[i].uses) << i;
        // The pads start at y 44, which is 8 px below the group header that ends at 16 + 20 = 36.
        const auto bounds = rectangleOf (pads[i]["bounds"]);
        EXPECT_EQ (bounds.getY(), 44) << i;
        EXPECT_EQ (bounds.getHeight(), 60) << i;
        // Three pixels in from the bottom left corner, outside the areas of the key and the name
        // that are checked next.
        EXPECT_EQ (picture.getPixelAt (bounds.getX() + 3, bounds.getBottom() - 3), Palette::raised) << i << ": the pad";
        EXPECT_GT (pixelsNear (picture, { bounds.getX() + 6, bounds.getY() + 4, 40, 14 }, Palette::textFaint, smallText), 5) << i << ": keys";
        EXPECT_GT (pixelsNear (picture, { bounds.getX() + 6, bounds.getBottom() - 19, 80, 15 }, Palette::text, smallText), 10) << i << ": name";
    }
    const auto first = rectangleOf (pads[0]["bounds"]);
    // The number of uses stands in the top right corner, apart from the key at the top left. Just
    // the first pad is looked at, as it is the one with two uses.
    EXPECT_GT (pixelsNear (picture, { first.getRight() - 30, first.getY() + 4, 24, 14 }, Palette::textFaint, smallText), 5) << "2x";
    EXPECT_GT (pixelsNear (picture, { 16, 16, 60, 20 }, Palette::text, smallText), 20) << "the group title";
}

TEST (ViewshotTool, ProjectPageOfP1)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto uid = library.uids.at ("P1/P1");
    const auto [shown, picture] = viewshot (library.file, { "--page", uid });
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());

    // The bar is 30 px high: y 15 is its middle and y 29 its last line, which is drawn in another
    // colour.
    EXPECT_EQ (picture.getPixelAt (640, 15), Palette::surface) << "the top bar";
    EXPECT_EQ (picture.getPixelAt (640, 29), Palette::outline) << "its bottom line";
    const auto back = rectangleOf (shown["topBar"]["back"]);
    EXPECT_GT (pixelsNear (picture, back.reduced (4), Palette::text, smallText), 4) << "the back chevron";
    const auto link = rectangleOf (shown["topBar"]["folderLink"]);
    EXPECT_EQ (link.getX(), back.getRight() + 16);
    // Begins 4 px after the back button and covers the gap of 16 px before the folder link, where
    // the separator stands.
    EXPECT_GT (pixelsNear (picture, { back.getRight() + 4, 8, 16, 14 }, Palette::textFaint, smallText), 2) << "the separator";
    EXPECT_GT (pixelsNear (picture, link, Palette::textMuted, smallText), 30) << "the folder icon and text";
    EXPECT_EQ (shown["topBar"]["actionsText"].toString(), "Actions");

    const auto& head = shown["head"];
    EXPECT_EQ (head["title"].toString(), "P1");
    // The parts are joined with "|" so that one comparison checks their texts, their number and
    // their order, and a failure prints the whole line.
    juce::StringArray texts;
    for (const auto& part : arrayOf (head["parts"]))
        texts.add (part["text"].toString());
    EXPECT_EQ (texts.joinIntoString ("|"), "120 BPM|4/4|Bitwig Studio 5.1.2|1 of 2 samples is missing|Add sample folders...|music/P1");
    EXPECT_EQ ((int) head["height"], 114);
    const auto headBounds = rectangleOf (head["bounds"]);
    // Starts 40 px into the head, past the badge, as pixels of the badge should not count as the
    // name.
    EXPECT_GT (pixelsNear (picture, { headBounds.getX() + 40, headBounds.getY(), 30, 26 }, Palette::text, smallText), 20) << "the bold name after its badge";
    EXPECT_EQ (arrayOf (head["chips"]).size(), 3);
    // With no warning in the list, the array gives a void value, the rectangle is empty and the
    // pixel check below fails instead of the test crashing.
    const auto warning = rectangleOf ((arrayOf (head["warnings"]))[0]);
    EXPECT_GT (pixelsNear (picture, warning, Palette::warning, smallText), 60) << "the yellow warning";
    EXPECT_GT (pixelsNear (picture, rectangleOf (head["link"]), Palette::accent, smallText), 40) << "the orange link";

    const auto& master = shown["master"];
    EXPECT_TRUE ((bool) master["visible"]);
    EXPECT_EQ (master["choose"].toString(), "No master - choose...");
    const auto strip = rectangleOf (master["bounds"]);
    // One pixel above the strip and 4 px from its right end: the colour there belongs to the card
    // and shows that it reaches beyond the strip.
    EXPECT_EQ (picture.getPixelAt (strip.getRight() - 4, strip.getY() - 1), Palette::surface) << "the card behind the strip";

    const auto& tabs = arrayOf (shown["tabs"]);
    // The ASSERT protects the indices below, and the --tab numbers used in other tests of this
    // project count through these same tabs from 0.
    ASSERT_EQ (tabs.size(), 6);
    EXPECT_EQ (rectangleOf (tabs[0]["bounds"]).getWidth(), 180);
    EXPECT_EQ (tabs[0]["name"].toString(), "Arrangement");
}

TEST (ViewshotTool, MidiAndImportNotesTabsOfP1)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto uid = library.uids.at ("P1/P1");
    {
        // The tool is run once per tab, and each block has its own shown and picture, so a result
        // of the first tab cannot slip into the checks of the second.
        const auto [shown, picture] = viewshot (library.file, { "--page", uid, "--tab", "2" });
        const auto& midi = shown["midi"];
        ASSERT_TRUE (midi.isObject());
        // The two columns in front have no title but still count, both in the order of the list
        // and in the ids.
        EXPECT_EQ (columnTitles (midi), juce::StringArray ({ "", "", "Note picture", "Name", "Track", "Instrument", "Key", "Length", "Used" }));
        EXPECT_EQ ((int) midi["rowHeight"], 48);
        const auto table = rectangleOf (midi["bounds"]);
        const auto pictureColumn = columnSpan (midi, 3);
        const auto& rows = arrayOf (midi["rows"]);
        // rows[0] is read below, so an empty table has to stop the block here with a clear
        // message.
        ASSERT_FALSE (rows.isEmpty());
        EXPECT_EQ (rows[0]["9"].toString(), "2x");
        // The area is the first row of the picture column, with the 48 px this table's rows have
        // and not the constant rowHeight.
        EXPECT_GT (pixelsNear (picture, { pictureColumn.getStart(), table.getY() + headerHeight, pictureColumn.getLength(), 48 }, Palette::accent, smallText), 20)
            << "orange notes in the first row's picture";
        // Fixes that a clip used once is listed somewhere, without fixing its row. The first row
        // with "2x" is the only place that is certain here.
        EXPECT_TRUE (std::any_of (rows.begin(), rows.end(), [] (const juce::var& row) { return row["9"].toString() == "1x"; }));
    }
    {
        const auto [shown, picture] = viewshot (library.file, { "--page", uid, "--tab", "5" });
        const auto& notes = shown["importNotes"];
        ASSERT_TRUE (notes.isObject());
        EXPECT_EQ (columnTitles (notes), juce::StringArray ({ "Note", "Details" }));
        EXPECT_EQ (notes["footer"].toString(), "None of these is a loss. Tonvik says what it did not take over instead of quietly leaving it out.");
        const auto table = rectangleOf (notes["bounds"]);
        // The footer is looked for in the last 40 px of the table's area and there in the first
        // 400 px, away from the rows above.
        EXPECT_GT (pixelsNear (picture, table.withTrimmedTop (table.getHeight() - 40).withWidth (400), Palette::textFaint, smallText), 30) << "the footer";
    }
}

TEST (ViewshotTool, SamplesTabShowsMissingFilesInDashedFrames)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    {
        const auto [shown, picture] = viewshot (library.file, { "--page", library.uids.at ("Missing/Samples"), "--tab", "1" });
        const auto& samples = shown["samples"];
        ASSERT_TRUE (samples.isObject());
        EXPECT_EQ (columnTitles (samples), juce::StringArray ({ "", "", "Name", "Waveform", "Length", "Tempo", "Key", "Track", "Used" }));
        EXPECT_EQ ((int) samples["rowHeight"], rowHeight);
        const auto table = rectangleOf (samples["bounds"]);
        const auto waveform = columnSpan (samples, 3);
        const auto& rows = arrayOf (samples["rows"]);
        // Counts the missing rows actually looked at. Without the check after the loop, a table
        // without rows, or one with none missing, would pass untested.
        int missingRows = 0;
        for (int i = 0; i < rows.size(); ++i)
        {
            // This table is not in the picture's corner, so its own position is added to the
            // column's span and to the row's offset, unlike in pixelsNear() for a row.
            const juce::Rectangle<int> cell (table.getX() + waveform.getStart(), table.getY() + headerHeight + rowHeight * i,
                                             waveform.getLength(), rowHeight);
            // A row that is not wholly inside the table is cut off, so its pixels prove nothing.
            // The rows come in order from top to bottom, so those after it need no look either.
            if (cell.getBottom() > table.getBottom())
                break;
            const auto name = rows[i]["2"].toString();
            const int yellow = pixelsNear (picture, cell, Palette::warning, smallText);
            // A present file must have no yellow at all in its waveform cell. The frame and the
            // word are then checked for the missing ones alone.
            if (! (bool) rows[i]["missing"])
            {
                EXPECT_EQ (yellow, 0) << name << ": a present file";
                continue;
            }
            ++missingRows;
            EXPECT_EQ (rows[i]["3"].toString(), "missing") << name;
            EXPECT_GT (yellow, 10) << name << ": the yellow \"missing\"";
            // The frame's top edge, 3 px into the row: dashes with gaps.
            const int dashes = pixelsNear (picture, { cell.getX() + 4, cell.getY() + 3, cell.getWidth() - 8, 1 }, Palette::outlineStrong, 8);
            // Two bounds tell dashes from the other cases: no frame gives about 0, an unbroken
            // line about the whole width. In a cell 200 px wide, the count must lie above 50 and
            // below 150.
            EXPECT_GT (dashes, cell.getWidth() / 4) << name << ": the dashed frame";
            EXPECT_LT (dashes, cell.getWidth() * 3 / 4) << name << ": with gaps";
        }
        EXPECT_GE (missingRows, 2);
    }
    {
        const auto [shown, picture] = viewshot (library.file, { "--page", library.uids.at ("Odd/Waltz"), "--tab", "1" });
        const auto& samples = shown["samples"];
        ASSERT_TRUE (samples.isObject());
        EXPECT_EQ (samples["empty"].toString(), "No samples in this project.");
        const auto table = rectangleOf (samples["bounds"]);
        // The header is cut off first, as the message is centred in the space below it and not in
        // the whole table.
        const auto below = table.withTrimmedTop (headerHeight);
        EXPECT_GT (pixelsNear (picture, below.withSizeKeepingCentre (300, 30), Palette::textMuted, smallText), 30) << "the message, centred";
    }
}

namespace
{
// Gives the first tile of that name at or after `from`, or -1. A plugin on two tracks has two
// tiles, so a plain call finds the earlier one; the result has to be checked before it is used as
// an index.
int tileNamed (const juce::var& plugins, const juce::String& name, int from = 0)
{
    const auto& tiles = arrayOf (plugins["tiles"]);
    for (int i = from; i < tiles.size(); ++i)
        if (tiles[i]["name"].toString() == name)
            return i;
    return -1;
}

// The bounds come as the tool gives them, in the coordinates of the picture. An index out of range
// ends in an empty rectangle, by way of the void value the array returns.
juce::Rectangle<int> tileBounds (const juce::var& plugins, int index)
{
    return rectangleOf ((arrayOf (plugins["tiles"]))[index]["bounds"]);
}
} // namespace

TEST (ViewshotTool, PluginsTabOfAProjectWithDevices)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    const auto uid = library.uids.at ("Dub/Dub Techno final");
    // Names the installed plugins on the command line, divided by a comma, so that the expected
    // states do not hang on what the machine has.
    const juce::StringArray installed { "--installed", "Echo Boy,Ozone 10" };
    {
        auto arguments = juce::StringArray { "--page", uid, "--tab", "3" };
        arguments.addArray (installed);
        const auto [shown, picture] = viewshot (library.file, arguments);
        // The number after --tab is a position among the tabs shown, while kind says which tab it
        // is: position 3 is kind 4 in this project. The ASSERT makes sure the right tab is under
        // test.
        ASSERT_EQ ((int) (arrayOf (shown["tabs"]))[3]["kind"], 4) << "the Plugins tab";
        const auto& plugins = shown["plugins"];
        ASSERT_TRUE (plugins.isObject());
        EXPECT_EQ (plugins["mode"].toString(), "By track");
        // The text has middle dots, which are not ASCII, so it goes through fromUTF8 like the
        // other texts of that sort.
        EXPECT_EQ (plugins["count"].toString(), juce::String::fromUTF8 ("7 plugins and devices · 5 third-party · 4 missing"));
        EXPECT_EQ (plugins["labels"]["onlyMissing"].toString(), "Only missing");
        EXPECT_EQ (plugins["labels"]["dawDevices"].toString(), "Show DAW devices");
        EXPECT_GT (pixelsNear (picture, rectangleOf (plugins["labels"]["onlyMissingBounds"]), Palette::textSecondary, smallText), 20);

        // The Synth chain: the instrument first, then the effects in slot order, ">" between.
        const int serum = tileNamed (plugins, "Serum"), echo = tileNamed (plugins, "Echo Boy");
        ASSERT_GE (serum, 0);
        ASSERT_GE (echo, 0);
        // The same y and a free space between the two tiles show that they stand in one row with
        // Serum first. The arrow is then looked for in just that space, where neither tile can add
        // pixels.
        const auto first = tileBounds (plugins, serum), second = tileBounds (plugins, echo);
        EXPECT_EQ (first.getY(), second.getY());
        EXPECT_LT (first.getRight(), second.getX());
        EXPECT_GT (pixelsNear (picture, { first.getRight(), first.getY(), second.getX() - first.getRight(), first.getHeight() },
                               Palette::textFaint, smallText), 3) << "the arrow between the tiles";
        const auto tag = rectangleOf ((arrayOf (plugins["tiles"]))[serum]["tag"]);
        EXPECT_FALSE (tag.isEmpty());
        EXPECT_GT (pixelsNear (picture, tag, Palette::success, smallText), 15) << "the green \"Preset\" tag";

        // Two devices on no known track: the label once, on the first.
        const int limiter = tileNamed (plugins, "Limiter No6"), ozone = tileNamed (plugins, "Ozone 10");
        ASSERT_GE (limiter, 0);
        ASSERT_GE (ozone, 0);
        const auto list = rectangleOf (plugins["list"]);
        // The label's place is worked out from a tile: 5 px into the list and from 3 px above the
        // tile, 140 by 44 px. The same sum for two tiles allows the comparison below, text beside
        // the first and none beside the second.
        const auto labelOf = [&] (int tile)
        {
            const auto bounds = tileBounds (plugins, tile);
            return juce::Rectangle<int> (list.getX() + 5, bounds.getY() - 3, 140, 44);
        };
        EXPECT_GT (pixelsNear (picture, labelOf (limiter), Palette::text, smallText), 40) << "\"Track not known\"";
        EXPECT_EQ (pixelsNear (picture, labelOf (ozone), Palette::text, smallText), 0) << "not twice";
    }
    {
        auto arguments = juce::StringArray { "--page", uid, "--tab", "3", "--by-plugin" };
        arguments.addArray (installed);
        const auto [shown, picture] = viewshot (library.file, arguments);
        const auto& plugins = shown["plugins"];
        ASSERT_TRUE (plugins.isObject());
        EXPECT_EQ (plugins["mode"].toString(), "By plugin");
        const auto& headers = arrayOf (plugins["headers"]);
        ASSERT_EQ (headers.size(), 6);
        const juce::StringArray titles { "Plugin", "Maker", "Format", "Status", "Role", "Track" };
        // The left edges of the columns in pixels. The difference of two neighbours is a column's
        // width, so Status runs from 480 to 620.
        const int offsets[] = { 0, 250, 380, 480, 620, 730 };
        for (int c = 0; c < 6; ++c)
        {
            EXPECT_EQ (headers[c]["title"].toString(), titles[c]);
            EXPECT_EQ ((int) headers[c]["x"], offsets[c]);
        }
        // The value 1 stands for ascending here. The mark of the sorted column must be in the
        // accent colour, and one that is not sorted must show a faint one.
        EXPECT_EQ ((int) headers[3]["sorted"], 1) << "Status ascending";
        EXPECT_GT (pixelsNear (picture, rectangleOf (headers[3]["bounds"]), Palette::accent, smallText), 6) << "its sort mark";
        EXPECT_GT (pixelsNear (picture, rectangleOf (headers[0]["bounds"]), Palette::textFaint, smallText), 4) << "a resting mark";

        const auto& rows = arrayOf (plugins["rows"]);
        // The rows are per plugin and not per use: Serum is there once, and its Track cell names
        // both tracks, divided by a comma.
        ASSERT_EQ (rows.size(), 6) << "Serum once for its two tracks";
        EXPECT_EQ (rows[0]["name"].toString(), "Serum");
        EXPECT_EQ (rows[0]["track"].toString(), "Synth, Pads");
        const auto list = rectangleOf (plugins["list"]);
        for (int i = 0; i < rows.size(); ++i)
        {
            // The Status cell without 8 px at either side: 480 + 8 = 488, and 124 of the column's
            // 140 px. The rows are 40 px high, so row 3 starts 120 px into the list.
            const juce::Rectangle<int> status (list.getX() + 488, list.getY() + 40 * i, 124, 40);
            const int red = pixelsNear (picture, status, Palette::danger, smallText);
            // Red goes with the one status "Not installed"; a row with any other status must have
            // no red pixel in the cell.
            if (rows[i]["status"].toString() == "Not installed")
                EXPECT_GT (red, 30) << rows[i]["name"].toString();
            else
                EXPECT_EQ (red, 0) << rows[i]["name"].toString();
        }
        EXPECT_EQ (rows[5]["format"].toString(), "Bitwig device");
        EXPECT_EQ (rows[5]["status"].toString(), "Built in");
    }
}

TEST (ViewshotTool, PluginSheetWithItsSoundList)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    const auto folder = juce::File (freshFolder ("sheet").string());
    // The input is written out in full, so that the texts below can be traced to it. The row's
    // numbers and the list of projects are separate: projectCount is 3 while five projects are
    // listed.
    auto input = juce::JSON::parse (R"({"row": {"key": "serum", "name": "Serum", "maker": "Xfer Records", "subtype": "synthesizer",
        "formats": ["VST3"], "projectCount": 3, "trackCount": 5, "uncheckedProjectCount": 1, "newestYear": 2024, "status": 3,
        "isInstrument": true, "similarInstalled": ["Serum 2", "Vital"], "projects": 5},
      "projects": [
        {"id": 1, "name": "Night Drive", "dawText": "Ableton Live 11", "format": "ableton", "tracks": [
          {"id": 11, "name": "Bass", "playable": true, "pictureLabel": "First 8 bars", "previewKind": 1, "formatLabel": "VST3", "runsHere": true},
          {"id": 12, "name": "Warm Pad Layer", "playable": true, "previewKind": 1, "runsHere": true}]},
        {"id": 2, "name": "Pad Sketches", "dawText": "Bitwig Studio", "format": "bitwig", "tracks": [
          {"id": 21, "name": "Lead", "playable": true, "previewKind": 2}]},
        {"id": 3, "name": "Old Song", "dawText": "REAPER", "format": "reaper", "tracks": []},
        {"id": 4, "name": "Drafts", "dawText": "FL Studio", "format": "flstudio", "tracks": [{"id": 41, "name": "Keys", "playable": true, "previewKind": 1}]},
        {"id": 5, "name": "Live Set", "dawText": "Ableton Live 12", "format": "ableton", "tracks": [{"id": 51, "name": "Chords", "playable": true, "previewKind": 1}]}]})");
    // Runs the sheet with one search text. The same input object is used again and just its
    // "search" is replaced, so the runs differ in nothing else.
    const auto shoot = [&] (const juce::String& search)
    {
        input.getDynamicObject()->setProperty ("search", search);
        const auto file = folder.getChildFile ("sheet.json");
        file.replaceWithText (juce::JSON::toString (input));
        const auto out = folder.getChildFile ("sheet.png");
        // The picture has the same name in each run. Deleting it first makes sure that a run that
        // writes nothing gives an invalid image and not the picture of the run before.
        out.deleteFile();
        const auto [output, code] = runTool (TONVIK_VIEWSHOT, { "--plugin-sheet", file.getFullPathName(), "--out", out.getFullPathName() });
        EXPECT_EQ (code, 0) << output;
        return Shot { juce::JSON::parse (juce::String (output)), juce::ImageFileFormat::loadFrom (out) };
    };
    {
        const auto [shown, picture] = shoot ("");
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (shown["name"].toString(), "Serum");
        const auto title = rectangleOf (shown["title"]);
        EXPECT_GT (pixelsNear (picture, title.withHeight (28).withWidth (80), Palette::text, smallText), 80) << "the name, big and bold";
        // Comes from the row: projectCount 3, trackCount 5 and newestYear 2024. The tab's title
        // further down says 5, the number of projects in the list.
        EXPECT_EQ (shown["facts"].toString(), "3 projects, 5 tracks, newest 2024");
        // The hint is checked in three pieces, its start, the similar plugins and its end, which
        // leaves the line breaks between them open. The end is in the singular, as
        // uncheckedProjectCount is 1.
        EXPECT_TRUE (shown["hint"].toString().startsWith ("Not installed on this computer. 3 projects may not open correctly without it."));
        EXPECT_TRUE (shown["hint"].toString().contains ("Similar installed: Serum 2, Vital"));
        EXPECT_TRUE (shown["hint"].toString().endsWith ("1 project could not be checked"));
        // Just the first 3 px of the hint are counted, which is the bar at its left side; the text
        // beside it cannot add to them.
        EXPECT_GT (pixelsNear (picture, rectangleOf (shown["hintBounds"]).withWidth (3), Palette::warning, 8), 20) << "the yellow bar";
        EXPECT_EQ (shown["tab"].toString(), "Projects (5)");
        EXPECT_EQ (shown["fold"].toString(), "Collapse all");
        const auto& sounds = shown["sounds"];
        EXPECT_EQ (sounds["footer"].toString(), "Instrument only, without the track's effects.");
        EXPECT_EQ (sounds["use"].toString(), "Use in new project");
        EXPECT_GT (pixelsNear (picture, rectangleOf (sounds["footerBounds"]), Palette::textMuted, smallText), 40);
        EXPECT_EQ (arrayOf (sounds["rows"]).size(), 5);
    }
    {
        // "pad" in small letters finds the track "Warm Pad Layer" in one project and the project
        // "Pad Sketches" by its name, so 2 of the 5 projects stay. The second one keeps its track
        // "Lead", though that name does not match.
        const auto [shown, picture] = shoot ("pad");
        EXPECT_EQ (shown["tab"].toString(), "Projects (2 of 5)");
        EXPECT_EQ (arrayOf (shown["sounds"]["rows"]).size(), 2) << "the track found, and all of the project found by name";
    }
    {
        const auto [shown, picture] = shoot ("xyz");
        const auto& sounds = shown["sounds"];
        EXPECT_EQ (sounds["emptyTitle"].toString(), "No project or track matches \"xyz\".");
        EXPECT_EQ (sounds["emptyHint"].toString(), "Check the spelling or clear the search.");
        const auto box = rectangleOf (sounds["box"]);
        // The area lies 70 px below the box's top and 14 px in from its sides, which is where the
        // second line of the message stands.
        EXPECT_GT (pixelsNear (picture, { box.getX() + 14, box.getY() + 70, box.getWidth() - 28, 20 }, Palette::textSecondary, smallText), 40);
        EXPECT_EQ (shown["fold"].toString(), "Expand all") << "nothing matches, so not all are open";
    }
}

namespace
{
// The number is passed as text: "0" is MIDI, "1" Audio and "2" both. viewshot() puts the fixture
// in at index 1, between --studio and --mode.
Shot studioShot (const char* mode)
{
    return viewshot (juce::File (TONVIK_STUDIO_FIXTURE), { "--studio", "--mode", mode });
}

// Collects the texts of a list: with a property name, that property of the items, without one the
// items themselves. What is not an array gives an empty list, so a missing list shows as a
// mismatch.
juce::StringArray textsOf (const juce::var& list, const char* property = nullptr)
{
    juce::StringArray texts;
    if (const auto* items = list.getArray())
        for (const auto& item : *items)
            texts.add (property != nullptr ? item[property].toString() : item.toString());
    return texts;
}

// Returns a reference into the list, so the list has to live as long as the result is used. When
// nothing matches, the test is marked as failed and goes on with a void value; that one is static,
// because a reference to a local would be dangling.
const juce::var& named (const juce::var& list, const juce::String& text)
{
    static const juce::var none;
    if (const auto* items = list.getArray())
        for (const auto& item : *items)
            if (item["text"].toString() == text)
                return item;
    ADD_FAILURE() << "nothing shows " << text;
    return none;
}

/** A pixel 4 px inside the left end of a rounded control, halfway down: clear of its outline and text. */
juce::Colour faceOf (const juce::Image& picture, const juce::var& item)
{
    // An item without bounds gives an empty rectangle, so the point (4, 0) would be read. named()
    // has recorded a failure by then when the item itself was not found.
    const auto r = rectangleOf (item["bounds"]);
    return picture.getPixelAt (r.getX() + 4, r.getCentreY());
}

// The rule of pixelsNear() for one pair of colours, with a tighter default: a channel of 100
// accepts 90 to 110. It is meant for flat faces, which have no blended edges as text has.
bool close (juce::Colour a, juce::Colour b, int tolerance = 10)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}
} // namespace

TEST (ViewshotTool, FilterStudioTabOfFixedRecords)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    // Mode 0 is the MIDI view. The fixture is a fixed file of records, so the counts and names
    // below can be exact.
    const auto [shown, picture] = studioShot ("0");
    ASSERT_TRUE (shown.isObject());
    ASSERT_EQ (picture.getWidth(), 1280);

    EXPECT_EQ (shown["search"]["placeholder"].toString(), "Search clips and samples in all projects");
    EXPECT_EQ (textsOf (shown["sort"]["items"]),
               juce::StringArray ({ "Most used", "Name", "Shortest first", "Longest first", "Newest first", "Oldest first" }));
    EXPECT_EQ (shown["group"]["label"].toString(), "Group same notes");
    const auto& panel = shown["panel"];
    EXPECT_EQ (panel["title"].toString(), "FILTERS");
    EXPECT_EQ (panel["clear"].toString(), "Clear");
    EXPECT_EQ (textsOf (panel["modes"], "text"), juce::StringArray ({ "MIDI", "Audio", "Both" }));
    EXPECT_EQ (textsOf (panel["sections"]),
               juce::StringArray ({ "Type", "DAW", "Plugins", "Length", "Pitch", "Tempo", "Key", "Only in 2+ projects", "Hide unnamed clips" }))
        << "the fixture's stored section order";
    EXPECT_EQ (textsOf (panel["plugins"]), juce::StringArray ({ "Diva", "OTT", "Pro-Q 3" })) << "a plugin no project uses is hidden";
    EXPECT_EQ (shown["header"]["count"].toString(), "12 patterns and files");
    // The same number as in the header's text, but counted from the tiles themselves, so a header
    // that miscounts is noticed.
    EXPECT_EQ (shown["tiles"].size(), 12);
    EXPECT_EQ (shown["dock"]["title"].toString(), "Bassline");
    EXPECT_EQ (shown["dock"]["usedIn"].toString(), "Used in 2 projects");
    EXPECT_EQ (shown["dock"]["grid"].toString(), "Show in grid");

    // The Conventions' colours, read from the picture itself.
    EXPECT_TRUE (close (faceOf (picture, named (panel["typeChips"], "Bass")), Palette::accentTint)) << "the selected chip";
    // The counterpart to the chip above: a chip that is not selected has the plain raised face, so
    // a tint given to all chips fails here.
    EXPECT_TRUE (close (faceOf (picture, named (panel["typeChips"], "Drums")), Palette::raised));
    const auto bass = rectangleOf (named (panel["typeChips"], "Bass")["bounds"]);
    EXPECT_GT (pixelsNear (picture, bass, Palette::accent, smallText), 20) << "its outline, icon and text in the accent";
    EXPECT_TRUE (close (faceOf (picture, named (panel["pluginRoles"], "All")), Palette::accentTint)) << "the lit role";
    // The three other roles must not be lit. Together with "All" above, this shows that one role
    // is chosen and not several.
    for (const auto* role : { "Instr.", "Effects", "Missing" })
        EXPECT_TRUE (close (faceOf (picture, named (panel["pluginRoles"], role)), Palette::raised)) << role;
    EXPECT_GT (pixelsNear (picture, rectangleOf (named (panel["pluginRoles"], "All")["bounds"]), Palette::accent, smallText), 5);
    for (const auto& badge : arrayOf (panel["dawBadges"]))
    {
        // The expected colour is asked from the application's own look and feel by the badge's
        // name, so a changed badge colour needs no change here.
        const auto colour = TonvikLookAndFeel::dawBadgeColour (badge["daw"].toString());
        EXPECT_GT (pixelsNear (picture, rectangleOf (badge["bounds"]), colour, 12), 100) << badge["daw"].toString();
    }
    // Read 3 px in from the top left corner, as the middle of the button may be covered by its
    // caption.
    const auto mode = rectangleOf (named (panel["modes"], "MIDI")["bounds"]);
    EXPECT_TRUE (close (picture.getPixelAt (mode.getX() + 3, mode.getY() + 3), Palette::accentTint)) << "the current mode";
}

TEST (ViewshotTool, FilterStudioModesChangeTheSortMenuAndTheGroupingSwitch)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    {
        const auto [shown, picture] = studioShot ("1");
        // Audio files have no notes to group, so the label is empty and the switch hidden. Both
        // are checked, as one can go without the other.
        EXPECT_EQ (shown["group"]["label"].toString(), "");
        EXPECT_FALSE ((bool) shown["group"]["switchVisible"]);
        EXPECT_EQ (textsOf (shown["sort"]["items"]).size(), 6);
        // Five of the nine sections of the MIDI mode stay, in the same order.
        EXPECT_EQ (textsOf (shown["panel"]["sections"]), juce::StringArray ({ "Type", "DAW", "Plugins", "Key", "Only in 2+ projects" }));
        const auto audio = rectangleOf (named (shown["panel"]["modes"], "Audio")["bounds"]);
        EXPECT_TRUE (close (picture.getPixelAt (audio.getX() + 3, audio.getY() + 3), Palette::accentTint));
    }
    {
        const auto [shown, picture] = studioShot ("2");
        // For both kinds together, the two orders by length drop out, which leaves four of the
        // six; the grouping switch is back.
        EXPECT_EQ (textsOf (shown["sort"]["items"]), juce::StringArray ({ "Most used", "Name", "Newest first", "Oldest first" }));
        EXPECT_EQ (shown["group"]["label"].toString(), "Group same notes");
        EXPECT_EQ (shown["panel"]["typeChips"].size(), 0) << "no Type section for both";
    }
}

namespace
{
/** The Plugins main tab of the fixture's twelve plugins, changed by `change` first. */
Shot pluginsShot (const std::function<void (juce::DynamicObject&)>& change = {})
{
    // The fixture is parsed anew in each call and the changed copy goes into a fresh folder, so a
    // change made by one test reaches neither the fixture nor another test.
    auto input = juce::JSON::parse (juce::File (TONVIK_PLUGINS_FIXTURE));
    // An empty function counts as false, so a call without arguments shows the fixture as it is.
    if (change)
        change (*input.getDynamicObject());
    const auto file = juce::File (freshFolder ("plugins").string()).getChildFile ("plugins.json");
    file.replaceWithText (juce::JSON::toString (input));
    return viewshot (file, { "--plugins" });
}

// Joins caption and count to texts such as "Missing 2", so that one list checks which chips are
// there, in which order and with which number.
juce::StringArray chipTexts (const juce::var& shown)
{
    juce::StringArray texts;
    for (const auto& chip : arrayOf (shown["chips"]))
        texts.add (chip["caption"].toString() + " " + chip["count"].toString());
    return texts;
}

// Works like named(), but goes by the column's id: it returns a reference into the table, and on
// no match a failure and a static void value.
const juce::var& columnWithId (const juce::var& table, int id)
{
    static const juce::var none;
    for (const auto& column : arrayOf (table["columns"]))
        if ((int) column["id"] == id)
            return column;
    ADD_FAILURE() << "no column " << id;
    return none;
}
} // namespace

TEST (ViewshotTool, PluginsMainTabOfTwelvePlugins)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    const auto [shown, picture] = pluginsShot();
    ASSERT_TRUE (shown.isObject());
    ASSERT_EQ (picture.getWidth(), 1280);

    EXPECT_EQ (shown["chipsCaption"].toString(), "Status");
    // The five states add up to the first chip: 5 + 2 + 2 + 1 + 2 = 12. Each plugin is therefore
    // counted under one state.
    EXPECT_EQ (chipTexts (shown),
               juce::StringArray ({ "All 12", "Installed 5", "Missing 2", "Partly installed 2", "Other format 1", "Unknown 2" }));
    EXPECT_EQ (shown["type"]["text"].toString(), "Type: All");
    EXPECT_EQ (shown["search"]["placeholder"].toString(), "Search plugin or maker");
    EXPECT_EQ (shown["export"]["caption"].toString(), "Export list...");
    EXPECT_TRUE ((bool) shown["export"]["enabled"]);
    EXPECT_EQ (shown["rescan"]["caption"].toString(), "Rescan plugins");
    EXPECT_TRUE (arrayOf (shown["cards"]).isEmpty());

    const auto& table = shown["table"];
    EXPECT_EQ (textsOf (table["columns"], "title"),
               juce::StringArray ({ "Plugin", "Maker", "Format", "Projects", "Status", "Newest project", "Installed on" }));
    // The cells and the title of a column are aligned separately: column 6 has its cells at the
    // right while its title is not centred, so both are checked for each id.
    for (const auto& [id, align, centredTitle] : { std::tuple { 4, "centred", true }, { 5, "centred", true }, { 6, "right", false }, { 1, "left", false } })
    {
        EXPECT_EQ (columnWithId (table, id)["align"].toString(), align) << id;
        EXPECT_EQ ((bool) columnWithId (table, id)["titleCentred"], centredTitle) << id;
    }
    const auto& rows = arrayOf (table["rows"]);
    ASSERT_EQ (rows.size(), 12);
    EXPECT_EQ (rows[0]["1"].toString(), "Pro-Q 3") << "most projects first";
    EXPECT_EQ (rows[0]["6"].toString(), "5 Mar 2023");
    EXPECT_EQ (rows[1]["6"].toString(), "-") << "no date";
    EXPECT_EQ (rows[5]["7"].toString(), "Installed as VST3");
    // Holds column 7's left edge, the first of its four bounds. Its width is added on the next
    // line, and the sum must not go past the left edge of column 5, so the two do not overlap.
    const int right = columnWithId (table, 7)["bounds"][0];
    EXPECT_LE (right + (int) columnWithId (table, 7)["bounds"][2], (int) columnWithId (table, 5)["bounds"][0]);

    EXPECT_EQ (shown["status"]["text"].toString(), "12 plugins in 37 projects");
    // Not the number of the Missing chip, which is 2: the status line counts differently, so the
    // two have to be checked on their own.
    EXPECT_EQ (shown["status"]["missing"].toString(), "4 missing");
    EXPECT_GT (pixelsNear (picture, rectangleOf (shown["status"]["bounds"]), Palette::danger, smallText), 20) << "the missing count in red";
    // The sheet takes the full height and the right-hand 470 px of the window: 810 + 470 = 1280.
    EXPECT_EQ (rectangleOf (shown["sheetBounds"]), juce::Rectangle<int> (810, 0, 470, 800));
    EXPECT_EQ (shown["sheetKey"].toString(), "proq3");
    EXPECT_TRUE (close (faceOf (picture, shown["chips"][0]), Palette::accentTint)) << "All is chosen";
}

TEST (ViewshotTool, PluginsMainTabWithStoredFiltersAndWhileCounting)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    {
        const auto [shown, picture] = pluginsShot ([] (juce::DynamicObject& input)
        {
            // Without the partly installed plugins, whose chip stays because it is chosen.
            auto* rows = input.getProperty ("rows").getArray();
            // Edits the rows in place, through the pointer into the parsed input. Status 4 is the
            // partly installed one; two rows have it, so 10 of the 12 stay.
            rows->removeIf ([] (const juce::var& row) { return (int) row["status"] == 4; });
            // The filters are a string that holds JSON, not a nested object, as they are stored as
            // text. The maker is filtered as well, which leaves EchoBoy as the one row shown.
            input.setProperty ("filters", R"({"statuses": ["missing", "partly"], "makers": ["Soundtoys"]})");
            input.setProperty ("sheetWidth", 150);
        });
        EXPECT_EQ (chipTexts (shown),
                   juce::StringArray ({ "All 10", "Installed 5", "Missing 2", "Partly installed 0", "Other format 1", "Unknown 2" }));
        // One card per filter and not per value: the two states share a card and are divided by a
        // comma.
        EXPECT_EQ (textsOf (shown["cards"], "text"), juce::StringArray ({ "Status: Missing, Partly installed", "Maker: Soundtoys" }));
        EXPECT_EQ (shown["clearAll"].toString(), "Clear all");
        EXPECT_EQ (shown["status"]["text"].toString(), "1 of 10 plugins shown");
        EXPECT_EQ (shown["table"]["rows"].size(), 1);
        EXPECT_EQ (shown["table"]["rows"][0]["1"].toString(), "EchoBoy");
        EXPECT_TRUE ((bool) columnWithId (shown["table"], 2)["filterActive"]);
        EXPECT_EQ (rectangleOf (shown["sheetBounds"]).getWidth(), 280) << "a stored width below 280 opens at 280";
    }
    {
        const auto [shown, picture] = pluginsShot ([] (juce::DynamicObject& input)
        {
            // Sets flags and leaves the fixture's twelve rows in the input, so the empty status
            // text and the disabled export must come from the flags and not from a lack of
            // plugins.
            input.setProperty ("counting", true);
            input.setProperty ("libraryUpdateRunning", true);
        });
        EXPECT_EQ (shown["table"]["empty"].toString(), "Counting plugins...");
        EXPECT_EQ (shown["status"]["text"].toString(), "");
        EXPECT_EQ (shown["status"]["missing"].toString(), "");
        EXPECT_FALSE ((bool) shown["export"]["enabled"]);
        EXPECT_EQ (shown["note"]["text"].toString(), "Library update running.");
        EXPECT_EQ (shown["note"]["details"]["caption"].toString(), "Show details");
        EXPECT_GT (pixelsNear (picture, rectangleOf (shown["note"]["bounds"]), Palette::accentBright, smallText), 20);
    }
    {
        const auto [shown, picture] = pluginsShot ([] (juce::DynamicObject& input) { input.setProperty ("rows", juce::Array<juce::var>()); });
        EXPECT_EQ (shown["table"]["empty"].toString(), "No plugins found. Add projects in the Project library.");
        // With no plugins, the state chips are gone and "All" stays with 0. A chip with 0 is kept
        // just when it is chosen, as in the first block.
        EXPECT_EQ (chipTexts (shown), juce::StringArray { "All 0" });
    }
}

namespace
{
/** Sixty dated songs over 2018 to 2020 (years set by hand) and four without a reliable year. */
juce::File dnaLibrary()
{
    const auto file = juce::File (freshFolder ("dna-shot").string()).getChildFile ("tonvik.db");
    TonvikDatabase db;
    EXPECT_TRUE (db.open (file, TonvikDatabase::Role::Writer)) << db.lastError;
    // One transaction around the 64 songs, which spares a commit for each of them. The COMMIT
    // after the loop is what makes them visible to the tool.
    EXPECT_TRUE (db.execute ("BEGIN IMMEDIATE"));
    const char* formats[] { "ableton", "reaper", "flstudio" };
    for (int i = 0; i < 64; ++i)
    {
        tonvik::Project p;
        p.path = "/m/Song " + std::to_string (i) + "/song.als";
        // The three formats take turns, so song 4 gets formats[1]. This is where the three rows of
        // the DAW filter in the test come from.
        p.sourceFormat = formats[i % 3];
        // The path differs from song to song, and using it as the checksum gives the songs
        // different checksums too.
        p.sourceChecksum = p.path;
        // Spreads the tempos over 90 to 149: song 10 gets 90 + 70 % 60 = 100.
        p.tempo = std::to_string (90 + (i * 7) % 60);
        p.timeSigNum = "4";
        p.timeSigDen = "4";
        ProjectWriter::Result written;
        // An empty text means success. The uid comes back in `written` and is needed right below
        // to set the year.
        EXPECT_EQ (ProjectWriter::write (db, p, written), "");
        if (i < 60)
        {
            // Integer division makes blocks of twenty: songs 0 to 19 get 2018, 20 to 39 get 2019
            // and 40 to 59 get 2020. Songs 60 to 63 are left without a year on purpose, as the
            // tests count them.
            EXPECT_EQ (ProjectUserData::setUserYear (db, juce::String (written.uid), 2018 + i / 20, 1), "");
        }
    }
    EXPECT_TRUE (db.execute ("COMMIT"));
    return file;
}

// Unlike viewshot(), it takes the complete arguments, does not load a picture and leaves the
// judging of the exit code to the caller, who gets it through `code`.
juce::var shotJson (const juce::StringArray& arguments, int& code)
{
    const auto [output, exitCode] = runTool (TONVIK_VIEWSHOT, arguments);
    code = exitCode;
    return juce::JSON::parse (juce::String (output));
}
} // namespace

TEST (ViewshotTool, MusicDnaTabOfSixtyDatedSongs)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    const auto library = dnaLibrary();
    const auto picture = library.getSiblingFile ("dna.png");
    int code = -1;
    const auto shown = shotJson ({ "--dna", library.getFullPathName(), "--out", picture.getFullPathName() }, code);
    // Stops at a failed run, as its output need not be JSON and each text check below would then
    // fail as well.
    ASSERT_EQ (code, 0);
    EXPECT_TRUE (picture.existsAsFile());
    EXPECT_EQ (shown["title"].toString(), "Your Music DNA");
    EXPECT_TRUE (shown["intro"].toString().startsWith ("How you make music"));
    EXPECT_EQ (shown["buttons"]["export"].toString(), "Export report");
    EXPECT_EQ (shown["buttons"]["describe"].toString(), "Describe my music");
    EXPECT_EQ (shown["groups"][0].toString(), "Your sound");
    EXPECT_EQ (shown["groups"][1].toString(), "How you work");
    const auto& filters = shown["filters"];
    EXPECT_FALSE ((bool) filters["clearActive"]);
    // Three DAWs and three years, as dnaLibrary() spreads them; the four songs without a year add
    // no entry to the years.
    EXPECT_EQ (filters["dawRows"].size(), 3);
    EXPECT_EQ (filters["years"].size(), 3);
    EXPECT_EQ (filters["sections"][2]["value"].toString(), "Any");
    EXPECT_GT (shown["cards"].size(), 5);
    EXPECT_EQ ((int) shown["selected"], 0);
    EXPECT_NE (shown["detail"]["kind"].toString(), "none");
    EXPECT_EQ ((int) shown["summaryHeight"], 0);
    // The four songs the library leaves undated are not dropped in silence but named in the row of
    // years.
    EXPECT_TRUE (shown["yearsRow"].toString().contains ("4 songs have no reliable year"));

    // The same library in a window of 600 px with the second card chosen. The picture is written
    // over the first one, which has been checked by then.
    const auto narrow = shotJson ({ "--dna", library.getFullPathName(), "--card", "1", "--width", "600", "--out",
                                    picture.getFullPathName() },
                                  code);
    ASSERT_EQ (code, 0);
    EXPECT_EQ ((int) narrow["selected"], 1);
    EXPECT_LT ((int) narrow["filterPanel"][2], 250) << "the panel shrinks first";
    // Index 2 of the bounds is the width. With 6 px for the divider and 9 px for the gap, the page
    // itself must keep at least 360 px.
    EXPECT_GE ((int) narrow["page"][2] + 6 + 9, 375) << "the page, divider and gap keep 375 px";
}

TEST (ViewshotTool, YearsDialogOfTheSameLibrary)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display";
    const auto library = dnaLibrary();
    int code = -1;
    const auto shown = shotJson ({ "--dna-undated", library.getFullPathName(), "--out",
                                   library.getSiblingFile ("years.png").getFullPathName() },
                                 code);
    ASSERT_EQ (code, 0);
    // 60 dated songs and 4 without a year make 64. The dialog opens with the second chip chosen,
    // so the list below has the 4 and not all.
    EXPECT_EQ (shown["chips"][0]["text"].toString(), "All (64)");
    EXPECT_EQ (shown["chips"][1]["text"].toString(), "No reliable year (4)");
    EXPECT_TRUE ((bool) shown["chips"][1]["selected"]);
    EXPECT_EQ (shown["rows"].size(), 4);
    // The bytes e2 96 b2 are a triangle pointing up, which is part of the title's text and marks
    // the column the rows are sorted by.
    EXPECT_EQ (shown["columns"][0]["title"].toString(), juce::String::fromUTF8 ("Song \xe2\x96\xb2"));
    EXPECT_EQ (shown["selection"].toString(), "0 selected");
}
