#include "Core/Model/AnalysisSlots.h"

#include "Core/Analysis/Sound/ClipSimilarity.h"
#include "Core/AudioFiles/ExternalAudio.h"
#include "Core/Analysis/Sound/Fingerprint.h"
#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/Names/KeyFromFilename.h"
#include "Core/Analysis/Notes/KeyNames.h"
#include "Core/Analysis/Notes/KeyOfNotes.h"
#include "Core/Analysis/Names/NameLabels.h"
#include "Core/Analysis/Notes/NoteCount.h"
#include "Core/Analysis/Notes/NoteLabels.h"
#include "Core/Analysis/Notes/PitchRange.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/MusicDna/CalcList.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Model/RepeatedClipAnalyses.h"
#include "Core/Model/SampleTempo.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

namespace tonvik
{
namespace
{
constexpr const char* notComputed = "nicht gerechnet";
constexpr const char* emptyVelocity = "leerer Anschlag, im Paket nicht darstellbar";

std::string noteLimitReason()
{
    return "mehr als " + std::to_string (maxStoredSoundingNotes) + " klingende Noten";
}

bool switchedOff (const Clip& clip)
{
    return clip.enable == "false" || clip.enable == "0";
}

bool hasNotes (const Clip& clip)
{
    return std::any_of (clip.contents.begin(), clip.contents.end(), [] (const Content& c) { return c.kind == ContentKind::notes; })
        || std::any_of (clip.innerClips.begin(), clip.innerClips.end(), hasNotes);
}

void addAudioPaths (const Clip& clip, std::unordered_set<std::string>& seen,
                    std::vector<std::pair<std::string, SampleAnalysis>>& samples)
{
    for (const auto& content : clip.contents)
        if (content.kind == ContentKind::audio && seen.insert (content.audioPath).second)
            samples.emplace_back (content.audioPath, sampleAnalysisFromName (content.audioPath));

    for (const auto& inner : clip.innerClips)
        addAudioPaths (inner, seen, samples);
}

using TrackLookUp = std::unordered_map<std::string, const Track*>;

/** The names a clip's labels are taken from. What comes of its track is the same for every clip
    on it and found once per track; only the clip's own name is put in for each clip. */
class LabelNames
{
public:
    LabelNames (const std::vector<Track>& trackList, const TrackLookUp& lookUp)
        : tracks (trackList), byName (lookUp), ofTrack (trackList.size())
    {
    }

    /** The names for `clip` on `track` (null when its track is not found), valid until the next call. */
    const ClipNames& of (const Clip& clip, const Track* track)
    {
        auto& names = track != nullptr ? trackNames (*track) : noTrack;
        if (clip.name)
            names.clipName = *clip.name;
        else
            names.clipName.clear();
        return names;
    }

private:
    ClipNames& trackNames (const Track& track)
    {
        auto& kept = ofTrack[static_cast<std::size_t> (&track - tracks.data())];
        if (kept)
            return *kept;

        auto& names = kept.emplace();
        names.trackName = track.name.value_or ("");

        // Bounded by the number of tracks, which also ends a loop of parents.
        auto* parent = &track.parentDawId;

        while (*parent && names.folderNames.size() < tracks.size())
        {
            const auto folder = byName.find (**parent);

            if (folder == byName.end())
                break;

            names.folderNames.push_back (folder->second->name.value_or (""));
            parent = &folder->second->parentDawId;
        }

        return names;
    }

    const std::vector<Track>& tracks;
    const TrackLookUp& byName;
    std::vector<std::optional<ClipNames>> ofTrack;
    ClipNames noTrack;
};

template <typename T>
Value<T> computed (T value)
{
    return Value<T>::of (std::move (value), Origin::computed);
}

template <typename T, typename U>
void setReason (Value<T>& slot, const Value<U>& from)
{
    slot = Value<T>::none (from.reason, from.origin);
}

/** The tonic of a found key, and whether the key was found unsuitable: what similarityFeatures
    reads of the key. */
std::pair<std::optional<std::int32_t>, bool> keyForSimilarity (const Value<std::string>& key)
{
    std::optional<std::int32_t> tonic;

    if (key.known)
        if (const auto parsed = parseKeyName (key.value))
            tonic = parsed->tonic;

    return { tonic, ! key.known && key.reason == "ungeeignet" };
}

/** The analyses that `input.notes` and the names give; `storeRefusal` stands for the similarity
    when the notes cannot be stored. `sameNotes` is an earlier analysis of the same notes and used
    ticks, whose analyses of the notes alone serve, and `verdict` where the judgement of these
    notes is shared (both may be null). */
void analyseNotes (ClipAnalysis& analysis, const tomodel::NoteAnalysisInput& input, const std::optional<std::string>& storeRefusal,
                   const Project& project, const ClipAnalysis* sameNotes, std::optional<noteJudge::NoteVerdict>* verdict)
{
    // The names where they are kept: copies of them for every clip cost more than the key analyses.
    const std::array<const std::optional<std::string>*, 2> names { input.track != nullptr ? &input.track->name : nullptr,
                                                                   &input.clip.name };
    const auto& notes = input.notes;

    if (input.labelled)
    {
        if (verdict == nullptr)
            analysis.labels = computed (clipLabels (&notes, input.labelNames));
        else
        {
            if (! *verdict)
                *verdict = noteJudge::judge (notes);
            analysis.labels = computed (clipLabels (&notes, input.labelNames, **verdict));
        }
    }

    if (sameNotes != nullptr)
    {
        analysis.noteCount = sameNotes->noteCount;
        analysis.pitchLow = sameNotes->pitchLow;
        analysis.pitchHigh = sameNotes->pitchHigh;
    }
    else
    {
        analysis.noteCount = noteCount (notes);

        if (const auto range = pitchRange (notes); range.known)
        {
            analysis.pitchLow = computed (range.value.lowest);
            analysis.pitchHigh = computed (range.value.highest);
        }
        else
        {
            setReason (analysis.pitchLow, range);
            setReason (analysis.pitchHigh, range);
        }
    }

    analysis.key = keyC (notes, names).key;

    if (const auto fits = keyFits (notes, names); fits.known)
        analysis.keyFits = Value<std::int64_t>::of ((std::int64_t) fits.value, fits.origin);
    else
        setReason (analysis.keyFits, fits);

    analysis.fingerprint = sameNotes != nullptr ? sameNotes->fingerprint : fingerprint (input.usedTicks, notes);

    if (storeRefusal)
    {
        analysis.similarity = Value<SimilarityFeatures>::none (*storeRefusal);
    }
    else
    {
        const auto [tonic, unsuitable] = keyForSimilarity (analysis.key);

        if (sameNotes != nullptr && keyForSimilarity (sameNotes->key) == std::pair (tonic, unsuitable))
            analysis.similarity = sameNotes->similarity;
        else
            analysis.similarity = similarityFeatures (notes, project.timeSigNum, project.timeSigDen, tonic, unsuitable);
    }
}

/** What analyseNotes gave an earlier clip of the same input. */
void takeNoteAnalyses (ClipAnalysis& analysis, const ClipAnalysis& earlier)
{
    analysis.labels = earlier.labels;
    analysis.noteCount = earlier.noteCount;
    analysis.pitchLow = earlier.pitchLow;
    analysis.pitchHigh = earlier.pitchHigh;
    analysis.key = earlier.key;
    analysis.keyFits = earlier.keyFits;
    analysis.fingerprint = earlier.fingerprint;
    analysis.similarity = earlier.similarity;
}

/** What of a clip's notes decides how they are stored, found once for a list that many clips
    share. An address alone may be a list freed and another made in its place; a list is known
    again only while the analysis it was met for still keeps that very list. */
class NoteScans
{
public:
    struct Scan
    {
        bool emptyVelocity = false;
        bool releaseOrExpression = false;
    };

    /** The scan of the notes of analysis `index`, the one being made. */
    Scan of (const SharedList<UsedNote>& notes, const std::vector<ClipAnalysis>& analyses, std::size_t index)
    {
        const auto* list = &notes.all();
        if (const auto known = scans.find (list); known != scans.end())
        {
            const auto keeper = known->second.index;
            if (keeper < analyses.size() && analyses[keeper].usedNotes.known && &analyses[keeper].usedNotes.value.all() == list)
                return known->second.scan;
        }

        Scan scan;
        for (const auto& note : notes)
        {
            scan.emptyVelocity = scan.emptyVelocity || (note.vel && note.vel->empty());
            scan.releaseOrExpression = scan.releaseOrExpression || note.rel || ! note.expressions.empty();
        }
        scans.insert_or_assign (list, Kept { index, scan });
        return scan;
    }

private:
    struct Kept
    {
        std::size_t index = 0; ///< the analysis that keeps the list
        Scan scan;
    };

    std::unordered_map<const std::vector<UsedNote>*, Kept> scans;
};

/** Takes the notes and curves out of `used` into the analysis rather than copying them. The
    analysis is the project's last one, `index`, being made. */
void analyseUsedClip (ClipAnalysis& analysis, std::size_t index, UsedClip& used, const Clip& clip, const Track* track,
                      bool labelled, const ClipNames& labelNames, const Project& project,
                      tomodel::RepeatedClipAnalyses& repeated, NoteScans& scans, std::string& findings, bool& first)
{
    if (used.hiddenTrackCurves > 0)
        tomodel::addFinding (findings, first, tonvik::finding ("spur_kurve_nicht_uebernommen"), std::to_string (used.hiddenTrackCurves));

    const auto& notes = used.notes;
    const auto scan = scans.of (notes, project.clipAnalyses, index);

    // The stored sounding-notes packet has a note limit and cannot hold a present but empty velocity.
    const bool overLimit = notes.size() > maxStoredSoundingNotes;
    const bool emptyVel = scan.emptyVelocity;
    const auto storeRefusal = overLimit ? std::optional (noteLimitReason())
                            : emptyVel  ? std::optional<std::string> (emptyVelocity)
                                        : std::nullopt;

    analysis.usedTicks = computed (used.usedTicks);

    if (storeRefusal)
    {
        analysis.usedExpressions = Value<UsedExpressions>::none (*storeRefusal);
    }
    else if (used.curves.known)
    {
        const bool anyExpression = ! used.curves.value.empty() || scan.releaseOrExpression;
        analysis.usedExpressions = anyExpression ? computed (UsedExpressions { notes, std::move (used.curves.value) })
                                                 : Value<UsedExpressions>::none ("keine");
    }
    else
    {
        analysis.usedExpressions = Value<UsedExpressions>::none (used.curves.reason);
    }

    const tomodel::NoteAnalysisInput input { notes, used.usedTicks, labelled, labelNames, clip, track };

    // Only a clip whose analysis keeps its notes can be found again by them.
    const bool findable = ! storeRefusal && notes.size() >= fewestNotesWorthFindingAgain;
    const auto earlier = findable ? repeated.findOrAdd (input, index, project.clipAnalyses)
                                  : tomodel::EarlierAnalyses {};

    if (earlier.same)
        takeNoteAnalyses (analysis, project.clipAnalyses[*earlier.same]);
    else
        analyseNotes (analysis, input, storeRefusal, project,
                      earlier.sameNotes ? &project.clipAnalyses[*earlier.sameNotes] : nullptr, earlier.verdict);

    // Last, as `notes` is these notes.
    analysis.usedNotes = storeRefusal ? Value<SharedList<UsedNote>>::none (*storeRefusal) : computed (std::move (used.notes));
}

void refuseAll (ClipAnalysis& analysis, const std::string& reason)
{
    analysis.noteCount = Value<std::int64_t>::none (reason);
    analysis.pitchLow = Value<std::int32_t>::none (reason);
    analysis.pitchHigh = Value<std::int32_t>::none (reason);
    analysis.key = Value<std::string>::none (reason);
    analysis.keyFits = Value<std::int64_t>::none (reason);
    analysis.fingerprint = Value<std::string>::none (reason);
    analysis.usedTicks = Value<std::int64_t>::none (reason);
    analysis.usedNotes = Value<SharedList<UsedNote>>::none (reason);
    analysis.usedExpressions = Value<UsedExpressions>::none (reason);
    analysis.similarity = Value<SimilarityFeatures>::none (reason);
}
} // namespace

SampleAnalysis sampleAnalysisFromName (std::string_view path)
{
    SampleAnalysis analysis;

    if (const auto tempo = tempoFromFilename (path); tempo.known)
        analysis.tempoFromName = Value<double>::of (tempo.value, Origin::filename);
    else
        analysis.tempoFromName = Value<double>::none (tempo.reason, tempo.origin);

    analysis.keyFromName = keyFromFilename (path);
    analysis.labels = sampleLabels (path);
    return analysis;
}

void addInstrumentSamples (Project& project, std::vector<InstrumentSample> samples)
{
    std::unordered_set<std::string> known;

    for (const auto& [path, analysis] : project.sampleAnalyses)
        known.insert (path);

    for (const auto& sample : samples)
        if (known.insert (sample.path).second)
            project.sampleAnalyses.emplace_back (sample.path, sampleAnalysisFromName (sample.path));

    project.instrumentSamples = std::move (samples);
}

void addKeptFile (Project& project, std::size_t clip, const std::string& path, const std::optional<AudioHeader>& header)
{
    const auto known = std::any_of (project.sampleAnalyses.begin(), project.sampleAnalyses.end(),
                                    [&] (const auto& sample) { return sample.first == path; });
    if (! known)
        project.sampleAnalyses.emplace_back (path, sampleAnalysisFromName (path));
    Content content;
    content.kind = ContentKind::audio;
    content.dawId = std::string (keptFileContentId);
    content.audioPath = path;
    content.audioExternal = "true";
    // The values the clip's own file has from its "Audio" element.
    if (header && header->sampleRate != 0)
    {
        const auto audio = externalAudioElement (path, *header);
        content.audioDuration = *audio.findAttribute ("duration");
        content.audioSampleRate = *audio.findAttribute ("sampleRate");
        content.audioChannels = *audio.findAttribute ("channels");
    }
    project.clips[clip].contents.push_back (std::move (content));
}

namespace tomodel
{
void addAnalysis (Project& project, const DawNode& root, const std::vector<UseLocation>& uses,
                  std::string& findings, bool& first, RecordListIndex* lists)
{
    TrackLookUp tracks;

    for (const auto& track : project.tracks)
        tracks.try_emplace (track.dawId, &track);

    const auto firstAnalysis = project.clipAnalyses.size();
    const auto clipCount = std::min (project.clips.size(), uses.size());
    const TreeUses tree (root, lists);
    RepeatedClipAnalyses repeated;
    NoteScans scans;
    LabelNames namesOfClips (project.tracks, tracks);
    const ClipNames noNames;
    project.clipAnalyses.reserve (firstAnalysis + clipCount);

    for (std::size_t i = 0; i < clipCount; ++i)
    {
        const auto& clip = project.clips[i];
        const bool labelled = hasNotes (clip);

        // Made empty and in its place: copying or moving a whole analysis cost more than the
        // clip's other steps, and the room is reserved, so no analysis moves. Either way below
        // fills every slot but the labels of a clip without notes.
        auto& analysis = project.clipAnalyses.emplace_back();
        const auto index = project.clipAnalyses.size() - 1;
        if (! labelled)
            analysis.labels.reason = notComputed;

        // A switched-off clip is analysed for what it would play.
        auto used = switchedOff (clip) ? tree.usedNotesSwitchedOn (uses[i]) : tree.usedNotes (uses[i]);

        const auto found = tracks.find (clip.trackDawId);
        const Track* track = found != tracks.end() ? found->second : nullptr;
        const auto& labelNames = labelled ? namesOfClips.of (clip, track) : noNames;

        if (used.known)
        {
            analyseUsedClip (analysis, index, used.value, clip, track, labelled,
                             labelNames, project, repeated, scans, findings, first);
        }
        else
        {
            if (labelled)
                analysis.labels = computed (clipLabels (nullptr, labelNames));
            refuseAll (analysis, used.reason);
        }
    }

    std::vector<const std::vector<UsedNote>*> songNotes;

    for (std::size_t i = 0; i < clipCount; ++i)
    {
        const auto& analysis = project.clipAnalyses[firstAnalysis + i];
        const bool unsuitable = ! analysis.key.known && (analysis.key.reason == "ungeeignet" || analysis.key.reason == "fehler");

        if (analysis.usedNotes.known && ! unsuitable && ! switchedOff (project.clips[i]))
            songNotes.push_back (&analysis.usedNotes.value.all());
    }

    project.songKey = songKeyOf (songNotes).key;

    std::unordered_set<std::string> seenPaths;

    for (const auto& clip : project.clips)
        addAudioPaths (clip, seenPaths, project.sampleAnalyses);

    for (const auto& calc : calcsInCode())
        if (calcConcernsFormat (calc, project.sourceFormat))
            project.calcs.push_back (calc);
}
} // namespace tomodel
} // namespace tonvik
