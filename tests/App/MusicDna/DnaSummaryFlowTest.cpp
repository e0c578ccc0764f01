/*
 * Drives the Music DNA description flow through the real controller against a loopback HTTP
 * server, from the dialog to the text or message in the view. A dialog first sends a quota query,
 * whose answer sets the note on the describe button and whether Send is enabled; Send then posts
 * the description request. Scripted replies are therefore listed in that order: quota first,
 * description second. Results belong to the filter they were requested for, so the tests switch
 * filters to see what each one shows. Network work ends on the message thread, which is why the
 * tests pump messages until a state is reached instead of sleeping.
 */
#include "App/OpenCards.h"
#include "App/StudioControllerFixture.h"
#include "Support/LoopbackHttpServer.h"
#include "App/MusicDna/DnaFeature.h"
#include "UI/PaintedText.h"

#include "App/MusicDna/DnaSummaryFlow.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "Library/Web/TonvikWeb.h"
#include "MusicDna/Summary/DnaSummaryPayload.h"
#include "MusicDna/Summary/DnaSummaryStore.h"

namespace tonvik::test
{
namespace
{
// A 64 character text that is unlikely to turn up by chance, so finding it in a log, a table row
// or the clipboard means the token leaked there.
const juce::String token = juce::String::repeatedString ("7e", 32);

// Three paragraphs, three reasons and no digits: an answer the flow accepts. The failing case with
// a BPM figure in its headline has the same counts and is rejected for its number.
const juce::String goodAnswer = "{\"headline\":\"Steady grooves\",\"mode\":\"overview\","
                                "\"paragraphs\":[\"One.\",\"Two.\",\"Three.\"],\"why\":[\"a\",\"b\",\"c\"]}";

// The ISO text carries milliseconds and the UTC offset, so a reset half a second ahead survives
// the trip through JSON.
juce::String quotaAnswer (int left, juce::Time resetsAt)
{
    return "{\"left_today\":" + juce::String (left) + ",\"resets_at\":\"" + resetsAt.toISO8601 (true) + "\"}";
}

/** The controller with its real description flow, on a library of two songs, sending to the
    loopback server. */
struct DnaSummaryFlowTest : StudioController
{
    // The address and token are stored before start(), so the controller comes up with the
    // loopback server already configured.
    void SetUp() override
    {
        StudioController::SetUp();
        storeTwoSongs();
        lib.store ("web.reports", server.address());
        lib.store ("web.token", token);
        start();
        content->showTab (2);
        // The dialog describes loaded figures, so a test may not begin while they are still being
        // computed.
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! dna().loading && dna().figures != nullptr; }, 10000));
    }

    void TearDown() override
    {
        // Cards are children of the content, so they are closed while it still exists. After the
        // test that destroys the content the host is null, and openCards then returns an empty
        // list.
        for (auto* open : openCards (content.get()))
            open->finish (false);
        StudioController::TearDown();
        // Some tests replace the web configuration through this static call; resetting it last
        // keeps it from reaching the next test.
        TonvikWeb::use ({});
    }

    DnaState& dna() { return content->dnaForTest().dnaStateForTest(); }
    DnaSummaryFlow& flow() { return *dna().summary; }
    MusicDnaView& view() { return content->dnaViewForTest(); }

    /** What the describe button shows after its caption. */
    juce::String describeNote()
    {
        // The separator is a middle dot in UTF-8 between spaces: "caption · 3 left" gives "3
        // left". Without a separator JUCE returns an empty string, which the tests read as no
        // note.
        return view().describeMusicButton().getButtonText().fromFirstOccurrenceOf (juce::String::fromUTF8 (" \xc2\xb7 "), false, false);
    }

    /** Opens the dialog and waits for its extras and the answer to its quota query. */
    TonvikDialog* openDialog()
    {
        // Taken before the dialog opens, because the log keeps the answers of earlier dialogs in
        // the same test; the wait below needs one more than this.
        const auto answers = log.count ("Music DNA | left answer");
        view().onDescribe();
        auto* card = theOpenCard (content.get());
        // The ASSERT macros return without a value and so do not compile in a function that
        // returns a pointer. Callers check the result for null themselves.
        EXPECT_NE (card, nullptr);
        EXPECT_TRUE (pumpMessagesUntil ([this] { return flow().openState() != nullptr && flow().openState()->extrasReady; }, 10000));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return log.count ("Music DNA | left answer") > answers; }, 8000));
        pumpMessagesFor (20);
        return card;
    }

    /** Presses Send and waits for the answer to be taken. */
    void sendAndWait (TonvikDialog& card)
    {
        // finish() below does not go through the button, so a disabled Send has to be caught here.
        ASSERT_TRUE (card.acceptButton().isEnabled());
        card.finish (true);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return ! flow().requestRunning(); }, 8000));
    }

    juce::String everyLog() const { return log.lines().joinIntoString ("\n"); }

    // Constructed with the fixture before SetUp reads its address, and destroyed after TearDown
    // has taken the controller down, so it outlives the requests sent to it.
    LoopbackHttpServer server;
};
} // namespace

// Covers both ways the figures get on screen, showing the tab again and clicking a DAW, which
// loads them anew. The final 200 ms give a stray request time to arrive before the count is
// checked.
TEST_F (DnaSummaryFlowTest, ShowingTheTabOrNewFiguresAsksTheServiceNothing)
{
    content->showTab (0);
    content->showTab (2);
    view().onDawClicked ("reaper");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! dna().loading; }, 10000));
    pumpMessagesFor (200);
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_EQ (describeNote(), "") << "no dialog has asked yet";
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::nothing);
}

// Follows one successful request through its whole life: dialog, writing state, stored answer,
// sent bytes, log lines and the file on disk.
TEST_F (DnaSummaryFlowTest, AnAcceptedAnswerIsStoredAndShownForItsFilterOnly)
{
    const auto resets = juce::Time::getCurrentTime() + juce::RelativeTime::hours (3);
    server.script ({ { 200, quotaAnswer (3, resets) }, { 200, goodAnswer } });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (describeNote(), "3 left");

    auto state = flow().openState();
    ASSERT_NE (state, nullptr);
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    panel->aboutMusicField().setText ("Slow house", true);
    DnaSummaryPayload::Extras extras;
    extras.extraCards = state->extraCards;
    // Built from the dialog's own view and extra cards before Send, so the body that arrives can
    // be compared with it character by character.
    const auto expected = DnaSummaryPayload::request (DnaSummaryPayload::page (state->view, false, extras), "en", "overview");
    for (const auto& row : panel->sendTable().shownRows())
        EXPECT_FALSE (row.text.contains (token) || row.label.contains (token));

    // finish(true) stands for pressing Send. The checks up to the next wait run while the answer
    // is still outstanding.
    card->finish (true);
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::writing);
    EXPECT_EQ (stored ("dna_summary.about_music"), "Slow house") << "texts are saved on Send";
    view().onDescribe();
    pumpMessagesFor (50);
    EXPECT_TRUE (openCards (content.get()).empty()) << "no second dialog while a request runs";
    // Kept because the answer belongs to the filter that was current at Send, whichever filter is
    // shown when it arrives.
    const auto writingFor = dna().filter;
    DnaFilter other;
    other.favoritesOnly = true;
    flow().refresh (other);
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::nothing) << "another filter keeps its own state";

    ASSERT_TRUE (pumpMessagesUntil ([this] { return ! flow().requestRunning(); }, 8000));
    // The answer came in while the other filter was shown; going back to the requesting filter
    // must bring it up.
    flow().refresh (writingFor);
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::stored);
    EXPECT_EQ (view().summary().shown().text.headline, "Steady grooves");
    EXPECT_TRUE (view().summary().shown().text.byline.startsWith ("Overview. Written by Tonvik's description service"));
    flow().refresh (other);
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::nothing);

    const auto requests = server.requests();
    // Exactly the quota query and the description: the second onDescribe() during the request sent
    // nothing.
    ASSERT_EQ (requests.size(), 2u);
    for (const auto& request : requests)
    {
        EXPECT_EQ (request.method, "POST");
        EXPECT_EQ (request.header ("content-type"), "application/json");
        EXPECT_EQ (request.header ("x-tonvik-ingest"), token);
    }
    EXPECT_EQ (requests[0].path(), "/tonvik/dna-summary/left");
    EXPECT_EQ (requests[0].body, "{}");
    EXPECT_EQ (requests[1].path(), "/tonvik/dna-summary");
    EXPECT_EQ (requests[1].body, expected);

    const auto all = everyLog();
    for (const auto* line : { "Music DNA | summary requested | en | overview", "Music DNA | dna-summary answer 200",
                              "Music DNA | summary shown | overview" })
        EXPECT_TRUE (all.contains (line)) << line;
    EXPECT_FALSE (all.contains (token));
    const auto entry = DnaSummaryStore::load (lib.library.dataFolder().getChildFile ("dna_summary.json"));
    ASSERT_TRUE (entry);
    // The last refresh was for the other filter, so this fails if the entry were saved under the
    // filter on screen instead of the requesting one.
    EXPECT_EQ (entry->filter, DnaSummaryStore::filterKey (writingFor));
}

// Runs one dialog per failure and compares the exact message. The token must stay out of the log
// on these paths too.
TEST_F (DnaSummaryFlowTest, FailedAnswersBecomeMessagesUnderTheRequestsFilter)
{
    // Binding to port 0 lets the system pick a free port. Once the socket is closed nobody listens
    // there, so a connection is refused quickly instead of running into a timeout.
    juce::StreamingSocket closed;
    ASSERT_TRUE (closed.createListener (0, "127.0.0.1"));
    const auto closedAddress = "http://127.0.0.1:" + juce::String (closed.getBoundPort());
    closed.close();

    // The 429 case has an empty JSON object as its body and so names no reset time; its message is
    // expected to fall back to this computed one.
    const auto tomorrow = DnaSummaryFlow::nextDayTime (juce::Time::getCurrentTime());
    struct Case
    {
        // 0 stands for no connection at all and selects the closed port; the other values are HTTP
        // statuses sent by the server.
        int status;
        juce::String body;
        juce::String message;
    };
    const Case cases[] {
        { 0, {}, "No connection to the Tonvik server. Please check your internet connection." },
        { 429, "{}", "You have used today's 5 descriptions. The next one is possible from " + tomorrow + "." },
        { 503, "{}", "Too many descriptions were requested today. Please try again tomorrow." },
        { 500, "oops", "The description service did not answer. Please try again in a moment." },
        { 200, "{\"headline\":\"Only 118 BPM\",\"paragraphs\":[\"a\",\"b\",\"c\"],\"why\":[\"a\",\"b\",\"c\"]}",
          "The description was not reliable. Please try again." },
    };
    for (const auto& c : cases)
    {
        // The quota query fails with the rest, so Send stays enabled.
        TonvikWeb::use ({ {}, c.status == 0 ? closedAddress : server.address(), token, {}, {} });
        server.script ({ { 500, "{}" }, { c.status, c.body } });
        auto* card = openDialog();
        ASSERT_NE (card, nullptr);
        const auto start = juce::Time::getMillisecondCounter();
        sendAndWait (*card);
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 8000u) << c.status;
        EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::message) << c.status;
        EXPECT_EQ (view().summary().shown().messageText, c.message) << c.status;
        // theOpenCard() returns null when several cards show, so the old card has to be gone
        // before the next round opens its own.
        pumpMessagesUntil ([this] { return openCards (content.get()).empty(); }, 2000);
    }
    EXPECT_TRUE (everyLog().contains ("Music DNA | summary failed | 429"));
    EXPECT_TRUE (everyLog().contains ("Music DNA | summary rejected | numbers"));
    EXPECT_FALSE (everyLog().contains (token));
}

// Without a configured service nothing is sent, and no connection is blamed.
TEST_F (DnaSummaryFlowTest, WithoutAServiceSendSaysItIsNotSetUp)
{
    // A failed quota query leaves Send enabled, which this test needs to get as far as the
    // request.
    server.reply ({ 500, "{}" });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    // Counted after the dialog's own query, so a later difference could only come from Send.
    const auto asked = server.requestCount();
    // The address is taken away while the dialog is open; the flow has to notice this at Send, not
    // just on opening.
    TonvikWeb::use ({ {}, {}, token, {}, {} });
    sendAndWait (*card);
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::message);
    EXPECT_EQ (view().summary().shown().messageText, "Describing music is not set up: no description service is configured.");
    pumpMessagesFor (200);
    EXPECT_EQ (server.requestCount(), asked) << "no description was requested";
}

// With nothing left the dialog waits for the reset time and then queries by itself, without being
// closed and opened again.
TEST_F (DnaSummaryFlowTest, UsedUpQuotaDisablesSendAndAsksAgainAfterTheResetWhileOpen)
{
    server.reply ({ 200, quotaAnswer (0, juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (500)) });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    EXPECT_EQ (describeNote(), "0 left");
    EXPECT_FALSE (card->acceptButton().isEnabled());
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (paintedText (*panel).has ("No descriptions left today"));

    // Replaced before the wake-up, so the second query gets 5 where the first got 0.
    server.reply ({ 200, quotaAnswer (5, juce::Time::getCurrentTime() + juce::RelativeTime::hours (5)) });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return server.requestCount() >= 2; }, 5000)) << "asked again one second after the reset";
    // The server counts a request before its answer has travelled back, so the new note needs a
    // wait of its own.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return describeNote() == "5 left"; }, 3000));
    EXPECT_TRUE (card->acceptButton().isEnabled());
}

// The note outlives the dialog until the reset. The wake-up then finds no dialog and clears the
// note without a query, so the count stays at the first one.
TEST_F (DnaSummaryFlowTest, AClosedDialogsWakeUpOnlyClearsTheNote)
{
    // The reset lies far enough ahead that a loaded machine still opens the dialog before it.
    server.reply ({ 200, quotaAnswer (0, juce::Time::getCurrentTime() + juce::RelativeTime::milliseconds (2000)) });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    card->finish (false);
    EXPECT_EQ (describeNote(), "0 left");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return describeNote().isEmpty(); }, 8000));
    pumpMessagesFor (300);
    EXPECT_EQ (server.requestCount(), 1) << "without a dialog nothing goes out";
}

TEST_F (DnaSummaryFlowTest, ALibraryChangeStopsTheOpenDialogFromSending)
{
    server.reply ({ 200, quotaAnswer (3, juce::Time::getCurrentTime() + juce::RelativeTime::hours (3)) });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    EXPECT_TRUE (card->acceptButton().isEnabled());
    // The prepared page describes the library as it was, so from here on it may not be sent,
    // although quota is left.
    flow().libraryChanged();
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->sendTable().shownMessage(), "Your library changed. Please open this again.");
    EXPECT_FALSE (card->acceptButton().isEnabled());
    // Goes past the disabled button on purpose: the flow itself has to refuse, not just the
    // control.
    card->finish (true);
    pumpMessagesFor (200);
    EXPECT_EQ (server.requestCount(), 1) << "only the quota query";
}

// Mode and sample names are stored at once, the texts when the dialog closes, even by Cancel. A
// second dialog in the same run then prefers the remembered choices to the stored ones.
TEST_F (DnaSummaryFlowTest, ChoicesAreRememberedAndSavedOnCancel)
{
    lib.store ("dna_summary.mode", "weird");
    lib.store ("dna_summary.about_music", "Dub");
    server.reply ({ 500, "{}" });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->choices().mode, 0) << "an unknown mode opens the first";
    EXPECT_TRUE (panel->aboutOpen());

    // Opened while the dialog is up, to see one switch follow the other.
    content->showSettings();
    auto* window = content->settingsForTest().window();
    ASSERT_NE (window, nullptr);
    EXPECT_FALSE (window->body().general.sampleNamesSwitch().isOn());

    panel->setMode (2);
    panel->sampleNamesToggle().triggerClick();
    // JUCE posts a triggerClick() as a message, so the toggle changes only once messages are
    // pumped.
    pumpMessagesFor (50);
    EXPECT_EQ (stored ("dna_summary.mode"), "how_you_work") << "saved as the user makes it";
    EXPECT_EQ (stored ("dna_summary.sample_names"), "1");
    EXPECT_TRUE (window->body().general.sampleNamesSwitch().isOn()) << "the Settings window follows at once";
    panel->aboutExploreField().setText ("  More swing ", true);
    card->finish (false);
    // The blanks around the typed text are trimmed before it is stored.
    EXPECT_EQ (stored ("dna_summary.about_explore"), "More swing") << "texts are saved on Cancel";
    EXPECT_EQ (stored ("dna_summary.about_music"), "Dub");
    pumpMessagesUntil ([this] { return openCards (content.get()).empty(); }, 2000);

    // Stores a mode that differs from the last choice: reading the setting would give index 0, the
    // remembered choice gives 2.
    lib.store ("dna_summary.mode", "overview");
    auto* again = openDialog();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (flow().openPanel()->choices().mode, 2) << "the last choices of this run come first";
    EXPECT_EQ (flow().openPanel()->choices().aboutExplore, "More swing");
}

TEST_F (DnaSummaryFlowTest, CopyAllPutsTheWholeRequestOnTheClipboard)
{
    server.reply ({ 500, "{}" });
    openDialog();
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    // Replaces whatever the system clipboard held, so a copy that does nothing cannot pass on an
    // earlier text.
    juce::SystemClipboard::copyTextToClipboard ("untouched");
    panel->copyAllButton().triggerClick();
    pumpMessagesFor (50);
    const auto copied = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (copied.startsWith ("lang: en\nmode: overview\npage:\n  ")) << copied;
    EXPECT_FALSE (copied.contains ("null"));
    EXPECT_FALSE (copied.contains (token));
}

// describe() is called directly with empty figures, since the stored library has two songs. The
// reason appears in the summary view, and no card opens.
TEST_F (DnaSummaryFlowTest, FiguresWithoutSongsSayWhyWithoutADialog)
{
    auto none = std::make_shared<DnaFigures>();
    none->filter.favoritesOnly = true;
    flow().describe (none);
    EXPECT_TRUE (openCards (content.get()).empty());
    EXPECT_EQ (view().summary().shown().state, (int) MusicDnaSummaryView::message);
    EXPECT_EQ (view().summary().shown().messageText, "There are no songs to describe.");
}

TEST_F (DnaSummaryFlowTest, TheDialogOnScreenShowsWhatIsSent)
{
    content->setSize (1100, 760);
    // Gives the content a real window, unlike the other tests here, so the dialog is laid out and
    // painted as on screen.
    content->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    content->setVisible (true);
    // JUCE counts months from 0, so this is 1 January 2030, 17:30 local time. The fixed time makes
    // the painted "New ones from 17:30" predictable.
    server.reply ({ 200, quotaAnswer (3, juce::Time (2030, 0, 1, 17, 30)) });

    // openDialog() is not used because it waits for the extras, and the "Preparing ..." state
    // would be over by then.
    view().onDescribe();
    auto* card = theOpenCard (content.get());
    ASSERT_NE (card, nullptr);
    auto panel = flow().openPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->sendTable().shownMessage(), "Preparing ...") << "until the extras arrive";
    EXPECT_FALSE (card->acceptButton().isEnabled());
    // Extras and quota arrive independently; the painted texts checked below need both.
    ASSERT_TRUE (pumpMessagesUntil ([this] { return flow().openState()->extrasReady && flow().quota().known; }, 10000));
    EXPECT_TRUE (panel->sentNote().endsWith (" cards"));
    EXPECT_FALSE (panel->sendTable().shownRows().empty());
    panel->clickBody (panel->sentRowBounds().getCentre());

    const auto shot = content->createComponentSnapshot (content->getLocalBounds());
    juce::File picture (freshFolder ("describe-shot").string());
    juce::FileOutputStream out (picture.getChildFile ("describe.png"));
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));

    const auto texts = paintedText (*card);
    for (const auto* text : { "Describe my music", "Send", "Cancel", "Overview", "Next idea", "How you work",
                              "About you (optional)", "3 of 5 descriptions left today",
                              "New ones from 17:30", "Tonvik's description service reads your Music DNA cards" })
        EXPECT_TRUE (texts.has (text)) << text;
    EXPECT_TRUE (texts.has (panel->sentNote()));
    // Below the fold of the scrolling column.
    EXPECT_TRUE (paintedText (panel->body()).has ("Copy all as text"));
    content->removeFromDesktop();
}

// The second reply never completes, so the controller is destroyed with a request in flight. It
// must neither wait for the answer nor report the broken request as a failure.
TEST_F (DnaSummaryFlowTest, ClosingTheProgramDuringARequestIsQuickAndSilent)
{
    server.script ({ { 500, "{}" }, LoopbackHttpServer::Reply::hanging() });
    auto* card = openDialog();
    ASSERT_NE (card, nullptr);
    card->finish (true);
    // Makes sure the description request has reached the server; otherwise the content could be
    // gone before it was sent.
    ASSERT_TRUE (server.waitForRequests (2));
    const auto start = juce::Time::getMillisecondCounter();
    content.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    // Lets callbacks that were already posted run after the content is gone, so a late one would
    // show itself here.
    pumpMessagesFor (100);
    EXPECT_FALSE (log.contains ("Music DNA | summary failed"));
}
} // namespace tonvik::test
