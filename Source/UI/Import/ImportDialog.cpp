/*
 * Runs the import dialog through its three states: choosing folders, reading them and showing the
 * result. Setters store what the owner passes in and then call resized() and repaint(); setState()
 * also decides which children are visible. Layout is computed afresh from the current size, texts
 * and runs by the const compute methods, so nothing in it has to be kept up to date, but data must
 * be stored before resized() is called. When height runs short, each state gives up parts step by
 * step rather than overlapping them. User actions leave through the on... callbacks, which may be
 * unset.
 */
#include "UI/Import/ImportDialog.h"

#include "Library/Places/UpperCase.h"
#include "UI/Import/ImportText.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "Library/Web/TonvikWeb.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>

namespace
{
constexpr int buttonHeight = 32;
constexpr int readingCellHeight = 40;
constexpr int runRowHeight = 22;
// Six rows of 24 with gaps of 2, which is what ImportDawTiles needs in its reading form: 6 * 26 -
// 2. The 160 in computeReadingLayout() is this plus a gap of 6.
constexpr int tilesHeight = 154;
constexpr int stripHeight = 30;

// The width is raised to at least 1 because callers subtract margins and buttons from it, which
// can reach zero or below in a small window.
juce::TextLayout wrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, int width)
{
    juce::AttributedString attributed;
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, font, colour);
    juce::TextLayout layout;
    TextWrap::layOut (layout, attributed, (float) juce::jmax (1, width));
    return layout;
}

// Rounds up so that the last line is not cut off by a fraction of a pixel; `atLeast` keeps a row's
// height for short or empty text.
int layoutHeight (const juce::TextLayout& layout, int atLeast)
{
    return juce::jmax (atLeast, (int) std::ceil (layout.getHeight()));
}
} // namespace

// The callbacks are looked up when a button is clicked, not here, so the owner can set or replace
// them after construction. setState() comes last because it shows, hides and lays out the children
// added before it.
ImportDialog::ImportDialog (Clock clock)
    : importPanel (clock),
      dropArea (clock),
      showDawsButton (TRANS ("Show DAWs"), TonvikButton::Tier::Quiet),
      showUpdateButton (TRANS ("Show update"), TonvikButton::Tier::Quiet),
      chooseButton (TRANS ("Choose folders..."), TonvikButton::Tier::Primary),
      stopButton (TRANS ("Stop"), TonvikButton::Tier::Secondary),
      closeButton (TRANS ("Close"), TonvikButton::Tier::Secondary),
      copyButton (TRANS ("Copy"), TonvikButton::Tier::Secondary),
      emailButton (TRANS ("Open email"), TonvikButton::Tier::Primary),
      supportAddress (TonvikWeb::feedbackAddress()),
      transferService (TonvikWeb::transferService())
{
    // The single arrange() call that ImportDawTiles asks of its owner.
    dawTiles.arrange();
    showUpdateButton.setNarrow (true);
    showDawsButton.setNarrow (true);

    addAndMakeVisible (chooseButton);
    addAndMakeVisible (stopButton);
    addAndMakeVisible (closeButton);
    addChildComponent (importPanel);
    addAndMakeVisible (copyButton);
    addChildComponent (emailButton);
    addAndMakeVisible (dawTiles);
    addAndMakeVisible (dropArea);
    addChildComponent (showUpdateButton);
    addChildComponent (showDawsButton);

    chooseButton.onClick = [this]
    {
        if (onChooseFolders != nullptr)
            onChooseFolders();
    };
    stopButton.onClick = [this]
    {
        if (onStop != nullptr)
            onStop();
    };
    closeButton.onClick = [this] { close(); };
    copyButton.onClick = [this] { copyLog(); };
    emailButton.onClick = [this]
    {
        if (onOpenEmail != nullptr)
            onOpenEmail();
    };
    showUpdateButton.onClick = [this]
    {
        if (onShowUpdate != nullptr)
            onShowUpdate();
    };
    // Flips the flag and lays out again without going through setState(), which would also reset
    // the copy button and take the keyboard focus. resized() changes the button's label and shows
    // or hides the tiles.
    showDawsButton.onClick = [this]
    {
        showDaws = ! showDaws;
        resized();
        repaint();
    };
    importPanel.onReveal = [this] (const juce::File& file)
    {
        if (onRevealFile != nullptr)
            onRevealFile (file);
    };

    setWantsKeyboardFocus (true);
    setState (State::Choose);
}

ImportDialog::~ImportDialog() = default;

//==============================================================================
void ImportDialog::setState (State s)
{
    // A "Copied" label still waiting for its timer is ended here; otherwise the timer would fire
    // in the new state and lay it out for no reason.
    stopTimer();
    resetCopyButton();
    state = s;

    chooseButton.setVisible (state == State::Choose);
    stopButton.setVisible (state == State::Reading);
    stopButton.setButtonText (libraryUpdateRun ? TRANS ("Pause") : TRANS ("Stop"));
    showUpdateButton.setVisible (state == State::Choose && libraryUpdateNotice.isNotEmpty());
    showDawsButton.setVisible (state == State::Reading && libraryUpdateRun);
    closeButton.setVisible (true);
    closeButton.setTier (state == State::Result ? TonvikButton::Tier::Primary : TonvikButton::Tier::Secondary);
    copyButton.setVisible (state != State::Choose);
    // Hidden in all states at first; in the result state resized() below decides whether it is
    // shown, as that depends on the help layout.
    emailButton.setVisible (false);
    importPanel.setVisible (state != State::Choose);
    importPanel.setListOnly (state == State::Result);
    if (state == State::Result)
        showResultList();
    // The form has to be set before resized(): it changes the order and split of the tiles, and
    // with them the heights the layout asks for.
    dawTiles.setForm (state == State::Choose ? ImportDawTiles::Form::Choose : ImportDawTiles::Form::Reading);
    dawTiles.setVisible (state == State::Choose || (state == State::Reading && (showDaws || ! libraryUpdateRun)));
    dropArea.setVisible (state == State::Choose);
    dropArea.setActive (state == State::Choose && isVisible());
    resized();
    dropArea.play();
    repaint();
    // Focus is what brings Escape to keyPressed(). JUCE expects a component to be on screen when
    // it grabs the focus, hence the check.
    if (isShowing())
        grabKeyboardFocus();
}

// Such a run shows "Pause" in place of "Stop" and folds the DAW tiles into a strip. Turning it off
// also forgets that the tiles were unfolded, so the next library update starts folded again.
void ImportDialog::setLibraryUpdateRun (bool on)
{
    libraryUpdateRun = on;
    if (! on)
        showDaws = false;
    stopButton.setButtonText (on ? TRANS ("Pause") : TRANS ("Stop"));
    showDawsButton.setVisible (state == State::Reading && on);
    resized();
    repaint();
}

void ImportDialog::setLibraryUpdateNotice (const juce::String& notice)
{
    libraryUpdateNotice = notice;
    // The same condition as in setState(), needed here because a notice can arrive or go while the
    // state stays the same. resized() reads the button's visibility, so this comes first.
    showUpdateButton.setVisible (state == State::Choose && notice.isNotEmpty());
    resized();
    repaint();
}

void ImportDialog::setDawCounts (std::optional<ImportDawTiles::Counts> counts)
{
    dawTiles.setCounts (std::move (counts));
    resized();
    repaint();
}

void ImportDialog::setImportStatus (ImportStatusView status)
{
    importPanel.setStatus (std::move (status));
}

// Replaces all runs at once. In the result state the panel's list is built from them, so it is
// rebuilt too; while reading, the panel gets its content through setImportStatus() instead.
void ImportDialog::setRuns (std::vector<ImportRunView> newRuns, bool stop)
{
    runs = std::move (newRuns);
    stopRequested = stop;
    const int active = activeRunIndex();
    const auto folder = active >= 0 ? runs[(size_t) active].folder : juce::File();
    // The timing starts anew when another folder is being read, not on each progress update for
    // the same one. No active run counts as an empty file, so the end of reading is a change as
    // well.
    if (folder != currentFolder)
    {
        currentFolder = folder;
        importPanel.startNewFolderTiming();
    }
    if (state == State::Result)
        showResultList();
    resized();
    repaint();
}

// Hands out the flag once and clears it: a second call returns false until the dialog is closed
// during reading again.
bool ImportDialog::takeClosedWhileReading()
{
    return std::exchange (closedWhileReading, false);
}

void ImportDialog::setFolderDragState (bool dragging, bool rejected)
{
    dropArea.setDragState (dragging, rejected);
}

void ImportDialog::setVersionTooltips (bool on)
{
    versionTooltips = on;
    dawTiles.setVersionTooltips (on);
    resized();
    repaint();
}

void ImportDialog::setHelpContacts (const juce::String& address, const juce::String& service)
{
    supportAddress = address;
    transferService = service;
    resized();
    repaint();
}

void ImportDialog::setLibraryProblem (const juce::String& problem)
{
    if (problem == libraryProblem)
        return;
    libraryProblem = problem;
    resized();
    repaint();
}

// A library problem alone is not enough; some run must have failed too. The help then shows the
// library's sentence, and neither the folder advice nor the email button appears.
bool ImportDialog::failedForTheLibrary() const
{
    return libraryProblem.isNotEmpty() && hasFolderFailure();
}

// The first run in the reading state, or -1 when none is. The layout and texts treat one run as
// active, so any further one in that state would be handled like the waiting ones.
int ImportDialog::activeRunIndex() const
{
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].state == ImportRunState::reading)
            return (int) i;
    return -1;
}

void ImportDialog::close()
{
    // Set before onClose runs, so that the owner can already call takeClosedWhileReading() inside
    // the callback.
    if (state == State::Reading)
        closedWhileReading = true;
    if (onClose != nullptr)
        onClose();
}

bool ImportDialog::keyPressed (const juce::KeyPress& key)
{
    // Without an onClose the key is not consumed and can travel on to the parent component.
    if (key == juce::KeyPress::escapeKey && onClose != nullptr)
    {
        close();
        return true;
    }
    return false;
}

// Showing or hiding the dialog does not go through setState(), so the drop area is switched here
// as well; it is active only while the dialog is visible in the choose state.
void ImportDialog::visibilityChanged()
{
    dropArea.setActive (state == State::Choose && isVisible());
    dropArea.play();
}

//==============================================================================
void ImportDialog::resetCopyButton()
{
    copyButton.setButtonText (TRANS ("Copy"));
    copyButton.setGlyph (TonvikButton::Glyph::None);
    copyButton.setSuccess (false);
}

// An empty log leaves both the clipboard and the button as they are, so "Copied" does not appear
// for nothing. The label goes back after 2 seconds, or earlier if the state changes.
void ImportDialog::copyLog()
{
    const auto text = importPanel.logTextForClipboard();
    if (text.isEmpty())
        return;
    juce::SystemClipboard::copyTextToClipboard (text);
    copyButton.setButtonText (TRANS ("Copied"));
    copyButton.setGlyph (TonvikButton::Glyph::Check);
    copyButton.setSuccess (true);
    startTimer (2000);
    resized();
}

void ImportDialog::timerCallback()
{
    // JUCE timers repeat until stopped; this makes it a single shot.
    stopTimer();
    resetCopyButton();
    resized();
}

// Measures both labels on temporary buttons and takes the wider one, so the button keeps its
// width, and its neighbours their place, when the label switches to "Copied".
int ImportDialog::copyWidth() const
{
    TonvikButton copy (TRANS ("Copy"), TonvikButton::Tier::Secondary);
    TonvikButton copied (TRANS ("Copied"), TonvikButton::Tier::Secondary);
    copied.setGlyph (TonvikButton::Glyph::Check);
    return juce::jmax (copy.preferredWidth(), copied.preferredWidth());
}

// Joins the files of all runs into one list in run order. With several runs each gets a header row
// before its files: runs of 3 and 2 files give 7 rows, while a single run of 3 files gives just 3.
void ImportDialog::showResultList()
{
    ImportStatusView list;
    const bool headers = runs.size() > 1;
    for (const auto& run : runs)
    {
        if (headers)
        {
            ImportFileView header;
            header.name = run.title;
            header.header = true;
            list.files.push_back (std::move (header));
        }
        list.files.insert (list.files.end(), run.files.begin(), run.files.end());
    }
    importPanel.setStatus (std::move (list));
}

//==============================================================================
juce::String ImportDialog::titleText() const
{
    if (state == State::Choose)
        return TRANS ("Add projects");
    return libraryUpdateRun ? TRANS ("Library update") : TRANS ("Reading projects");
}

juce::String ImportDialog::message() const
{
    switch (state)
    {
        // computeChooseLayout() splits this text at line breaks and uses the first two lines, so
        // neither translation may contain a line break of its own.
        case State::Choose:
            return TRANS ("Subfolders are searched too. Backup folders of the DAW are skipped.") + "\n"
                 + TRANS ("Projects already in the library are only read again if the file has changed.");
        case State::Reading:
            return stopRequested ? TRANS ("Stopping after the current project.") : juce::String();
        case State::Result:
        default:
            break;
    }
    // A full disk leaves projects out of the library, so it comes first and the library is
    // not called up to date.
    int notStoredFull = 0;
    for (const auto& run : runs)
        notStoredFull += run.notStoredFull;
    const auto diskFull = notStoredFull > 0
                            ? countedText (notStoredFull, "The disk is full: 1 project could not be stored in the library.",
                                           "The disk is full: COUNT projects could not be stored in the library.")
                            : juce::String();
    const auto withDiskFull = [&diskFull] (const juce::String& text) { return diskFull.isEmpty() ? text : diskFull + "\n" + text; };
    // The worst outcome decides the sentence: one failed run outweighs stopped ones, and one
    // stopped run outweighs any number that finished. The runs are therefore searched twice, not
    // once in order.
    for (const auto& run : runs)
        if (run.state == ImportRunState::failed)
            return withDiskFull (TRANS ("Reading failed. Details are in the log."));
    for (const auto& run : runs)
        if (run.state == ImportRunState::stopped)
            return withDiskFull (TRANS ("Reading stopped"));
    return diskFull.isNotEmpty() ? diskFull : TRANS ("The project library is up to date.");
}

juce::String ImportDialog::listHeading() const
{
    return dawTiles.sortedByLibrary() ? TRANS ("In your library") : TRANS ("Supported DAWs");
}

// Takes a plain int, and a value outside the known states reads as "Done".
juce::String ImportDialog::stateWord (int runState)
{
    switch (runState)
    {
        case ImportRunState::waiting: return TRANS ("Waiting");
        case ImportRunState::reading: return TRANS ("Reading...");
        case ImportRunState::stopped: return TRANS ("Reading stopped");
        case ImportRunState::failed: return TRANS ("Failed");
        case ImportRunState::done:
        default: return TRANS ("Done");
    }
}

// The words in capitals are placeholders that folderSummary() fills in, and translations have to
// keep them. The space after each pair of escapes matters: a hex escape swallows all hex digits
// that follow, so a directly attached "CHANGED" would lose its C.
const char* const ImportDialog::folderSummaryKey =
    "CHECKED checked \xc2\xb7 NEW new \xc2\xb7 CHANGED changed \xc2\xb7 UNCHANGED unchanged \xc2\xb7 REMOVED no longer there";

juce::String ImportDialog::folderSummary (const ImportRunView& run)
{
    // The numbers of a failed run are left out altogether, as a partial count would read like a
    // finished one.
    if (run.state == ImportRunState::failed)
        return TRANS ("Failed");
    const int checked = run.newProjects + run.changed + run.unchanged + run.removed + run.failed;
    auto summary = withPlaceholders (ImportText::translatedUtf8 (folderSummaryKey),
                                     { { "CHECKED", ShownNumber::count (checked) },
                                       { "NEW", ShownNumber::count (run.newProjects) },
                                       { "CHANGED", ShownNumber::count (run.changed) },
                                       { "UNCHANGED", ShownNumber::count (run.unchanged) },
                                       { "REMOVED", ShownNumber::count (run.missing) } });
    if (run.restored > 0)
        summary << withPlaceholders (TRANS ("; COUNT put back"), { { "COUNT", ShownNumber::count (run.restored) } });
    return summary;
}

// The one-line form for low windows. INDEX counts from 1: when the second of three runs is being
// read, the line ends in "(2 of 3)". Empty when nothing is being read.
juce::String ImportDialog::compactReadingLine() const
{
    const int active = activeRunIndex();
    if (active < 0)
        return {};
    return withPlaceholders (TRANS ("Reading NAME (INDEX of TOTAL)"),
                             { { "NAME", runs[(size_t) active].title },
                               { "INDEX", juce::String (active + 1) },
                               { "TOTAL", juce::String ((int) runs.size()) } });
}

// Counts the entries marked as failed in the file lists, not the `failed` totals of the runs, so
// the number agrees with what the list can show.
int ImportDialog::failedFileCount() const
{
    int count = 0;
    for (const auto& run : runs)
        for (const auto& file : run.files)
            if (file.state == ImportFileState::failed)
                ++count;
    return count;
}

bool ImportDialog::hasFolderFailure() const
{
    for (const auto& run : runs)
        if (run.state == ImportRunState::failed)
            return true;
    return false;
}

int ImportDialog::removedSum() const
{
    int sum = 0;
    for (const auto& run : runs)
        sum += run.missing;
    return sum;
}

// Goes from the most general cause to the least: the library, then single files, then a folder.
// The last sentence is the fallback, so callers ask for a headline after checking that something
// failed.
juce::String ImportDialog::helpHeadline() const
{
    if (failedForTheLibrary())
        return libraryProblem;
    const int failed = failedFileCount();
    if (failed >= 1)
        return countedText (failed, "One project could not be read.", "COUNT projects could not be read.");
    return TRANS ("A folder could not be read.");
}

juce::String ImportDialog::helpBody() const
{
    // The library's sentence says what to do; a folder's help would send the user to the folder.
    if (failedForTheLibrary())
        return {};
    // Only addresses the settings give are named; without a support address there is nobody to write to.
    const bool files = failedFileCount() >= 1;
    if (supportAddress.isEmpty())
        return files ? TRANS ("The reason for each file is shown in the list.")
                     : TRANS ("Check that the folder still exists and that you may read it.");
    // When both files and a folder failed, the text is about the files, matching helpHeadline().
    if (! files)
        return withPlaceholders (TRANS ("Please write to ADDRESS with the name of the folder, and I will look into it."),
                                 { { "ADDRESS", supportAddress } });
    if (transferService.isEmpty())
        return withPlaceholders (TRANS ("Send them to me and I will add support. One or two small projects go by email. "
                                        "For larger projects, please send a download link from a file transfer service "
                                        "to ADDRESS. The email lists the names of the failed files."),
                                 { { "ADDRESS", supportAddress } });
    return withPlaceholders (TRANS ("Send them to me and I will add support. One or two small projects go by email. "
                                    "For larger projects, please send a download link from a file transfer service "
                                    "such as SERVICE to ADDRESS. The email lists the names of the failed files."),
                             { { "SERVICE", transferService }, { "ADDRESS", supportAddress } });
}

// Headline and body form one paragraph, so the body continues on the headline's line.
// fullHelpHeight() measures this same layout; a change of font or text here changes the height it
// reports.
juce::TextLayout ImportDialog::helpLayout (int width) const
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (helpHeadline() + " ", TonvikLookAndFeel::font (11.0f, true), juce::Colour (0xFFE6E8EA));
    text.append (helpBody(), TonvikLookAndFeel::font (11.0f, false), juce::Colour (0xFFB4B9C0));
    juce::TextLayout layout;
    TextWrap::layOut (layout, text, (float) juce::jmax (1, width));
    return layout;
}

// Wraps the help text beside the email button and adds 20 of padding to its height. With a width
// of 900 and a button of 100, the text gets 600 - 100 - 76 = 424. A result of 0 means too narrow
// for a full box, and computeResultLayout() then falls back to a smaller form.
int ImportDialog::fullHelpHeight() const
{
    const int W = getWidth();
    const int width = juce::jmax (W - 2 * (W / 6), 40) - emailButton.preferredWidth() - 76;
    if (width < 13)
        return 0;
    return layoutHeight (helpLayout (width), 32) + 20;
}

//==============================================================================
ImportDialog::Frame ImportDialog::frame() const
{
    const int W = getWidth(), H = getHeight();
    Frame f;
    f.card = { W / 6, 64, juce::jmax (0, W - 2 * (W / 6)), juce::jmax (0, H - 128) };
    f.contentLeft = f.card.getX() + 20;
    f.contentWidth = juce::jmax (f.card.getWidth(), 40) - 40;
    f.contentHeight = juce::jmax (H - 128, 40) - 40;
    f.header = juce::jmin (f.contentHeight, state == State::Reading ? 36 : 82);
    f.contentTop = f.card.getY() + 20 + f.header;
    f.buttonRow = { f.contentLeft, f.card.getY() + 20 + f.contentHeight - buttonHeight, f.contentWidth, buttonHeight };
    return f;
}

// Works out heights first and cuts up the card afterwards. If the window is too low, it gives way
// in this order: lower tile rows and smaller gaps, then a shorter note, then the second line cut
// to one row with its text as a tooltip.
ImportDialog::ChooseLayout ImportDialog::computeChooseLayout() const
{
    ChooseLayout L;
    const int W = getWidth(), H = getHeight();
    const int cw = juce::jmax (W - 2 * (W / 12), 41) - 40;
    const auto textFont = TonvikLookAndFeel::font (12.0f, false);
    const juce::Colour textColour (0xFFB4B9C0);

    const auto lines = juce::StringArray::fromLines (message());
    const bool notice = libraryUpdateNotice.isNotEmpty();
    // The update notice replaces the first line and shares its row with the button, so it wraps
    // earlier by the button's width and a gap of 8.
    const int line1Width = cw - 14 - (notice ? showUpdateButton.preferredWidth() + 8 : 0);
    L.line1Layout = wrappedLayout (notice ? libraryUpdateNotice : lines[0], textFont, textColour, line1Width);
    L.line2Layout = wrappedLayout (lines[1], textFont, textColour, cw - 14);
    const int l1 = layoutHeight (L.line1Layout, 18);
    int l2 = layoutHeight (L.line2Layout, 18);

    const auto headingFont = TonvikLookAndFeel::font (10.0f, true);
    const int hw = TextMeasure::width (TonvikLocalisation::upperCase (listHeading()), headingFont);
    const auto noteFont = TonvikLookAndFeel::font (11.0f, false);
    const auto hint = versionTooltips ? TRANS ("Point at a DAW to see which versions are read.")
                                      : TRANS ("Turn on tooltips in the settings to see which versions are read.");
    bool beside = false;
    int n = 0, block = 0;
    // Can run twice, and sets `beside`, `n` and `block` anew each time. The note stands next to
    // the heading if it fits there on one line with a gap of 12; otherwise it wraps below at full
    // width, and the block grows by the heading's 16.
    const auto layOutNote = [&] (bool withNumberHint)
    {
        L.noteText = withNumberHint && dawTiles.sortedByLibrary() ? TRANS ("Number = projects.") + " " + hint : hint;
        beside = TextMeasure::width (L.noteText, noteFont) <= cw - hw - 12;
        L.noteLayout = wrappedLayout (L.noteText, noteFont, juce::Colour (0xFF6A7078), beside ? cw - hw - 12 : cw);
        n = layoutHeight (L.noteLayout, 16);
        block = beside ? n : n + 16;
    };
    layOutNote (true);

    const int B = buttonHeight;
    // The 122 is the card's padding of 40, a drop area of at least 32 and the roomy gaps 10 + 14 +
    // 18 + 8. It matches the sum in fits(), so a layout that is not tight passes that test
    // straight away; a changed gap has to be changed in both.
    const int need = block + B + l1 + l2 + dawTiles.chooseHeight (26) + 122;
    L.tight = H < need;
    const int rowHeight = L.tight ? dawTiles.tightRowHeight() : 26;
    const int g1 = L.tight ? 5 : 10, g2 = L.tight ? 7 : 14, g3 = L.tight ? 9 : 18, g4 = L.tight ? 4 : 8;
    const int T = dawTiles.chooseHeight (rowHeight);
    // Captures by reference, so the second call sees the `block` that layOutNote (false) has just
    // changed.
    const auto fits = [&] { return H >= block + l1 + l2 + B + T + 72 + g1 + g2 + g3 + g4; };
    if (! fits())
    {
        layOutNote (false);
        if (! fits())
        {
            L.line2AsTooltip = true;
            l2 = 18;
        }
    }

    // Spare height goes to the margins first, up to 64 each, then to the drop area. With 100
    // pixels more than `need` the margin is 50; with 200 it stops at 64 and the drop area grows
    // from 32 to 104.
    const int m = L.tight ? 0 : juce::jlimit (0, 64, (H - (l1 + B + 72 + T + l2 + block) - 50) / 2);
    L.card = { W / 12, m, juce::jmax (0, W - 2 * (W / 12)), juce::jmax (0, H - 2 * m) };

    // Rows are cut off from the top and then from the bottom, and the drop area takes what
    // remains. The order of the cuts is the order on screen, so a new row has to be added to
    // `need`, fits() and the margin sum as well.
    juce::Rectangle<int> inner (L.card.getX() + 20, L.card.getY() + 20, cw, juce::jmax (H - 2 * m, 40) - 40);
    auto titleRow = inner.removeFromTop (B);
    L.closeButton = titleRow.removeFromRight (closeButton.preferredWidth());
    titleRow.removeFromRight (8);
    L.chooseButton = titleRow.removeFromRight (chooseButton.preferredWidth());
    titleRow.removeFromRight (8);
    L.title = titleRow;
    inner.removeFromTop (g1);
    L.line1 = inner.removeFromTop (l1).withTrimmedLeft (14);
    L.line2 = inner.removeFromTop (l2).withTrimmedLeft (14);
    inner.removeFromTop (g2);
    L.tiles = inner.removeFromBottom (T);
    inner.removeFromBottom (g4);
    auto headingBlock = inner.removeFromBottom (block);
    inner.removeFromBottom (g3);
    L.dropArea = inner;

    if (beside)
    {
        L.heading = headingBlock.withWidth (juce::jmin (hw, headingBlock.getWidth())).withHeight (juce::jmin (16, headingBlock.getHeight()));
        L.note = headingBlock.withTrimmedLeft (hw + 12);
    }
    else
    {
        L.heading = headingBlock.removeFromTop (16);
        L.note = headingBlock;
    }
    return L;
}

// Shares out the height between header and button row after the panel has been given its minimum.
// The 168 is the card's outer margin of 128 plus its padding of 40, as in frame(). `avail` can be
// negative; `rest` cannot.
ImportDialog::ReadingLayout ImportDialog::computeReadingLayout() const
{
    ReadingLayout L;
    const auto f = frame();
    const int hdr = state == State::Reading ? 36 : 82;
    const int avail = getHeight() - (buttonHeight + ImportPanel::minimumContentHeight()) - hdr - 168;
    int rest = juce::jmax (avail, 0);
    const bool reading = activeRunIndex() >= 0;
    L.currentCellHeight = reading ? readingCellHeight : 0;

    if (libraryUpdateRun && ! showDaws)
    {
        L.strip = true;
        rest = juce::jmax (avail, stripHeight) - stripHeight;
    }
    else
    {
        // The tiles appear only if the active run's cell, or at least one run row, still fits
        // beside them: from 200 pixels while a folder is being read, from 182 otherwise.
        L.tilesShown = avail >= juce::jmax (L.currentCellHeight, runRowHeight) + 160;
        if (L.tilesShown)
            L.tilesBounds = { f.contentLeft, f.contentTop, f.contentWidth, juce::jmin (f.contentHeight - f.header, tilesHeight) };
    }

    const int stripPart = L.strip ? stripHeight : 0;
    // Neither the tiles nor a full cell for the active run fit, so a single text line is all that
    // is left, and even that goes when there are fewer than 22 pixels.
    if (! L.tilesShown && ! (reading && rest >= L.currentCellHeight))
    {
        L.compact = true;
        L.height = (avail >= runRowHeight ? runRowHeight : 0) + stripPart;
        return L;
    }

    const int space = rest - L.currentCellHeight - (L.tilesShown ? 160 : 0);
    const int others = (int) runs.size() - (reading ? 1 : 0);
    const int rows = juce::jmax (0, space) / runRowHeight;
    // When runs are left over, the last row is given to the "more" line, provided there is room
    // for two. With `avail` at 300, tiles shown and a folder being read, `space` is 100 and holds
    // 4 rows; of 6 other runs 3 are shown, and the height is 88 + 160 + 40 = 288.
    L.more = others > rows && space >= 44;
    L.rowsShown = L.more ? rows - 1 : juce::jmin (others, rows);
    L.height = runRowHeight * juce::jmin (others, rows) + (L.tilesShown ? 160 : 0) + L.currentCellHeight + stripPart;
    return L;
}

ImportDialog::ResultLayout ImportDialog::computeResultLayout() const
{
    ResultLayout L;
    // The summary needs 20 pixels more when projects have gone missing from their folders. The 250
    // below is the 168 of margin and padding plus the result header of 82.
    const int c = removedSum() > 0 ? 76 : 56;
    const int avail = getHeight() - buttonHeight - ImportPanel::minimumListOnlyHeight() - c - 250;
    int rest = juce::jmax (avail, 0);

    if (failedFileCount() > 0 || hasFolderFailure())
    {
        // The help takes its share before the run rows do. Mode 1 is the full box, 2 a box of
        // fixed height, 3 no box but the email button in the button row, and 0 means nothing
        // failed. The 16 is a gap of 8 above and below the box.
        const int f = fullHelpHeight();
        if (f > 0 && rest >= f + 16)
        {
            L.helpMode = 1;
            L.helpHeight = f;
            rest -= f + 16;
        }
        else if (avail >= 56)
        {
            L.helpMode = 2;
            L.helpHeight = 40;
            rest -= 56;
        }
        else
        {
            L.helpMode = 3;
        }
    }

    const int count = (int) runs.size();
    L.summaryHeight = c;
    if (count == 1)
    {
        // A single run gets a tall row, a low one or none, each with a gap of 6: 40 + 6 and 22 + 6
        // are the two limits.
        L.singleRowHeight = rest >= 46 ? 40 : rest >= 28 ? 22 : 0;
        if (L.singleRowHeight > 0)
            L.summaryHeight = c + L.singleRowHeight + 6;
    }
    else if (count > 1 && rest >= 46)
    {
        // The 26 is kept free besides the rows. With `rest` at 110 and 6 runs, 84 pixels hold 4
        // rows: 3 runs and the "more" line, so the summary grows by 80 + 26 = 106.
        const int rows = (rest - 26) / 20;
        L.more = rows < count && rest - 26 >= 40;
        L.rowsShown = L.more ? rows - 1 : juce::jmin (count, rows);
        L.summaryHeight = c + 20 * juce::jmin (count, rows) + 26;
    }
    return L;
}

// Empty when there is no box to draw. The box sits 8 above the button row and is cut to the space
// below the header, so it cannot reach up into the title.
juce::Rectangle<int> ImportDialog::helpBounds() const
{
    if (state != State::Result)
        return {};
    const auto L = computeResultLayout();
    if (L.helpMode != 1 && L.helpMode != 2)
        return {};
    const auto f = frame();
    const int bottom = f.buttonRow.getY() - 8;
    const int height = juce::jmin (L.helpHeight, juce::jmax (0, bottom - f.contentTop));
    return { f.contentLeft, bottom - height, f.contentWidth, height };
}

juce::Rectangle<int> ImportDialog::helpMailBounds (juce::Rectangle<int> help) const
{
    const int width = emailButton.preferredWidth();
    return { help.getRight() - 12 - width, help.getCentreY() - buttonHeight / 2, width, buttonHeight };
}

//==============================================================================
void ImportDialog::resized()
{
    // Cleared first, so that a layout without the strip does not keep the bounds of an earlier
    // one.
    stripBounds = {};
    if (state == State::Choose)
    {
        const auto L = computeChooseLayout();
        chooseButton.setBounds (L.chooseButton);
        closeButton.setBounds (L.closeButton);
        dropArea.setBounds (L.dropArea);
        dawTiles.setBounds (L.tiles);
        dawTiles.setVisible (true);
        if (showUpdateButton.isVisible())
        {
            auto line1 = L.line1;
            showUpdateButton.setBounds (line1.removeFromRight (showUpdateButton.preferredWidth()));
        }
        return;
    }

    const auto f = frame();
    // Buttons are cut from the right end of this copy: close, copy, and in help mode 3 the email
    // button. The cuts have to stay in this order to keep them from overlapping.
    auto buttons = f.buttonRow;
    closeButton.setBounds (buttons.removeFromRight (closeButton.preferredWidth()));
    buttons.removeFromRight (8);
    copyButton.setBounds (buttons.removeFromRight (copyWidth()));
    buttons.removeFromRight (8);
    const int remaining = juce::jmax (0, f.buttonRow.getY() - f.contentTop);

    if (state == State::Reading)
    {
        stopButton.setBounds (f.buttonRow.withWidth (juce::jmin (stopButton.preferredWidth(), f.contentWidth)));
        const auto L = computeReadingLayout();
        // The label is set before the width is asked for, since both texts share the button and
        // differ in length.
        showDawsButton.setButtonText (showDaws ? TRANS ("Hide DAWs") : TRANS ("Show DAWs"));
        const int showDawsWidth = showDawsButton.preferredWidth();
        if (L.strip)
        {
            stripBounds = { f.contentLeft, f.contentTop, f.contentWidth, juce::jmin (f.contentHeight - f.header, stripHeight) };
            // removeFromRight() also shortens `stripBounds`, which leaves the part beside the
            // button.
            showDawsButton.setBounds (stripBounds.removeFromRight (showDawsWidth));
        }
        else
        {
            showDawsButton.setBounds (f.contentLeft + f.contentWidth - showDawsWidth, f.card.getY() + 20, showDawsWidth,
                                      juce::jmin (f.contentHeight, 28));
        }
        dawTiles.setBounds (L.tilesBounds);
        dawTiles.setVisible (L.tilesShown && (showDaws || ! libraryUpdateRun));
        const int top = f.contentTop + juce::jmin (remaining, L.height);
        importPanel.setBounds (f.contentLeft, top, f.contentWidth, juce::jmax (0, f.buttonRow.getY() - top));
        return;
    }

    const auto L = computeResultLayout();
    dawTiles.setVisible (false);
    // A mail to nobody helps no one: without a support address the help only points at the list.
    // Mail about folders would not mend a library.
    emailButton.setVisible (L.helpMode != 0 && supportAddress.isNotEmpty() && ! failedForTheLibrary());
    int panelBottom = f.buttonRow.getY();
    if (L.helpMode == 3)
    {
        emailButton.setBounds (buttons.removeFromRight (emailButton.preferredWidth()));
    }
    else if (L.helpMode != 0)
    {
        emailButton.setBounds (helpMailBounds (helpBounds()));
        // Ends the panel 8 above the help box, using the same 16 that computeResultLayout() set
        // aside for it.
        panelBottom -= L.helpHeight + 16;
    }
    // The panel starts below the summary, but no lower than the button row; in a very low window
    // its height becomes 0 rather than negative.
    const int top = f.contentTop + juce::jmin (remaining, L.summaryHeight);
    importPanel.setBounds (f.contentLeft, top, f.contentWidth, juce::jmax (0, panelBottom - top));
}

//==============================================================================
juce::String ImportDialog::tooltipAt (juce::Point<int> point) const
{
    if (state != State::Choose)
        return {};
    // Computes the layout again so that the answer fits the current size and texts. The tooltip
    // exists just for the case where the second line was cut to one row; DAW tiles answer with
    // their own.
    const auto L = computeChooseLayout();
    if (L.line2AsTooltip && L.line2.contains (point))
        return TRANS ("Projects already in the library are only read again if the file has changed.");
    return {};
}

juce::String ImportDialog::getTooltip()
{
    return tooltipAt (getMouseXYRelative());
}
