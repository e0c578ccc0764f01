/*
 * Checks the arrangement view from outside and from inside. The first two tests run
 * TONVIK_VIEWSHOT as a child process; the first of them holds the JSON it prints against the
 * pixels of the PNG it writes, the second looks at exit codes. The third test builds an
 * ArrangementView in this process and clicks it through its native window. All three take their
 * data from makeP1Library, which runs a Python script and picks the uid of P1 out of its output.
 * Pixel probes mostly start from rectangles in the JSON, so the picture is tested where the
 * program says things are.
 */
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Database/TonvikDatabase.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "UI/Arrangement/ArrangementView.h"
#include "UI/Theme/Palette.h"
#include "UI/X11AtomGuard.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>

// The window tests run under Xvfb without a window manager; the atoms must exist before the
// framework opens its display.
static const bool windowSystemReady = (ensureWindowManagerAtoms(), true);

namespace
{
using namespace tonvik::test;
using Rect = juce::Rectangle<int>;

bool canShowWindows()
{
    // Both are needed: DISPLAY for the native window, and Python for the fixture script that
    // makeP1Library starts at this fixed path.
    return std::getenv ("DISPLAY") != nullptr && juce::File ("/usr/bin/python3").existsAsFile();
}

/** The fixture script's library and the uid of P1 in it. */
struct P1Library
{
    juce::File file;
    // Stays empty when the script printed no line for P1, so a caller has to check it before
    // relying on a lookup.
    juce::String uid;
};

P1Library makeP1Library()
{
    const auto folder = juce::File (freshFolder ("view-library").string());
    const auto [output, code] = runTool ("/usr/bin/python3", { TONVIK_VIEW_LIBRARY_SCRIPT, "--scan", TONVIK_SCAN,
                                                               folder.getFullPathName() });
    // A fatal assertion can only be used in a function returning void, so a failed script is
    // recorded here and the function still returns a library, possibly with an empty uid.
    EXPECT_EQ (code, 0) << output;
    P1Library library { folder.getChildFile ("data/Tonvik/tonvik.db"), {} };
    // The uid is whatever follows the first tab: "P1/P1", a tab and "abc" give "abc". If several
    // lines matched, the last one would win.
    for (const auto& line : juce::StringArray::fromLines (juce::String (output)))
        if (line.startsWith ("P1/P1\t"))
            library.uid = line.fromFirstOccurrenceOf ("\t", false, false);
    return library;
}

// Reads x, y, width and height in that order; the value must hold at least these four numbers.
Rect rectOf (const juce::var& value)
{
    const auto& r = arrayOf (value);
    return { (int) r[0], (int) r[1], (int) r[2], (int) r[3] };
}

// Compares red, green and blue separately and ignores alpha. With tolerance 30 a channel of 100
// accepts 70 to 130, which lets the blended edges of text and thin lines count. Right and bottom
// are exclusive, so an empty area gives 0.
int countNear (const juce::Image& image, Rect area, juce::Colour colour, int tolerance)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            count += std::abs (p.getRed() - colour.getRed()) <= tolerance && std::abs (p.getGreen() - colour.getGreen()) <= tolerance
                             && std::abs (p.getBlue() - colour.getBlue()) <= tolerance
                         ? 1 : 0;
        }
    return count;
}

// Returns the first clip of that name, or null when there is none. The pointer leads into the
// parsed JSON, so the caller keeps that alive while using it.
const juce::var* clipNamed (const juce::var& shown, const juce::String& name)
{
    for (const auto& clip : arrayOf (shown["clips"]))
        if (clip["name"].toString() == name)
            return &clip;
    return nullptr;
}
} // namespace

TEST (ArrangementShot, P1OfTheViewLibrary)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeP1Library();
    ASSERT_TRUE (library.uid.isNotEmpty());
    const auto out = juce::File (freshFolder ("shot").string()).getChildFile ("arrangement.png");
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, { "--arr", library.file.getFullPathName(), library.uid, "--out",
                                                            out.getFullPathName() });
    ASSERT_EQ (code, 0) << output;
    const auto shown = juce::JSON::parse (juce::String (output));
    const auto picture = juce::ImageFileFormat::loadFrom (out);
    ASSERT_TRUE (shown.isObject()) << output;
    ASSERT_TRUE (picture.isValid());
    // No size is passed to the program, so this pins the one it picks by itself. The fixed pixel
    // offsets below rest on it.
    EXPECT_EQ (picture.getBounds(), Rect (0, 0, 1280, 800));

    // A 180 px track column of 46 px lanes; Piano sits in the Keys group one step in.
    const auto track = rectOf (shown["areas"]["track"]);
    EXPECT_EQ (track.getX(), 0);
    EXPECT_EQ (track.getWidth(), 180);
    // Probes the middle of the 180 px column near its lower end. Seven lanes take 7 * 46 = 322 px,
    // so this holds only while the column reaches past the last lane and shows its bare background
    // there.
    EXPECT_EQ (picture.getPixelAt (90, track.getBottom() - 5), Palette::surface);
    const auto& lanes = arrayOf (shown["lanes"]);
    ASSERT_EQ (lanes.size(), 7);
    for (int i = 0; i < lanes.size(); ++i)
    {
        const auto row = rectOf (lanes[i]["row"]);
        // Lanes follow each other without a gap: lane 2 starts 92 px below the top of the column.
        EXPECT_EQ (row, Rect (0, track.getY() + 46 * i, 180, 46)) << i;
        // A lane covers rows 0 to 45, so the separator is its last row and belongs to the lane
        // above the line.
        EXPECT_EQ (picture.getPixelAt (178, row.getY() + 45), Palette::outline) << "separator of " << i;
        const int glyphX = (int) lanes[i]["glyphX"];
        // Piano is a single step of 12 px further in than the others: 8 + 12 = 20.
        EXPECT_EQ (glyphX, lanes[i]["name"] == "Piano" ? 20 : 8) << lanes[i]["name"].toString();
        EXPECT_GT (countNear (picture, { glyphX, row.getY() + 6, 13, 13 }, Palette::textMuted, 30), 4)
            << "glyph of " << lanes[i]["name"].toString();
        if (glyphX == 20)
        {
            // The 12 px that the indent leaves free, x 8 to 19, must hold no glyph pixel. This
            // catches a glyph that is painted at the outer position although the JSON reports the
            // inner one.
            EXPECT_EQ (countNear (picture, { 8, row.getY() + 6, 12, 13 }, Palette::textMuted, 30), 0);
        }
    }

    // The ruler labels every fourth bar with its time under it.
    juce::StringArray labels, times;
    for (const auto& mark : arrayOf (shown["ruler"]))
    {
        labels.add (mark["label"].toString());
        times.add (mark["tooltip"].toString());
        EXPECT_GT (countNear (picture, { (int) mark["x"] + 4, 0, 30, 15 }, Palette::textMuted, 24), 3);
    }
    EXPECT_EQ (labels, juce::StringArray ({ "1", "5", "9", "13" }));
    // Four bars take eight seconds, so a bar lasts two: bar 13 begins after 12 bars, at 0:24.
    EXPECT_EQ (times, juce::StringArray ({ "0:00", "0:08", "0:16", "0:24" }));

    juce::StringArray sections;
    const auto strip = rectOf (shown["areas"]["sections"]);
    for (const auto& section : arrayOf (shown["sections"]))
    {
        sections.add (section["name"].toString());
        EXPECT_GT (countNear (picture, { (int) section["x"] + 7, strip.getY(), 40, strip.getHeight() }, Palette::accentBright, 30),
                   5)
            << section["name"].toString();
    }
    EXPECT_EQ (sections, juce::StringArray ({ "Intro", "Verse", "Chorus" }));

    // Boxes: a 14 px title strip over the note picture.
    const auto* bassline = clipNamed (shown, "Bassline");
    ASSERT_NE (bassline, nullptr);
    const auto box = rectOf ((*bassline)["box"]);
    const juce::Colour grey (0xFF7A8494);
    // Row 13 is the last of the title strip and row 14 the first below it, so the two probes
    // together pin its height to exactly 14 px. They lie 300 px in to keep clear of the clip's
    // name.
    EXPECT_EQ (picture.getPixelAt (box.getX() + 300, box.getY() + 13), grey);
    EXPECT_NE (picture.getPixelAt (box.getX() + 300, box.getY() + 14), grey);
    EXPECT_EQ ((int) (*bassline)["notes"], 4);
    // The title strip has the same grey as the notes and would satisfy the count alone, so it is
    // cut off first, and the border with it.
    EXPECT_GT (countNear (picture, box.withTrimmedTop (14).reduced (1), grey, 30), 20) << "its notes";

    const auto* vox = clipNamed (shown, "Vox take");
    ASSERT_NE (vox, nullptr);
    EXPECT_TRUE ((bool) (*vox)["missing"]);
    const auto voxBox = rectOf ((*vox)["box"]);
    EXPECT_GT (countNear (picture, voxBox.withTrimmedTop (14).reduced (3), Palette::warning, 40), 10) << "missing";
    // Counts the border colour along the bottom row of the box only. A solid line would come close
    // to the full width and a missing one close to zero, so a share between a quarter and three
    // quarters means dashes.
    const int border = countNear (picture, { voxBox.getX(), voxBox.getBottom() - 1, voxBox.getWidth(), 1 },
                                  Palette::outlineStrong, 30);
    EXPECT_GT (border, voxBox.getWidth() / 4);
    EXPECT_LT (border, voxBox.getWidth() * 3 / 4) << "dashed";

    EXPECT_EQ ((arrayOf (shown["skipped"]))[0].toString(), "Skipped clips: 1");
    EXPECT_EQ (arrayOf (shown["skipped"]).size(), 2);
    juce::StringArray heads;
    for (const auto& head : arrayOf (shown["detailHeads"]))
        heads.add (head.toString());
    EXPECT_EQ (heads, juce::StringArray ({ "CLIP", "TRACK", "LENGTH", "NOTES", "RANGE", "KEY" }));
    EXPECT_EQ (shown["zoom"].toString(), "Fit");
    const auto zoom = rectOf (shown["areas"]["zoomControl"]);
    // Takes 32 px off each side, so only the middle of the control, where the label stands, is
    // counted.
    EXPECT_GT (countNear (picture, zoom.reduced (32, 4), Palette::text, 40), 5) << "the zoom label";
}

TEST (ArrangementShot, RefusesAnUnknownProject)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeP1Library();
    const auto out = juce::File (freshFolder ("shot").string()).getChildFile ("none.png");
    const auto [output, code] = runTool (TONVIK_VIEWSHOT, { "--arr", library.file.getFullPathName(), "no-such-uid", "--out",
                                                            out.getFullPathName() });
    // Exit code 1 stands for a well-formed call that could not be carried out, 2 for arguments
    // that are refused.
    EXPECT_EQ (code, 1);
    const auto [usage, usageCode] = runTool (TONVIK_VIEWSHOT, { "--arr", library.file.getFullPathName() });
    EXPECT_EQ (usageCode, 2);
    // Both views get what they need here, so only their combination can be the reason for the
    // refusal.
    const auto [both, bothCode] = runTool (TONVIK_VIEWSHOT, { "--arr", library.file.getFullPathName(), library.uid,
                                                              "--table", library.file.getFullPathName(), "--out",
                                                              out.getFullPathName() });
    EXPECT_EQ (bothCode, 2) << "one view at a time";
}

// A click in a real window, through the window's own mouse handling.
TEST (ArrangementWindow, ClickingBasslineSelectsIt)
{
    if (! canShowWindows())
        GTEST_SKIP() << "needs a display and python3";
    const auto library = makeP1Library();
    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.file, TonvikDatabase::Role::Reader)) << database.lastError;
    long long id = 0;
    {
        // The view is loaded by row id while the script reports the uid, hence this lookup.
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bound text.
        TonvikDatabase::Statement query (database, "SELECT id FROM projects WHERE uid = ?1");
        ASSERT_NE (query.stmt, nullptr);
        sqlite3_bind_text (query.stmt, 1, library.uid.toRawUTF8(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ (sqlite3_step (query.stmt), SQLITE_ROW);
        id = sqlite3_column_int64 (query.stmt, 0);
    }
    TonvikQueries::ProjectViewRows rows;
    // The loader returns its error as text, empty on success. Vanished samples are marked in the
    // rows afterwards, and that has to happen before the model is given them.
    ASSERT_EQ (TonvikQueries::loadProjectView (database, id, rows, clipNotePictureNoteLimit()), "");
    TonvikQueries::markVanishedSamples (rows);
    ProjectViewModel model;
    model.setRows (rows);

    ArrangementView view;
    view.setSize (1280, 800);
    view.setData (model.arrangement());
    std::vector<long long> selected;
    // Collecting the ids, rather than keeping the last one, lets the test notice a second call for
    // the same click.
    view.onClipSelected = [&] (long long clip) { selected.push_back (clip); };
    // Puts the view on the desktop as a window of its own. Without this there is no peer to send
    // mouse events to, and the messages pumped next let the window appear.
    view.addToDesktop (0);
    view.setVisible (true);
    pumpMessagesFor (200);
    auto* peer = view.getPeer();
    ASSERT_NE (peer, nullptr);

    const ClipBarView* bassline = nullptr;
    for (const auto& bar : view.dataForTest().bars)
        if (bar.name == "Bassline")
            bassline = &bar;
    ASSERT_NE (bassline, nullptr);
    const auto box = view.clipBounds (*bassline);
    // The view is itself the window, so its own coordinates serve as the peer's.
    const auto at = box.getCentre().toFloat();
    const auto now = juce::Time::currentTimeMillis();
    const auto send = [&] (juce::ModifierKeys mods, juce::int64 time)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    };
    // A move without a button, a press and a release, 20 ms apart and on the same spot, so that it
    // reads as a click and not as a drag.
    send ({}, now);
    send (juce::ModifierKeys::leftButtonModifier, now + 20);
    send ({}, now + 40);
    pumpMessagesFor (100);

    EXPECT_EQ (selected, std::vector<long long> { bassline->clipId });
    EXPECT_EQ (view.selectedClip(), bassline->clipId);
    const auto shot = view.createComponentSnapshot (view.getLocalBounds(), true, 1.0f);
    // The frame is probed on the top, bottom and left edges; x + 200 keeps the first two away from
    // the corners.
    EXPECT_EQ (shot.getPixelAt (box.getX() + 200, box.getY()), Palette::accent) << "the orange frame";
    EXPECT_EQ (shot.getPixelAt (box.getX() + 200, box.getBottom() - 2), Palette::accent);
    EXPECT_EQ (shot.getPixelAt (box.getX(), box.getCentreY()), Palette::accent);
    view.removeFromDesktop();
}
