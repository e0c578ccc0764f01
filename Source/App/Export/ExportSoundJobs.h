#pragma once

#include "App/HeldJob.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/ExportInstrumentChoice.h"
#include "Plugins/ExportSounds/SoundSources.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ExportSoundState;

/** Starts `body` on a job of its own ("Export sound read") kept in the state's job list; once it
    is done the list forgets every job whose thread has ended. Message thread. */
void startExportSoundJob (const std::shared_ptr<ExportSoundState>& state, std::function<void()> body);

/** The library projects that play an instrument, with the MIDI tracks of the export to give it. */
struct SoundProjectList
{
    std::uint64_t generation = 0;
    /** The library's or the query's error; empty on success. */
    juce::String error;
    /** -1 while unknown. */
    int midiTrackCount = -1;
    std::vector<tonvik::SoundSourceProject> projects;
};

/** The projects of a VST3 or CLAP instrument (none for any other) and the MIDI track count of
    the target projects, on a read-only connection of its own. Blocking. */
SoundProjectList readSoundProjectList (const juce::File& databaseFile, const tonvik::ExportInstrumentChoice& instrument,
                                       const std::vector<std::int64_t>& targetProjectIds);

/** The tracks of the projects that hold notes, in their own clips or in inner clips, and play no
    instrument of their own; -1 when the list is empty, holds an id below 1, or the count cannot
    be read. */
int countExportMidiTracks (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds);

/** One track's instrument settings as read for the export sound choice. */
struct SoundPresetRead
{
    std::vector<std::uint8_t> state;
    juce::String error;
    juce::String projectName, trackName;
    std::int64_t projectId = 0, trackId = 0;
    std::uint64_t generation = 0;
};

/** The track's settings for a VST3 or CLAP instrument; empty settings and no error for any other.
    Stops early once `cancel` is set. Blocking. */
SoundPresetRead readSoundPreset (const tonvik::SoundSourceProject& project, const tonvik::SoundSourceTrack& track,
                                 const tonvik::ExportInstrumentChoice& instrument, const std::atomic<bool>* cancel);
