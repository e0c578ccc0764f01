#pragma once

#include "Library/Queries/Arrangement/ArrangementAudioQuery.h"
#include "ViewModel/Pictures/WaveSlice.h"

#include <cstdint>
#include <map>
#include <vector>

class ProjectViewModel;

/** The parts of its sample file that each audio clip of the arrangement plays, by clip id:
    one slice per section whose place in the file is known, as fractions of the clip and
    seconds of the file. A clip that plays the audio of several inner clips, or whose use
    cannot be worked out, gets no entry; a later clip of the same id replaces an earlier one.
    A tempo that does not read counts as 120 BPM. Pure. */
std::map<std::int64_t, std::vector<WaveSlice>> arrangementWaveSlices (const std::vector<TonvikQueries::ArrangementAudioClip>& clips,
                                                                       const juce::String& tempo, bool tempoAutomated);

/** Reads the project's arrangement audio on a connection of its own and gives the model's
    clip bars their slices. A failed read is logged and leaves the bars as they are. */
void loadArrangementWaveSlices (const juce::File& databaseFile, std::int64_t projectId, const juce::String& tempo,
                                bool tempoAutomated, ProjectViewModel& model);
