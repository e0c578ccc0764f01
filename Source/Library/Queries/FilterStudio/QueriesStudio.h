#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Sound/SimilarityFeatures.h"
#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Music/ModelEnums.h"
#include "Core/Music/Value.h"
#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/** The library-wide reads of the Filter studio and its neighbours: every outer clip with its
    stored analysis, project names, similarities, sample keys, note pictures and playback data
    (the snapshot); the places where a clip's music or a sample occurs; and the used sample keys
    with their counts and analyses.

    Every function reads on the connection given, on the caller's thread, clears its outputs
    first and returns an error text, empty on success: the connection's text when a statement
    cannot be prepared, the step's text (TonvikRead::stepError) when a step fails. Rows read
    before a failure stay in the outputs. Nothing is written or retried. The snapshot reads run
    inside the read transaction their caller opens.

    Projects count as removed when their user data has a removal time; the loads leave them out
    unless said otherwise. A stored analysis value counts only when its project records the
    calculation that made it at its current version (currentCalcVersion); where a load reports
    that instead of deciding, it says so. */
namespace TonvikStudioQueries
{
/** Item ids above this are instrument uses: the instrument_samples row id plus this (2^48). */
inline constexpr std::int64_t instrumentItemBase = 281474976710656;

/** The item ids (outer clips and instrument uses) that use each sample row id. */
using ItemsBySample = std::unordered_map<std::int64_t, std::vector<std::int64_t>>;

/** The sample keys behind each item id. */
using KeysByItem = std::unordered_map<std::int64_t, std::vector<std::string>>;

/** A label and the source code of its evidence. */
using Label = std::pair<std::string, std::string>;

struct ProjectName
{
    std::int64_t projectId = 0;

    /** The user's display name, else the title, else the file stem. */
    juce::String name;
    std::string application;

    /** The project file's name without its extension. */
    std::string fileStem;
    std::string artist;
    std::string genre;
    std::string comment;
    std::string sourceFormat;

    /** The name of the folder that holds the project file. */
    std::string folderName;
    std::optional<std::int64_t> dateInFile;
    std::optional<std::int64_t> userYear;
    std::optional<std::int64_t> sourceModified;
    std::string applicationVersion;
};

/** What a note picture of one clip needs. */
struct PictureRow
{
    std::int64_t clipId = 0;

    /** The stored sounding-notes packet; empty when there is none. */
    std::vector<std::uint8_t> usedNotes;
    std::optional<std::int64_t> usedTicks;

    /** Ticks of one bar; absent when the time signature is automated or cannot be read. */
    std::optional<std::int64_t> barTicks;
    juce::String usedNotesReason;

    /** The project records "klingende-noten" and "wie-benutzt" at their current versions. */
    bool notesCurrent = false;
    bool usesCurrent = false;
};

/** What one clip plays. */
struct PlaybackRow
{
    std::vector<std::uint8_t> usedNotes;

    /** The sounding notes with their expressions and curves; absent when nothing usable is
        stored. */
    std::optional<tonvik::UsedExpressions> expressions;
    std::optional<std::int64_t> usedTicks;
    std::string usedNotesReason;

    /** The project's base tempo as stored. */
    std::string tempo;
    std::string usedExpressionsReason;
    bool tempoAutomated = false;
    bool notesCurrent = false;
    bool usesCurrent = false;
    std::string clipName;
    std::string trackName;
};

/** One outer clip of the library with its stored analysis, whatever its calculations. */
struct ClipRow
{
    std::int64_t clipId = 0;
    std::int64_t projectId = 0;
    std::int64_t trackId = 0;
    std::string name;
    std::string trackName;

    /** "notes" when the clip has a notes content, "audio" when all its contents are audio,
        empty without contents. */
    std::string kind;
    std::string application;

    /** The sample of each content that uses one. */
    std::vector<std::int64_t> sampleIds;
    std::optional<std::int64_t> usedTicks;
    std::optional<std::int32_t> pitchLow;
    std::optional<std::int32_t> pitchHigh;
    std::optional<std::string> key;
    std::optional<std::string> fingerprint;
    std::string keyReason;
    std::optional<std::int64_t> keyFits;
    std::optional<std::int64_t> noteCount;
    std::string timeSigNum;
    std::string timeSigDen;
    std::string tempo;
    bool timeSigAutomated = false;
    bool tempoAutomated = false;

    /** The clip's enable text reads exactly "0" or "false". */
    bool disabled = false;
    std::vector<Label> labels;
};

struct Calc
{
    std::string name;
    std::int32_t version = 0;
};

/** The calculations one stored project records. */
struct ProjectCalcs
{
    std::int64_t projectId = 0;
    std::vector<Calc> calcs;
};

struct SimilarityRow
{
    std::int64_t clipId = 0;
    tonvik::Value<tonvik::SimilarityFeatures> features;

    /** Compare this clip by its rhythm alone; not read here. The snapshot sets it for clips
        whose key reason is "ungeeignet", whose melody and chords say nothing. */
    bool rhythmOnly = false;
};

/** One outer clip where a clip's music or a sample occurs. */
struct Occurrence
{
    std::int64_t clipId = 0;
    std::int64_t projectId = 0;
    std::int64_t useOrdinal = 0;
    std::int64_t trackId = 0;
    std::string projectUid;
    std::string projectTitle;
    std::string trackName;
    std::string placement;
    std::string sceneName;

    /** A number text in `timeUnit`. */
    std::string time;
    std::string timeUnit;
    std::string useKey;
    std::string contentHash;

    /** The bar an arrangement clip starts in, counted from 1 and shifted by the project's bar
        offset; absent for other clips, automated time signatures and units other than beats. */
    std::optional<std::int64_t> bar;
};

/** A clip found for a stored place. */
struct AddressClip
{
    std::int64_t clipId = 0;
    std::string contentHash;
    std::string placement;
    std::string sceneName;
};

/** One instrument use of a sample. */
struct InstrumentOccurrence
{
    std::int64_t projectId = 0;
    std::string projectUid;
    std::string device;
    std::string part;

    /** 0 for an instrument on no track. */
    std::int64_t trackId = 0;
    std::optional<std::string> trackName;
};

/** One sample key the library uses, with where one copy of it lies. */
struct AudioReference
{
    /** The lowest samples row of all counted uses of the key, and its project. */
    std::int64_t sampleId = 0;
    std::int64_t projectId = 0;

    /** Distinct outer clips (inner clips count for their outer clip) and projects that use
        the key, and its instrument uses. */
    std::int64_t clipCount = 0;
    std::int64_t projectCount = 0;
    std::int64_t instrumentCount = 0;
    std::string sampleKey;
    std::string projectUid;

    /** The file that holds the sample's bytes: the project, or the archive it lies in. */
    std::string holderPath;

    /** The stored path, or the path inside the archive. */
    std::string samplePath;

    /** As stored; empty for a sample in an archive. */
    std::string external;
    std::string fileName;
    std::vector<std::int64_t> projectIds;

    /** Header duration and the tempo and key from the file name, each only when the project
        records its calculation at the current version; otherwise the reason why not. */
    std::optional<double> durationSeconds;
    std::optional<double> tempoFromName;
    std::optional<tonvik::Origin> durationOrigin;
    std::optional<tonvik::Origin> tempoOrigin;
    std::optional<tonvik::Origin> keyOrigin;
    std::optional<std::string> keyFromName;
    std::string durationReason;
    std::string tempoReason;
    std::string keyReason;

    /** The keys the sample's sound fits, or why there are none. */
    tonvik::Value<std::vector<tonvik::KeyName>> keyFits;

    /** The labels of the representative row. */
    std::vector<Label> labels;

    /** The representative row's project records "sample-typ" at its current version. */
    bool sampleTypeCurrent = false;

    /** Left empty here; the Filter studio fills them. */
    std::string form;
    std::string formSource;
};

//==============================================================================
/** All projects in ascending id; removed ones only when `includeRemoved`. */
juce::String loadProjectNames (TonvikDatabase& database, std::vector<ProjectName>& names, bool includeRemoved);

/** The projects of the given ids that exist and are not removed, in ascending id. */
juce::String loadProjectNamesOf (TonvikDatabase& database, const std::set<std::int64_t>& projectIds,
                                 std::vector<ProjectName>& names);

/** For each item id listed in `itemsBySample`, the sample keys of the samples that list it
    (removed projects included). */
juce::String loadSampleKeys (TonvikDatabase& database, const ItemsBySample& itemsBySample, KeysByItem& keysByItem);

/** One row for each given clip id that exists; an empty list reads nothing. */
juce::String loadPictures (TonvikDatabase& database, const std::vector<std::int64_t>& clipIds, std::vector<PictureRow>& rows);

/** What the clip plays. "Clip not found" for an id without a clip; "Used notes packet is
    unreadable: " or "Used expressions packet is unreadable: " and the packet's error when a
    stored packet does not decode (the row then holds what was read before). */
juce::String loadPlayback (TonvikDatabase& database, std::int64_t clipId, PlaybackRow& row);

/** Every outer clip on a track of a project that is not removed, in ascending id, and the
    calculations every such project records. Calculation versions are not checked here. */
juce::String loadClips (TonvikDatabase& database, std::vector<ClipRow>& clips, std::vector<ProjectCalcs>& projectCalcs);

/** One row per clip of `clips` (as loadClips gave them, in the same read transaction) whose
    project records the similarity calculation at its current version, in ascending clip id. */
juce::String loadSimilarities (TonvikDatabase& database, const std::vector<ClipRow>& clips, std::vector<SimilarityRow>& rows);

//==============================================================================
/** The outer clips that carry the fingerprint (at the current fingerprint version), or with
    a clip id above 0 that clip alone; projects with the most matches first, then by title,
    project id and clip id. */
juce::String loadOccurrences (TonvikDatabase& database, const std::string& fingerprint, std::int64_t clipId,
                              std::vector<Occurrence>& occurrences);

/** The outer clips that play the sample key themselves or in inner clips at any depth. */
juce::String loadAudioOccurrences (TonvikDatabase& database, const std::string& sampleKey, std::vector<Occurrence>& occurrences);

/** The shared body of the two loads above: a sample key selects the audio places, else the
    fingerprint (or the clip id) the note places. */
juce::String loadOccurrenceRows (TonvikDatabase& database, const std::string& fingerprint, std::int64_t clipId,
                                 const std::string& sampleKey, std::vector<Occurrence>& occurrences);

/** The clips of the project uid whose use key and ordinal match, inner ones and removed
    projects included. */
juce::String resolveOccurrence (TonvikDatabase& database, const std::string& projectUid, const std::string& useKey,
                                std::int64_t ordinal, std::vector<AddressClip>& clips);

/** The instrument uses of the sample key in projects that are not removed, by project and
    instrument place. */
juce::String loadInstrumentOccurrences (TonvikDatabase& database, const std::string& sampleKey,
                                        std::vector<InstrumentOccurrence>& instrumentUses);

//==============================================================================
/** One record per sample key used by an outer clip (or an inner clip below one) or an
    instrument of a project that is not removed, in ascending sample key. */
juce::String loadAudioReferences (TonvikDatabase& database, std::vector<AudioReference>& references);
} // namespace TonvikStudioQueries
