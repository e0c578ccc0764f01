/*
 * Runs the typed words against the stored data and leaves the matching clips in studio.filters for
 * the next update. studioSearchChanged stores the text, searches, updates the studio and records
 * the time and the number of hits.
 */
#include "App/FilterStudio/StudioFeature.h"

#include "Audio/Players/SamplePlayer.h"
#include "FilterStudio/StudioWordSearch.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Project/ProjectDetailView.h"

void StudioFeature::searchStudio()
{
    // Returns before anything is cleared, so the earlier matches stay while the snapshot is stale
    // or loading.
    if (studio.stale || studio.loading)
        return;
    studio.searchFailed = false;

    const auto search = searchStudioWords (library.reader(), studio.searchText, studio.data.searchIndex,
                                           [this] { return host.ensureProjectSearch(); });
    studio.filters.searchActive = search.active;
    // Cleared before the error test, so a failed search leaves no matches of the previous text
    // behind.
    studio.searchMatches.clear();
    studio.filters.searchClipIds.clear();

    if (search.error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Filter studio | search failed | " + search.error);
        studio.searchFailed = true;
        studioView.setError (TRANS ("The filter studio search could not be read. Details are in the log."));
        return;
    }

    studio.searchMatches = search.matches;
    if (search.active)
        studio.filters.searchClipIds = studio.data.model.clipIdsForSearch (studio.searchMatches);

    std::vector<StudioSearchPart> parts;
    for (const auto& part : search.parts)
        parts.push_back ({ part.label, part.text });
    studioView.setSearchParts (std::move (parts));
}

void StudioFeature::studioSearchChanged (const juce::String& text)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    studio.searchText = text;
    searchStudio();
    updateStudio();
    // Covers the search and the update together.
    studioSearchTiming.milliseconds = juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started);
    studioSearchTiming.hits = (int) studio.searchMatches.size();
}
