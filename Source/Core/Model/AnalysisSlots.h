#pragma once

#include "Core/Analysis/Uses/UseLocation.h"
#include "Core/AudioFiles/AudioHeader.h"
#include "Core/DawTree/DawNode.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/Music/RepeatedRecordLists.h"
#include "Core/Model/SampleAnalysis.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Sounding notes a clip's stored notes, expressions and similarity features may hold. */
inline constexpr std::size_t maxStoredSoundingNotes = 200000;

/** The values of a sample that its path alone gives: tempo and key from the file name and the
    name's labels. The header values stay "nicht gerechnet" until the audio file is read. */
SampleAnalysis sampleAnalysisFromName (std::string_view path);

/** Adds the samples of instruments to a converted project: paths the clips do not use yet get
    their `sampleAnalyses` entry; `instrumentSamples` is replaced by `samples`. */
void addInstrumentSamples (Project& project, std::vector<InstrumentSample> samples);

/** Adds to outer clip `clip` the file at `path` as an audio content the clip keeps without
    playing it (`keptFileContentId`), marked external, with the duration, rate and channels of
    its header when that read, and the path's `sampleAnalyses` entry when the project has none
    yet. */
void addKeptFile (Project& project, std::size_t clip, const std::string& path, const std::optional<AudioHeader>& header);

namespace tomodel
{
/** Fills the computed values of a converted project: one ClipAnalysis per outer clip (what
    it plays at `uses[i]`, a switched-off clip as if it were on), the song key, one entry per
    distinct audio path and the calculations of the project's source format. `uses` holds one
    location per outer clip, in clip order. Track curves a clip's own curves hide are reported
    as tonvik::finding ("spur_kurve_nicht_uebernommen"). Calling it twice appends a second set.
    `lists`, when given, knows the tree's record lists from the clips' conversion. */
void addAnalysis (Project& project, const DawNode& root, const std::vector<UseLocation>& uses,
                  std::string& findings, bool& first, RecordListIndex* lists = nullptr);
} // namespace tomodel
} // namespace tonvik
