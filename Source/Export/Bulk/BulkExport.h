#pragma once

#include "Export/Run/StopCheck.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

/** The bulk export of MIDI, audio, samples and masters of many library projects into one new
    folder "Tonvik Export" beside a report of what was written and what was not. Nothing is
    visible under its final name before it is complete, nothing overwrites anything (a taken
    name gets a bracketed number), and nothing that could not be written goes unlisted. */
namespace tonvik
{
/** One project chosen for export. */
struct BulkExportProject
{
    juce::String uid;

    /** The master audio file the user chose; empty for the automatic choice. */
    juce::String masterFile;

    /** The project's row id; below 1 when unknown. */
    std::int64_t projectId = 0;
};

struct BulkExportOptions
{
    /** MIDI clips in clips mode, MIDI tracks in tracks mode. */
    bool midi = false;
    /** The project's samples, in clips mode. */
    bool samples = false;
    /** The project's master audio file. */
    bool masters = false;
    /** One folder per project, else everything in one folder with the project's name before each file's. */
    bool folderPerProject = false;
    /** Tracks mode: one MIDI and one audio file per track from bar 1; clips mode otherwise. */
    bool tracks = false;
    /** Tracks mode: all MIDI tracks in one file too. */
    bool midiInOneFile = false;
    /** Tracks mode: the audio tracks. */
    bool audioTracks = false;
};

/** One thing that was not written, and why. */
struct BulkExportMiss
{
    juce::String projectUid;
    juce::String projectName;
    /** The project file's full path. */
    juce::String projectPath;
    /** A file name, "MIDI tracks", "Audio tracks", "Master", an item of the export plan, or empty. */
    juce::String item;
    juce::String reason;
};

/** What a bulk export wrote, counted, and what it missed, in the order met. */
struct BulkExportTally
{
    /** Projects whose rows were read and whose folder exists. */
    std::int32_t projects = 0;
    std::int32_t midiFiles = 0;
    std::int32_t samples = 0;
    std::int32_t masters = 0;
    /** Notes left out because a MIDI file cannot hold them (their key, velocity, channel,
        place or length). */
    std::int32_t notesSkipped = 0;
    /** Notes of muted clips that the MIDI track files leave out. */
    std::int32_t mutedNotesLeftOut = 0;
    std::int32_t notesWithoutVelocity = 0;
    std::int32_t midiTrackFiles = 0;
    std::int32_t audioTrackFiles = 0;
    std::int32_t curveValuesLeftOut = 0;
    std::int32_t expressionNotesLeftOut = 0;
    std::int32_t unknownChannelCurves = 0;
    std::vector<BulkExportMiss> misses;

    /** What was written other than the project holds it, the reason saying how; in the order met. */
    std::vector<BulkExportMiss> adjustments;

    /** Projects asked for of which the tracks mode wrote nothing: their rows or their plan
        could not be used, or a MIDI or audio file failed. */
    std::int32_t projectsFailed = 0;

    /** A read found the library damaged: the export ends there and publishes nothing, and a
        miss of the run itself (no uid) says so in the words a single export uses. */
    bool libraryDamaged = false;
};

/** Exports one project into `exportRoot` as the options say, adding to `tally`; every failure
    becomes a miss, nothing throws, and a damaged library sets `tally.libraryDamaged`. `onName`
    receives the project's display name once its rows are read; `onSampleProgress` the running
    sample count and the total (0 and the total first). Reads through `database` on the calling
    thread; asks `stopCheck` before each file. */
void exportProject (TonvikDatabase& database, const BulkExportProject& project, const BulkExportOptions& options,
                    const juce::File& exportRoot, const juce::File& dataFolder, const StopCheck& stopCheck,
                    BulkExportTally& tally, const std::function<void (const juce::String&)>& onName,
                    const std::function<void (int, int)>& onSampleProgress);

/** Publishes "Tonvik export report.txt" into `folder`: the counts, "Export stopped" when
    stopped, under "Adjusted:" each adjustment and under "Not exported:" each miss, below a
    line naming its project; a list without entries has no heading. Returns the report, or an
    empty file (and a log line) when it could not be written, and then sets `error`, when
    given, to why, in the user's language. */
juce::File writeBulkExportReport (const juce::File& folder, const BulkExportTally& tally, bool stopped, juce::String* error = nullptr);

/** The report text with line feeds, every value kept on one line. */
juce::String bulkExportReportText (const BulkExportTally& tally, bool stopped);
} // namespace tonvik
