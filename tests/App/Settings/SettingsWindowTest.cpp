/*
 * Drives the settings window and the shortcut editor through the real main content, using the
 * fixture's library, configuration, log and audio devices. Tests act on the pages directly and
 * then compare three things: what a control shows, what the configuration stores and which
 * callbacks ran. Choosers, launchers and dialogs are replaced or answered by code, so no test
 * waits for a user. Whatever the content reads while it is built, such as devices or a saved name,
 * has to be set before make or open. Tests that switch the language set it back at the end, since
 * the translation is shared by the whole process.
 */
#include "App/ControllerFixture.h"

#include "App/MainContentCommands.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Settings/ShortcutsWindow.h"
#include "App/ShortcutCommands.h"
#include "App/ShortcutStore.h"
#include "App/TonvikLocalisation.h"
#include "Audio/Players/TestTone.h"
#include "Scan/Samples/SampleExport.h"
#include "Scan/Samples/WaveCache.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikDialog.h"

#include <regex>

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesUntil;

namespace
{
struct SettingsWindowTest : ControllerFixture
{
    /** The newest card shown over the window. */
    static TonvikDialog* shownCard (juce::Component& window)
    {
        TonvikDialog* found = nullptr;
        // The loop does not stop at the first match: later children lie in front of earlier ones,
        // so the last visible dialog is the newest. Null means that no card is shown.
        for (auto* child : window.getChildren())
            if (auto* dialog = dynamic_cast<TonvikDialog*> (child); dialog != nullptr && dialog->isVisible())
                found = dialog;
        return found;
    }

    // Builds the content on first use and keeps it for later calls. The reference points into that
    // content, so it must not be used after content.reset().
    SettingsWindow& open()
    {
        if (content == nullptr)
            make();
        content->showSettings();
        return *content->settingsForTest().window();
    }
};
} // namespace

TEST (SettingsWindowSize, FollowsThePrimaryDisplay)
{
    // The values fit a display height less 40, held between 480 and 790: 600 gives 560, 1000 stops
    // at 790, and 500 would give 460 but is raised to 480. Without a display the largest height is
    // used.
    EXPECT_EQ (SettingsWindow::heightFor (600), 560);
    EXPECT_EQ (SettingsWindow::heightFor (1000), 790);
    EXPECT_EQ (SettingsWindow::heightFor (500), 480);
    EXPECT_EQ (SettingsWindow::heightFor (std::nullopt), 790);
}

TEST_F (SettingsWindowTest, OpensOnTheStoredPageAndRemembersTheChosenOne)
{
    // Text that is no number, a negative number and a number too large all lead to page 0.
    const std::pair<const char*, int> cases[] = { { "3", 3 }, { "7", 0 }, { "x", 0 }, { "-1", 0 }, { "", 0 } };
    for (auto [text, page] : cases)
    {
        lib.config.writeText ("settings_page", text);
        ASSERT_EQ (stored ("settings_page"), text);
        auto& window = open();
        EXPECT_EQ (window.body().shownPage(), page) << text;
        EXPECT_EQ (window.body().sidebar.selected(), page) << text;
        // An unusable value is tolerated but not corrected on disk. The configuration changes once
        // the user picks a page.
        EXPECT_EQ (stored ("settings_page"), text) << "opening writes nothing";
        // Drops the content so that the next turn builds a new window, which has to read the
        // configuration again.
        content.reset();
    }

    auto& window = open();
    EXPECT_EQ (window.getWidth(), SettingsWindow::width);
    window.body().sidebar.choose (SettingsWindow::samplesPage);
    EXPECT_EQ (window.body().shownPage(), SettingsWindow::samplesPage);
    EXPECT_EQ (stored ("settings_page"), "4");

    int selections = 0;
    // Starts from another page, so that the jump to the samples page below is a real change.
    window.body().sidebar.choose (SettingsWindow::generalPage);
    // Takes a copy of the window's own handler before it is replaced, since the counter has to
    // pass the choice on.
    auto chosen = window.body().sidebar.onSelect;
    window.body().sidebar.onSelect = [&] (int index) { ++selections; chosen (index); };
    window.showSamplesPage();
    // showSamplesPage switches and stores the page without going through onSelect, so listeners to
    // a user's choice do not hear of it.
    EXPECT_EQ (selections, 0);
    EXPECT_EQ (window.body().shownPage(), SettingsWindow::samplesPage);
    EXPECT_EQ (stored ("settings_page"), "4");
}

TEST_F (SettingsWindowTest, TallPagesScrollInAShortBodyAndEscapeClosesOnce)
{
    auto& window = open();
    auto& body = window.body();
    // The page needs 738, more than this body offers, so a scroll bar appears and takes its
    // thickness from the page's width. At 790 the page fits and gets the full width back.
    body.setSize (760, 700);
    EXPECT_EQ (body.general.getHeight(), 738);
    EXPECT_EQ (body.general.getWidth(), body.viewport.getWidth() - body.viewport.getScrollBarThickness());
    body.setSize (760, 790);
    EXPECT_EQ (body.general.getHeight(), 738);
    EXPECT_EQ (body.general.getWidth(), body.viewport.getWidth());

    int usage = 0, names = 0, autoplay = 0, closes = 0;
    // Callbacks are for changes made by the user. If the setters raised them too, code that
    // answers a callback by setting the switch would call itself in a circle.
    window.onUsageAllowedChanged = [&] (bool) { ++usage; };
    window.onDnaSampleNamesChanged = [&] (bool) { ++names; };
    window.onAutoplayChanged = [&] (bool) { ++autoplay; };
    window.setUsageAllowed (true);
    window.setDnaSampleNames (true);
    window.setAutoplay (true);
    EXPECT_EQ (usage + names + autoplay, 0) << "setters raise nothing";
    EXPECT_TRUE (body.general.usageSwitch().isOn());

    window.onClose = [&] { ++closes; };
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);
    // An unused key is reported as not handled, so that it can travel on to another component.
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('a')));
}

TEST_F (SettingsWindowTest, GeneralPageCachesSwitchesAndTheResetConfirmation)
{
    const auto data = lib.library.dataFolder();
    auto& page = open().body().general;
    // An empty cache leaves nothing to clear, so the button is disabled and its text gives the
    // reason.
    EXPECT_EQ (page.cacheButton().getButtonText(), "Clear (empty)");
    EXPECT_FALSE (page.cacheButton().isEnabled());

    const auto file = data.getChildFile ("wavecache").getChildFile ("a/b.wave");
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The temporary block lives until the end of the full expression, so its data is still valid
    // during the write. 1536 / 1024 gives the 1.5 KB on the button, and the subfolder shows that
    // the size is summed recursively.
    ASSERT_TRUE (file.replaceWithData (juce::MemoryBlock (1536).getData(), 1536));
    page.updateCacheButton();
    EXPECT_EQ (page.cacheButton().getButtonText(), "Clear (1.5 KB)");
    EXPECT_TRUE (page.cacheButton().isEnabled());

    // A waveform read once is also kept decoded in memory; clearing forgets that too.
    const tonvik::WaveCache waves (data.getChildFile ("wavecache"));
    const auto sample = data.getChildFile ("sample.wav");
    ASSERT_TRUE (sample.replaceWithText ("the sample's bytes"));
    tonvik::WaveEntry entry;
    entry.envelope = std::vector<tonvik::EnvelopePair> (4, { -0.5f, 0.5f });
    entry.bands = std::vector<tonvik::BandShares> (4, { 0.2f, 0.6f, 0.2f });
    entry.sampleRate = 48000.0;
    entry.frames = 1000;
    ASSERT_TRUE (waves.write ("cleared", sample, entry, tonvik::replaceFileAtomically));
    // Asserted so that the failed read after the clearing proves something: this entry was
    // readable before.
    ASSERT_TRUE (waves.read ("cleared", sample).has_value());

    // The page knows nothing of the test's own waves object, so clearing has to reach the decoded
    // waveforms this object would return as well.
    page.clearCachedPictures();
    EXPECT_EQ (page.cacheButton().getButtonText(), "Clear (empty)");
    // Only the contents go. The folder itself stays, ready for the next waveform.
    EXPECT_TRUE (data.getChildFile ("wavecache").isDirectory());
    EXPECT_EQ (data.getChildFile ("wavecache").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (waves.read ("cleared", sample).has_value()) << "no decoded waveform outlives its cleared file";

    // Asking is the default: only "0" turns it off, while empty and unknown text leave it on.
    for (auto [text, on] : { std::pair { "", true }, { "1", true }, { "yes", true }, { "0", false } })
    {
        lib.config.writeText ("ask_before_batch_export", text);
        ASSERT_EQ (stored ("ask_before_batch_export"), text);
        page.refresh();
        EXPECT_EQ (page.askSwitch().isOn(), on) << text;
    }
    // The last case left the switch off, so this click turns it on and stores "1".
    page.askSwitch().clicked();
    EXPECT_EQ (stored ("ask_before_batch_export"), "1");

    // Blanks around the word are ignored, but its case and length must match exactly.
    for (auto [typed, ok] : { std::pair { "RESET", true }, { "  RESET ", true }, { "reset", false }, { "RESETS", false } })
        EXPECT_EQ (TonvikDialog::accepts (typed, "RESET"), ok) << typed;

    // With a null second argument the page shows its default and still accepts a click. Getting
    // past the click is the whole check.
    GeneralPage orphan (data, nullptr);
    EXPECT_TRUE (orphan.askSwitch().isOn());
    orphan.askSwitch().clicked();
}

TEST_F (SettingsWindowTest, TheResetAndDiagnosticDialogsClickedThrough)
{
    const auto data = lib.library.dataFolder();
    auto& window = open();
    auto& page = window.body().general;
    int quits = 0;
    page.onQuitRequested = [&] { ++quits; };
    // A text that is not empty means failure. The program must quit all the same, because the
    // reset is already requested and runs at the next start, however that comes about.
    page.relaunch = [] { return juce::String ("no helper here"); };

    page.showResetDialog();
    auto* reset = shownCard (window);
    ASSERT_NE (reset, nullptr);
    EXPECT_FALSE (reset->acceptButton().isEnabled());
    for (auto [typed, ok] : { std::pair { "reset", false }, { "RESETS", false }, { "  RESET ", true } })
    {
        reset->confirmField().setText (typed, true);
        // Called directly, so that the check does not depend on when the field reports its change.
        reset->updateAcceptButton();
        EXPECT_EQ (reset->acceptButton().isEnabled(), ok) << typed;
    }
    reset->finish (true);
    EXPECT_EQ (data.getChildFile ("reset-pending").loadFileAsString(), "RESET\r\n");
    const auto lines = log.lines();
    const int requested = lines.indexOf ("Factory reset | requested for next start");
    // indexOf gives -1 for an absent line. Ruling that out first makes the comparison below prove
    // the order: request first, then the failed restart.
    EXPECT_GE (requested, 0);
    EXPECT_GT (lines.indexOf ("Factory reset | restart not triggered | no helper here"), requested);
    EXPECT_EQ (quits, 1);

    const auto downloads = juce::File (tonvik::test::freshFolder ("downloads").string());
    juce::File revealed;
    // Both hooks keep the test away from the real desktop: the archive lands in a fresh folder,
    // and revealing it only notes the file.
    page.downloadsFolder = [downloads] { return downloads; };
    page.reveal = [&] (const juce::File& file) { revealed = file; };
    page.showDiagnosticDialog();
    auto* ask = shownCard (window);
    ASSERT_NE (ask, nullptr);
    EXPECT_EQ (ask->shownOptions().acceptText, "Create");
    ask->finish (true);
    const auto archives = downloads.findChildFiles (juce::File::findFiles, false, "*.zip");
    ASSERT_EQ (archives.size(), 1);
    // regex_match has to cover the whole name, for example
    // Tonvik_Diagnostic_2026-12-18_21-14-30.zip, so a suffix such as _2 would fail.
    EXPECT_TRUE (std::regex_match (archives[0].getFileName().toStdString(),
                                   std::regex (R"(Tonvik_Diagnostic_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.zip)")))
        << archives[0].getFileName();
    EXPECT_EQ (revealed, archives[0]);
    // Finishing the question brings up a second card, which is looked up anew because the first
    // one has been answered.
    auto* saved = shownCard (window);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->shownOptions().message, "Saved to: " + archives[0].getFullPathName());
    saved->finish (true);
}

TEST_F (SettingsWindowTest, LookAndFeelPageStoresLanguageAndSwitches)
{
    auto& page = open().body().look;
    EXPECT_EQ (page.languageChoice().selectedText(), "Auto");
    for (auto* toggle : { &page.tooltipsSwitch(), &page.searchSwitch(), &page.wavesSwitch(), &page.notesSwitch() })
        EXPECT_TRUE (toggle->isOn());

    // Written behind the open page's back, so the controls show the new values only after refresh.
    lib.config.writeText ("language", "ja");
    lib.config.writeText ("tooltips", "false");
    ASSERT_EQ (stored ("tooltips"), "false");
    page.refresh();
    EXPECT_EQ (page.languageChoice().selectedIndex(), 8);
    // "false" is not "0", so the switch stays on, just as with the other stored switches.
    EXPECT_TRUE (page.tooltipsSwitch().isOn());

    page.languageChoice().chooseForTest (2);
    EXPECT_EQ (stored ("language"), "de");

    std::vector<std::pair<bool, bool>> motions;
    // The callback carries both states although only one switch was clicked, so the receiver need
    // not remember the other.
    page.onMotionChanged = [&] (bool waves, bool notes) { motions.emplace_back (waves, notes); };
    page.notesSwitch().clicked();
    EXPECT_EQ (motions, (std::vector<std::pair<bool, bool>> { { true, false } }));
    EXPECT_EQ (stored ("motionNotes"), "0");
}

TEST_F (SettingsWindowTest, SamplesPageAddsChosenFoldersAndShowsTheSearchState)
{
    const auto root = lib.library.dataFolder().getChildFile ("samples");
    juce::Array<juce::File> made;
    // "A" and "a" have to be two folders, so the test needs a file system that tells upper and
    // lower case apart.
    for (const char* name : { "A", "B", "C", "a" })
    {
        made.add (root.getChildFile (name));
        ASSERT_TRUE (made.getLast().createDirectory());
    }
    auto& page = open().body().samples;
    int changes = 0;
    page.onSampleFoldersChanged = [&] { ++changes; };
    // Answers at once with three folders and one path that is no folder, which must be dropped
    // without a word.
    page.chooser = [&] (const juce::File&, std::function<void (juce::Array<juce::File>)> chosen)
    { chosen ({ made[0], made[1], made[2], root.getChildFile ("not-a-folder.wav") }); };
    page.chooseFolder();
    // One change is raised for each added folder, not one for the whole choice.
    EXPECT_EQ (changes, 3);
    EXPECT_EQ (page.folders(), (juce::Array<juce::File> { made[0], made[1], made[2] }));
    EXPECT_EQ (page.rowCount(), 3);

    page.addFolder (made[0]);
    EXPECT_EQ (changes, 3) << "listed already";
    page.addFolder (made[3]);
    EXPECT_EQ (changes, 4) << "another case is another folder here";

    // Unlike the chooser, addFolder accepts a path that does not exist, so a folder on an
    // unplugged drive is not lost from the list.
    page.addFolder (root.getChildFile ("gone"));
    page.addFolder (root.getChildFile ("gone2"));
    // The list now holds A, B, C, a, gone and gone2. Six rows in 276 make 46 for each, and a
    // seventh row no longer adds to the height.
    EXPECT_EQ (page.listViewport().getHeight(), 276) << "six rows";
    EXPECT_EQ (page.folderRow (4).hint(), "Not reachable right now. Kept in the list.");
    page.addFolder (root.getChildFile ("gone3"));
    EXPECT_EQ (page.listViewport().getHeight(), 276) << "seven scroll";

    page.folderRow (0).removeButton().triggerClick();
    // triggerClick delivers the click through the message loop, so the removal has to be waited
    // for: seven rows become six.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return page.rowCount() == 6; }));
    EXPECT_FALSE (page.folders().contains (made[0]));

    // An unknown count leaves the button enabled, as there may be work to do. A known 0 disables
    // it, and so does false as the second argument, even with 3 projects waiting.
    page.setSearchState (std::nullopt, true);
    EXPECT_EQ (page.searchStateText(), "Projects to read again: unknown");
    EXPECT_TRUE (page.searchButton().isEnabled());
    page.setSearchState (0, true);
    EXPECT_FALSE (page.searchButton().isEnabled());
    page.setSearchState (3, false);
    EXPECT_EQ (page.searchStateText(), "Projects to read again: 3");
    EXPECT_FALSE (page.searchButton().isEnabled());
}

TEST_F (SettingsWindowTest, TestToneStopsAClipAndMidiPageFollowsTheTarget)
{
    auto& window = open();
    auto& audio = window.body().audio;
    EXPECT_EQ (audio.testButton().getButtonText(), "Play");
    // Each item carries its unit, whatever rates the device offers.
    for (const auto& item : audio.rateChoice().getItems())
        EXPECT_TRUE (item.endsWith (" Hz")) << item;

    // A clip with the id 42 is playing when the tone starts, so the tone has to take over the
    // player and not sound beside it.
    content->clipPlayerForTest().play (tonvikAudio::buildTestTone(), 42, 0.0, false);
    audio.toggleTestTone();
    // The tone plays under the id -1, which no clip row can take for its own. After it stops, the
    // player reports 0.
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), -1);
    EXPECT_EQ (audio.testButton().getButtonText(), "Stop");
    audio.toggleTestTone();
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0);
    EXPECT_EQ (audio.testButton().getButtonText(), "Play");

    auto& midi = window.body().midi;
    midi.chooseTarget (0);
    EXPECT_FALSE (midi.row (1).isEnabled()) << "no device row for the built-in generator";
    midi.chooseTarget (1);
    EXPECT_TRUE (midi.row (1).isEnabled());
    midi.chooseDevice (1);
    // The stored value names the device and not its position, so it still fits when the list
    // changes its order.
    EXPECT_EQ (stored ("midi_output_device"), "piano");
    midi.chooseDevice (0);
    EXPECT_EQ (stored ("midi_output_device"), "");
}

// Without a sound card the Audio page says so in the user's language, and its test tone answers
// Play as every play button does.
TEST_F (SettingsWindowTest, WithoutAnAudioDeviceThePageAndItsTestToneSaySo)
{
    // Emptied before make, since the content looks for its devices while it is built.
    audioDevices.clear();
    make();
    auto& audio = open().body().audio;
    audio.toggleTestTone();
    // Nothing plays, so the button must not have changed to Stop.
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0);
    EXPECT_EQ (audio.testButton().getButtonText(), "Play");
    EXPECT_EQ (audio.testNoticeText(), "No audio output device is available. Choose one in Settings, Audio.");
    audio.refresh();
    EXPECT_EQ (audio.statusText(), "No audio output device is available");

    // setCurrentMappings takes ownership of the object and deletes the one before it, so nothing
    // is freed here. The page needs a refresh to fetch its texts again.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (TonvikLocalisation::translationFor ("de"), false));
    audio.refresh();
    EXPECT_EQ (audio.statusText(), juce::String::fromUTF8 ("Kein Audio-Ausgabeger\xc3\xa4t verf\xc3\xbcgbar"));
    audio.toggleTestTone();
    EXPECT_EQ (audio.testNoticeText(),
               juce::String::fromUTF8 ("Kein Audio-Ausgabeger\xc3\xa4t verf\xc3\xbcgbar. W\xc3\xa4hle eines unter Einstellungen, Audio."));
    // Removes the translation again, since it would otherwise reach the tests that follow in the
    // same process.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

// The balloon breaks its sentence into lines in every language, Japanese too, which sets no
// blanks: it stays on the page and in the window.
TEST_F (SettingsWindowTest, TheNoDeviceBalloonWrapsInEveryLanguage)
{
    audioDevices.clear();
    make();
    auto& window = open();
    window.body().sidebar.choose (SettingsWindow::audioPage);
    auto& audio = window.body().audio;
    // A page without a size would make the checks on bounds below meaningless.
    ASSERT_TRUE (audio.isShowing() || audio.getWidth() > 0);
    const auto lineHeight = TonvikLookAndFeel::font (13.0f, false).getHeight();
    for (const auto* language : { "en", "de", "ja" })
    {
        SCOPED_TRACE (language);
        juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (TonvikLocalisation::translationFor (language), false));
        // With no device the button does not change to Stop, so each turn is another attempt to
        // play and raises the notice in the language just set.
        audio.toggleTestTone();
        ASSERT_NE (audio.testNoticeText(), "");
        const auto balloon = audio.testNoticeBounds();
        EXPECT_TRUE (audio.getLocalBounds().contains (balloon)) << balloon.toString() << " on a page of " << audio.getLocalBounds().toString();
        EXPECT_LE (balloon.getWidth(), 256 + 50);
        // One and a half line heights lie clearly between one line and two, so small differences
        // in rounding do not decide the result.
        EXPECT_GT ((float) (balloon.getHeight() - 44), 1.5f * lineHeight) << "more than one line";
    }
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST_F (SettingsWindowTest, AGoneAudioDeviceShowsTheSystemDefaultWithTheNoticeAndRatesInHertz)
{
    // Stored before make, so that the setup meets a name that none of the devices has.
    lib.store ("audio_output_device", "Card that was unplugged");
    make();
    // Empty text means success: falling back to the default device is not an error, and only the
    // page tells the user about it.
    ASSERT_EQ (content->audioSetupForTest().open(), "");
    auto& audio = open().body().audio;
    EXPECT_EQ (audio.deviceChoice().selectedIndex(), 0);
    EXPECT_EQ (audio.deviceChoice().getItems()[0], "System default");
    EXPECT_TRUE (audio.statusText().startsWith ("The saved audio device is no longer available. Using the system default."))
        << audio.statusText();
    EXPECT_TRUE (audio.rateChoice().getItems().contains ("44100 Hz")) << audio.rateChoice().getItems().joinIntoString (", ");

    // The volume box writes and reads the decimal mark of the user's language.
    EXPECT_EQ (audio.volumeSlider().getTextFromValue (0.8), "0.80");
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (TonvikLocalisation::translationFor ("de"), false));
    // No refresh is needed here, because the box looks up the language each time it turns a value
    // into text.
    EXPECT_EQ (audio.volumeSlider().getTextFromValue (0.8), "0,80");
    EXPECT_DOUBLE_EQ (audio.volumeSlider().getValueFromText ("0,5"), 0.5);
    // The point is still understood in German, so 0.25 is read as a quarter and not as 25.
    EXPECT_DOUBLE_EQ (audio.volumeSlider().getValueFromText ("0.25"), 0.25);
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

// The framework names keys in English; the editor shows each name in the user's language and
// the characters of other keys as they are.
TEST (ShortcutKeyText, KeyNamesAreShownInTheUsersLanguage)
{
    using Body = ShortcutsWindow::Body;
    const auto ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;
    // The German texts are UTF-8 bytes. The one for backspace is split into two literals because
    // the c after \xbc is a hexadecimal digit and would otherwise be read as part of the escape.
    const struct
    {
        juce::KeyPress key;
        const char* inEnglish;
        const char* inGerman;
    } cases[] = {
        { juce::KeyPress (juce::KeyPress::downKey), "cursor down", "Pfeil unten" },
        { juce::KeyPress (juce::KeyPress::returnKey), "return", "Eingabe" },
        { juce::KeyPress (juce::KeyPress::upKey, ctrl | shift, 0), "ctrl + shift + cursor up", "Strg + Umschalt + Pfeil oben" },
        { juce::KeyPress (juce::KeyPress::spaceKey, shift, ' '), "shift + Space", "Umschalt + Leertaste" },
        { juce::KeyPress (juce::KeyPress::escapeKey), "Esc", "Esc" },
        { juce::KeyPress (juce::KeyPress::backspaceKey, ctrl, 0), "ctrl + backspace", "Strg + R\xc3\xbc" "cktaste" },
        { juce::KeyPress (juce::KeyPress::numberPad5), "numpad 5", "Ziffernblock 5" },
        { juce::KeyPress ('A', ctrl, 'a'), "ctrl + A", "Strg + A" },
        { juce::KeyPress ('+', ctrl, '+'), "ctrl + +", "Strg + +" },
        { juce::KeyPress (juce::KeyPress::F5Key), "F5", "F5" },
    };
    // The English names are checked before the language changes, so the second loop shows that the
    // same keys are translated at the time of the call.
    for (const auto& c : cases)
        EXPECT_EQ (Body::keyText (c.key), c.inEnglish);
    TonvikLocalisation::applyLanguage ("de");
    for (const auto& c : cases)
        EXPECT_EQ (Body::keyText (c.key), juce::String::fromUTF8 (c.inGerman)) << c.inEnglish;
    TonvikLocalisation::useEnglish();
}

// Where command names are long (German), the editor opens wide enough to show each whole.
TEST_F (SettingsWindowTest, TheShortcutEditorShowsEveryCommandNameWhole)
{
    // Set before the window is built, since its width is worked out from the command names in use.
    TonvikLocalisation::applyLanguage ("de");
    make();
    auto& commands = *content->commandsForTest();
    commands.showShortcutsWindow();
    auto* window = commands.shortcutsWindowForTest();
    ASSERT_NE (window, nullptr);
    // 760 is the width the editor has in English, so this window must have grown.
    EXPECT_GT (window->getWidth(), 760);
    auto& list = window->body().list;
    // Has to be the font the rows draw their names with, or the measured widths would say nothing
    // about what is cut off.
    const auto font = TonvikLookAndFeel::font (13.0f, false);
    for (int i = 0; i < list.rowCount(); ++i)
    {
        const auto* row = list.row (i);
        // Section headings sit in the same list but have no command behind them, so they are left
        // out.
        if (! row->isHeading())
        {
            EXPECT_GE (row->nameArea().getWidth(), TextMeasure::width (row->record().name, font)) << row->record().name;
        }
    }
    TonvikLocalisation::useEnglish();
}

TEST_F (SettingsWindowTest, ShortcutEditorRefusesConflictsAndStoresTheDifferences)
{
    make();
    auto& commands = *content->commandsForTest();
    commands.showShortcutsWindow();
    auto* window = commands.shortcutsWindowForTest();
    ASSERT_NE (window, nullptr);
    // A second call must not build another editor, since two of them would work on the same
    // shortcuts.
    commands.showShortcutsWindow();
    EXPECT_EQ (commands.shortcutsWindowForTest(), window) << "one editor";
    EXPECT_EQ (window->getWidth(), 760);
    EXPECT_EQ (window->getHeight(), 620);

    auto& body = window->body();
    // The rows include the section headings, so this is more than the number of commands.
    EXPECT_EQ (body.list.rowCount(), 35);
    EXPECT_EQ (body.sidebar.items().size(), 6);

    using Body = ShortcutsWindow::Body;
    const auto cmd = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
    // These keys cannot be assigned to a command. The letter's case makes no difference, and = is
    // tried with shift because that is how + is typed on many keyboards.
    for (const auto& key : { juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress ('Q', cmd, 0), juce::KeyPress ('w', cmd, 0),
                             juce::KeyPress ('H', cmd, 0), juce::KeyPress ('M', cmd, 0), juce::KeyPress ('0', cmd, '0'),
                             juce::KeyPress ('=', cmd | shift, '+'), juce::KeyPress ('-', cmd, '-') })
        EXPECT_TRUE (Body::refused (key)) << key.getTextDescription();
    // With shift added the same letter is free, and the test uses this combination below as its
    // unused key.
    EXPECT_FALSE (Body::refused (juce::KeyPress ('Q', cmd | shift, 0)));
    EXPECT_EQ (Body::keyText (juce::KeyPress (juce::KeyPress::escapeKey)), "Esc");
    // On Linux JUCE's command modifier is the ctrl key, which is why the text says ctrl.
    EXPECT_EQ (Body::keyText (juce::KeyPress (juce::KeyPress::spaceKey, cmd, ' ')), "ctrl + Space");

    auto& mappings = body.mappings;
    const auto& first = ShortcutCommands::all()[0];
    const auto& second = ShortcutCommands::all()[1];
    const int firstRow = 1, secondRow = 2; // after the first section's header
    // Confirms that row 1 belongs to the first command. If the order changed, the steps below
    // would test the wrong pair.
    ASSERT_EQ (body.rowIds[(size_t) firstRow], first.commandId);

    const auto fresh = juce::KeyPress ('Q', cmd | shift, 0);
    // A free key is assigned at once, without a notice.
    body.record (firstRow, 1, fresh);
    EXPECT_EQ (mappings.findCommandForKeyPress (fresh), first.commandId);

    ASSERT_FALSE (second.defaultKeys.isEmpty());
    const auto taken = second.defaultKeys[0];
    body.record (firstRow, 1, taken);
    // A key in use is not moved. The editor only remembers who asked for it and who holds it,
    // until the user decides.
    EXPECT_EQ (body.noticeCommand, first.commandId);
    EXPECT_EQ (body.noticeOwner, second.commandId);
    EXPECT_EQ (mappings.findCommandForKeyPress (taken), second.commandId) << "nothing moves before Replace";
    // Replace takes the key from its holder, gives it to the row that asked and clears the notice,
    // for which 0 stands.
    body.list.onReplace (firstRow);
    EXPECT_EQ (mappings.findCommandForKeyPress (taken), first.commandId);
    EXPECT_EQ (body.noticeCommand, 0);

    // Reset keeps a default key that another command now holds.
    body.list.onReset (secondRow);
    EXPECT_EQ (mappings.findCommandForKeyPress (taken), first.commandId);

    const auto saved = stored ("shortcuts");
    EXPECT_TRUE (saved.isNotEmpty());
    // The saved shortcuts must fit on a single line, so the XML is written without line breaks.
    EXPECT_FALSE (saved.containsChar ('\n')) << saved;
    // A new set starts without the changes made above, so what it finds after loading comes from
    // the stored text.
    juce::KeyPressMappingSet reloaded (commands.commandManager());
    ShortcutStore::load (reloaded, lib.config);
    EXPECT_EQ (reloaded.findCommandForKeyPress (taken), first.commandId) << "the replaced key stays where it was moved";

    // Broken text must neither stop the program nor pass in silence: the defaults apply and the
    // log says so.
    lib.config.writeText ("shortcuts", "<not xml");
    ASSERT_EQ (stored ("shortcuts"), "<not xml");
    ShortcutStore::load (reloaded, lib.config);
    EXPECT_TRUE (log.contains ("Shortcuts | saved keys not readable, defaults in use"));

    window->closeButtonPressed();
    // The editor goes away later, through the message loop, so the test waits for it. window and
    // body must not be used after this point.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return commands.shortcutsWindowForTest() == nullptr; }));
}
