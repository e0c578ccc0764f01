#pragma once

#include "Core/Analysis/Notes/KeyName.h"
#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Note.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/Value.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

/** Everything the project page shows of one stored project, as the library holds it.

    Analysis values carry what was stored together with its reason; whether a value still
    counts (its calculation recorded at the current version) is for the reader of the
    record to decide against `calcs`. Only the clip library's fingerprints are checked here.
    Texts are the stored bytes unless a member says otherwise. */
namespace TonvikQueries
{
/** The project head. */
struct ProjectMetaRow
{
    std::string path;
    std::string sourceFormat;
    std::string applicationName;
    std::string applicationVersion;
    std::optional<std::string> title;
    std::optional<std::string> tempo;
    std::optional<std::string> timeSigNum;
    std::optional<std::string> timeSigDen;
    bool tempoAutomated = false;
    bool timeSigAutomated = false;
    /** The findings as a JSON array text. */
    std::string importFindings = "[]";
    /** Absent with "nicht gerechnet" when the project has no analysis row. */
    tonvik::Value<std::string> songKey = tonvik::Value<std::string>::none ("nicht gerechnet");
    /** Added to bar numbers. */
    std::optional<std::int32_t> barOffset;
};

/** One calculation the project was stored with. */
struct CalcRunRow
{
    std::string name;
    std::int32_t version = 0;
};

struct TrackRow
{
    std::int64_t id = 0;
    std::optional<std::int64_t> parentTrackId;
    std::int64_t position = 0;
    /** The track's identifier in its DAW. */
    std::string dawId;
    std::optional<std::string> name;
    std::optional<std::string> color;
    /** Absent when the project did not say. */
    std::optional<bool> muted;
};

struct MarkerRow
{
    std::int64_t position = 0;
    /** As stored. */
    std::string time;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> comment;
};

/** One clip on an arrangement lane. Every analysis value is absent with "keine
    Analysezeile" when the clip has no analysis row. */
struct ArrClipRow
{
    std::int64_t id = 0;
    std::int64_t trackId = 0;
    /** Its index on the lane. */
    std::int64_t arrangementIndex = 0;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> time;
    std::optional<std::string> timeUnit;
    /** Length as used, in ticks. */
    tonvik::Value<std::int64_t> usedTicks = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    tonvik::Value<std::int64_t> noteCount = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    tonvik::Value<std::vector<tonvik::UsedNote>> usedNotes
        = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("keine Analysezeile");
    tonvik::Value<tonvik::UsedExpressions> usedExpressions
        = tonvik::Value<tonvik::UsedExpressions>::none ("keine Analysezeile");
    tonvik::Value<std::int32_t> pitchLow = tonvik::Value<std::int32_t>::none ("keine Analysezeile");
    tonvik::Value<std::int32_t> pitchHigh = tonvik::Value<std::int32_t>::none ("keine Analysezeile");
    tonvik::Value<std::string> key = tonvik::Value<std::string>::none ("keine Analysezeile");
    /** The one sample under the clip and its inner clips; 0 when none or several. */
    std::int64_t sampleId = 0;
    /** Why sampleId is 0: "kein Audio-Inhalt" or "mehrere Audio-Samples in inneren Clips". */
    std::string audioReason;
    /** The clip's enable text is exactly "0" or "false". */
    bool disabled = false;
    /** The clip uses a missing sample, or its sample has vanished since. */
    bool missingSample = false;
    /** Start and end of the played part of the sample file, as shares of its duration. */
    std::optional<std::pair<double, double>> fileShare;
};

/** A track that uses a sample. */
struct TrackRefView
{
    std::int64_t trackId = 0;
    std::optional<std::string> name;
};

/** One use of a sample by an instrument of the project. */
struct InstrumentUseView
{
    std::string device;
    std::string part;
    std::optional<std::int32_t> keyLow;
    std::optional<std::int32_t> keyHigh;
    /** Absent when the use has no track or the track no name. */
    std::optional<std::string> trackName;
    /** 0 when the use has no track. */
    std::int64_t trackId = 0;
    /** Order of the use within the project. */
    std::int64_t position = 0;
};

/** One sample of the samples tab: a stored sample file or a sample that was missing. */
struct SampleViewRow
{
    /** 0 for a row made from a missing sample. */
    std::int64_t id = 0;
    std::string fileName;
    /** Of a missing sample: the expected path. */
    std::string path;
    /** Only a row whose text is exactly "true" is checked on disk. */
    std::string external;
    std::string sampleKey;
    /** The project archive the sample lies in; empty when none. */
    std::string archive;
    /** Seconds, with the origin of the stored durations or of the file header. */
    tonvik::Value<double> length = tonvik::Value<double>::none ("no audio content for this sample");
    /** Beats per minute, from the file name and the warp markers. */
    tonvik::Value<double> tempo = tonvik::Value<double>::none ("keine Analysezeile");
    /** From the file name. */
    tonvik::Value<std::string> key = tonvik::Value<std::string>::none ("keine Analysezeile");
    /** The keys the sound fits, best first. */
    tonvik::Value<std::vector<tonvik::KeyName>> keyFits
        = tonvik::Value<std::vector<tonvik::KeyName>>::none ("nicht gerechnet");
    /** Audio contents that use it; of a missing sample, its uses on a known track. */
    std::int64_t useCount = 0;
    /** Each track once, in the order of its first use. */
    std::vector<TrackRefView> trackRefs;
    std::vector<InstrumentUseView> instrumentUses;
    bool missing = false;
    /** The file was found gone after the load. */
    bool vanished = false;
    /** The user's sample folder it was found in, and how ('name', 'name_groesse', 'pfadende'). */
    std::string sampleFolder;
    std::string folderMatch;
    std::optional<std::int32_t> folderMatches;
    /** The lookup key of a missing sample's choices. */
    std::string lookupPath;
    std::string lookupSize;
    std::string lookupScope;
    /** The user sample choice that resolved it, or that a missing sample has. */
    std::int64_t choiceId = 0;
    std::string choiceRule;
    /** A missing sample has a choice. */
    bool hasChoice = false;
    /** A missing sample was stored without a lookup key. */
    bool noLookupScope = false;
};

/** One outer clip of the MIDI tab; clips of equal fingerprint share one row. */
struct ClipLibraryRow
{
    std::int64_t clipId = 0;
    std::int64_t trackId = 0;
    std::int64_t trackPosition = 0;
    std::string trackDawId;
    std::optional<std::string> name;
    std::optional<std::string> trackName;
    std::optional<std::string> time;
    std::optional<std::string> timeUnit;
    tonvik::Value<std::int64_t> usedTicks = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    tonvik::Value<std::int64_t> noteCount = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    tonvik::Value<std::vector<tonvik::UsedNote>> usedNotes
        = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("keine Analysezeile");
    tonvik::Value<tonvik::UsedExpressions> usedExpressions
        = tonvik::Value<tonvik::UsedExpressions>::none ("keine Analysezeile");
    tonvik::Value<std::string> key = tonvik::Value<std::string>::none ("keine Analysezeile");
    tonvik::Value<std::string> fingerprint = tonvik::Value<std::string>::none ("keine Analysezeile");
    /** Listed clips sharing this row's fingerprint, this clip included. */
    std::int64_t copies = 1;
    /** A copy of the sounding notes when there are some. */
    std::vector<tonvik::UsedNote> pictureNotes;
    /** Empty when there are sounding notes, else their reason. */
    std::string pictureReason = "nicht geladen";
    /** The stored notes shown as a pattern when the sounding notes could not be worked out. */
    tonvik::Value<std::vector<tonvik::Note>> patternNotes = tonvik::Value<std::vector<tonvik::Note>>::none ("nicht geladen");
};

struct SceneRow
{
    std::int64_t id = 0;
    std::int64_t position = 0;
    std::optional<std::string> name;
};

/** One clip in a scene slot. */
struct SessionCellRow
{
    std::int64_t sceneId = 0;
    std::int64_t trackId = 0;
    std::int64_t trackPosition = 0;
    bool trackMuted = false;
    /** As stored. */
    std::optional<std::string> enable;
    std::string trackDawId;
    std::optional<std::string> trackName;
    std::optional<std::string> trackColor;
    std::optional<std::string> name;
    std::optional<std::string> color;
    std::int64_t clipId = 0;
    tonvik::Value<std::int64_t> usedTicks = tonvik::Value<std::int64_t>::none ("keine Analysezeile");
    tonvik::Value<std::vector<tonvik::UsedNote>> usedNotes
        = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("keine Analysezeile");
    tonvik::Value<tonvik::UsedExpressions> usedExpressions
        = tonvik::Value<tonvik::UsedExpressions>::none ("keine Analysezeile");
    /** The one sample the clip's tree plays; 0 when none or several. */
    std::int64_t sampleId = 0;
    std::string audioReason;
    /** The clip uses a missing sample, or its sample has vanished since. */
    bool sampleMissing = false;
    std::optional<std::pair<double, double>> fileShare;
    tonvik::Value<std::vector<tonvik::Note>> patternNotes = tonvik::Value<std::vector<tonvik::Note>>::none ("nicht geladen");
};

/** Appends the track to the sample's tracks unless it stands there already. */
inline void addTrackRef (SampleViewRow& sample, std::int64_t trackId, const std::optional<std::string>& name)
{
    const bool known = std::any_of (sample.trackRefs.begin(), sample.trackRefs.end(),
                                    [trackId] (const TrackRefView& ref) { return ref.trackId == trackId; });
    if (! known)
        sample.trackRefs.push_back ({ trackId, name });
}

/** The rows of stored samples by their id (the first row of an id wins); rows made from
    missing samples, whose id is 0, are left out. The pointers hold while `samples` does not
    grow. */
inline std::unordered_map<std::int64_t, SampleViewRow*> samplesById (std::vector<SampleViewRow>& samples)
{
    std::unordered_map<std::int64_t, SampleViewRow*> byId;
    for (auto& sample : samples)
        if (sample.id != 0)
            byId.try_emplace (sample.id, &sample);
    return byId;
}

/** Everything the project page shows of one project. */
struct ProjectViewRows
{
    /** One plugin or built-in device of the project. */
    struct DeviceViewRow
    {
        /** As stored, with its track's DAW id; that stays absent for a device on no track. */
        tonvik::ProjectDevice device;
        /** Empty when the track has no name or the device no track. */
        juce::String trackName;
        std::optional<std::int64_t> trackId;
        /** The track's place in the project (from 0); absent for a device on no track. */
        std::optional<std::int64_t> trackPosition;
    };

    ProjectMetaRow meta;
    std::vector<CalcRunRow> calcs;
    std::vector<TrackRow> tracks;
    std::vector<ArrClipRow> arrClips;
    std::vector<SampleViewRow> samples;
    std::vector<ClipLibraryRow> clipLibrary;
    std::vector<SceneRow> scenes;
    std::vector<SessionCellRow> sessionCells;
    std::vector<MarkerRow> markers;
    std::vector<DeviceViewRow> devices;

    std::int64_t arrangementClipCount = 0;
    std::int64_t sceneCount = 0;
    std::int64_t sampleCount = 0;
    std::int64_t sceneClipCount = 0;
    /** Raised by one for every sample found vanished after the load. */
    std::int64_t missingSampleCount = 0;
    /** Missing samples for which no sample of the project has the expected path. */
    std::int64_t stillMissingCount = 0;
};
} // namespace TonvikQueries
