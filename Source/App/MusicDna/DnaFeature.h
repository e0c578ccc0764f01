#pragma once

#include "App/MusicDna/DnaState.h"
#include "Library/Writing/WriteQueue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

class AppConfig;
class MusicDnaView;
class SettingsWindow;
class TonvikLibrary;
struct YearRequest;

/** The Music DNA tab: loads the figures when the tab is shown and the library changed,
    recomputes them for every filter, shows them, writes the report, describes the music and
    lets the user set song years. Message thread only. */
class DnaFeature
{
public:
    /** What the Music DNA asks of the rest of the program. */
    struct Hooks
    {
        std::function<bool()> tourRunning;
        /** Posts a job of the user's own data (see MainContent::postUserData). */
        std::function<void (WriteQueue::Job, WriteQueue::Completion)> postUserData;
        /** The songs' years changed in the library: every reader of it is stale. */
        std::function<void()> libraryChanged;
        std::function<void (const juce::String& key, int n)> countUsage;
        /** The stored sample-names setting changed: an open Settings window follows. */
        std::function<void (bool on)> sampleNamesChanged;
    };

    /** dialogParent shows the report's and the years' dialogs. */
    DnaFeature (TonvikLibrary& library, AppConfig& settings, MusicDnaView& view, juce::Component& dialogParent, Hooks hooks);
    ~DnaFeature();

    /** Lets go of the loader and the description flow; nothing calls back afterwards. */
    void stop();

    /** Connects the view's callbacks and makes the description flow. */
    void wireDna();
    /** The tab was shown with an open library: stale figures load, current ones refresh their
        description. */
    void tabShown();

    /** Reads the library again and computes the figures of the current filter. */
    void loadDna();
    /** Makes the filter current and asks for its figures; only a changed library is read. */
    void setDnaFilter (DnaFilter filter);
    /** A loader's result; one of an older request is dropped. */
    void takeDnaFigures (std::int32_t request, std::shared_ptr<const DnaFigures> figures, const juce::String& error);
    /** The library changed: the figures are stale and load again at once only while shown. */
    void markDnaStale();
    /** Writes the report into the Downloads folder and opens it in the browser. */
    void exportDna();
    /** The "Years of your songs" dialog. */
    void showDnaUndated();
    /** Writes the years the user set or removed, each for every version of its song. */
    void setDnaYears (std::vector<YearRequest> changes);
    /** The note beside the describe button. */
    void setDnaDescribeNote (const juce::String& note);
    /** The Settings window's sample-names switch. */
    void wireDnaSummarySettings (SettingsWindow& window);
    /** "dna_summary.sample_names" reads "1". */
    bool dnaSampleNamesOn();

    DnaState& dnaStateForTest() noexcept { return dna; }

private:
    void makeDnaLoader();
    /** The description flow and what it calls back. */
    void makeDnaSummary();

    TonvikLibrary& library;
    AppConfig& settings;
    MusicDnaView& dnaView;
    juce::Component& dialogParent;
    Hooks hooks;
    DnaState dna;

    JUCE_DECLARE_WEAK_REFERENCEABLE (DnaFeature)
    JUCE_DECLARE_NON_COPYABLE (DnaFeature)
};
