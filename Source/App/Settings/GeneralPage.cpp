/*
 * Builds the settings page with the diagnostic report, data folder, picture cache, privacy, tour
 * and reset controls, and carries out what their buttons ask for. The constructor ties each row to
 * its control and routes clicks either to the page's own methods or to callbacks set by the owner.
 * Layout comes first: resized() computes the rectangles that paint() later fills with the card,
 * headers and reset frame. A factory reset deletes nothing here; it leaves a request in the data
 * folder, starts a restart helper and asks the owner to quit.
 */
#include "App/Settings/GeneralPage.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/Settings/FactoryReset.h"
#include "App/FileOpening.h"
#include "App/Settings/SettingsLayout.h"
#include "Library/Places/UpperCase.h"
#include "Library/Web/TonvikWeb.h"
#include "Plugins/Hosting/PluginLook.h"
#include "Scan/Samples/WaveCache.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/ShownNumber.h"

namespace
{
// Adds up file sizes through all subfolders; a folder that does not exist counts as 0. The whole
// tree is walked on every call, so the cost grows with the number of cached files.
juce::int64 folderSize (const juce::File& folder)
{
    juce::int64 total = 0;
    if (folder.isDirectory())
        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
            total += entry.getFileSize();
    return total;
}

// Deletes the folder with its contents and makes it again, so the path still exists afterwards.
// Neither result is checked: a file that cannot be deleted stays and is counted the next time the
// size is measured.
void emptyFolder (const juce::File& folder)
{
    folder.deleteRecursively();
    folder.createDirectory();
}

// Indexes into rows, in the same order as the texts table in the constructor. A new entry needs a
// matching table line, a higher rowCount and a place in resized(), or a row shows under the wrong
// header or gets no bounds.
enum RowIndex
{
    diagnosticRow,
    dataFolderRow,
    cacheRow,
    askRow,
    usageRow,
    usageDataRow,
    sampleNamesRow,
    tourRow
};
} // namespace

// The cache button starts without text because refresh() at the end of the constructor measures
// the folders and sets it. The settings pointer may be null; the page then shows the default and
// stores nothing.
GeneralPage::GeneralPage (juce::File folder, AppConfig* settings)
    : dataFolder (std::move (folder)), config (settings),
      create (TRANS ("Create"), TonvikButton::Tier::Primary), show (TRANS ("Show"), TonvikButton::Tier::Secondary),
      cache ({}, TonvikButton::Tier::Secondary), tour (TRANS ("Start tour"), TonvikButton::Tier::Secondary),
      reset (TRANS ("Factory Reset..."), TonvikButton::Tier::Danger),
      showUsage (TRANS ("Show data being sent"), TonvikButton::Tier::Secondary)
{
    // Defaults that the owner may replace. Each hook is tested before use: without reveal nothing
    // opens, without downloadsFolder the report gets an empty File, and without relaunch the reset
    // logs a reason and still quits.
    reveal = [] (const juce::File& file) { FileOpening::reveal (file); };
    downloadsFolder = [] { return DiagnosticReport::downloadsFolder(); };
    relaunch = [] { return FactoryReset::relaunch(); };

    struct RowText
    {
        const char* label;
        const char* explanation;
        juce::Component* control;
    };
    // The literals stay untranslated here and go through TRANS in the loop below. The controls are
    // members declared before rows, so they are destroyed after the rows that were given their
    // addresses.
    const RowText texts[rowCount] = {
        { "Diagnostic report (log file)", "Log, system info and crash reports in one zip file.", &create },
        { "Data folder", "Database, log and cached pictures live here.", &show },
        { "Cached pictures", "Computed sample and plugin pictures. Clearing only costs time.", &cache },
        { "Ask before exporting several projects", "Shows the free space on the target drive and a reminder that it can take long.",
          &askBeforeExport },
        { "Share anonymous statistics", "DAWs, systems, pages and filters used, import errors. Never files, names or paths.", &usage },
        { "Usage data", "The package that would be sent next, as a file.", &showUsage },
        { "Sample names for Music DNA (Describe my music)",
          "Tonvik's description service also gets your most used sample names. Off: none leave your computer.", &sampleNames },
        { "Tour", "A short walk through the main parts of Tonvik.", &tour },
    };
    for (int i = 0; i < rowCount; ++i)
    {
        auto& row = rows[i];
        row.setLabel (TRANS (texts[i].label));
        row.setExplanation (TRANS (texts[i].explanation));
        row.setBottomBorder (false);
        // The control's type decides its size: toggles get the switch size, buttons the wider
        // control size. A toggle carries no text of its own, so it takes the row's label as its
        // title for screen readers.
        if (auto* toggle = dynamic_cast<TonvikToggle*> (texts[i].control))
        {
            toggle->setTitle (row.label());
            row.setControl (toggle, SettingsLayout::switchWidth, SettingsLayout::switchHeight);
        }
        else
        {
            row.setControl (texts[i].control, SettingsLayout::controlWidth, SettingsLayout::controlHeight);
        }
        addAndMakeVisible (row);
    }

    privacyLink.setButtonText (TRANS ("Privacy policy"));
    const auto privacy = TonvikWeb::privacyPolicy();
    // Without an address the link keeps its text but is disabled, so a click cannot open an empty
    // URL.
    if (privacy.isNotEmpty())
        privacyLink.setURL (juce::URL (privacy));
    privacyLink.setEnabled (privacy.isNotEmpty());
    privacyLink.setColour (juce::HyperlinkButton::textColourId, Palette::accentBright);
    privacyLink.setFont (TonvikLookAndFeel::font (11.0f, false), false, juce::Justification::centredRight);
    addAndMakeVisible (privacyLink);
    addAndMakeVisible (reset);

    create.onClick = [this] { showDiagnosticDialog(); };
    show.onClick = [this]
    {
        if (reveal)
            reveal (dataFolder);
    };
    cache.onClick = [this] { clearCachedPictures(); };
    // Stored as "1" or "0", the form refresh() reads back.
    askBeforeExport.onChange = [this] (bool on)
    {
        if (config != nullptr)
            config->writeText ("ask_before_batch_export", on ? "1" : "0");
    };
    // The page does not store this choice. The owner does what is needed and sets the shown state
    // through setUsageAllowed().
    usage.onChange = [this] (bool on)
    {
        if (onUsageAllowedChanged)
            onUsageAllowedChanged (on);
    };
    showUsage.onClick = [this]
    {
        if (onShowUsageData)
            onShowUsageData();
    };
    sampleNames.onChange = [this] (bool on)
    {
        if (onDnaSampleNamesChanged)
            onDnaSampleNamesChanged (on);
    };
    tour.onClick = [this]
    {
        if (onStartTour)
            onStartTour();
    };
    reset.onClick = [this] { showResetDialog(); };
    refresh();
}

juce::File GeneralPage::wavesFolder() const
{
    return dataFolder.getChildFile ("wavecache");
}

juce::File GeneralPage::looksFolder() const
{
    return tonvik::pluginLookCacheDirectory (dataFolder);
}

// Only a stored "0" turns the question off: a missing key, any other text or a null config shows
// it as on. Passing false to setOn keeps this from raising onChange and writing the value straight
// back.
void GeneralPage::refresh()
{
    askBeforeExport.setOn (config == nullptr || config->readText ("ask_before_batch_export") != "0", false);
    updateCacheButton();
}

// For the owner to show its stored state; false keeps onUsageAllowedChanged from being raised in
// return.
void GeneralPage::setUsageAllowed (bool on)
{
    usage.setOn (on, false);
}

void GeneralPage::setDnaSampleNames (bool on)
{
    sampleNames.setOn (on, false);
}

void GeneralPage::setTourAvailable (bool available)
{
    tour.setEnabled (available);
}

// Measures both cache folders on disk, so it has to run again after anything fills or empties
// them. With a total of 0 the button reads "Clear (empty)" and cannot be clicked.
void GeneralPage::updateCacheButton()
{
    const auto total = folderSize (wavesFolder()) + folderSize (looksFolder());
    if (total <= 0)
    {
        cache.setButtonText (TRANS ("Clear (empty)"));
        cache.setEnabled (false);
        return;
    }
    // SIZE is replaced after translation, so each language can put the number where it fits, but
    // every translation must keep the word SIZE.
    cache.setButtonText (TRANS ("Clear (SIZE)").replace ("SIZE", ShownNumber::size (total)));
    cache.setEnabled (true);
}

// Empties both picture folders and then measures them again, so the button shows what is really
// left: normally the disabled empty state, or a remaining size if some files could not be deleted.
void GeneralPage::clearCachedPictures()
{
    emptyFolder (wavesFolder());
    // Decoded waveforms kept in memory would otherwise outlive the files the user cleared.
    tonvik::WaveCache (wavesFolder()).forgetDecoded();
    emptyFolder (looksFolder());
    updateCacheButton();
}

void GeneralPage::showDiagnosticDialog()
{
    TonvikDialog::Options options;
    options.title = TRANS ("Diagnostic report");
    options.message = TRANS ("This creates a zip file in your Downloads folder with the Tonvik log file, system info and crash "
                             "reports, if there are any.")
                      + "\n\n" + TRANS ("The log file contains folder and file names. Feel free to check the zip before sending it.");
    options.acceptText = TRANS ("Create");
    options.cancelText = TRANS ("Cancel");
    // The page may be deleted while the dialog is open. SafePointer turns null in that case, and
    // the answer is then ignored.
    TonvikDialog::show (this, options, [self = juce::Component::SafePointer<GeneralPage> (this)] (bool accepted)
                        {
                            if (accepted && self != nullptr)
                                self->writeDiagnosticReport();
                        });
}

// Runs after the user has agreed, and ends with a second dialog that reports success or failure.
void GeneralPage::writeDiagnosticReport()
{
    juce::String error;
    const auto archive = DiagnosticReport::write (dataFolder, downloadsFolder ? downloadsFolder() : juce::File(), error);
    // Success is judged by whether the zip exists on disk, not by the error text. That text goes
    // to the log only, while the user sees a general message.
    const bool written = archive.existsAsFile();
    if (written)
    {
        juce::Logger::writeToLog ("Diagnostic report | written | " + archive.getFullPathName());
        if (reveal)
            reveal (archive);
    }
    else
    {
        juce::Logger::writeToLog ("Diagnostic report | failed | " + error);
    }

    TonvikDialog::Options options;
    options.title = TRANS ("Diagnostic report");
    options.message = written ? TRANS ("Saved to: PATH").replace ("PATH", archive.getFullPathName())
                              : TRANS ("Could not create the diagnostic report.");
    options.acceptText = TRANS ("Close");
    TonvikDialog::show (this, options, [] (bool) {});
}

void GeneralPage::showResetDialog()
{
    TonvikDialog::Options options;
    options.title = TRANS ("Factory Reset");
    options.message = TRANS ("This will permanently erase ALL data: projects, folders, favourites and settings. This cannot be "
                             "undone.")
                      + "\n\n" + TRANS ("Tonvik closes and starts itself again. The data is erased during that restart.");
    // The prompt is translated but the expected word is not, so every translation of the prompt
    // must still tell the user to type RESET.
    options.confirmPrompt = TRANS ("Type RESET to confirm:");
    options.confirmText = "RESET";
    options.acceptText = TRANS ("Reset Everything");
    options.cancelText = TRANS ("Cancel");
    options.isWarning = true;
    TonvikDialog::show (this, options, [self = juce::Component::SafePointer<GeneralPage> (this)] (bool accepted)
                        {
                            if (! accepted || self == nullptr)
                                return;
                            juce::String error;
                            // Writes the marker file that the next start looks for. If that fails,
                            // the page says so and stays open, without a restart or a quit.
                            if (! FactoryReset::request (self->dataFolder, error))
                            {
                                TonvikDialog::Options failed;
                                failed.title = TRANS ("Factory Reset");
                                failed.message = TRANS ("Could not start the reset. Nothing was deleted.");
                                failed.acceptText = TRANS ("Close");
                                TonvikDialog::show (self, failed, [] (bool) {});
                                return;
                            }
                            juce::Logger::writeToLog ("Factory reset | requested for next start");
                            // A failed relaunch does not undo the request. The marker stays in the
                            // data folder, so the reset is carried out whenever the user next
                            // starts the program.
                            const auto restart = self->relaunch ? self->relaunch() : juce::String ("no restart helper");
                            juce::Logger::writeToLog (restart.isEmpty() ? juce::String ("Factory reset | restart triggered")
                                                                        : "Factory reset | restart not triggered | " + restart);
                            // Comes last because the helper waits for this process to end before
                            // it starts the application again; until the program quits, neither
                            // the restart nor the reset can happen.
                            if (self->onQuitRequested)
                                self->onQuitRequested();
                        });
}

// Draws only the background, frames and texts; rows, link and buttons are child components painted
// on top. All rectangles except the title area come from the last resized().
void GeneralPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("General"),
                               TRANS ("Bug reports, files, privacy, help and reset."));

    const auto cardArea = card.toFloat();
    g.setColour (Palette::accent.withAlpha (0.07f));
    g.fillRoundedRectangle (cardArea, 8.0f);
    g.setColour (Palette::accent);
    g.drawRoundedRectangle (cardArea.reduced (0.5f), 8.0f, 1.0f);

    g.fillRoundedRectangle (badge.toFloat(), 3.0f);
    g.setColour (Palette::onAccent);
    g.setFont (TonvikLookAndFeel::font (9.0f, true));
    g.drawText (TonvikLocalisation::upperCase (TRANS ("Recommended for bug reports")), badge, juce::Justification::centred, false);

    SettingsLayout::drawSectionHeader (g, filesBand, TRANS ("Files"));
    SettingsLayout::drawSectionHeader (g, privacyBand, TRANS ("Privacy"));
    SettingsLayout::drawSectionHeader (g, helpBand, TRANS ("Help"));

    g.setColour (Palette::danger.withAlpha (0.65f));
    g.drawRoundedRectangle (resetBox.toFloat().reduced (0.5f), 5.0f, 1.0f);
    // Leaves room for the button: 14 px left margin, 12 px right margin and an 8 px gap make the
    // 28 + 6. In a 600 px box with a 130 px button the text gets 436 px and ends at 450, and the
    // button starts at 458.
    const int textWidth = juce::jmax (0, resetBox.getWidth() - 28 - reset.preferredWidth() - 6);
    // Centres the two text lines, 20 + 18 = 38 px high, in the box: at the full 52 px they start 7
    // px below its top.
    const int textTop = resetBox.getY() + (resetBox.getHeight() - 38) / 2;
    g.setColour (Palette::danger);
    g.setFont (TonvikLookAndFeel::font (13.0f, true));
    g.drawText (TRANS ("Factory Reset"), resetBox.getX() + 14, textTop, textWidth, 20, juce::Justification::centredLeft, true);
    g.setColour (Palette::textMuted);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    g.drawText (TRANS ("Erases all Tonvik data. Your music files are never touched."), resetBox.getX() + 14, textTop + 20, textWidth, 18,
                juce::Justification::centredLeft, true);
}

// Each take() hands out the next strip from the top, so the order of the calls is the order on
// screen. The limits with jmin and jmax keep sizes from going negative when the window is too
// small.
void GeneralPage::resized()
{
    using namespace SettingsLayout;
    auto area = contentArea (getLocalBounds());
    take (area, titleBlock);

    card = take (area, 90);
    // Measured with the same upper-case text and font that paint() uses, plus 6 px on each side. A
    // change to the text or font there must be made here too.
    const int badgeWidth = juce::jmin (juce::jmax (0, card.getWidth() - 28),
                                       TextMeasure::width (TonvikLocalisation::upperCase (TRANS ("Recommended for bug reports")),
                                                           TonvikLookAndFeel::font (9.0f, true))
                                           + 12);
    badge = { card.getX() + 14, card.getY() + 10, badgeWidth, juce::jmin (16, juce::jmax (0, card.getHeight() - 10)) };
    // The row sits under the badge inside the card: at the full 90 px the badge covers 10 to 26
    // and the row 32 to 80, which leaves 10 px below.
    rows[diagnosticRow].setBounds (card.getX() + 14, card.getY() + 32, juce::jmax (0, card.getWidth() - 28),
                                   juce::jmin (48, juce::jmax (0, card.getHeight() - 32)));

    take (area, sectionGap);
    filesBand = take (area, headerBand);
    take (area, headerGap);
    for (int i : { dataFolderRow, cacheRow, askRow })
        rows[i].setBounds (take (area, rowHeight));

    take (area, sectionGap);
    privacyBand = take (area, headerBand);
    // The link shares the band with the Privacy header, at its right end and at most 160 px wide.
    privacyLink.setBounds (privacyBand.getRight() - juce::jmin (160, privacyBand.getWidth()), privacyBand.getY(),
                           juce::jmin (160, privacyBand.getWidth()), juce::jmin (22, privacyBand.getHeight()));
    take (area, headerGap);
    for (int i : { usageRow, usageDataRow, sampleNamesRow })
        rows[i].setBounds (take (area, rowHeight));

    take (area, sectionGap);
    helpBand = take (area, headerBand);
    take (area, headerGap);
    rows[tourRow].setBounds (take (area, rowHeight));

    take (area, sectionGap);
    resetBox = take (area, 52);
    const int buttonWidth = juce::jmin (reset.preferredWidth(), resetBox.getWidth());
    const int buttonHeight = juce::jmin (TonvikButton::height (false), resetBox.getHeight());
    // Right-aligned with a 12 px margin; paint() counts on this margin when it works out the text
    // width.
    reset.setBounds (resetBox.getRight() - 12 - buttonWidth, resetBox.getCentreY() - buttonHeight / 2, buttonWidth, buttonHeight);
}
