/*
 * Takes a set of figures through the "Describe my music" dialog to the description service and
 * brings the checked answer back to the view. describe opens the dialog, an extras job completes
 * its cards, closed saves the choices and sends, and take checks and stores the answer. refresh
 * then picks what the view shows for a filter: writing, a message, the stored text or nothing.
 * Messages and the running request are tied to a filter key, so they appear under the filter they
 * belong to. Asynchronous callbacks hold weak pointers to the flow and do nothing once it has
 * gone.
 */
#include "App/MusicDna/DnaSummaryFlow.h"

#include "Library/Places/AppConfig.h"
#include "Library/Web/TonvikWeb.h"
#include "MusicDna/DnaSendRows.h"
#include "MusicDna/Summary/DnaSummaryCheck.h"
#include "MusicDna/Summary/DnaSummaryPayload.h"
#include "MusicDna/Summary/DnaSummaryShown.h"
#include "MusicDna/Summary/DnaSummaryStore.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"

namespace
{
// These keys name what is kept between runs; under a changed key the choices stored earlier would
// no longer be found.
const char* const modeKey = "dna_summary.mode";
const char* const aboutOnKey = "dna_summary.about_on";
const char* const sampleNamesKey = "dna_summary.sample_names";
const char* const projectNamesKey = "dna_summary.project_names";
const char* const aboutMusicKey = "dna_summary.about_music";
const char* const aboutExploreKey = "dna_summary.about_explore";

// 24 * 60 * 60 * 1000 milliseconds.
constexpr std::int64_t dayMs = 86400000;

// The position is the panel's mode number, and the name is what goes into the settings and the
// request. The bound of 3 in modeName and modeIndex has to follow the length of this list.
const char* const modeNames[] { "overview", "next_idea", "how_you_work" };

juce::String onOff (bool on)
{
    return on ? "1" : "0";
}

using Weak = std::weak_ptr<DnaSummaryFlow*>;
} // namespace

DnaSummaryFlow::DnaSummaryFlow (juce::File database, juce::File store, AppConfig& settings, juce::Component& over,
                                Hooks withHooks)
    : databaseFile (std::move (database)), storeFile (std::move (store)), config (settings), parent (over),
      hooks (std::move (withHooks))
{
}

// The dialog may still be open and holds the panel, so the panel's callbacks are disconnected.
// alive goes before the senders and the open state, so a callback that still arrives finds no flow
// to call.
DnaSummaryFlow::~DnaSummaryFlow()
{
    if (auto shown = panel.lock())
    {
        shown->onChange = nullptr;
        shown->onCopyAll = nullptr;
    }
    alive.reset();
    summarySender.reset();
    quotaSender.reset();
    open.reset();
}

//==============================================================================
juce::String DnaSummaryFlow::modeName (int mode)
{
    // A number outside 0 .. 2 gives the first mode, just as modeIndex gives 0 for a name it does
    // not know.
    return modeNames[mode >= 0 && mode < 3 ? mode : 0];
}

int DnaSummaryFlow::modeIndex (const juce::String& name)
{
    for (int i = 0; i < 3; ++i)
        if (name == modeNames[i])
            return i;
    return 0;
}

juce::String DnaSummaryFlow::nextDayTime (juce::Time now)
{
    const auto ms = now.toMilliseconds();
    // Rounds down to the start of the UTC day and adds one day. 100000000 lies in day 1, which
    // starts at 86400000, and gives 172800000; a time exactly at midnight gives the following
    // midnight. Division rounds toward zero, so times before 1970 need the second form: -1 gives
    // day -1 and thus midnight 0.
    const auto midnight = (ms >= 0 ? ms / dayMs : (ms - dayMs + 1) / dayMs) * dayMs + dayMs;
    return DnaQuota::clockText (juce::Time (midnight));
}

bool DnaSummaryFlow::sampleNamesOn()
{
    // Anything other than "1" counts as off, so sample names need an explicit yes.
    return config.readText (sampleNamesKey) == "1";
}

void DnaSummaryFlow::setSampleNames (bool on)
{
    config.writeText (sampleNamesKey, onOff (on));
}

MusicDnaSummaryText DnaSummaryFlow::textFor (const DnaFilter& which) const
{
    return dnaStoredSummary (storeFile, which);
}

//==============================================================================
void DnaSummaryFlow::describe (std::shared_ptr<const DnaFigures> figures)
{
    // One description at a time: a running request or an open dialog makes a further click do
    // nothing.
    if (figures == nullptr || summarySender != nullptr || open != nullptr)
        return;
    if (figures->songCount == 0)
    {
        // The message carries the key of the figures' filter, so refresh shows it there and not
        // under another filter.
        messageKey = DnaSummaryStore::filterKey (figures->filter);
        message = TRANS ("There are no songs to describe.");
        refresh (figures->filter);
        return;
    }
    openDialog (std::move (figures));
}

// Leaves sampleNames alone: that setting can also change in the Settings window, so openDialog
// reads it separately.
MusicDnaDescribePanel::Choices DnaSummaryFlow::storedChoices()
{
    MusicDnaDescribePanel::Choices choices;
    choices.mode = modeIndex (config.readText (modeKey));
    choices.aboutOn = config.readText (aboutOnKey) == "1";
    choices.projectNames = config.readText (projectNamesKey) == "1";
    choices.aboutMusic = config.readText (aboutMusicKey);
    choices.aboutExplore = config.readText (aboutExploreKey);
    return choices;
}

void DnaSummaryFlow::openDialog (std::shared_ptr<const DnaFigures> figures)
{
    // Used as they stand when the parent is in no desktop window.
    int dialogWidth = 640, panelHeight = 520;
    if (auto* top = parent.getTopLevelComponent(); top != nullptr && top->isOnDesktop())
    {
        const int w = top->getWidth(), h = top->getHeight();
        // The steps meet at their limits. A height of 480 gives 240 and 760 gives 520, with 700
        // giving 460 between them; a width of 480 gives 440 and 680 gives 640.
        panelHeight = h < 480 ? 240 : (h < 760 ? h - 240 : 520);
        dialogWidth = w < 480 ? 440 : (w < 680 ? w - 40 : 640);
    }

    auto state = std::make_shared<Open>();
    state->figures = figures;
    state->view = musicDnaViewData (*figures);
    // The choices of the last closed dialog win over the stored ones, but sample names follow the
    // setting, which may have changed since.
    state->choices = lastChoices ? *lastChoices : storedChoices();
    state->choices.sampleNames = sampleNamesOn();
    state->projectNames = DnaSummaryPayload::projectNames (figures->songRefs, state->projectNameTotal);
    // The flow is the lasting owner of the state. The callbacks below hold it weakly, so a dialog
    // that has been closed cannot keep its figures alive or act on them.
    open = state;

    auto shown = std::make_shared<MusicDnaDescribePanel> (state->choices, panelHeight);
    shown->setScope (dnaScope (*figures));
    shown->setPrivacy (TRANS ("The cards go to Tonvik's description service at the address set for this installation, and, "
                              "only if you switch them on, what you write about yourself, sample names and project names "
                              "(the folder or file name of each song). Never plugins, files, paths or the folders you imported."));
    panel = shown;

    const Weak weakFlow = alive;
    const std::weak_ptr<Open> weakOpen = state;
    shown->onChange = [weakFlow, weakOpen]
    {
        auto flow = weakFlow.lock();
        auto state = weakOpen.lock();
        if (flow != nullptr && state != nullptr)
            (*flow)->changedChoices (*state);
    };
    shown->onCopyAll = [weakFlow, weakOpen]
    {
        auto flow = weakFlow.lock();
        auto state = weakOpen.lock();
        if (flow != nullptr && state != nullptr)
            (*flow)->copyAll (*state);
    };

    // Fills the table before the extras job starts, so the panel has its waiting text until
    // takeExtras brings the cards.
    update (*state);

    // Kept in the state, so that libraryChanged can drop the job and closing the dialog can let it
    // go.
    state->extrasJob = std::make_unique<DnaExtrasJob> (
        databaseFile, figures->songRefs,
        [weakFlow, weakOpen] (std::vector<DnaSongExtras> extras, juce::String error)
        {
            auto flow = weakFlow.lock();
            auto state = weakOpen.lock();
            if (flow != nullptr && state != nullptr)
                (*flow)->takeExtras (*state, std::move (extras), error);
        });

    TonvikDialog::Options options;
    options.title = TRANS ("Describe my music");
    options.message = TRANS ("Tonvik's description service reads your Music DNA cards and writes a short text about your music.");
    options.acceptText = TRANS ("Send");
    options.cancelText = TRANS ("Cancel");
    options.extra = shown;
    options.width = dialogWidth;
    options.canAccept = [weakFlow, weakOpen]
    {
        auto flow = weakFlow.lock();
        auto state = weakOpen.lock();
        return flow != nullptr && state != nullptr && (*flow)->mayAccept (*state);
    };
    TonvikDialog::show (&parent, options,
                        [weakFlow, weakOpen] (bool accepted)
                        {
                            auto flow = weakFlow.lock();
                            auto state = weakOpen.lock();
                            if (flow != nullptr && state != nullptr)
                                (*flow)->closed (state, accepted);
                        });

    // The query runs while showQuota already puts up the number known so far; the answer updates
    // it later.
    askQuota();
    showQuota();
}

// An unknown quota does not block sending, since the service has the last word and take handles a
// 429. A known 0 does block it, and so do extras not yet read or a changed library.
bool DnaSummaryFlow::mayAccept (const Open& state) const
{
    const auto left = quotaState.left (juce::Time::getCurrentTime());
    return state.extrasReady && ! state.libraryChanged && (! left || *left > 0);
}

void DnaSummaryFlow::takeExtras (Open& state, std::vector<DnaSongExtras> extras, const juce::String& error)
{
    if (error.isNotEmpty())
        juce::Logger::writeToLog ("Music DNA | extras not read | " + error);
    else
        state.extraCards = dnaExtraCards (extras);
    // Set after an error too: the description can then be sent without the extra cards instead of
    // waiting for good.
    state.extrasReady = true;
    update (state);
}

void DnaSummaryFlow::changedChoices (Open& state)
{
    auto shown = panel.lock();
    if (shown == nullptr)
        return;
    const auto before = state.choices;
    state.choices = shown->choices();
    // Saves the mode and the switches at once. The two texts wait for closed, so typing does not
    // write the settings at every change.
    saveChoices (state.choices, before, false);
    update (state);
}

void DnaSummaryFlow::copyAll (Open& state)
{
    // Starts from the same request text that send builds, so the copy shows what would be sent
    // under the current choices.
    juce::SystemClipboard::copyTextToClipboard (DnaSendRows::text (juce::JSON::parse (requestFor (state))));
}

void DnaSummaryFlow::closed (const std::shared_ptr<Open>& state, bool accepted)
{
    // The caller's pointer keeps the state alive after the flow lets go of it; the lines below
    // still need it.
    if (open == state)
        open.reset();
    // Takes the panel's final choices, including text typed last; if the panel has gone, the state
    // keeps those of the last change.
    if (auto shown = panel.lock())
        state->choices = shown->choices();
    // Runs after Cancel as well as after Send, so texts already written are there the next time.
    saveChoices (state->choices, {}, true);
    lastChoices = state->choices;
    // Checked again because the dialog's answer says nothing about the state of the library at
    // this moment.
    if (accepted && state->extrasReady && ! state->libraryChanged)
        send (*state);
}

void DnaSummaryFlow::saveChoices (const MusicDnaDescribePanel::Choices& now, const MusicDnaDescribePanel::Choices& before,
                                  bool withTexts)
{
    if (now.mode != before.mode)
        config.writeText (modeKey, modeName (now.mode));
    if (now.aboutOn != before.aboutOn)
        config.writeText (aboutOnKey, onOff (now.aboutOn));
    if (now.projectNames != before.projectNames)
        config.writeText (projectNamesKey, onOff (now.projectNames));
    // Compared with the setting and not with before, because the Settings window writes the same
    // value. The hook lets an open Settings window follow a change made here.
    if (now.sampleNames != sampleNamesOn())
    {
        setSampleNames (now.sampleNames);
        if (hooks.sampleNamesChanged)
            hooks.sampleNamesChanged (now.sampleNames);
    }
    if (withTexts)
    {
        if (now.aboutMusic != config.readText (aboutMusicKey))
            config.writeText (aboutMusicKey, now.aboutMusic);
        if (now.aboutExplore != config.readText (aboutExploreKey))
            config.writeText (aboutExploreKey, now.aboutExplore);
    }
}

void DnaSummaryFlow::update (Open& state)
{
    auto shown = panel.lock();
    if (shown == nullptr)
        return;
    // Comes before extrasReady: cards that were ready no longer match the library, so the request
    // to reopen replaces them.
    if (state.libraryChanged)
    {
        shown->setTableMessage (TRANS ("Your library changed. Please open this again."));
    }
    else if (state.extrasReady)
    {
        const auto page = pageFor (state);
        shown->setRows (DnaSendRows::rows (page, state.projectNameTotal),
                        countedText (DnaSendRows::cardCount (page), "COUNT card", "COUNT cards"));
    }
    else
    {
        shown->setTableMessage (TRANS ("Preparing ..."));
    }
    // Both the extras and a library change affect mayAccept, so the dialog has to ask again
    // whether Send is possible.
    acceptMayHaveChanged();
}

void DnaSummaryFlow::acceptMayHaveChanged()
{
    if (auto shown = panel.lock())
        TonvikDialog::acceptMayHaveChanged (shown.get());
}

// The one place that decides what leaves the computer. Texts and project names enter the page when
// their switch is on, and the table, the copy and the request all use this page, so they cannot
// disagree.
juce::var DnaSummaryFlow::pageFor (const Open& state) const
{
    DnaSummaryPayload::Extras extras;
    extras.extraCards = state.extraCards;
    if (state.choices.aboutOn)
    {
        extras.myMusic = state.choices.aboutMusic;
        extras.wantToExplore = state.choices.aboutExplore;
    }
    if (state.choices.projectNames)
        extras.projectNames = state.projectNames;
    return DnaSummaryPayload::page (state.view, state.choices.sampleNames, extras);
}

juce::String DnaSummaryFlow::requestFor (const Open& state) const
{
    return DnaSummaryPayload::request (pageFor (state), language, modeName (state.choices.mode));
}

//==============================================================================
void DnaSummaryFlow::send (Open& state)
{
    if (summarySender != nullptr)
        return;
    const auto page = pageFor (state);
    // The filter of the figures in the dialog, which may differ from the one now shown in the tab.
    const auto requestFilter = state.figures->filter;
    // Without a configured service no request is made, and no connection is to blame.
    if (! TonvikWeb::isServiceAddress (TonvikWeb::dnaSummary()) || ! TonvikWeb::isToken (DnaSummarySender::configured().token))
    {
        messageKey = DnaSummaryStore::filterKey (requestFilter);
        message = TRANS ("Describing music is not set up: no description service is configured.");
        refresh (requestFilter);
        return;
    }
    // refresh compares this key with its own, so just the filter being described shows the writing
    // state.
    sendingKey = DnaSummaryStore::filterKey (requestFilter);
    messageKey.clear();
    message.clear();
    // askQuota remembers this count when it starts and passes it to takeLeft, which can tell by it
    // that a description was requested in between.
    ++quotaState.sends;
    juce::Logger::writeToLog ("Music DNA | summary requested | " + language + " | " + modeName (state.choices.mode));

    const Weak weakFlow = alive;
    // The callback keeps its own page and filter, because the dialog's state may be gone when the
    // answer comes and the numbers in the text are checked against the page that was sent.
    summarySender = std::make_unique<DnaSummarySender> (
        TonvikWeb::dnaSummary(), requestFor (state),
        [weakFlow, page, requestFilter] (int status, const juce::String& answer)
        {
            if (auto flow = weakFlow.lock())
                (*flow)->take (status, answer, page, requestFilter);
        });
    // Comes after summarySender is set, since refresh shows the writing state for a sender that
    // exists.
    refresh (requestFilter);
}

void DnaSummaryFlow::take (int status, const juce::String& answer, const juce::var& page, const DnaFilter& requestFilter)
{
    summarySender.reset();
    const auto key = DnaSummaryStore::filterKey (requestFilter);
    // No request is running from here on; with the key and the sender cleared, refresh below can
    // leave the writing state.
    sendingKey.clear();

    const auto parsed = juce::JSON::parse (answer);
    // Done for every status, so an answer that reports a failure can still update the quota.
    quotaState.take (parsed);
    showQuota();

    juce::String failure;
    if (status == 200)
    {
        // Counted for each answer with status 200, even when the text is rejected below.
        if (hooks.countUsage)
            hooks.countUsage();
        const auto text = DnaSummaryCheck::parse (answer);
        // Two checks in turn: the answer must have the expected form, and its numbers must be
        // plausible for the page that was sent. A rejected text is not stored.
        if (text && DnaSummaryCheck::numbersPlausible (*text, page))
        {
            DnaSummaryStore::Entry entry;
            entry.filter = key;
            entry.language = language;
            entry.mode = parsed.getProperty ("mode", "overview").toString();
            entry.written = juce::Time::getCurrentTime();
            entry.text = *text;
            if (! DnaSummaryStore::save (storeFile, entry))
                juce::Logger::writeToLog ("Music DNA | summary not saved");
            juce::Logger::writeToLog ("Music DNA | summary shown | " + entry.mode);
        }
        else
        {
            juce::Logger::writeToLog (juce::String ("Music DNA | summary rejected | ") + (text ? "numbers" : "form"));
            failure = TRANS ("The description was not reliable. Please try again.");
        }
    }
    else
    {
        juce::Logger::writeToLog ("Music DNA | summary failed | " + juce::String (status));
        if (status == 0)
            failure = TRANS ("No connection to the Tonvik server. Please check your internet connection.");
        else if (status == 429)
            failure = withPlaceholders (TRANS ("You have used today's 5 descriptions. The next one is possible from TIME."),
                                        { { "TIME", nextDayTime (juce::Time::getCurrentTime()) } });
        else if (status == 503)
            failure = TRANS ("Too many descriptions were requested today. Please try again tomorrow.");
        else
            failure = TRANS ("The description service did not answer. Please try again in a moment.");
    }
    if (failure.isNotEmpty())
    {
        // Tied to the filter of the request. If the user has moved on to another filter meanwhile,
        // the message waits and appears on returning to this one.
        messageKey = key;
        message = failure;
    }
    // Redraws the filter shown now, which need not be the one of the request.
    refresh (filter);
}

//==============================================================================
void DnaSummaryFlow::refresh (const DnaFilter& which)
{
    // Remembered for take, which has to redraw whatever filter is on screen when an answer
    // arrives.
    filter = which;
    const auto key = DnaSummaryStore::filterKey (which);

    MusicDnaSummaryView view;
    // A running request hides any message, and a message hides the stored text, until send clears
    // the message.
    if (summarySender != nullptr && sendingKey == key)
    {
        view.state = MusicDnaSummaryView::writing;
    }
    else if (messageKey == key && message.isNotEmpty())
    {
        view.state = MusicDnaSummaryView::message;
        view.messageText = message;
    }
    else
    {
        view.text = textFor (which);
        // The headline decides: a text without one counts as nothing stored and is emptied, so no
        // fragment of it reaches the view.
        view.state = view.text.headline.isNotEmpty() ? MusicDnaSummaryView::stored : MusicDnaSummaryView::nothing;
        if (view.state == MusicDnaSummaryView::nothing)
            view.text = {};
    }
    if (hooks.showSummary)
        hooks.showSummary (view);

    // Only a dialog the user opened asks the service; showing the tab sends nothing.
    showQuota();
}

void DnaSummaryFlow::askQuota()
{
    // One query at a time; a call during a running query relies on the answer already on its way.
    if (quotaSender != nullptr)
        return;
    const Weak weakFlow = alive;
    const auto sendsAtQuery = quotaState.sends;
    quotaSender = std::make_unique<DnaSummarySender> (
        TonvikWeb::dnaSummaryLeft(), "{}",
        [weakFlow, sendsAtQuery] (int status, const juce::String& answer)
        {
            auto flow = weakFlow.lock();
            if (flow == nullptr)
                return;
            auto& self = **flow;
            self.quotaSender.reset();
            // A failed query leaves the last known number in place.
            if (status == 200)
                self.quotaState.takeLeft (juce::JSON::parse (answer), sendsAtQuery);
            self.showQuota();
        });
}

void DnaSummaryFlow::showQuota()
{
    const auto now = juce::Time::getCurrentTime();
    const auto left = quotaState.left (now);

    // With nothing left, one timer waits for the reset; the flag keeps the many calls of this
    // method from starting more.
    if (left && *left == 0 && ! wakeUpArmed)
    {
        wakeUpArmed = true;
        const auto d = quotaState.resetsAt.toMilliseconds() - now.toMilliseconds();
        // Adds a second, so that the reset has passed when the timer fires, and waits a day at
        // most: 5000 ms to go gives 6000, a reset already past gives 1000, and anything from
        // 86399000 up gives 86400000, which fits an int.
        const int delay = d < 0 ? 1000 : (d < dayMs - 1000 ? (int) d + 1000 : (int) dayMs);
        const Weak weakFlow = alive;
        juce::Timer::callAfterDelay (delay,
                                     [weakFlow]
                                     {
                                         auto flow = weakFlow.lock();
                                         if (flow == nullptr)
                                             return;
                                         auto& self = **flow;
                                         // Cleared before showQuota, which can then arm the next
                                         // timer if the quota is still 0.
                                         self.wakeUpArmed = false;
                                         // Asks the service again just for an open dialog;
                                         // otherwise the display is worked out anew from what is
                                         // known.
                                         if (self.open != nullptr)
                                             self.askQuota();
                                         self.showQuota();
                                     });
    }

    const auto count = left ? juce::String (*left) : juce::String();
    if (hooks.describeNote)
        hooks.describeNote (left ? withPlaceholders (TRANS ("COUNT left"), { { "COUNT", count } }) : juce::String());

    if (auto shown = panel.lock())
    {
        // An unknown quota empties both lines, so no outdated number stays on the panel.
        if (! left)
            shown->setQuota ({}, {});
        else
            shown->setQuota (*left == 0 ? TRANS ("No descriptions left today")
                                        : withPlaceholders (TRANS ("COUNT of 5 descriptions left today"), { { "COUNT", count } }),
                             withPlaceholders (TRANS ("New ones from TIME"), { { "TIME", quotaState.resetTime() } }));
        // The quota is part of mayAccept, so Send may become possible or impossible with the new
        // number.
        acceptMayHaveChanged();
    }
}

// Affects an open dialog and not a request already sent. The mark is not taken back: the dialog's
// figures belong to the old library, so it has to be opened again.
void DnaSummaryFlow::libraryChanged()
{
    if (open == nullptr)
        return;
    open->libraryChanged = true;
    // Cards still being read would belong to the old library, so their job is dropped.
    open->extrasJob.reset();
    update (*open);
}
