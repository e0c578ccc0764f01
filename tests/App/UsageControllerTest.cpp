/*
 * Drives a whole MainContent against a loopback HTTP server and checks the usage consent, the
 * usage report, the update check and the About card. The web settings must be stored before
 * start(), because the controller is built there. A test then scripts the server's answer,
 * triggers an action, pumps the message loop until a dialog, state or log line appears, and
 * compares server requests, stored settings and log lines. Addresses and files the program would
 * open end up in a list through a launch function that starts nothing. Checks that something does
 * not happen pump for a short fixed time first.
 */
#include "ControllerFixture.h"
#include "Support/LoopbackHttpServer.h"
#include "App/Scan/ScanFeature.h"

#include "App/Settings/SettingsFeature.h"
#include "App/ShippedDocument.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Usage/UsageFeature.h"
#include "Library/Web/TonvikWeb.h"
#include "UI/Widgets/Settings/ConsentLists.h"
#include "UI/Widgets/TonvikDialog.h"

namespace tonvik::test
{
namespace
{
// 64 characters, "5c" repeated 32 times. The tests expect this exact text in a request header and
// search the log for it, so it has to be something no ordinary log line would contain.
const juce::String token = juce::String::repeatedString ("5c", 32);

/** The controller with the web settings pointing at the loopback server and a recording opener. */
struct UsageControllerTest : ControllerFixture
{
    // The base set-up runs first, then the settings are written. A test that needs other web
    // settings overwrites them after this and before start().
    void SetUp() override
    {
        ControllerFixture::SetUp();
        lib.store ("web.site", server.address());
        lib.store ("web.reports", server.address());
        lib.store ("web.token", token);
    }

    // TonvikWeb::use is called on no object, so what it sets outlives the fixture. Handing it an
    // empty value after the base has torn down keeps one test's settings from reaching the next.
    void TearDown() override
    {
        ControllerFixture::TearDown();
        TonvikWeb::use ({});
    }

    // Builds the controller into content. On a second call the new MainContent would be built
    // before the assignment destroys the old one, so a test that restarts the program resets
    // content first.
    MainContent& start()
    {
        MainContent::Options options;
        // Records the second launch argument, the address or path to open, and reports success.
        // The lambda captures the fixture, so content must not outlive it.
        options.launch = [this] (const juce::StringArray& arguments)
        {
            opened.add (arguments[1]);
            return true;
        };
        content = std::make_unique<MainContent> (lib.library, false, options);
        content->setSize (1100, 700);
        return *content;
    }

    // Puts one Ableton project into the library without telling a running controller. Call it
    // before start(), or follow it with loadProjects().
    void withProject() { lib.storeProject (juce::File (freshFolder ("p").string()).getChildFile ("Song.als"), "ableton"); }

    // Waits up to 3 seconds for a dialog and returns null if none comes, so callers assert on the
    // result before using it.
    TonvikDialog* card()
    {
        pumpMessagesUntil ([this] { return cardNow() != nullptr; }, 3000);
        return cardNow();
    }

    // Looks at this moment without pumping, which suits checks that no dialog is up. Direct
    // children of content are searched and hidden dialogs are skipped.
    TonvikDialog* cardNow() const
    {
        for (auto* child : content->getChildren())
            if (auto* dialog = dynamic_cast<TonvikDialog*> (child); dialog != nullptr && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Null when nothing is modal and also when the modal component is something other than the
    // About card.
    AboutOverlay* about() const { return dynamic_cast<AboutOverlay*> (juce::Component::getCurrentlyModalComponent()); }

    // Covers the log as written so far, so it belongs at the end of a test, after the requests
    // that carried the token.
    void noTokenAnywhere()
    {
        for (const auto& line : log.lines())
            EXPECT_FALSE (line.contains (token)) << line;
    }

    // GoogleTest builds a fresh fixture for each test, so the request count starts at zero every
    // time.
    LoopbackHttpServer server;
    juce::StringArray opened;
};

TEST_F (UsageControllerTest, TheConsentQuestionSharesAtOnceWhenAccepted)
{
    withProject();
    auto& controller = start();
    // The request arrives but gets no answer, so no answer can settle the report before its body
    // is compared with pendingJson() below.
    server.reply (LoopbackHttpServer::Reply::hanging());
    controller.maybeAskUsageConsent();
    auto* question = card();
    ASSERT_NE (question, nullptr);
    // A reference into the dialog, so the texts are all checked before finish() is called.
    const auto& shown = question->shownOptions();
    EXPECT_EQ (shown.title, "Help make Tonvik better?");
    EXPECT_EQ (shown.message, "Tonvik can send a small anonymous report once a day. It helps decide which DAWs and systems to "
                              "support next. You can turn this off in Settings any time.");
    EXPECT_EQ (shown.acceptText, "Share anonymously");
    EXPECT_EQ (shown.cancelText, "No thanks");
    EXPECT_FALSE (shown.isWarning);
    auto* lists = dynamic_cast<ConsentLists*> (shown.extra.get());
    ASSERT_NE (lists, nullptr);
    EXPECT_EQ (lists->leftColumn().heading, "Shared");
    EXPECT_EQ (lists->leftColumn().lines,
               (juce::StringArray { "DAWs and rough project counts", "System, app version, language", "Import errors and crashes",
                                    "Which main pages, filters and export formats are used" }));
    EXPECT_EQ (lists->rightColumn().heading, "Never");
    EXPECT_EQ (lists->rightColumn().lines, (juce::StringArray { "Files or music", "Names or paths", "Anything about you" }));

    question->finish (true);
    // The request arrives on its own time. Without this assertion the next line could index an
    // empty list.
    ASSERT_TRUE (server.waitForRequests (1));
    const auto request = server.requests()[0];
    EXPECT_EQ (request.path(), "/tonvik/usage");
    EXPECT_EQ (request.header ("x-tonvik-ingest"), token);
    EXPECT_EQ (request.body, controller.usageForTest().usageSessionForTest()->pendingJson());
    // The one project from withProject() has to show up as a count of 1 under its DAW's key.
    EXPECT_EQ ((int) juce::JSON::parse (request.body)["projects"]["ableton"], 1);
    const auto lines = log.lines().joinIntoString ("\n");
    EXPECT_LT (lines.indexOf ("Usage | consent question"), lines.indexOf ("Usage | consent granted"));
    EXPECT_EQ (stored ("usage_consent"), "granted");

    // Answered once, asked never again.
    controller.maybeAskUsageConsent();
    // Gives a wrongly repeated question time to appear and be logged before the count is checked.
    pumpMessagesFor (100);
    EXPECT_EQ (log.count ("Usage | consent question"), 1);
    noTokenAnywhere();
}

TEST_F (UsageControllerTest, NoQuestionForAnEmptyLibraryAndALaterOneWhileTheImportDialogIsOpen)
{
    auto& controller = start();
    controller.maybeAskUsageConsent();
    pumpMessagesFor (100);
    EXPECT_EQ (cardNow(), nullptr);
    EXPECT_FALSE (log.contains ("Usage | consent question"));

    // The import dialog is open while projects arrive: the question waits for its Close.
    withProject();
    // The project was stored after the controller was built, so it has to be loaded before the
    // question can depend on it.
    controller.loadProjects();
    auto& dialog = controller.libraryViewForTest().importDialog();
    dialog.setVisible (true);
    controller.maybeAskUsageConsent();
    pumpMessagesFor (100);
    EXPECT_EQ (cardNow(), nullptr);

    // Calling an empty std::function throws, so a missing handler is reported here as a plain
    // failure.
    ASSERT_TRUE (dialog.onClose != nullptr);
    // Runs what the Close button would run. The handler has to hide the dialog and also let the
    // waiting question through.
    dialog.onClose();
    EXPECT_FALSE (dialog.isVisible());
    auto* question = card();
    ASSERT_NE (question, nullptr);
    question->finish (false);
    EXPECT_EQ (stored ("usage_consent"), "denied");
    // Declining is stored like an answer but sends nothing.
    EXPECT_EQ (server.requestCount(), 0);
}

TEST_F (UsageControllerTest, TheSettingsSwitchAndThePreviewFollowTheSession)
{
    withProject();
    auto& controller = start();
    controller.showSettings();
    auto* window = controller.settingsForTest().window();
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (window->body().general.usageSwitch().isOn());

    // The window's callbacks are called directly here and below, which tests the controller's side
    // without mouse clicks.
    window->onShowUsageData();
    const auto preview = lib.library.dataFolder().getChildFile ("usage_preview.json");
    ASSERT_TRUE (preview.existsAsFile());
    EXPECT_EQ (opened, juce::StringArray { preview.getFullPathName() });
    EXPECT_EQ (preview.loadFileAsString().replace ("\r\n", "").indexOfChar ('\n'), -1);
    EXPECT_FALSE (preview.loadFileAsString().contains (token));
    // Showing the data must not turn the running counts into a pending report.
    EXPECT_FALSE (controller.usageForTest().usageSessionForTest()->counterForTest().state().hasPending()) << "a preview freezes nothing";

    // Set before the switch is turned on, because turning it on sends a report at once.
    server.reply ({ 200, "" });
    window->onUsageAllowedChanged (true);
    EXPECT_TRUE (window->body().general.usageSwitch().isOn());
    ASSERT_TRUE (server.waitForRequests (1));
    // The server having the request does not mean the program has handled the answer, so this
    // waits for the log line written afterwards.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Usage | sent, answer 200"); }));

    // Switching off has to end in denied and not in an unanswered state, which could bring the
    // question back.
    window->onUsageAllowedChanged (false);
    EXPECT_FALSE (window->body().general.usageSwitch().isOn());
    EXPECT_EQ (controller.usageForTest().usageSessionForTest()->consent(), UsageConsent::State::denied);
    noTokenAnywhere();
}

TEST_F (UsageControllerTest, ANewerVersionIsOfferedOnceAndTheAboutCardKeepsShowingIt)
{
    // This one reply serves the checks of both starts below.
    server.reply ({ 200, R"({"version": "99.0.1"})" });
    {
        // The inner scope ends the reference to the first controller before content is reset.
        auto& controller = start();
        controller.checkForUpdatesAtStart();
        auto* offer = card();
        ASSERT_NE (offer, nullptr);
        EXPECT_EQ (offer->shownOptions().title, "Update available");
        EXPECT_EQ (offer->shownOptions().message, juce::String ("Tonvik 99.0.1 is available. You have ") + TONVIK_VERSION_TEXT + ".");
        EXPECT_EQ (offer->shownOptions().acceptText, "Download");
        EXPECT_EQ (offer->shownOptions().cancelText, "Not now");
        // Declining stores the offered version, 99.0.1, and the second start compares against it.
        offer->finish (false);
        EXPECT_EQ (stored ("update_dismissed"), "99.0.1");
        EXPECT_TRUE (log.contains (juce::String ("Update | server has 99.0.1, this is ") + TONVIK_VERSION_TEXT));
        const auto request = server.requests()[0];
        EXPECT_EQ (request.path(), "/downloads/tonvik/version.json");
        // The version check is an ordinary download and must not carry the ingest token.
        EXPECT_FALSE (request.hasHeader ("x-tonvik-ingest"));
    }
    // The first controller has to be gone before the second is built. What the second one knows
    // about the dismissal then comes from the stored setting.
    content.reset();

    // The next start offers it no more, but the About card names it with Download.
    auto& controller = start();
    content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content->setVisible (true);
    controller.checkForUpdatesAtStart();
    // Waiting for Available proves the answer arrived. Otherwise a missing offer could simply mean
    // the check had not finished.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return controller.usageForTest().updateStateForTest() == AboutOverlay::UpdateState::Kind::Available; }));
    pumpMessagesFor (100);
    EXPECT_EQ (cardNow(), nullptr);

    controller.usageForTest().showAbout();
    // From here the local name hides the card() helper of the fixture.
    auto* card = about();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->updateText(), "Version 99.0.1 is available.");
    EXPECT_EQ (card->updateButton().getButtonText(), "Download");
    card->updateButton().triggerClick();
    // JUCE delivers triggerClick() asynchronously, so the click takes effect only while messages
    // are pumped.
    pumpMessagesFor (50);
    EXPECT_EQ (opened, juce::StringArray { server.address ("/downloads/tonvik/") });
    // With a newer version on the server, the changelog comes from there.
    card->changelogLink().triggerClick();
    pumpMessagesFor (50);
    EXPECT_EQ (opened[1], server.address ("/downloads/tonvik/changelog.txt"));
    card->close();
    content->removeFromDesktop();
}

TEST_F (UsageControllerTest, NoOfferWhileTheTourRuns)
{
    server.reply ({ 200, R"({"version": "99.0.1"})" });
    auto& controller = start();
    // Set before the check starts, so the answer cannot arrive while the tour still counts as not
    // running.
    controller.setTourRunningForTest (true);
    controller.checkForUpdatesAtStart();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return controller.usageForTest().updateStateForTest() == AboutOverlay::UpdateState::Kind::Available; }));
    pumpMessagesFor (100);
    EXPECT_EQ (cardNow(), nullptr);
    EXPECT_EQ (stored ("update_dismissed"), "");
}

TEST_F (UsageControllerTest, TheAboutCardShowsTheBuildChecksAndOpensItsLinks)
{
    auto& controller = start();
    content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content->setVisible (true);
    const auto options = controller.usageForTest().aboutOptions();
    EXPECT_TRUE (options.versionText.startsWith (juce::String ("Version ") + TONVIK_VERSION_TEXT + " ("));
    EXPECT_TRUE (options.versionText.endsWith (")"));
    EXPECT_TRUE (options.buildText.startsWith ("Built 20"));
    EXPECT_EQ (options.webPageAddress, server.address ("/tonvik/"));

    controller.usageForTest().showAbout();
    auto* card = about();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (card->updateText(), "");
    EXPECT_EQ (card->updateButton().getButtonText(), "Check for updates");

    // Pressed twice: the first check is dropped, only the second answers.
    server.script ({ LoopbackHttpServer::Reply::hanging(), { 200, juce::String (R"({"version": ")") + TONVIK_VERSION_TEXT + "\"}" } });
    card->updateButton().triggerClick();
    pumpMessagesFor (20);
    EXPECT_EQ (card->updateText(), "Checking for updates...");
    // Makes sure the first request has taken the hanging reply, which leaves the 200 answer for
    // the second.
    ASSERT_TRUE (server.waitForRequests (1));
    // JUCE ignores a triggered click on a disabled button, so the button is enabled by hand to get
    // a second press in during the running check.
    card->updateButton().setEnabled (true);
    card->updateButton().triggerClick();
    // The first request hangs, so this text can only come from the second answer.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return card->updateText() == "Tonvik is up to date."; }));
    EXPECT_EQ (server.requestCount(), 2);

    card->webPageLink().triggerClick();
    card->manualLink().triggerClick();
    card->changelogLink().triggerClick();
    pumpMessagesFor (50);
    // Addresses are compared in click order: web page, manual, changelog.
    EXPECT_EQ (opened, (juce::StringArray { server.address ("/tonvik/"), server.address ("/downloads/tonvik/Tonvik_Manual.pdf"),
                                            server.address ("/downloads/tonvik/changelog.txt") }));

    // Unreachable: the card says so and offers to try again.
    server.reply ({ 500, "" });
    card->updateButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return card->updateText() == "Could not reach the update server."; }));
    EXPECT_EQ (card->updateButton().getButtonText(), "Try again");
    card->close();
    content->removeFromDesktop();
}

TEST_F (UsageControllerTest, AShippedDocumentThatCannotOpenSaysWhereItWasLookedFor)
{
    lib.store ("web.site", "");
    auto& controller = start();
    content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content->setVisible (true);
    // A precondition of this test: with a manual on disk the link would have a file to open and no
    // dialog would be due.
    ASSERT_FALSE (ShippedDocument::find (ShippedDocument::manualName).existsAsFile()) << "the test binary ships no manual";

    // Pairs each link's accessor, a pointer to a member function, with the document it stands for,
    // so both links go through the same steps.
    for (const auto& [link, name] : { std::pair { &AboutOverlay::manualLink, ShippedDocument::manualName },
                                      std::pair { &AboutOverlay::changelogLink, ShippedDocument::changelogName } })
    {
        controller.usageForTest().showAbout();
        auto* overlay = about();
        ASSERT_NE (overlay, nullptr) << name;
        (overlay->*link)().triggerClick();
        auto* shown = card();
        ASSERT_NE (shown, nullptr) << name << ": a click that opens nothing still answers";
        EXPECT_EQ (shown->shownOptions().title, "Document not found");
        // The message has to name the full path that was tried, so the user can see where the file
        // was expected.
        EXPECT_TRUE (shown->shownOptions().message.contains (ShippedDocument::find (name).getFullPathName())) << shown->shownOptions().message;
        shown->finish (true);
        overlay->close();
        // Lets the closed card finish going away before the next turn opens and looks up a new
        // one.
        pumpMessagesFor (20);
    }
    EXPECT_TRUE (opened.isEmpty()) << opened.joinIntoString (", ");
    content->removeFromDesktop();
}

TEST_F (UsageControllerTest, AnUnreadableFileCountsOnceOverTwoRuns)
{
    const juce::File music (freshFolder ("music").string());
    // The extension gets the file picked up as an Ableton set while its content cannot be read as
    // one.
    music.getChildFile ("Broken.als").replaceWithText ("not a set");
    auto& controller = start();
    auto& queue = controller.scanForTest().queue();
    // The same folder is scanned twice with the same broken file, so counting per run would give 2
    // where 1 is expected.
    for (int run = 0; run < 2; ++run)
    {
        controller.startScan (music, true, false, {});
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! queue.isReading(); }, 30000));
        pumpMessagesFor (50);
    }
    const auto& errors = controller.usageForTest().usageSessionForTest()->counterForTest().state().errors;
    // Asserted first because at() on the next line throws for a missing key.
    ASSERT_EQ (errors.count ("scan.unreadable.ableton"), 1u);
    EXPECT_EQ (errors.at ("scan.unreadable.ableton"), 1);
    // The reason keys are summed by prefix, so the test does not fix which reason is given, just
    // that one was counted in total.
    int reasons = 0;
    for (const auto& [key, count] : errors)
        if (key.startsWith ("scan.reason.ableton."))
            reasons += count;
    EXPECT_EQ (reasons, 1);
    EXPECT_EQ (controller.usageForTest().usageSessionForTest()->counterForTest().state().countedFiles.size(), 1);
}

TEST_F (UsageControllerTest, WithoutWebSettingsNothingIsAskedOfAnyServer)
{
    lib.store ("web.site", "");
    lib.store ("web.reports", "http://example.org");
    withProject();
    auto& controller = start();
    controller.checkForUpdatesAtStart();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return controller.usageForTest().updateStateForTest() == AboutOverlay::UpdateState::Kind::NotSetUp; }))
        << "no server was asked, so none failed";
    controller.maybeAskUsageConsent();
    auto* question = card();
    ASSERT_NE (question, nullptr);
    question->finish (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return log.contains ("Usage | service not configured"); }));
    // Leaves time for a stray request to reach the server before the count of zero is checked.
    pumpMessagesFor (200);
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_EQ (log.count ("Update | service not configured"), 1);
    // Accepting still builds the report. With nowhere to send it, it stays pending and is not
    // dropped.
    EXPECT_TRUE (controller.usageForTest().usageSessionForTest()->counterForTest().state().hasPending()) << "kept for a later try";
    // The configured address must not be written to the log, even when it is turned down.
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains ("example.org"));
    noTokenAnywhere();

    // Asked again from the About card, the answer is the same and names no connection.
    content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    content->setVisible (true);
    controller.usageForTest().showAbout();
    auto* aboutCard = about();
    ASSERT_NE (aboutCard, nullptr);
    aboutCard->updateButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return aboutCard->currentUpdate().kind == AboutOverlay::UpdateState::Kind::NotSetUp; }));
    EXPECT_EQ (aboutCard->updateText(), "The update check is not set up: no update server is configured.");
    // The manual check must stay as quiet as the one at start: still no request.
    EXPECT_EQ (server.requestCount(), 0);
    aboutCard->close();
    content->removeFromDesktop();
}
} // namespace
} // namespace tonvik::test
