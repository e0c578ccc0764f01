/*
 * Turns a project's audio clips into waveform slices and hands them to the project's view model.
 * The loading function queries the clips, runs them through the pure conversion and sets the
 * result in one call, so the model gets the whole map or, after a failed read, nothing.
 */
#include "ViewModel/ArrangementWaveSlices.h"

#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Music/Ticks.h"
#include "ViewModel/Project/ProjectPageModel.h"

std::map<std::int64_t, std::vector<WaveSlice>> arrangementWaveSlices (const std::vector<TonvikQueries::ArrangementAudioClip>& clips,
                                                                       const juce::String& tempo, bool tempoAutomated)
{
    const std::optional<std::string> playTempo = tonvik::tempoBpm (tempo.toStdString()).known ? tempo.toStdString()
                                                                                               : std::string ("120");
    std::map<std::int64_t, std::vector<WaveSlice>> slices;
    for (const auto& clip : clips)
    {
        if (clip.severalInside)
            continue;
        const auto use = tonvik::audioAsUsed (clip.clip, playTempo, tempoAutomated);
        // The negated comparison also turns away a NaN length, so the divisions below have a
        // positive divisor.
        if (! use.known || ! (use.value.length > 0.0) || use.value.sections.empty())
            continue;
        std::vector<WaveSlice> clipSlices;
        // In a clip of length 8, a section from 2 to 4 becomes a slice from 0.25 to 0.5; the
        // source bounds are passed on unscaled.
        for (const auto& section : use.value.sections)
            if (section.certainty != tonvik::AudioCertainty::unknown)
                clipSlices.push_back ({ section.timelineStart / use.value.length, section.timelineEnd / use.value.length,
                                        section.sourceStart, section.sourceEnd });
        // A clip whose sections are all of unknown certainty still gets an entry, with an empty
        // list.
        slices[clip.clipId] = std::move (clipSlices);
    }
    return slices;
}

void loadArrangementWaveSlices (const juce::File& databaseFile, std::int64_t projectId, const juce::String& tempo,
                                bool tempoAutomated, ProjectViewModel& model)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    std::vector<TonvikQueries::ArrangementAudioClip> clips;
    if (const auto error = TonvikQueries::loadArrangementAudio (databaseFile, projectId, clips, 0); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Arrangement | wave slices not loaded | " + error);
        return;
    }
    model.setArrangementWaveSlices (arrangementWaveSlices (clips, tempo, tempoAutomated));
    juce::Logger::writeToLog ("Arrangement | wave slices | clips " + juce::String (clips.size()) + " | ms "
                              + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)));
}
