/*
 * Checks SampleLocateBox from its searching state, through the candidates it is given, to the one
 * callback that ends it. A box is built from a LocateBoxView, setCandidates then switches it from
 * searching to a list or to an empty frame, and parts() tells where the areas went. Most tests use
 * the box without a window, by painting it into an image or calling its buttons and rows directly.
 * The last one puts it into a real call-out and needs a display. Candidates are addressed by their
 * index, with -1 for none.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Project/SampleLocateBox.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// hasSampleFolders decides whether the box speaks about a search at all; with false it shows a tip
// to add folders instead.
LocateBoxView kick (bool searching, bool hasSampleFolders = true)
{
    LocateBoxView view;
    view.name = "Kick";
    view.expectedPath = "/Users/old/Samples/Kick.wav";
    view.searching = searching;
    view.hasSampleFolders = hasSampleFolders;
    return view;
}

// The files share one name and differ by the last part of their folder, the index, so
// "/home/me/Samples/0" is the first. This is the usual case of several files that match one
// missing name.
std::vector<LocateCandidateView> candidates (int count, const juce::String& folder = "/home/me/Samples")
{
    std::vector<LocateCandidateView> list;
    for (int i = 0; i < count; ++i)
        list.push_back ({ "Kick.wav", folder + "/" + juce::String (i), "12 KB", "2024-03-01 14:05" });
    return list;
}

} // namespace

TEST (SampleLocateBox, WhileSearching)
{
    SampleLocateBox box (kick (true));
    EXPECT_EQ (box.getTitle(), "Locate Kick");
    EXPECT_EQ (box.getWidth(), 560);
    const auto parts = box.parts();
    EXPECT_EQ (parts.list.getHeight(), 36);
    // 560 less 14 px on both sides gives the width of 532 that the right edges below use too.
    EXPECT_EQ (parts.title, juce::Rectangle<int> (14, 12, 532, 20));
    EXPECT_EQ (box.getHeight(), parts.list.getBottom() + 21 + 24 + 12);
    // While searching, the button keeps its place but is disabled. It disappears when the search
    // ends with nothing found.
    EXPECT_TRUE (box.useButton().isVisible());
    EXPECT_FALSE (box.useButton().isEnabled());
    EXPECT_EQ (box.chooseButton().getTier(), TonvikButton::Tier::Secondary);
    EXPECT_EQ (box.chooseButton().getX(), 14) << "at the left of the buttons";
    EXPECT_EQ (box.useButton().getRight(), 14 + 532);
    EXPECT_LT (box.cancelButton().getRight(), box.useButton().getX());
    EXPECT_FALSE (box.listViewport().isVisible());

    const auto text = paintedText (box);
    EXPECT_EQ (text.colourOf ("Searching..."), Palette::textMuted);
    EXPECT_EQ (text.colourOf ("Locate Kick"), Palette::text);
    EXPECT_EQ (text.colourOf ("/Users/old/Samples/Kick.wav"), Palette::textSecondary) << "the expected path in bold";
    EXPECT_FALSE (text.has ("sample folders.")) << "nothing is said about the search yet";
    EXPECT_TRUE (text.has ("You can also drag a file from your file manager onto the row.")) << text.all();
}

TEST (SampleLocateBox, NothingFoundMakesChoosingTheMainAction)
{
    SampleLocateBox box (kick (true));
    box.setCandidates ({}, false);
    const auto parts = box.parts();
    EXPECT_EQ (parts.list.getHeight(), 86);
    EXPECT_FALSE (box.useButton().isVisible());
    EXPECT_EQ (box.chooseButton().getTier(), TonvikButton::Tier::Primary);
    EXPECT_TRUE (parts.list.contains (box.chooseButton().getBounds())) << "inside the empty list";
    // In whole numbers 86 * 3 / 4 is 64, less 16 gives 48: the button starts 48 px below the top
    // of the list and stays inside its 86 px.
    EXPECT_EQ (box.chooseButton().getY(), parts.list.getY() + 86 * 3 / 4 - 16);
    EXPECT_EQ (box.cancelButton().getRight(), 14 + 532);
    EXPECT_TRUE (box.subText().getText().endsWith ("No file with this name is in your sample folders."));

    juce::Image picture;
    const auto text = paintedText (box, &picture);
    EXPECT_TRUE (text.has ("Choose the file, or drag it from your file manager onto the row."));
    EXPECT_TRUE (text.has ("Tonvik will then look in the same folder for the other missing samples of this project."));
    int dashes = 0;
    // Counts the frame's pixels along its top edge, leaving out 8 px at both ends for the corners.
    // That looks at 532 - 16 = 516 columns, so an unbroken line would count far more than 400 and
    // a missing one near 0.
    for (int x = parts.list.getX() + 8; x < parts.list.getRight() - 8; ++x)
        dashes += near (picture.getPixelAt (x, parts.list.getY()), Palette::outlineStrong, 50) ? 1 : 0;
    EXPECT_GT (dashes, 150) << "the dashed frame";
    EXPECT_LT (dashes, 400) << "with gaps";

    // Without sample folders the hint tells where to add them, and nothing about a search.
    SampleLocateBox lonely (kick (false, false));
    EXPECT_EQ (lonely.subText().getText(), "The project expects it at /Users/old/Samples/Kick.wav.");
    EXPECT_TRUE (lonely.footHint().startsWith ("Tip: add your sample folders"));

    // Folders that could not be read completely get their line.
    SampleLocateBox partial (kick (true));
    partial.setCandidates (candidates (1), true);
    EXPECT_EQ (partial.parts().hint.getHeight(), 16);
    // The warning line takes 16 px and a gap of 6, and the list moves down by both.
    EXPECT_EQ (partial.parts().list.getY(), partial.parts().hint.getY() + 22);
    EXPECT_TRUE (partial.subText().getText().endsWith ("1 file with this name is in your sample folders. Listen and check it."));
    EXPECT_EQ (paintedText (partial).colourOf ("Some sample folders could not be read completely."), Palette::warning);
}

TEST (SampleLocateBox, ManyCandidatesScrollAndANoteComesFirst)
{
    auto view = kick (true);
    // The note has to be in the view before the box is built, as the constructor takes the view.
    view.note = "Your choice was at /mnt/gone/Kick.wav, the file is no longer there.";
    SampleLocateBox box (view);
    box.setCandidates (candidates (8), false);
    const auto parts = box.parts();
    // The title ends at 12 + 20 = 32 and the note follows 2 px below. The other parts move down
    // behind it.
    EXPECT_EQ (parts.note.getY(), 34);
    EXPECT_EQ (parts.sub.getY(), parts.note.getBottom() + 4);
    // The list stops growing at 6 * 36 = 216 px. Eight rows need 288, so the rest scrolls.
    EXPECT_EQ (parts.list.getHeight(), 216) << "six rows";
    EXPECT_EQ (box.listViewport().getBounds(), parts.list);
    ASSERT_EQ (box.rowCount(), 8);
    const int thickness = box.listViewport().getScrollBarThickness();
    // Row 7 starts at 252 inside the scrolled content, below the visible 216 px. Its width gives
    // way to the scroll bar, so that the bar covers nothing.
    EXPECT_EQ (box.row (7)->getBounds(), juce::Rectangle<int> (0, 7 * 36, 532 - thickness, 36));
    EXPECT_TRUE (box.listViewport().getVerticalScrollBar().isVisible());
    EXPECT_TRUE (box.subText().getText().endsWith ("8 files with this name are in your sample folders. Listen and pick the right one."));
    EXPECT_EQ (paintedText (box).colourOf ("Your choice was at"), Palette::warning);

    // The same box takes a second list, which replaces the first. Its six rows fill the 216 px
    // exactly, and the width of the scroll bar must come back to the rows.
    box.setCandidates (candidates (6), false);
    EXPECT_EQ (box.row (5)->getWidth(), 532) << "six rows need no scroll bar";
}

TEST (SampleLocateBox, SelectingPlayingAndUsing)
{
    SampleLocateBox box (kick (true));
    juce::StringArray log;
    box.onPlay = [&] (int i) { log.add ("play " + juce::String (i)); };
    box.onUse = [&] (int i) { log.add ("use " + juce::String (i)); };
    box.onDismissed = [&] { log.add ("dismissed"); };
    box.setCandidates (candidates (3), false);

    box.use();
    EXPECT_TRUE (log.isEmpty()) << "nothing to use without a selection";
    auto* row = box.row (1);
    // x 300 lies well right of the play button, so this release selects without a "play" in the
    // log.
    row->mouseUp (mouseAt (*row, { 300.0f, 18.0f }));
    EXPECT_EQ (box.selectedCandidate(), 1);
    EXPECT_TRUE (box.useButton().isEnabled());
    EXPECT_TRUE (row->isSelected());
    row = box.row (2);
    // (18, 18) is inside the play button's square, which spans 8 to 30 across and 6 to 28 down.
    row->mouseUp (mouseAt (*row, { 18.0f, 18.0f }));
    EXPECT_EQ (log, juce::StringArray { "play 2" }) << "a release on the play button plays and selects";
    EXPECT_EQ (box.selectedCandidate(), 2);
    box.setPlaying (2);
    EXPECT_TRUE (row->isPlaying());

    // New candidates forget the selection.
    box.setCandidates (candidates (3), false);
    // The indexes belong to one list. After a new one, index 2 could mean another file, so the
    // selection and the playing mark are both dropped and the use button is disabled again.
    EXPECT_EQ (box.selectedCandidate(), -1);
    EXPECT_EQ (box.playingCandidate(), -1);
    EXPECT_FALSE (box.useButton().isEnabled());
    // Index 7 is outside the three rows and is ignored.
    box.select (7);
    EXPECT_EQ (box.selectedCandidate(), -1);
}

TEST (SampleLocateBox, RowsShowFolderEndsAndTheirPlayState)
{
    // Long enough that it cannot fit beside the size and date, which forces the row to shorten it.
    const juce::String folder = "/home/me/Music/Sample Packs/Very Long Vendor Name/Drums/Acoustic/Kicks/Layered/Deep";
    SampleLocateBox box (kick (true));
    box.setCandidates (candidates (1, folder), false);
    auto* row = box.row (0);
    box.select (0);
    juce::Image picture;
    const auto text = paintedText (*row, &picture);
    EXPECT_EQ (text.colourOf ("Kick.wav"), Palette::text);
    EXPECT_TRUE (text.has ("12 KB"));
    EXPECT_TRUE (text.has ("2024-03-01 14:05"));
    // The end of the path is what tells candidates apart, so the cut has to keep it, including the
    // index that candidates() added.
    EXPECT_TRUE (text.has (juce::String::fromUTF8 ("…")) && text.has ("Layered/Deep/0")) << text.all();
    EXPECT_FALSE (text.has ("/home/me")) << "shortened from its start";
    EXPECT_EQ (picture.getPixelAt (200, 0), Palette::accent) << "the selected frame";
    EXPECT_GT (countNear (picture, { 8, 6, 22, 22 }, Palette::accent, 30), 40) << "the orange play button";

    const auto font = TonvikLookAndFeel::font (11.0f, false);
    // Three ranges of width: with room the text comes back unchanged, with too little for even the
    // ellipsis it is empty, and between them it is an ellipsis and a tail.
    EXPECT_EQ (shortenedFromStart ("/a/b", font, 500), "/a/b");
    EXPECT_EQ (shortenedFromStart ("/a/b", font, 1), "");
    const auto cut = shortenedFromStart (folder, font, 120);
    EXPECT_TRUE (cut.startsWith (juce::String::fromUTF8 ("…")) && folder.endsWith (cut.substring (1)));
    EXPECT_LE (font.getStringWidthFloat (cut), 120.0f);
    // cut is the ellipsis plus n characters, so cut.length() is n + 1 and getLastCharacters takes
    // one character more than the tail. That text must be too wide, or the cut was too short.
    EXPECT_GT (font.getStringWidthFloat (juce::String::fromUTF8 ("…") + folder.getLastCharacters (cut.length())), 120.0f)
        << "the longest tail that fits";
}

TEST (SampleLocateBox, ClosingReportsOnce)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";
    juce::Component anchor;
    anchor.setBounds (100, 100, 300, 200);
    anchor.addToDesktop (0);
    anchor.setVisible (true);

    // One way to close the box per case. The logs are compared whole, so using or choosing a file
    // must not report "dismissed" as well.
    const struct { const char* label; std::function<void (SampleLocateBox&)> act; juce::StringArray expected; } cases[] = {
        { "Cancel", [] (SampleLocateBox& b) { b.cancelButton().triggerClick(); }, { "dismissed" } },
        { "Use this file", [] (SampleLocateBox& b) { b.select (0); b.useButton().triggerClick(); }, { "use 0" } },
        { "Choose file...", [] (SampleLocateBox& b) { b.chooseButton().triggerClick(); }, { "choose" } },
    };
    for (const auto& c : cases)
    {
        auto owned = std::make_unique<SampleLocateBox> (kick (true));
        // Ownership moves to the call-out below, so the test keeps a plain pointer. It is good
        // until the call-out closes and deletes the box.
        auto* box = owned.get();
        juce::StringArray log;
        box->onUse = [&] (int i) { log.add ("use " + juce::String (i)); };
        box->onChooseFile = [&] { log.add ("choose"); };
        box->onDismissed = [&] { log.add ("dismissed"); };
        box->setCandidates (candidates (2), false);
        // Turns null when the box is deleted, which is how the test sees the end without touching
        // the dead box.
        juce::Component::SafePointer<juce::Component> alive (box);
        juce::CallOutBox::launchAsynchronously (std::move (owned), anchor.getScreenBounds(), nullptr);
        // The action may run only once the box sits in its call-out, since closing that call-out
        // is what is tested. A failure stops the test here, because the next step would have
        // nothing to close.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return box->findParentComponentOfClass<juce::CallOutBox>() != nullptr; })) << c.label;
        c.act (*box);
        // Waiting for the deletion also keeps the order of lifetimes right: the callbacks hold a
        // reference to log, which ends with this pass of the loop.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return alive == nullptr; })) << c.label << ": the call-out closes";
        EXPECT_EQ (log, c.expected) << c.label;
    }
}
