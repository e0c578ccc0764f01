#include "App/TonvikPaths.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "UI/Look/Palette.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <map>

namespace
{
using namespace tonvik::test;

constexpr int headerHeight = 30, rowHeight = 32;

bool canShowWindows()
{
    return std::getenv ("DISPLAY") != nullptr && juce::File ("/usr/bin/python3").existsAsFile();
}

/** The library of the fixture script: its file and the uid of every project by its name. */
struct ViewLibrary
{
    juce::File file;
    std::map<juce::String, juce::String> uids;
};

ViewLibrary makeViewLibrary()
{
    const auto folder = juce::File (freshFolder ("view-library").string());
    const auto [output, code] = runTool ("/usr/bin/python3", { TONVIK_VIEW_LIBRARY_SCRIPT, "--scan", TONVIK_SCAN,
                                                               folder.getFullPathName() });
    EXPECT_EQ (code, 0) << output;
    ViewLibrary library { folder.getChildFile ("data/Tonvik/tonvik.db"), {} };
    juce::StringArray lines;
    lines.addLines (juce::String (output));
    for (const auto& line : lines)
        if (line.contains ("\t"))
            library.uids[line.upToFirstOccurrenceOf ("\t", false, false)] = line.fromFirstOccurrenceOf ("\t", false, false);
    return library;
}

/** What the tool printed and the picture it wrote. */
struct Shot
{
    juce::var shown;
    juce::Image picture;
};

Shot viewshot (const juce::File& library)
{
    // The Edited column shows local time.
    setenv ("TZ", "UTC", 1);
    const auto out = juce::File (freshFolder ("shot").string()).getChildFile ("table.png");
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, { "--table", library.getFullPathName(), "--out", out.getFullPathName() });
    EXPECT_EQ (code, 0) << output;
    return { juce::JSON::parse (juce::String (output)), juce::ImageFileFormat::loadFrom (out) };
}

juce::StringArray columnTitles (const juce::var& shown)
{
    juce::StringArray titles;
    for (const auto& column : *shown["columns"].getArray())
        titles.add (column["title"].toString());
    return titles;
}

juce::Range<int> columnSpan (const juce::var& shown, int id)
{
    for (const auto& column : *shown["columns"].getArray())
        if ((int) column["id"] == id)
            return { (int) column["x"], (int) column["x"] + (int) column["width"] };
    return {};
}

/** The row whose Name cell reads `name`, or -1. */
int rowNamed (const juce::var& shown, const juce::String& name)
{
    const auto& rows = *shown["rows"].getArray();
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]["2"].toString() == name)
            return i;
    return -1;
}

juce::String cell (const juce::var& shown, int row, int column)
{
    return (*shown["rows"].getArray())[row][juce::Identifier (juce::String (column))].toString();
}

/** Pixels of the cell near the colour. */
int pixelsNear (const juce::Image& image, juce::Range<int> columns, int row, juce::Colour colour)
{
    int count = 0;
    const int top = headerHeight + row * rowHeight;
    for (int y = top; y < top + rowHeight - 1; ++y)
        for (int x = columns.getStart(); x < columns.getEnd(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            count += std::abs (p.getRed() - colour.getRed()) <= 24 && std::abs (p.getGreen() - colour.getGreen()) <= 24
                             && std::abs (p.getBlue() - colour.getBlue()) <= 24
                         ? 1 : 0;
        }
    return count;
}
} // namespace

TEST (ViewshotTool, TableOfTheViewLibrary)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeViewLibrary();
    ASSERT_EQ (library.uids.size(), 9u);
    const auto [shown, picture] = viewshot (library.file);
    ASSERT_TRUE (shown.isObject());
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1280, 800));

    EXPECT_EQ (columnTitles (shown), juce::StringArray ({ "Master", "Name", "Samples", "MIDI", "Key", "Tempo", "Time",
                                                          "Edited", "DAW", "Plugins", "Version", "Content" }));
    const auto& rows = *shown["rows"].getArray();
    ASSERT_EQ (rows.size(), 9);

    // Sorted by name; equal names told apart by their folders.
    const auto songA = rowNamed (shown, "My Song  A"), songB = rowNamed (shown, "My Song  B");
    ASSERT_GE (songA, 0);
    ASSERT_GE (songB, 0);
    EXPECT_EQ (cell (shown, songA, 6), "07.03.2024 18:05");
    EXPECT_EQ (rows[songA]["uid"].toString(), library.uids.at ("Songs/A/My Song/My Song"));
    const auto dub = rowNamed (shown, "Dub Techno 2");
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
    const juce::String dash (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
    for (int row = 0; row < rows.size(); ++row)
    {
        EXPECT_EQ (cell (shown, row, 7), "Bitwig Studio") << row;
        EXPECT_EQ (cell (shown, row, 10), dash) << row << ": no plugin counts";
        EXPECT_EQ (cell (shown, row, 12), dash) << row << ": no MIDI counts";
    }

    // The picture: a 30 px header, 32 px rows with a separator, the first row selected.
    const int clear = 120;  // inside the Master cell, right of its button
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight - 1), Palette::outline) << "the header's bottom rule";
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight), Palette::accentTint);
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight - 2), Palette::accentTint);
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight - 1), Palette::raised) << "row separator";
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + rowHeight + 2), Palette::background);
    EXPECT_EQ (picture.getPixelAt (clear, headerHeight + 9 * rowHeight + 5), Palette::background) << "below the rows";

    EXPECT_GT (pixelsNear (picture, columnSpan (shown, 2), gone, Palette::danger), 20) << "a missing project's name";
    EXPECT_EQ (pixelsNear (picture, columnSpan (shown, 2), songA, Palette::danger), 0);
    EXPECT_GT (pixelsNear (picture, columnSpan (shown, 9), samples, Palette::warning), 20) << "missing samples";
    EXPECT_EQ (pixelsNear (picture, columnSpan (shown, 9), songA, Palette::warning), 0);
    // The DAW cell: the format's badge in its first 34 px, the application's name after it.
    const auto daw = columnSpan (shown, 7);
    EXPECT_GT (pixelsNear (picture, { daw.getStart(), daw.getStart() + 34 }, songA, juce::Colour (0xFF9AA3AD)), 10);
    EXPECT_GT (pixelsNear (picture, { daw.getStart() + 34, daw.getEnd() }, songA, Palette::textMuted), 10);
}

TEST (ViewshotTool, EmptyLibraryShowsItsMessage)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    // tonvik-scan of an empty folder leaves a library without projects in the test's data folder.
    const auto empty = juce::File (freshFolder ("empty-music").string());
    const auto [scanned, scanCode] = runTool (TONVIK_SCAN, { empty.getFullPathName() });
    ASSERT_EQ (scanCode, 0) << scanned;
    const auto [shown, picture] = viewshot (TonvikPaths().dataFolder.getChildFile ("tonvik.db"));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (shown["rows"].getArray()->size(), 0);
    EXPECT_EQ (shown["empty"].toString(), "No projects in this folder yet.");
    EXPECT_EQ (shown["selected"].toString(), "");

    int messagePixels = 0;
    for (int y = 380; y < 440; ++y)
        for (int x = 400; x < 880; ++x)
            messagePixels += picture.getPixelAt (x, y) != Palette::background ? 1 : 0;
    EXPECT_GT (messagePixels, 50) << "the message in the middle below the header";
    EXPECT_EQ (picture.getPixelAt (640, 200), Palette::background);
}

TEST (ViewshotTool, RefusesWrongArgumentsAndUnreadableLibraries)
{
    const auto [usage, usageCode] = runTool (TONVIK_VIEWSHOT, { "--table" });
    EXPECT_EQ (usageCode, 2);
    const auto notALibrary = juce::File (freshFolder ("bad").string()).getChildFile ("junk.db");
    notALibrary.replaceWithText ("junk");
    const auto [failed, failedCode] = runTool (TONVIK_VIEWSHOT, { "--table", notALibrary.getFullPathName(), "--out",
                                                                  notALibrary.getSiblingFile ("x.png").getFullPathName() });
    EXPECT_EQ (failedCode, 1);
}
