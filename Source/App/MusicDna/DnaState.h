#pragma once

#include "App/MusicDna/DnaSummaryFlow.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/DnaLoader.h"
#include "MusicDna/DnaViewModel.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <memory>

class MusicDnaUndatedBox;

/** What the report and the description flow offer the Music DNA slice; each is set by its own
    feature, and one that is not set does nothing. */
struct DnaServices
{
    /** Writes the report of the view data into the folder and gives the file; an empty file
        with `error` set when it failed. The filter picks the stored description to include. */
    std::function<juce::File (const juce::File& folder, const MusicDnaViewData& data, juce::Time time,
                              const DnaFilter& filter, juce::String& error)>
        writeReport;

    /** The description state shown for the filter. */
    std::function<void (const DnaFilter& filter)> refreshSummary;
    std::function<void (std::shared_ptr<const DnaFigures> figures)> describe;

    /** An open description dialog hears that the library changed. */
    std::function<void()> libraryChanged;
};

/** What the Music DNA slice of the main controller keeps. Message thread only. */
struct DnaState
{
    /** Made on first use, kept until the controller goes. */
    std::unique_ptr<DnaLoader> loader;

    /** The figures last delivered without an error. */
    std::shared_ptr<const DnaFigures> figures;

    /** The box of an open "Years of your songs" dialog; the dialog keeps it alive. */
    std::weak_ptr<MusicDnaUndatedBox> undatedBox;

    DnaFilter filter;

    /** Of the newest request; a result of any other is dropped. */
    std::int32_t request = 0;

    /** The figures do not show the current library. */
    bool stale = true;

    /** A request is outstanding. */
    bool loading = false;

    /** The report last written; empty after a failure. */
    juce::File lastReport;

    /** The program that opens the report in the browser and shows its folder. */
    juce::String opener = "xdg-open";

    DnaServices services;

    /** "Describe my music"; made with the controller. */
    std::unique_ptr<DnaSummaryFlow> summary;
};
