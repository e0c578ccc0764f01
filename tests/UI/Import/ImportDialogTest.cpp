/*
 * Drives ImportDialog through the states Choose, Reading and Result and checks its layout,
 * captions, messages and callbacks at several window sizes. A test builds a Dialog, sets the
 * state, hands over runs made by run, readingRuns or finished, and then reads the computed layout,
 * the child components and the text that paintedText records. Time comes from a counter in the
 * fixture, so the estimate of the time left is exact. Clicks made with triggerClick arrive through
 * the message queue, so the tests pump messages before they look at the effect. Translations are
 * global to the process, and the tests that set them clear them again.
 */
#include "UI/Import/ImportDialog.h"

#include "UI/PaintedText.h"
#include "Support/MessagePump.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using tonvik::test::paintedText;

namespace
{
using State = ImportDialog::State;

// Needed for texts with a middle dot, because the plain const char* constructor of juce::String
// expects ASCII.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

// Holds a dialog of a given size with a clock that moves only when a test changes now. The dialog
// is made visible because its drop area is active only while the dialog shows.
struct Dialog
{
    explicit Dialog (int width = 1280, int height = 800)
    {
        dialog.setSize (width, height);
        dialog.setVisible (true);
    }
    // Milliseconds, and declared before dialog on purpose: members are built in this order, so the
    // clock has a value should the dialog ask for the time while it is being built. The lambda
    // keeps this, so a Dialog has to stay where it was created.
    juce::uint32 now = 1000;
    ImportDialog dialog { [this] { return now; } };
};

// Builds one log row. finished() passes state 1 for a file that was read, 2 for an unchanged one
// and 3 for a failed one, and only the last gets a text, the reason. text and rawText are the same
// here.
ImportFileView file (const juce::String& name, int state, const juce::String& text = {})
{
    ImportFileView f;
    f.name = name;
    f.state = state;
    f.text = text;
    f.rawText = text;
    return f;
}

// The folder is only a path under /music and need not exist. read is the number of projects read
// so far, which the dialog shows as "Projects: 4" for the run being read.
ImportRunView run (const juce::String& title, int state, int read = 0)
{
    ImportRunView r;
    r.title = title;
    r.state = state;
    r.read = read;
    r.folder = juce::File ("/music").getChildFile (title);
    return r;
}

// The Done-when scene: Album done, Music being read, the rest waiting or failed.
std::vector<ImportRunView> readingRuns (int count)
{
    // The run being read sits at index 1, which the tests rely on when they expect "2 of 5" or
    // change runs[1].
    std::vector<ImportRunView> runs { run ("Album", ImportRunState::done, 9), run ("Music", ImportRunState::reading, 4),
                                      run ("Broken drive", ImportRunState::failed) };
    // Starts at 3, so the first waiting run is called "Folder 3" and the number in a name is the
    // index of its run.
    for (int i = (int) runs.size(); i < count; ++i)
        runs.push_back (run ("Folder " + juce::String (i), ImportRunState::waiting));
    // Only matters for a count below 3, where the loop adds nothing: readingRuns (2) leaves Album
    // and Music and drops the failed run.
    runs.resize ((size_t) count);
    return runs;
}

// Builds a finished run whose counts and file rows agree. New and changed files both count as
// read, and the rows come in the order read, unchanged, failed. For example 2, 1, 5 and 1 give
// read = 3 and nine rows: three read, five unchanged, one bad.
ImportRunView finished (const juce::String& title, int news, int changed, int unchanged, int failed)
{
    auto r = run (title, ImportRunState::done, news + changed);
    r.newProjects = news;
    r.changed = changed;
    r.unchanged = unchanged;
    r.failed = failed;
    for (int i = 0; i < news + changed; ++i)
        r.files.push_back (file (title + " read " + juce::String (i) + ".als", 1));
    for (int i = 0; i < unchanged; ++i)
        r.files.push_back (file (title + " same " + juce::String (i) + ".als", 2));
    for (int i = 0; i < failed; ++i)
        r.files.push_back (file (title + " bad " + juce::String (i) + ".als", 3, "The file is damaged"));
    return r;
}
} // namespace

//==============================================================================
TEST (ImportDialog, ChooseOffersTheChooserTheDropAreaAndTheTiles)
{
    Dialog d;
    auto& dialog = d.dialog;
    EXPECT_EQ (dialog.getState(), State::Choose);
    EXPECT_TRUE (dialog.getChooseButton().isVisible());
    EXPECT_EQ (dialog.getChooseButton().getButtonText(), "Choose folders...");
    EXPECT_EQ (dialog.getChooseButton().getTier(), TonvikButton::Tier::Primary);
    EXPECT_TRUE (dialog.getCloseButton().isVisible());
    EXPECT_EQ (dialog.getCloseButton().getTier(), TonvikButton::Tier::Secondary);
    EXPECT_FALSE (dialog.getStopButton().isVisible());
    EXPECT_FALSE (dialog.getCopyButton().isVisible());
    EXPECT_FALSE (dialog.getPanel().isVisible());
    EXPECT_TRUE (dialog.getDropArea().isVisible());
    EXPECT_TRUE (dialog.getDropArea().isActive());
    EXPECT_TRUE (dialog.getDropArea().isTimerRunning()) << "the animation plays when the dialog shows Choose";

    const auto layout = dialog.computeChooseLayout();
    EXPECT_FALSE (layout.tight);
    // The tiles must sit exactly where the layout puts them, and at this size they get the full
    // height for 26 px rows.
    EXPECT_EQ (dialog.getTiles().getBounds(), layout.tiles);
    EXPECT_EQ (layout.tiles.getHeight(), dialog.getTiles().chooseHeight (26));
    EXPECT_EQ (dialog.getChooseButton().getRight() + 8, dialog.getCloseButton().getX());

    // The list heading is painted in capitals, while listHeading() returns it in normal case, so
    // the two are compared with different spellings.
    const auto text = paintedText (dialog);
    for (const char* shown : { "Add projects", "Choose folders...", "Close", "Drop project folders here", "or anywhere in this window",
                               "Subfolders are searched too. Backup folders of the DAW are skipped.",
                               "Projects already in the library are only read again if the file has changed.", "SUPPORTED DAWS",
                               "Point at a DAW to see which versions are read.", "Ableton Live", "Commodore 64", "Tracktion Waveform" })
        EXPECT_TRUE (text.has (shown)) << shown;
    // The index is the distance of the entry from the start of the catalogue, which works because
    // the entries lie in one block that entries() refers to on each call.
    for (const auto& entry : ImportDawCatalog::entries())
        EXPECT_FALSE (dialog.getTiles().tileBounds (&entry - ImportDawCatalog::entries().data()).isEmpty()) << entry.key;

    int clicks = 0;
    dialog.onChooseFolders = [&] { ++clicks; };
    dialog.getChooseButton().triggerClick();
    // triggerClick only posts the click, so without pumping messages the callback would not have
    // run yet.
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (clicks, 1);
}

TEST (ImportDialog, ChooseHeadingAndNoteFollowCountsAndTooltips)
{
    Dialog d;
    auto& dialog = d.dialog;
    // The note has two independent parts. Counts add "Number = projects." in front, and the
    // tooltip setting picks between pointing at a DAW and turning tooltips on; the checks below go
    // through the combinations that ChooseOffersTheChooserTheDropAreaAndTheTiles does not cover.
    dialog.setDawCounts (ImportDawTiles::Counts { { "ableton", 12 }, { "reaper", 3 } });
    EXPECT_EQ (dialog.listHeading(), "In your library");
    EXPECT_EQ (dialog.computeChooseLayout().noteText, "Number = projects. Point at a DAW to see which versions are read.");
    auto text = paintedText (dialog);
    EXPECT_TRUE (text.has ("IN YOUR LIBRARY"));
    EXPECT_TRUE (text.has ("Also supported"));

    dialog.setVersionTooltips (false);
    EXPECT_EQ (dialog.computeChooseLayout().noteText,
               "Number = projects. Turn on tooltips in the settings to see which versions are read.");
    dialog.setDawCounts (std::nullopt);
    EXPECT_EQ (dialog.listHeading(), "Supported DAWs");
    EXPECT_EQ (dialog.computeChooseLayout().noteText, "Turn on tooltips in the settings to see which versions are read.");
}

TEST (ImportDialog, LowerWindowsTightenThenDropTheNumberHintThenFoldLineTwo)
{
    // At this width the note with its number hint wraps below the heading and fits beside it
    // without, so dropping the hint wins room before line 2 has to fold.
    Dialog d (440, 900);
    auto& dialog = d.dialog;
    dialog.setDawCounts (ImportDawTiles::Counts { { "ableton", 12 }, { "reaper", 3 } });
    ASSERT_GT (dialog.computeChooseLayout().note.getY(), dialog.computeChooseLayout().heading.getY()) << "the note sits below";

    // Each variable keeps the first height at which its step was seen, with -1 for not yet.
    // previousTop starts far above any real margin so that the first comparison passes.
    int tightAt = -1, hintGoneAt = -1, foldedAt = -1, previousTop = 1 << 20;
    bool marginGoneBeforeTight = false;
    // Shrinks one pixel at a time, so the order of the steps is found without fixing the exact
    // heights, which depend on the font and the wrapping.
    for (int height = 900; height >= 200; --height)
    {
        dialog.setSize (440, height);
        const auto L = dialog.computeChooseLayout();
        EXPECT_LE (L.card.getY(), previousTop) << "the margins only shrink";
        EXPECT_LE (L.card.getY(), 64);
        if (L.tight && tightAt < 0)
        {
            tightAt = height;
            // previousTop still holds the margin of the height one pixel larger, so this is true
            // only if the outer margin had reached 0 before the tiles became tight.
            marginGoneBeforeTight = previousTop == 0;
            EXPECT_EQ (dialog.getTiles().rowHeight(), 20) << "tight tiles use the smaller rows";
        }
        if (! L.noteText.startsWith ("Number = projects.") && hintGoneAt < 0)
            hintGoneAt = height;
        if (L.line2AsTooltip && foldedAt < 0)
        {
            foldedAt = height;
            EXPECT_EQ (dialog.tooltipAt (L.line2.getCentre()),
                       "Projects already in the library are only read again if the file has changed.");
            EXPECT_EQ (dialog.tooltipAt (L.line1.getCentre()), "");
            EXPECT_EQ (L.line2.getHeight(), 18);
            EXPECT_TRUE (paintedText (dialog).has ("Projects already in the library"));
        }
        previousTop = L.card.getY();
    }
    EXPECT_TRUE (marginGoneBeforeTight);
    // Heights fall during the loop, so a larger value means an earlier step. Together with the
    // last check this also proves that all three steps happened, as a step never seen would have
    // left -1.
    EXPECT_GT (tightAt, hintGoneAt);
    EXPECT_GT (hintGoneAt, foldedAt);
    EXPECT_GT (foldedAt, 200);

    // Growing back must undo the fold: the layout depends on the current size and not on the sizes
    // before it.
    dialog.setSize (440, 900);
    EXPECT_EQ (dialog.tooltipAt (dialog.computeChooseLayout().line2.getCentre()), "") << "no tooltip while line 2 fits";
}

TEST (ImportDialog, TheLibraryUpdateNoticeLeadsToTheUpdate)
{
    Dialog d;
    auto& dialog = d.dialog;
    const juce::String notice = "Library update running (3 / 10). New folders are read right after the update.";
    dialog.setLibraryUpdateNotice (notice);
    EXPECT_TRUE (dialog.getShowUpdateButton().isVisible());
    const auto L = dialog.computeChooseLayout();
    EXPECT_EQ (dialog.getShowUpdateButton().getRight(), L.line1.getRight());
    EXPECT_TRUE (paintedText (dialog).has (notice));
    EXPECT_FALSE (paintedText (dialog).has ("Subfolders are searched too."));

    int shown = 0;
    dialog.onShowUpdate = [&] { ++shown; };
    dialog.getShowUpdateButton().triggerClick();
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (shown, 1);

    // The button belongs to Choose alone. The notice is still set here, so it is the state that
    // hides it; back in Choose it is the empty notice that does.
    dialog.setState (State::Reading);
    EXPECT_FALSE (dialog.getShowUpdateButton().isVisible());
    dialog.setState (State::Choose);
    dialog.setLibraryUpdateNotice ({});
    EXPECT_FALSE (dialog.getShowUpdateButton().isVisible());
}

//==============================================================================
TEST (ImportDialog, ReadingShowsTheFolderBeingReadAndTheOtherRuns)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Reading);
    dialog.setRuns (readingRuns (14), false);
    // Music is the only run being read, at index 1 of the 14.
    EXPECT_EQ (dialog.activeRunIndex(), 1);
    EXPECT_TRUE (dialog.getStopButton().isVisible());
    EXPECT_EQ (dialog.getStopButton().getButtonText(), "Stop");
    EXPECT_FALSE (dialog.getChooseButton().isVisible());
    EXPECT_TRUE (dialog.getCopyButton().isVisible());
    EXPECT_FALSE (dialog.getDropArea().isVisible());
    EXPECT_TRUE (dialog.getPanel().isVisible());
    EXPECT_FALSE (dialog.getPanel().isListOnly());
    EXPECT_EQ (dialog.getTiles().getForm(), ImportDawTiles::Form::Reading);
    for (auto* button : { &dialog.getStopButton(), &dialog.getCopyButton(), &dialog.getCloseButton() })
        EXPECT_NE (button->getTier(), TonvikButton::Tier::Primary) << "Reading has no main action";

    const auto L = dialog.computeReadingLayout();
    EXPECT_TRUE (L.tilesShown);
    EXPECT_FALSE (L.compact);
    EXPECT_EQ (L.currentCellHeight, 40);
    EXPECT_TRUE (L.more);
    // Of the 14 runs one is the current one in its own 40 px cell. Ten of the other 13 fit, Album,
    // Broken drive and Folder 3 to Folder 10, which leaves Folder 11 to 13 for "and 3 more".
    EXPECT_EQ (L.rowsShown, 10);
    EXPECT_TRUE (dialog.getTiles().isVisible());
    EXPECT_EQ (dialog.getTiles().getHeight(), 154);
    // The panel follows the whole reading block, measured from the top of the tiles.
    EXPECT_EQ (dialog.getPanel().getY(), dialog.getTiles().getY() + L.height);

    const auto text = paintedText (dialog);
    EXPECT_TRUE (text.has ("Reading projects"));
    EXPECT_EQ (text.colourOf ("Reading..."), juce::Colour (0xFFFFA12E));
    EXPECT_TRUE (text.has ("Projects: 4"));
    EXPECT_NEAR (text.find ("Music")->height, 17.0f, 0.01f) << "the 40 px row's large name";
    EXPECT_TRUE (text.has ("Waiting"));
    EXPECT_TRUE (text.has ("Done"));
    EXPECT_TRUE (text.has ("Failed"));
    EXPECT_EQ (text.colourOf ("Broken drive"), juce::Colour (0xFFE04040));
    EXPECT_EQ (text.colourOf ("Folder 3"), juce::Colour (0xFF6A7078));
    EXPECT_TRUE (text.has ("and 3 more"));
    EXPECT_FALSE (text.has ("Folder 12")) << "beyond the rows shown";

    // The second argument says that a stop was asked for. The runs are unchanged, so the message
    // comes from this flag alone.
    dialog.setRuns (readingRuns (14), true);
    EXPECT_EQ (dialog.message(), "Stopping after the current project.");
    EXPECT_TRUE (paintedText (dialog).has ("Stopping after the current project."));
}

TEST (ImportDialog, ATinyWindowShowsOnlyTheReadingLine)
{
    Dialog d (1280, 380);
    auto& dialog = d.dialog;
    dialog.setState (State::Reading);
    dialog.setRuns (readingRuns (5), false);
    // At 380 px of height there is no room for the tiles and rows, so a single 22 px line names
    // the current run. It counts from 1, so index 1 of five reads "2 of 5".
    const auto L = dialog.computeReadingLayout();
    EXPECT_TRUE (L.compact);
    EXPECT_EQ (L.height, 22);
    EXPECT_FALSE (dialog.getTiles().isVisible());

    const auto text = paintedText (dialog);
    EXPECT_TRUE (text.has ("Reading Music (2 of 5)"));
    EXPECT_FALSE (text.has ("Reading..."));
    EXPECT_FALSE (text.has ("Album"));

    // Nothing is running: nothing below the title.
    auto idle = readingRuns (5);
    idle[1].state = ImportRunState::done;
    dialog.setRuns (idle, false);
    EXPECT_EQ (dialog.compactReadingLine(), "");
    EXPECT_FALSE (paintedText (dialog).has ("Album"));
}

// A folder's name is shown as it is, even when it reads like a placeholder.
TEST (ImportDialog, TheReadingLineFillsItsPlaceholdersInOnePass)
{
    Dialog d (1280, 380);
    auto& dialog = d.dialog;
    dialog.setState (State::Reading);
    auto runs = readingRuns (5);
    // The title holds all three placeholder words. Replacing them one after another would also
    // change the title: once NAME is filled in, a later step for INDEX would turn it into "TOTAL 2
    // NAME".
    runs[1].title = "TOTAL INDEX NAME";
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.compactReadingLine(), "Reading TOTAL INDEX NAME (2 of 5)");

    // A translation may put the placeholders in another order, and the title must still come
    // through untouched. The mappings are cleared by hand below; the check in between is an
    // EXPECT, which does not leave the test, so the clearing is reached.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings ("\"Reading NAME (INDEX of TOTAL)\" = \"INDEX/TOTAL: NAME\"\n", false));
    EXPECT_EQ (dialog.compactReadingLine(), "2/5: TOTAL INDEX NAME");
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (ImportDialog, TheLibraryUpdateRunPausesAndShowsItsStrip)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Reading);
    dialog.setLibraryUpdateRun (true);
    // The strip adds up every count, 40 + 3 + 7 = 50 projects. The 21 more DAWs are what is left
    // of the 26 in the catalogue after five.
    dialog.setDawCounts (ImportDawTiles::Counts { { "ableton", 40 }, { "reaper", 3 }, { "logic", 7 } });
    dialog.setRuns (readingRuns (2), false);
    EXPECT_EQ (dialog.titleText(), "Library update");
    EXPECT_EQ (dialog.getStopButton().getButtonText(), "Pause");
    EXPECT_TRUE (dialog.getShowDawsButton().isVisible());
    EXPECT_EQ (dialog.getShowDawsButton().getButtonText(), "Show DAWs");
    EXPECT_TRUE (dialog.computeReadingLayout().strip);
    EXPECT_FALSE (dialog.getTiles().isVisible());
    // The strip ends where the button begins, so the two never overlap.
    EXPECT_EQ (dialog.getStripBounds().getRight(), dialog.getShowDawsButton().getX());
    auto text = paintedText (dialog);
    EXPECT_TRUE (text.has (utf8 ("+ 21 more DAWs · 50 projects")));
    EXPECT_TRUE (text.has ("Library update"));

    // One click swaps the strip for the full tiles, and the caption then offers the way back.
    dialog.getShowDawsButton().triggerClick();
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (dialog.getShowDawsButton().getButtonText(), "Hide DAWs");
    EXPECT_FALSE (dialog.computeReadingLayout().strip);
    EXPECT_TRUE (dialog.getTiles().isVisible());

    int stops = 0;
    // Pause is only another caption for the same button, so it calls onStop as Stop does.
    dialog.onStop = [&] { ++stops; };
    dialog.getStopButton().triggerClick();
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (stops, 1);

    // Ending the update run brings back the normal title and caption, and hides the button for the
    // DAWs although it had been switched to "Hide DAWs".
    dialog.setLibraryUpdateRun (false);
    EXPECT_EQ (dialog.getStopButton().getButtonText(), "Stop");
    EXPECT_FALSE (dialog.getShowDawsButton().isVisible());
    EXPECT_EQ (dialog.titleText(), "Reading projects");
}

TEST (ImportDialog, CloseWhileReadingIsRememberedOnceAndEscapeNeedsOnClose)
{
    Dialog d;
    auto& dialog = d.dialog;
    // Returning false hands the key on to the parent, so Escape is swallowed only when there is
    // someone to tell. Other keys are passed on even with onClose set.
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "passed on without onClose";

    int closes = 0;
    dialog.onClose = [&] { ++closes; };
    EXPECT_TRUE (dialog.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (dialog.keyPressed (juce::KeyPress ('a')));
    EXPECT_EQ (closes, 1);
    EXPECT_FALSE (dialog.takeClosedWhileReading()) << "closed in Choose";

    dialog.setState (State::Reading);
    dialog.getCloseButton().triggerClick();
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (closes, 2);
    // Taking the flag clears it, so the second call returns false. A caller that needs the answer
    // twice has to keep it.
    EXPECT_TRUE (dialog.takeClosedWhileReading());
    EXPECT_FALSE (dialog.takeClosedWhileReading());
}

TEST (ImportDialog, ANewFolderRestartsTheTimeLeft)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Reading);
    ImportStatusView status;
    status.counted = status.running = true;
    // Captures by reference, so each call changes only the fraction and keeps counted and running
    // set.
    const auto feed = [&] (double fraction)
    {
        status.fraction = fraction;
        dialog.setImportStatus (status);
    };
    dialog.setRuns (readingRuns (3), false);
    feed (0.0);
    // Half the work took 10000 ms since the baseline at fraction 0, so the other half is expected
    // to take 10 seconds as well.
    d.now += 10000;
    feed (0.5);
    EXPECT_EQ (dialog.getPanel().etaText(), "About 10 seconds left");

    dialog.setRuns (readingRuns (3), false);
    EXPECT_EQ (dialog.getPanel().etaText(), "About 10 seconds left") << "the same folder keeps its baseline";

    // Music is done and the run at index 2 is now being read. The baseline belongs to the old
    // folder, so the estimate must be empty until the new one has made progress of its own.
    auto next = readingRuns (3);
    next[1].state = ImportRunState::done;
    next[2].state = ImportRunState::reading;
    dialog.setRuns (next, false);
    EXPECT_EQ (dialog.getPanel().etaText(), "");
    feed (0.0);
    d.now += 10000;
    feed (0.5);
    EXPECT_EQ (dialog.getPanel().etaText(), "About 10 seconds left");
}

//==============================================================================
TEST (ImportDialog, ResultCountsTilesAndMessages)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    EXPECT_EQ (dialog.message(), "The project library is up to date.") << "also with no runs";
    EXPECT_EQ (dialog.getCloseButton().getTier(), TonvikButton::Tier::Primary);
    EXPECT_FALSE (dialog.getStopButton().isVisible());
    EXPECT_FALSE (dialog.getTiles().isVisible());
    EXPECT_TRUE (dialog.getPanel().isListOnly());
    auto text = paintedText (dialog);
    EXPECT_TRUE (text.has ("The project library is up to date."));
    EXPECT_FALSE (text.has ("new in the library")) << "no runs: only title and message";

    dialog.setRuns ({ finished ("Album", 3, 1, 5, 0) }, false);
    text = paintedText (dialog);
    for (const char* label : { "new in the library", "changed, read again", "unchanged, skipped", "could not be read" })
        EXPECT_TRUE (text.has (label)) << label;
    // A "0" may be painted in more than one place, so the number in the tile is told apart by its
    // text height of 17 px. The lambda names its return type because it returns both a pointer and
    // nullptr. The result points into text, which must not be replaced while it is used.
    const auto* failedNumber = [&]() -> const tonvik::test::PaintedRun*
    {
        for (const auto& r : text.runs)
            if (r.text == "0" && std::abs (r.height - 17.0f) < 0.01f)
                return &r;
        return nullptr;
    }();
    ASSERT_NE (failedNumber, nullptr);
    EXPECT_EQ (failedNumber->colour, juce::Colour (0xFFE04040)) << "red even at 0";
    EXPECT_FALSE (text.has ("No longer in the folder"));

    // Only missing differs from the run before: a value above 0 adds the "No longer in the folder"
    // line and makes the summary higher.
    auto runs = std::vector<ImportRunView> { finished ("Album", 3, 1, 5, 0) };
    runs[0].missing = 2;
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.computeResultLayout().summaryHeight, 76 + 40 + 6);
    EXPECT_TRUE (paintedText (dialog).has (utf8 ("No longer in the folder · 2")));

    // The messages have a rank. One stopped run replaces the up to date message, and one failed
    // run replaces the stopped message even though the stopped run is still in the list.
    runs.push_back (run ("Stopped", ImportRunState::stopped));
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.message(), "Reading stopped");
    runs.push_back (run ("Gone", ImportRunState::failed));
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.message(), "Reading failed. Details are in the log.");
}

// The tiles group their thousands as the rest of the window does, in the user's form.
TEST (ImportDialog, ResultTilesGroupTheirCountsAsTheLanguageDoes)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    // 999 is the largest number without a separator, so it must look the same in both languages,
    // while 2000, 1200 and 1500 must be grouped.
    auto runs = std::vector<ImportRunView> { finished ("Album", 2000, 1200, 999, 0) };
    runs[0].missing = 1500;
    dialog.setRuns (runs, false);
    for (const char* language : { "English", "German" })
    {
        SCOPED_TRACE (language);
        // The language line of the mappings is all that changes here, so the grouping follows the
        // language of the current translation. No text is translated, which is why the English
        // labels can still be found.
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings ("language: " + juce::String (language) + "\n", false));
        const bool german = juce::String (language) == "German";
        const auto text = paintedText (dialog);
        for (const char* number : { german ? "2.000" : "2,000", german ? "1.200" : "1,200", "999" })
            EXPECT_TRUE (text.has (number)) << number;
        EXPECT_FALSE (text.has ("2000"));
        // The two escapes are the UTF-8 bytes of the middle dot. The space after them is needed,
        // because a hex escape would otherwise take in digits that follow it.
        EXPECT_TRUE (text.has (utf8 (german ? "No longer in the folder \xc2\xb7 1.500" : "No longer in the folder \xc2\xb7 1,500")));
        juce::LocalisedStrings::setCurrentMappings (nullptr);
    }
}

TEST (ImportDialog, AFullDiskIsSaidOnceAtTheTopOfTheResults)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    auto runs = std::vector<ImportRunView> { finished ("Album", 2, 0, 0, 3), finished ("Live", 1, 0, 0, 2) };
    // Only the projects that the full disk kept out are counted, over all runs: 3 + 1 = 4,
    // although 3 + 2 = 5 files failed.
    runs[0].notStoredFull = 3;
    runs[1].notStoredFull = 1;
    const juce::String full = "The disk is full: 4 projects could not be stored in the library.";
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.message(), full) << "not up to date";
    const auto text = paintedText (dialog);
    EXPECT_TRUE (text.has (full));
    EXPECT_FALSE (text.has ("The project library is up to date."));

    // A failed folder does not replace the message about the disk, but is added below it on a line
    // of its own.
    runs.push_back (run ("Gone", ImportRunState::failed));
    dialog.setRuns (runs, false);
    EXPECT_EQ (dialog.message(), full + "\nReading failed. Details are in the log.");
}

TEST (ImportDialog, OneRunUsesTheLargeRowSeveralThePerFolderList)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    // Two read files and one unchanged file give three log rows. With a single run the row itself
    // names the folder, so neither the list per folder nor a header is needed.
    dialog.setRuns ({ finished ("Album", 2, 0, 1, 0) }, false);
    EXPECT_EQ (dialog.computeResultLayout().singleRowHeight, 40);
    auto text = paintedText (dialog);
    EXPECT_EQ (text.colourOf ("Done"), juce::Colour (0xFF4CAF50));
    EXPECT_NEAR (text.find ("Album")->height, 17.0f, 0.01f);
    EXPECT_FALSE (text.has ("Per folder"));
    for (const auto& f : dialog.getPanel().files())
        EXPECT_FALSE (f.header) << "a single run's log has no header";
    EXPECT_EQ (dialog.getPanel().files().size(), 3u);

    // Nine are checked: 2 new, 1 changed, 5 unchanged and 1 failed. The failed one is part of the
    // sum but has no number of its own in the summary, and "put back" appears only when restored
    // is not 0.
    auto album = finished ("Album", 2, 1, 5, 1);
    album.restored = 1;
    auto sketches = finished ("Sketches", 1, 0, 0, 0);
    dialog.setRuns ({ album, sketches, run ("Gone", ImportRunState::failed) }, false);
    EXPECT_EQ (ImportDialog::folderSummary (album), utf8 ("9 checked · 2 new · 1 changed · 5 unchanged · 0 no longer there; 1 put back"));
    EXPECT_EQ (ImportDialog::folderSummary (sketches), utf8 ("1 checked · 1 new · 0 changed · 0 unchanged · 0 no longer there"));
    const auto L = dialog.computeResultLayout();
    EXPECT_EQ (L.rowsShown, 3);
    EXPECT_FALSE (L.more);
    text = paintedText (dialog);
    EXPECT_TRUE (text.has ("Per folder"));
    EXPECT_TRUE (text.has (utf8 ("9 checked · 2 new")));
    EXPECT_EQ (text.colourOf (utf8 ("1 checked · 1 new")), juce::Colour (0xFF6A7078));
    EXPECT_EQ (text.colourOf ("Gone"), juce::Colour (0xFF8B9099));
    const auto& files = dialog.getPanel().files();
    // With several runs each one gets a header before its files, even Gone, which has none: 1 + 9
    // + 1 + 1 + 1 = 13 rows. Album is therefore row 0 and the next header is row 10.
    ASSERT_EQ (files.size(), 1u + album.files.size() + 1u + sketches.files.size() + 1u);
    EXPECT_TRUE (files[0].header);
    EXPECT_EQ (files[0].name, "Album");
    EXPECT_TRUE (files[1 + album.files.size()].header);
    EXPECT_EQ (files.back().name, "Gone");
    EXPECT_TRUE (files.back().header);
}

TEST (ImportDialog, HelpForFailuresShrinksWithTheWindow)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    dialog.setHelpContacts ("help@example.org", "https://send.example.org");
    dialog.setRuns ({ finished ("Album", 2, 0, 0, 3) }, false);
    EXPECT_EQ (dialog.failedFileCount(), 3);
    EXPECT_EQ (dialog.helpHeadline(), "3 projects could not be read.");
    EXPECT_TRUE (dialog.helpBody().startsWith ("Send them to me and I will add support. One or two small projects go by email."));
    EXPECT_TRUE (dialog.helpBody().endsWith ("The email lists the names of the failed files."));

    auto L = dialog.computeResultLayout();
    EXPECT_EQ (L.helpMode, 1);
    EXPECT_EQ (L.helpHeight, dialog.fullHelpHeight());
    auto& email = dialog.getEmailButton();
    EXPECT_TRUE (email.isVisible());
    EXPECT_EQ (email.getTier(), TonvikButton::Tier::Primary);
    EXPECT_TRUE (dialog.helpBounds().contains (email.getBounds()));
    // The help stands between the panel and the button row, with 8 px on either side.
    EXPECT_EQ (dialog.helpBounds().getBottom(), dialog.getCopyButton().getY() - 8);
    EXPECT_EQ (dialog.getPanel().getBottom(), dialog.helpBounds().getY() - 8);
    EXPECT_TRUE (paintedText (dialog).has ("3 projects could not be read. Send them to me"));

    int modeTwoAt = -1, modeThreeAt = -1;
    // As the window gets lower, the help goes from the full text (1) to a 40 px headline with the
    // button (2) and then to the button alone (3). The loop notes the first height of modes 2 and
    // 3.
    for (int height = 800; height >= 300; --height)
    {
        dialog.setSize (1280, height);
        L = dialog.computeResultLayout();
        if (L.helpMode == 2 && modeTwoAt < 0)
        {
            modeTwoAt = height;
            EXPECT_EQ (dialog.helpBounds().getHeight(), 40);
            const auto text = paintedText (dialog);
            EXPECT_TRUE (text.has ("3 projects could not be read."));
            EXPECT_FALSE (text.has ("Send them to me"));
            EXPECT_TRUE (dialog.helpBounds().contains (email.getBounds().getCentre()));
        }
        if (L.helpMode == 3 && modeThreeAt < 0)
        {
            modeThreeAt = height;
            EXPECT_TRUE (dialog.helpBounds().isEmpty());
            EXPECT_EQ (email.getRight() + 8, dialog.getCopyButton().getX()) << "the mail button joins the button row";
            EXPECT_EQ (email.getY(), dialog.getCopyButton().getY());
        }
    }
    // Both modes must have been reached, in this order, since a mode never seen would still be at
    // -1.
    EXPECT_GT (modeTwoAt, modeThreeAt);
    EXPECT_GT (modeThreeAt, 300);

    int mails = 0;
    dialog.onOpenEmail = [&] { ++mails; };
    email.triggerClick();
    tonvik::test::pumpMessagesFor (20);
    EXPECT_EQ (mails, 1);
}

TEST (ImportDialog, HelpHeadlinesByWhatFailed)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    dialog.setRuns ({ finished ("Album", 2, 0, 0, 1) }, false);
    EXPECT_EQ (dialog.helpHeadline(), "One project could not be read.");

    // The run that was read has no failed files, so the headline speaks of the folder instead of a
    // number of projects.
    dialog.setRuns ({ finished ("Album", 2, 0, 0, 0), run ("Gone", ImportRunState::failed) }, false);
    EXPECT_TRUE (dialog.hasFolderFailure());
    EXPECT_EQ (dialog.helpHeadline(), "A folder could not be read.");
    dialog.setHelpContacts ("help@example.org", "https://send.example.org");
    EXPECT_TRUE (dialog.helpBody().endsWith ("and I will look into it."));
    EXPECT_TRUE (dialog.helpBody().contains ("help@example.org"));
    EXPECT_EQ (dialog.computeResultLayout().helpMode, 1);

    // With neither a failed file nor a failed folder there is no help at all, and the address set
    // above must not keep the button visible.
    dialog.setRuns ({ finished ("Album", 2, 0, 0, 0) }, false);
    EXPECT_EQ (dialog.computeResultLayout().helpMode, 0);
    EXPECT_FALSE (dialog.getEmailButton().isVisible());
}

// A folder that failed because the library could not be used is not the folder's fault.
TEST (ImportDialog, AFolderThatFailedForTheLibraryIsHelpedWithTheLibrarysSentence)
{
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setSize (900, 700);
    dialog.setState (State::Result);
    dialog.setHelpContacts ("help@example.org", "");
    const juce::String damaged ("The library /data/Tonvik/tonvik.db is damaged: replace it with a backup, or move it elsewhere to "
                                "start a new library.");
    // The problem replaces the headline and empties the body, but the help still shows. The button
    // stays hidden even though an address is set.
    dialog.setLibraryProblem (damaged);
    dialog.setRuns ({ run ("Album", ImportRunState::failed) }, false);
    EXPECT_EQ (dialog.helpHeadline(), damaged);
    EXPECT_EQ (dialog.helpBody(), "");
    EXPECT_NE (dialog.computeResultLayout().helpMode, 0);
    EXPECT_FALSE (dialog.getEmailButton().isVisible()) << "mail about a folder would not mend the library";

    // Files that failed in a folder that was read are their own failures.
    dialog.setRuns ({ finished ("Album", 2, 0, 0, 1) }, false);
    EXPECT_EQ (dialog.helpHeadline(), "One project could not be read.");
    // Without the problem, the same failed folder gets the general headline again.
    dialog.setLibraryProblem ({});
    dialog.setRuns ({ run ("Album", ImportRunState::failed) }, false);
    EXPECT_EQ (dialog.helpHeadline(), "A folder could not be read.");
}

TEST (ImportDialog, CopyPutsTheVisibleRowsOnTheClipboardAndSaysSo)
{
    if (! tonvik::test::hasDisplay())
        GTEST_SKIP() << "the clipboard needs a display (run under Xvfb)";
    Dialog d;
    auto& dialog = d.dialog;
    dialog.setState (State::Result);
    auto album = finished ("Album", 1, 0, 1, 1);
    // Marks the one file that was read as slow, so its row ends with the time: 1234 ms is written
    // as 1.2 s. The unchanged and the failed row end with their state or reason instead.
    album.files[0].slow = true;
    album.files[0].milliseconds = 1234;
    dialog.setRuns ({ album }, false);

    auto& copy = dialog.getCopyButton();
    const auto before = copy.getBounds();
    // The button is as wide as copyWidth() says from the start, so there is room for both captions
    // and its neighbours stay in place when "Copied" appears.
    EXPECT_EQ (before.getWidth(), dialog.copyWidth());
    dialog.copyLog();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(),
               "Album read 0.als - 1.2 s\nAlbum same 0.als - unchanged\nAlbum bad 0.als - The file is damaged");
    EXPECT_EQ (copy.getButtonText(), "Copied");
    EXPECT_EQ (copy.getGlyph(), TonvikButton::Glyph::Check);
    EXPECT_EQ (copy.getBounds(), before) << "the caption change never moves the buttons";

    // The caption goes back on a timer, so messages have to be pumped until it does, for 3 seconds
    // at most.
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return copy.getButtonText() == "Copy"; }, 3000));
    EXPECT_EQ (copy.getGlyph(), TonvikButton::Glyph::None);

    dialog.copyLog();
    // The state was already Result, so the reset comes from the call itself and does not wait for
    // the timer.
    dialog.setState (State::Result);
    EXPECT_EQ (copy.getButtonText(), "Copy") << "a state change resets it at once";

    dialog.setRuns ({}, false);
    juce::SystemClipboard::copyTextToClipboard ("untouched");
    dialog.copyLog();
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "untouched") << "an empty log copies nothing";
    EXPECT_EQ (copy.getButtonText(), "Copy");
}

TEST (ImportDialog, RevealAndTheDropStateReachTheirParts)
{
    Dialog d;
    auto& dialog = d.dialog;
    juce::File revealed;
    dialog.onRevealFile = [&] (const juce::File& f) { revealed = f; };
    dialog.setState (State::Result);
    auto album = finished ("Album", 0, 0, 0, 1);
    // The row can be revealed because it has a file. With no new, changed or unchanged files, the
    // failed one is row 0, and a single run puts no header before it.
    album.files[0].file = juce::File ("/music/Album/Album bad 0.als");
    dialog.setRuns ({ album }, false);
    auto& log = dialog.getPanel().getLog();
    ASSERT_FALSE (log.revealBounds (0).isEmpty());
    log.revealAt (log.revealBounds (0).getCentre());
    EXPECT_EQ (revealed, album.files[0].file);

    dialog.setState (State::Choose);
    // With both flags set, the headline turns away a drag that holds no folders. Both are cleared
    // again before the visibility checks.
    dialog.setFolderDragState (true, true);
    EXPECT_EQ (dialog.getDropArea().headline(), "Drop folders, not files");
    dialog.setFolderDragState (false, false);

    // Hiding the dialog stops the drop area, so the animation does not run unseen. Showing it in
    // Choose starts it again.
    dialog.setVisible (false);
    EXPECT_FALSE (dialog.getDropArea().isActive());
    dialog.setVisible (true);
    EXPECT_TRUE (dialog.getDropArea().isActive());
    EXPECT_TRUE (dialog.getDropArea().isTimerRunning()) << "plays again each time the dialog opens on Choose";
}

// The help names only the addresses the settings give; none is built in.
TEST (ImportDialog, HelpNamesOnlyConfiguredAddresses)
{
    // One row per mix of address, transfer service and kind of failure. The address decides
    // whether mail is offered; a service without an address changes nothing, as the first two rows
    // show.
    struct Case
    {
        const char* address;
        const char* service;
        bool folderFailed;
        const char* body;
    };
    const Case cases[] = {
        { "", "", false, "The reason for each file is shown in the list." },
        { "", "https://send.example.org", false, "The reason for each file is shown in the list." },
        { "", "", true, "Check that the folder still exists and that you may read it." },
        { "help@example.org", "", false,
          "Send them to me and I will add support. One or two small projects go by email. For larger projects, please send a "
          "download link from a file transfer service to help@example.org. The email lists the names of the failed files." },
        { "help@example.org", "https://send.example.org", false,
          "Send them to me and I will add support. One or two small projects go by email. For larger projects, please send a "
          "download link from a file transfer service such as https://send.example.org to help@example.org. The email lists "
          "the names of the failed files." },
        { "help@example.org", "", true, "Please write to help@example.org with the name of the folder, and I will look into it." },
    };
    for (const auto& c : cases)
    {
        // A new dialog per row, so that no address is carried over from the row before.
        Dialog d;
        auto& dialog = d.dialog;
        dialog.setState (State::Result);
        dialog.setHelpContacts (c.address, c.service);
        if (c.folderFailed)
            dialog.setRuns ({ run ("Gone", ImportRunState::failed) }, false);
        else
            dialog.setRuns ({ finished ("Album", 2, 0, 0, 2) }, false);
        EXPECT_EQ (dialog.helpBody(), c.body) << c.address << " | " << c.service;
        EXPECT_EQ (dialog.getEmailButton().isVisible(), juce::String (c.address).isNotEmpty()) << c.address << " | " << c.service;
    }

    // setHelpContacts is not called here, which differs from calling it with empty texts as the
    // rows above do.
    Dialog fresh;
    fresh.dialog.setState (State::Result);
    fresh.dialog.setRuns ({ finished ("Album", 2, 0, 0, 2) }, false);
    EXPECT_FALSE (fresh.dialog.helpBody().contains ("tonvik")) << "a dialog before any settings names no built-in address";
}
