/*
 * Turns the open project's sample rows into probe requests and later spreads the finished results
 * over the sample, instrument, arrangement and session views. requestWaveforms opens a round and
 * collectWaveforms, called repeatedly, drains it; both use waveformGeneration, so results of an
 * earlier round are not asked for. waveformsPending makes collecting return at once when no round
 * is under way.
 */
#include "App/Playback/PlaybackFeature.h"

#include "App/OpenProject.h"
#include "App/Playback/DragOutFeature.h"
#include "Audio/Devices/AudioSetup.h"
#include "Audio/Players/ClipPlayer.h"
#include "Audio/Players/SamplePlayer.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "UI/Library/LibraryView.h"
#include "ViewModel/Project/ProjectPageModel.h"

// The open project's waveforms: every present sample is queued on
// the waveform probe under a new generation, and the poll timer moves finished pictures into
// the page model and its views.

void PlaybackFeature::requestWaveforms (const TonvikQueries::ProjectViewRows& rows)
{
    if (sampleProbe == nullptr)
        sampleProbe = std::make_unique<tonvik::WaveformProbe> (library.databaseFile().getSiblingFile ("wavecache"));
    // The generation is raised before anything is submitted, as the same number must go with each
    // submit and with the later resultFor calls.
    sampleProbe->reload (++waveformGeneration);
    openProjectState.waveformRequests.clear();

    const juce::File projectFile (juce::String::fromUTF8 (rows.meta.path.c_str()));
    for (const auto& sample : rows.samples)
    {
        if (sample.missing)
            continue;
        tonvik::WaveformProbe::Request request;
        request.project = projectFile;
        request.lookupKey = juce::String (sample.id);
        request.cacheKey = sample.sampleKey;
        request.path = sample.path;
        request.onDisk = sample.external == "true";
        if (! sample.archive.empty())
        {
            // Inside an archive the path goes on after the archive's own path and a separator.
            if (sample.path.size() <= sample.archive.size() + 1)
                continue;
            // For the archive "/a/b.zip" (8 characters) and the path "/a/b.zip/kick.wav", substr
            // (9) leaves "kick.wav". A path of 9 characters or fewer names no entry and was
            // skipped above.
            request.project = juce::File (juce::String::fromUTF8 (sample.archive.c_str()));
            request.path = sample.path.substr (sample.archive.size() + 1);
            request.onDisk = false;
        }
        sampleProbe->submit (waveformGeneration, request);
        openProjectState.waveformRequests[request.lookupKey] = request;
    }
    // Also true when each sample was skipped; collectWaveforms then clears it on its first pass
    // that finds nothing open. It is set before updateTimer so that the hook meets the new state.
    waveformsPending = ! rows.samples.empty();
    hooks.updateTimer();
}

void PlaybackFeature::collectWaveforms()
{
    if (sampleProbe == nullptr || ! waveformsPending)
        return;
    // Must be read before the results are fetched. If the last request finished between the loop
    // and a later check, the check would say nothing is open, pending would be cleared and that
    // picture would never be collected. Read first, it costs one extra pass at most.
    const bool open = sampleProbe->hasOpen (waveformGeneration);

    bool changed = false;
    // setSampleResult stands left of the || so that it runs for each result; the other way round,
    // the first change would short-circuit the rest.
    for (const auto& uid : pageModel.waitingSampleUids())
        if (const auto result = sampleProbe->resultFor (waveformGeneration, uid))
            changed = pageModel.setSampleResult (uid, *result) || changed;

    if (changed)
    {
        auto& page = libraryView.projectDetail();
        page.samplesView().setRows (pageModel.samples());
        // The instruments are rebuilt from the updated samples before their view is given them.
        pageModel.setInstruments();
        page.instrumentsView().updateData (pageModel.instruments());
        for (const auto& sample : pageModel.samples())
            if (sample.wavePicture != nullptr && ! sample.wavePicture->points.empty())
            {
                const auto id = sample.uid.getLargeIntValue();
                page.arrangementView().setSampleWaveform (id, sample.wavePicture);
                page.sessionView().setSampleWaveform (id, sample.wavePicture);
            }
    }
    waveformsPending = open;
}

void PlaybackFeature::wireInstrumentPads()
{
    auto& pads = libraryView.projectDetail().instrumentsView();
    pads.onPlaySample = [this] (std::int64_t sampleId) { toggleSamplePlayback (juce::String (sampleId), std::nullopt); };
    pads.onDragSample = [this] (std::int64_t sampleId)
    {
        const auto uid = juce::String (sampleId);
        auto& view = libraryView.projectDetail().instrumentsView();
        // The failure callback holds its own copy of uid and fetches the view again, so it needs
        // none of this handler's locals.
        drags.dragSample (uid, view, [this, uid] (const juce::String& failure)
        {
            pageModel.setDragFailure (uid, failure);
            libraryView.projectDetail().instrumentsView().updateData (pageModel.instruments());
        });
    };
}
