/*
 * Builds the sample choice feature for MainContent and forwards two calls to it. The hooks reach
 * back into MainContent through its this pointer, so values such as the open project's uid are
 * looked up at each call instead of being fixed at construction.
 */
#include "App/MainContent.h"

#include "App/Project/SampleChoiceFeature.h"
#include "App/Scan/ScanFeature.h"

std::unique_ptr<SampleChoiceFeature> MainContent::makeSampleChoices()
{
    SampleChoiceFeature::Hooks hooks;
    hooks.openProjectUid = [this] { return openProjectState.uid; };
    hooks.stopOtherPlayback = [this] { stopClipPluginPreview(); };
    hooks.readFiles = [this] (std::vector<juce::File> files) { startScan ({}, true, false, std::move (files), {}); };
    hooks.reloadProjects = [this]
    {
        loadProjects();
        reloadOpenProject();
    };
    // The result is null while there is no scanning object, so a caller has to test the pointer
    // each time.
    hooks.scans = [this] { return scanning != nullptr ? &scanning->queue() : nullptr; };
    return std::make_unique<SampleChoiceFeature> (library, settings, pageModel, libraryView.projectDetail().samplesView(),
                                                  samplePlayer, clipPlayer, projectPathByUid, projectIdByUid,
                                                  std::move (hooks));
}

void MainContent::dropSampleChoiceWork (bool readAgain)
{
    sampleChoices->dropSampleChoiceWork (readAgain);
}

void MainContent::showLocatePlayback()
{
    sampleChoices->showLocatePlayback();
}
