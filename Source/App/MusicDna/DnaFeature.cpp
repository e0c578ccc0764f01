/*
 * Turns clicks in the Music DNA view into loader requests, and loader results into view data,
 * dialogs and a report. Each request gets a new number in the shared DnaState, and takeDnaFigures
 * drops a result with any other number, so a late answer to an old filter cannot replace a newer
 * one. The stale and loading flags choose between reading the library again and recomputing for a
 * filter. wireDna has to run before the view is used, because it sets the view's callbacks and the
 * services that the other methods call.
 */
#include "App/MusicDna/DnaFeature.h"

#include "App/Settings/DiagnosticReport.h"
#include "App/FileOpening.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/MusicDna/MusicDnaView.h"
#include "UI/MusicDna/MusicDnaUndatedBox.h"
#include "Library/Writing/ProjectUserData.h"
#include "MusicDna/DnaYearRows.h"
#include "UI/Widgets/TonvikDialog.h"
#include "ViewModel/PlaceholderText.h"

namespace
{
juce::String decimal (std::uint64_t n)
{
    return juce::String ((juce::uint64) n);
}

// Holds counts and no song or project names, so the log tells how much was read without telling
// what.
juce::String loadLine (const DnaFigures& figures)
{
    return "Music DNA | projects " + decimal (figures.projectCount) + " | songs " + decimal (figures.songCount)
           + " | look foreign " + decimal (figures.foreignLookingSongs) + " | excluded " + decimal (figures.excludedProjects)
           + " | year dated " + decimal (figures.datedSongs) + " plausible " + decimal (figures.plausibleSongs) + " unsure "
           + decimal (figures.unsureSongs) + " | periods " + decimal (figures.periods.size());
}
} // namespace

DnaFeature::DnaFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, MusicDnaView& view, juce::Component& parent,
                        Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), dnaView (view), dialogParent (parent), hooks (std::move (hooksToUse))
{
}

DnaFeature::~DnaFeature()
{
    stop();
}

void DnaFeature::stop()
{
    dna.loader.reset();
    dna.summary.reset();
}

void DnaFeature::tabShown()
{
    if (dna.stale)
    {
        if (! dna.loading)
            loadDna();
    }
    else if (dna.services.refreshSummary)
        dna.services.refreshSummary (dna.filter);
}

//==============================================================================
void DnaFeature::loadDna()
{
    // Stays true until takeDnaFigures accepts figures, so a failed read is tried again by the next
    // tabShown.
    dna.stale = true;
    dnaView.setLoading (true);
    // The new number outdates every earlier request: with request 4 still running, this read
    // becomes 5, and figures that arrive for 4 are dropped.
    ++dna.request;
    dna.loading = true;
    makeDnaLoader();
    dna.loader->load (dna.request, dna.filter);
}

void DnaFeature::makeDnaLoader()
{
    if (dna.loader != nullptr)
        return;
    juce::WeakReference<DnaFeature> self (this);
    dna.loader = std::make_unique<DnaLoader> (
        library.databaseFile(),
        [self] (std::int32_t request, std::shared_ptr<const DnaFigures> figures, juce::String error)
        {
            if (self != nullptr)
                self->takeDnaFigures (request, std::move (figures), error);
        });
}

void DnaFeature::setDnaFilter (DnaFilter filter)
{
    dna.filter = std::move (filter);
    // Without a loader nothing has been read yet, and stale figures with no read under way need
    // the database as well. While a read is running, stale and loading are both true, so the
    // filter goes straight to the loader under a new number and the read's own result is dropped.
    if (dna.loader == nullptr || (dna.stale && ! dna.loading))
    {
        // Without a library the filter waits for the first load.
        if (library.isOpen())
            loadDna();
        return;
    }
    ++dna.request;
    dna.loading = true;
    dna.loader->setFilter (dna.request, dna.filter);
}

void DnaFeature::takeDnaFigures (std::int32_t request, std::shared_ptr<const DnaFigures> figures, const juce::String& error)
{
    // An outdated result must not clear loading, which by now may describe a newer request.
    if (request != dna.request)
        return;
    dna.loading = false;

    if (error.isNotEmpty() || figures == nullptr)
    {
        // The figures stay stale, so the next showing or filter change reads again.
        juce::Logger::writeToLog ("Music DNA | " + error);
        dnaView.setError (TRANS ("Music DNA could not be read. Details are in the log."));
        return;
    }

    dna.stale = false;
    juce::Logger::writeToLog (loadLine (*figures));
    dnaView.setData (musicDnaViewData (*figures));
    // The move empties the parameter, so the log and the view use it before this line and the year
    // rows below read dna.figures.
    dna.figures = std::move (figures);
    if (dna.services.refreshSummary)
        dna.services.refreshSummary (dna.filter);
    if (auto box = dna.undatedBox.lock())
        box->setSongs (dnaYearRows (*dna.figures));
}

void DnaFeature::markDnaStale()
{
    dna.stale = true;
    if (dna.services.libraryChanged)
        dna.services.libraryChanged();
    // A result still on its way belongs to the library before the change.
    ++dna.request;
    // takeDnaFigures returns early for the outdated result and would not clear this flag; left
    // true, it would keep tabShown from starting a read.
    dna.loading = false;

    // A hidden tab, a running tour or a closed library puts the read off; the stale flag makes
    // tabShown do it later.
    if (dnaView.isVisible() && ! hooks.tourRunning() && library.isOpen())
        loadDna();
    else
        dnaView.setLoading (false);
}

//==============================================================================
void DnaFeature::wireDna()
{
    // Comes first, so that the services exist before a view callback can ask for them.
    makeDnaSummary();

    // Changes a copy and passes it to setDnaFilter, so each callback below touches just its own
    // part of the filter and the other parts carry over.
    auto withFilter = [this] (std::function<void (DnaFilter&)> change)
    {
        auto filter = dna.filter;
        change (filter);
        setDnaFilter (std::move (filter));
    };

    dnaView.onDawClicked = [withFilter] (const juce::String& key)
    {
        withFilter ([key = key.toStdString()] (DnaFilter& filter)
                    {
                        // A click toggles: erase gives 0 when the key was not chosen, and then the
                        // key is added; otherwise the erase was the whole change.
                        if (filter.daws.erase (key) == 0)
                            filter.daws.insert (key);
                    });
    };
    dnaView.onDawCleared = [withFilter] { withFilter ([] (DnaFilter& filter) { filter.daws.clear(); }); };
    dnaView.onFoldersChosen = [withFilter] (juce::StringArray folders)
    {
        withFilter ([folders] (DnaFilter& filter)
                    {
                        filter.folders.clear();
                        for (const auto& folder : folders)
                            filter.folders.insert (folder.toStdString());
                    });
    };
    dnaView.onYearsChosen = [withFilter] (std::optional<std::int32_t> from, std::optional<std::int32_t> to)
    {
        withFilter ([from, to] (DnaFilter& filter)
                    {
                        filter.fromYear = from;
                        filter.toYear = to;
                    });
    };
    dnaView.onFavouritesOnly = [withFilter] (bool on)
    { withFilter ([on] (DnaFilter& filter) { filter.favoritesOnly = on; }); };
    dnaView.onClearFilters = [this] { setDnaFilter ({}); };
    dnaView.onSetYears = [this] { showDnaUndated(); };
    dnaView.onFilterWidthChanged = [this] (int width) { settings.writeText ("music_dna_filter_width", juce::String (width)); };
    dnaView.onExportReport = [this] { exportDna(); };
    dnaView.onDescribe = [this]
    {
        // Both flags must be clear, since otherwise dna.figures may still belong to the previous
        // filter or library.
        if (! dna.loading && ! dna.stale && dna.services.describe)
            dna.services.describe (dna.figures);
    };
}

//==============================================================================
void DnaFeature::exportDna()
{
    if (dna.figures == nullptr || ! dna.services.writeReport)
        return;

    juce::String error;
    const auto file = dna.services.writeReport (DiagnosticReport::downloadsFolder(), musicDnaViewData (*dna.figures),
                                                juce::Time::getCurrentTime(), dna.filter, error);
    dna.lastReport = file;

    if (file == juce::File())
    {
        juce::Logger::writeToLog ("Music DNA | report not written | " + error);
        TonvikDialog::Options options;
        options.title = TRANS ("Export report");
        options.message = TRANS ("The report could not be saved. Details are in the log.");
        options.acceptText = TRANS ("Close");
        TonvikDialog::show (&dialogParent, options, [] (bool) {});
        return;
    }

    juce::Logger::writeToLog ("Music DNA | report written | " + file.getFullPathName());
    // Copied, because the callbacks below can run after the controller has gone: revealing the
    // folder needs the file and the opener, not the controller.
    const auto opener = dna.opener;
    FileOpening::tryOpen (
        file,
        [self = juce::WeakReference<DnaFeature> (this), file, opener] (bool opened)
        {
            if (opened || self == nullptr)
                return;
            TonvikDialog::Options options;
            options.title = TRANS ("Export report");
            options.message = withPlaceholders (
                TRANS ("The report was saved in your Downloads folder as NAME, but the browser did not open."),
                { { "NAME", file.getFileName() } });
            options.acceptText = TRANS ("Show in folder");
            options.cancelText = TRANS ("Close");
            TonvikDialog::show (&self->dialogParent, options,
                                [file, opener] (bool reveal)
                                {
                                    if (reveal)
                                        FileOpening::reveal (file, opener);
                                });
        },
        opener);
}

//==============================================================================
void DnaFeature::showDnaUndated()
{
    if (dna.figures == nullptr)
        return;

    auto box = std::make_shared<MusicDnaUndatedBox> (dnaYearRows (*dna.figures));
    box->onYears = [self = juce::WeakReference<DnaFeature> (this)] (std::vector<YearRequest> changes)
    {
        if (self != nullptr)
            self->setDnaYears (std::move (changes));
    };
    dna.undatedBox = box;

    TonvikDialog::Options options;
    options.title = TRANS ("Years of your songs");
    options.message = TRANS ("The Music DNA places every song in a year. A year set by hand comes first and applies to every "
                             "version of the song. Each change is saved right away.");
    if (dna.filter.fromYear || dna.filter.toYear)
        options.message << "\n" << TRANS ("A year filter is on. A song may leave this list when its new year is outside the filter.");
    options.acceptText = TRANS ("Close");
    options.dismissable = true;
    options.extra = box;
    options.width = 780;
    TonvikDialog::show (&dialogParent, options, [] (bool) {});
}

void DnaFeature::setDnaYears (std::vector<YearRequest> changes)
{
    // A year out of range drops that change alone and the others go on. A change without a year
    // passes the check, because it removes the year set by hand.
    std::vector<YearRequest> valid;
    for (auto& change : changes)
    {
        if (change.year && ! MusicDnaUndatedList::validYear (juce::String (*change.year)))
        {
            juce::Logger::writeToLog ("Music DNA | year not set, out of range | " + juce::String (*change.year));
            continue;
        }
        valid.push_back (std::move (change));
    }
    if (valid.empty())
        return;

    // The job holds its own copy of the changes and does not touch the controller, so it does not
    // depend on the controller's lifetime.
    hooks.postUserData (
        [valid] (TonvikDatabase& writer)
        {
            // Read once, so everything written by this job carries the same time. A song with
            // three project uids is written three times, with one year and one time.
            const auto now = juce::Time::currentTimeMillis();
            for (const auto& change : valid)
                for (const auto& uid : change.projectUids)
                    if (auto error = ProjectUserData::setUserYear (writer, uid, change.year, now); error.isNotEmpty())
                        return error;
            return juce::String();
        },
        [self = juce::WeakReference<DnaFeature> (this)] (bool ok, const juce::String& error)
        {
            if (! ok)
            {
                juce::Logger::writeToLog ("Music DNA | year not set | " + error);
                return;
            }
            // Comes after a successful write, so whoever reads the library again finds the new
            // years in it.
            if (self != nullptr)
                self->hooks.libraryChanged();
        });
}
