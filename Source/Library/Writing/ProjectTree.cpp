/*
 * Writes a project into the library's tables, parents before children, so that each row can name
 * the ids of the rows it belongs to. The steps share one WriteContext: tracks, scenes and clips
 * fill its id maps and lists, and later steps look rows up there. Rows whose id is needed go
 * through insertTreeRow, with a prepared statement or into context.tree; the others are appended
 * to context.deferred. Texts and packets made beforehand are taken from context.packed when
 * present and made on the spot otherwise. The first error text ends the write.
 */
#include "Library/Writing/ProjectTree.h"

#include "Core/Analysis/Sound/SimilarityTexts.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Writing/ContentHash.h"
#include "Library/Queries/DerivedRows.h"
#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/RowBinding.h"
#include "Library/Samples/SampleRows.h"
#include "Library/Writing/StoredValues.h"
#include "Library/Writing/UsedNotePackets.h"

using RowBinding::insertSql;
using RowBinding::integerOrNull;
using RowBinding::realOrNull;

namespace
{
// The column names come from the TreeRows list of the table, and values are bound by position, so
// the write functions below must bind theirs in the order of that list.
juce::String singleInsert (const char* table, TreeRows::Table kept)
{
    const auto& names = TreeRows::columns (kept);
    return insertSql (table, names.data(), names.size(), 1);
}

/** The texts of the tree's inserts, made once for every write. */
struct TreeSql
{
    juce::String tracks = singleInsert ("tracks", TreeRows::tracks);
    juce::String scenes = singleInsert ("scenes", TreeRows::scenes);
    juce::String clips = singleInsert ("clips", TreeRows::clips);
    juce::String contents = singleInsert ("contents", TreeRows::contents);
    juce::String samples = singleInsert ("samples", TreeRows::samples);
    juce::String missingSamples = singleInsert ("missing_samples", TreeRows::missingSamples);
};

// A local static is built on the first call, once even if several threads arrive together, and is
// only read after that.
const TreeSql& treeSql()
{
    static const TreeSql texts;
    return texts;
}

/** The inserts of one tree write outside a group, each prepared once and reused for all of
    its rows; a group's write keeps its rows instead and prepares none. */
struct TreeStatements
{
    // A statement that fails to prepare shows this only in its `why`, so preparationError() has to
    // be asked before the first insert.
    explicit TreeStatements (TonvikDatabase& db)
        : tracks (db, treeSql().tracks),
          scenes (db, treeSql().scenes),
          clips (db, treeSql().clips),
          contents (db, treeSql().contents),
          samples (db, treeSql().samples),
          missingSamples (db, treeSql().missingSamples)
    {
    }

    /** Why a statement could not be prepared; empty when all were. */
    juce::String preparationError() const
    {
        for (const auto* row : { &tracks, &scenes, &clips, &contents, &samples, &missingSamples })
            if (row->why.isNotEmpty())
                return row->why;
        return {};
    }

    SqlRow tracks, scenes, clips, contents, samples, missingSamples;
};

/** The statement of one table, or nullptr when the rows are kept. */
SqlRow* immediate (TreeStatements* statements, SqlRow TreeStatements::*row)
{
    // The member pointer lets each caller name its table without testing `statements` itself.
    // nullptr is passed on to insertTreeRow and sampleIdFor, which then have no statement to run.
    return statements != nullptr ? &(statements->*row) : nullptr;
}

using QueryHelpers::utf8;

juce::String number (std::uint64_t value)
{
    return juce::String (std::to_string (value));
}

// Searches depth first: a clip's own contents in order, then its inner clips. Contents without an
// id, with an empty id or that are not played are passed over. The level counts from 1, and the
// search stops below maxClipNesting without an error, since writeClip reports that depth itself.
std::optional<std::string> firstContentIdBelow (const tonvik::Clip& clip, tonvik::ContentKind kind, int level)
{
    if (level > tonvik::maxClipNesting)
        return std::nullopt;
    for (const auto& content : clip.contents)
        if (content.kind == kind && content.dawId.has_value() && ! content.dawId->empty() && tonvik::playsContent (content))
            return content.dawId;
    for (const auto& inner : clip.innerClips)
        if (auto id = firstContentIdBelow (inner, kind, level + 1))
            return id;
    return std::nullopt;
}

/** What was packed before the write under `key`; nullptr when nothing was. */
template <typename Map, typename Key>
const typename Map::mapped_type* packedFor (const Map* map, const Key* key)
{
    if (map == nullptr)
        return nullptr;
    // The keys are addresses, so only the very objects that were packed are found. A copy of a
    // clip or content misses and is packed again.
    const auto found = map->find (key);
    return found != map->end() ? &found->second : nullptr;
}

template <typename Row>
Row& levels (Row& row, const std::optional<std::string>& volume, const std::optional<std::string>& pan)
{
    // The inner call runs first, so volume is bound before pan. Returning the row lets the caller
    // chain on the columns that follow.
    return realOrNull (realOrNull (row, StoredValues::volume (volume).value), StoredValues::pan (pan).value);
}

// Tracks must be listed with parents before children, because a parent's id is looked up among the
// tracks already written. A child that comes first ends the write with an error. The index i is
// stored as the track's position.
juce::String writeTracks (WriteContext& context, TreeStatements* statements)
{
    const auto& tracks = context.project.tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const auto& track = tracks[i];
        std::optional<std::int64_t> parentId;
        // A missing and an empty parent id both mean a track at the top, stored with NULL.
        if (track.parentDawId.has_value() && ! track.parentDawId->empty())
        {
            const auto parent = context.trackIds.find (*track.parentDawId);
            if (parent == context.trackIds.end())
                return "Elternspur noch nicht geschrieben: " + utf8 (*track.parentDawId);
            parentId = parent->second;
        }

        std::int64_t trackId = 0;
        if (auto error = insertTreeRow (context.database, context.tree, TreeRows::tracks, immediate (statements, &TreeStatements::tracks),
                                        trackId,
                                        [&] (auto& row)
                                        {
                                            integerOrNull (row.integer (context.projectId), parentId);
                                            row.text (track.dawId).integer ((std::int64_t) i).text (track.name).text (track.color)
                                                .text (track.comment).text (track.contentType).text (track.loaded);
                                            integerOrNull (row, StoredValues::trackMuted (track.muted));
                                            levels (row, track.volume, track.pan).text (track.destination);
                                        });
            error.isNotEmpty())
            return error;
        // Entered only after the insert has given the id. Clips, instrument samples and devices
        // find their track through this map.
        context.trackIds[track.dawId] = trackId;
    }
    return {};
}

// No later step asks for a channel's id, so the rows go straight to the deferred ones and there is
// no error to return.
void writeChannels (WriteContext& context)
{
    const auto& channels = context.project.channels;
    auto& row = context.deferred.channels;
    for (std::size_t i = 0; i < channels.size(); ++i)
    {
        const auto& channel = channels[i];
        row.integer (context.projectId).text (channel.dawId).integer ((std::int64_t) i).text (channel.name)
            .text (channel.role).text (channel.color);
        integerOrNull (row, StoredValues::channelMuted (channel.muted));
        levels (row, channel.volume, channel.pan).text (channel.destination);
    }
}

juce::String writeScenes (WriteContext& context, TreeStatements* statements)
{
    const auto& scenes = context.project.scenes;
    for (std::size_t i = 0; i < scenes.size(); ++i)
    {
        const auto& scene = scenes[i];
        std::int64_t sceneId = 0;
        if (auto error = insertTreeRow (context.database, context.tree, TreeRows::scenes, immediate (statements, &TreeStatements::scenes),
                                        sceneId,
                                        [&] (auto& row)
                                        {
                                            row.integer (context.projectId).text (scene.dawId).integer ((std::int64_t) i)
                                                .text (scene.name).text (scene.color).text (scene.comment);
                                        });
            error.isNotEmpty())
            return error;
        // Clips placed in a scene find their scene's id here, so scenes must be written before
        // clips.
        context.sceneIds[scene.dawId] = sceneId;
    }
    return {};
}

juce::String writeContents (WriteContext& context, TreeStatements* statements, const tonvik::Clip& clip,
                            std::int64_t clipId)
{
    // Reused for each content of the clip. The pointers `notes` and `expressions` below point
    // either here or into context.packed, so they hold for one round of the loop only.
    std::vector<std::uint8_t> notesPacket, expressionsPacket;
    for (std::size_t i = 0; i < clip.contents.size(); ++i)
    {
        const auto& content = clip.contents[i];
        std::int64_t sampleId = 0;
        // The sample's row has to exist before the content's row can name its id.
        if (content.kind == tonvik::ContentKind::audio)
            if (auto error = sampleIdFor (context, immediate (statements, &TreeStatements::samples), content.audioPath,
                                          content.audioExternal, sampleId, std::nullopt);
                error.isNotEmpty())
                return error;

        const std::vector<std::uint8_t>* notes = nullptr;
        const std::vector<std::uint8_t>* expressions = nullptr;
        if (content.kind == tonvik::ContentKind::notes)
        {
            const auto* packedProject = context.packed;
            // A notes packet is taken from the first place that has it: packed before the write,
            // packed for the hash of this outer clip, or packed now. Only the last can fail.
            notes = packedFor (packedProject != nullptr ? &packedProject->notesPackets : nullptr, &content);
            expressions = packedFor (packedProject != nullptr ? &packedProject->expressionPackets : nullptr, &content);
            if (notes == nullptr)
            {
                // The outer clip's hash has packed these notes already.
                const auto packed = context.notesPackets.find (&content);
                // The swap takes the packet out without copying and leaves the previous buffer in
                // the map. This works because each content is written once and the map is cleared
                // for the next outer clip.
                if (packed != context.notesPackets.end())
                    notesPacket.swap (packed->second);
                else if (auto error = tonvik::packNotes (content.notes, notesPacket); ! error.empty())
                    return "Noten nicht verpackbar: " + utf8 (error);
                notes = &notesPacket;
            }
            if (expressions == nullptr)
            {
                if (auto error = tonvik::packExpressions (content.notes, expressionsPacket); ! error.empty())
                    return "Notenausdruecke nicht verpackbar: " + utf8 (error);
                expressions = &expressionsPacket;
            }
        }

        std::int64_t contentId = 0;
        if (auto error = insertTreeRow (
                context.database, context.tree, TreeRows::contents, immediate (statements, &TreeStatements::contents), contentId,
                [&] (auto& row)
                {
                    row.integer (context.projectId).integer (clipId).integer ((std::int64_t) i).text (content.dawId)
                        .text (tonvik::contentKindName (content.kind));
                    // Both branches must fill the same ten columns. Notes bind the packet, the
                    // note count, the expressions and seven NULLs; other contents bind three
                    // NULLs, the sample id and six texts.
                    if (notes != nullptr)
                    {
                        row.blob (*notes).integer ((std::int64_t) content.notes.size());
                        // An empty packet means that the notes carry no expressions, which is
                        // stored as NULL and not as an empty blob.
                        if (expressions->empty())
                            row.null();
                        else
                            row.blob (*expressions);
                        for (int n = 0; n < 7; ++n)
                            row.null();
                    }
                    else
                    {
                        row.null().null().null().integer (sampleId).text (content.audioDuration).text (content.audioChannels)
                            .text (content.audioSampleRate).text (content.audioAlgorithm).text (content.warpTimeUnit)
                            .text (content.warpContentTimeUnit);
                    }
                });
            error.isNotEmpty())
            return error;
        ++context.result.contentsWritten;

        // Warps name the content's id, so they can only follow its insert. Their order is kept by
        // j.
        for (std::size_t j = 0; j < content.warps.size(); ++j)
            context.deferred.contentWarps.integer (contentId).integer ((std::int64_t) j).text (content.warps[j].time)
                .text (content.warps[j].contentTime);
    }
    return {};
}

// Each call takes the next analysis, so the analyses must be in the order in which the outer clips
// are written. Running out of them is an error here; analyses left over are found by
// writeProjectTree after the last clip.
juce::String writeAnalysisRows (WriteContext& context, std::int64_t clipId)
{
    const auto& analyses = context.project.clipAnalyses;
    if (context.analysisIndex >= analyses.size())
        return "Zu wenige Analysezeilen: " + number (analyses.size()) + " fuer mehr aeussere Clips";
    const auto& analysis = analyses[context.analysisIndex++];

    auto& row = context.deferred.clipAnalysis;
    row.integer (clipId);
    RowBinding::integerValue (row, analysis.noteCount);

    // The range is stored whole or not at all: if one end is unknown, both are NULL and the third
    // column says why. When both are unknown, the reason of the low end is the one kept.
    if (analysis.pitchLow.known && analysis.pitchHigh.known)
        row.integer (analysis.pitchLow.value).integer (analysis.pitchHigh.value).null();
    else
        row.null().null().text (! analysis.pitchLow.known ? analysis.pitchLow.reason : analysis.pitchHigh.reason);

    RowBinding::textValue (row, analysis.key);
    RowBinding::textValue (row, analysis.fingerprint);
    RowBinding::integerValue (row, analysis.usedTicks);

    // The size test tells whether the analyses were packed, since packProject empties the list
    // when one of them fails. The index is one less because analysisIndex has already moved on.
    const auto* packed = context.packed != nullptr && context.packed->analyses.size() == analyses.size()
                           ? &context.packed->analyses[context.analysisIndex - 1]
                           : nullptr;
    std::vector<std::uint8_t> packet;
    // Each value is followed by a column for its reason: a known one binds the packet and NULL, an
    // unknown one NULL and the reason. The expressions below follow the same pattern.
    if (analysis.usedNotes.known)
    {
        if (packed != nullptr && packed->usedNotes)
            row.blob (*packed->usedNotes).null();
        else if (auto error = tonvik::packUsedNotes (analysis.usedNotes.value, packet); ! error.empty())
            return "Klingende Noten nicht verpackbar: " + utf8 (error);
        else
            row.blob (packet).null();
    }
    else
    {
        row.null().text (analysis.usedNotes.reason);
    }

    if (analysis.usedExpressions.known)
    {
        // packAnalysis skips expressions whose notes are unknown or differ in number, so the
        // mismatch arrives here unpacked and fails the write with a message.
        if (! analysis.usedNotes.known || analysis.usedExpressions.value.notes.size() != analysis.usedNotes.value.size())
            return "Klingende Ausdruecke passen nicht zu den klingenden Noten";
        if (packed != nullptr && packed->usedExpressions)
            row.blob (*packed->usedExpressions).null();
        else if (auto error = tonvik::packUsedExpressions (analysis.usedExpressions.value, packet); ! error.empty())
            return "Klingende Ausdruecke nicht verpackbar: " + utf8 (error);
        else
            row.blob (packet).null();
    }
    else
    {
        row.null().text (analysis.usedExpressions.reason);
    }

    RowBinding::integerValue (row, analysis.keyFits);

    auto& similarity = context.deferred.clipSimilarity;
    similarity.integer (clipId);
    if (analysis.similarity.known)
    {
        const auto& features = analysis.similarity.value;
        // The three texts are used only when all are there. Otherwise all three are encoded again,
        // which cannot return an error here.
        if (packed != nullptr && packed->melody && packed->rhythm && packed->chords)
            similarity.text (*packed->melody).text (*packed->rhythm).text (*packed->chords).null();
        else
            similarity.text (tonvik::encodeIntervals (features.melody)).text (tonvik::encodeRhythm (features.rhythm))
                .text (tonvik::encodeIntervals (features.chords)).null();
    }
    else
    {
        similarity.null().null().null().text (analysis.similarity.reason);
    }
    return {};
}

// Writes one clip with everything below it and calls itself for the inner clips. The clip's own
// row comes first, since points, curves, contents and inner clips all name its id. parentClipId is
// 0 for a clip without a parent. trackId is only a starting value for an outer clip, which
// replaces it; an inner clip keeps the one handed down.
juce::String writeClip (WriteContext& context, TreeStatements* statements, const tonvik::Clip& clip,
                        std::int64_t parentClipId, std::int64_t trackId, int level)
{
    if (level > tonvik::maxClipNesting)
        return "Clips tiefer verschachtelt als " + juce::String (tonvik::maxClipNesting) + " Ebenen";

    const bool outer = isOuterClip (clip);
    std::string hash;
    if (outer)
    {
        // The map holds packets for one outer clip at a time, so those of the previous clip are
        // dropped here. It is filled only when the hash is computed in this function, and it stays
        // empty when the hash was made before the write.
        context.notesPackets.clear();
        if (const auto* packed = packedFor (context.packed != nullptr ? &context.packed->hashes : nullptr, &clip))
            hash = *packed;
        else if (auto error = tonvik::contentHash (clip, hash, &context.notesPackets); ! error.empty())
            return "Inhaltshash nicht zu rechnen: " + utf8 (error);
        // Only outer clips look up their track. An unknown one fails the project, because the
        // clip's row needs a track id.
        const auto track = context.trackIds.find (clip.trackDawId);
        if (track == context.trackIds.end())
            return "Clip verweist auf eine unbekannte Spur: " + utf8 (clip.trackDawId);
        trackId = track->second;
    }

    std::int64_t sceneId = 0, arrangementIndex = 0;
    if (clip.placement == tonvik::Placement::arrangement)
    {
        // Counts the arrangement clips of each track separately: the first one on a track gets 0,
        // the next 1, whatever lies between them on other tracks.
        arrangementIndex = context.arrangementIndexes[clip.trackDawId]++;
    }
    else if (clip.placement == tonvik::Placement::scene)
    {
        // A scene clip without a scene id and one with an unknown id end the same way, through the
        // end iterator.
        const auto scene = clip.sceneDawId.has_value() ? context.sceneIds.find (*clip.sceneDawId) : context.sceneIds.end();
        if (scene == context.sceneIds.end())
            return "Clip verweist auf eine unbekannte Szene";
        sceneId = scene->second;
    }

    std::string key;
    std::int64_t useOrdinal = 0;
    if (outer)
    {
        key = useKeyFor (clip, hash);
        // The ordinal tells clips with the same key apart and starts at 1: three clips that share
        // "notes:n7" get 1, 2 and 3 in the order they are written.
        useOrdinal = ++context.useOrdinals[key];
        // try_emplace keeps the hash of the first clip with this key. A later clip with another
        // hash marks the key as ambiguous: hashes A, A, B under one key mark it at the third clip,
        // while A, A, A never does.
        if (const auto [first, added] = context.useKeyHashes.try_emplace (key, hash); ! added && first->second != hash)
            context.ambiguousUseKeys.insert (key);
    }

    // Generic because insertTreeRow may hand it either a statement or a kept row. Each branch
    // inside must bind as many columns as its alternatives, or the values after it would land in
    // the wrong ones.
    const auto bind = [&] (auto& row)
    {
        row.integer (context.projectId);
        if (parentClipId < 1)
            row.null();
        else
            row.integer (parentClipId);
        row.integer (trackId);

        // Each case fills four columns: scene id, placement, arrangement index and slot id. What
        // does not apply to the placement is NULL.
        switch (clip.placement)
        {
            case tonvik::Placement::arrangement: row.null().text ("arrangement").integer (arrangementIndex).null(); break;
            // A slot without an id is stored as the empty id (the findings say so): the clip
            // stays in the library instead of failing the whole project.
            case tonvik::Placement::scene: row.integer (sceneId).text ("scene").null().text (clip.slotDawId.value_or (std::string())); break;
            default: row.null().text (tonvik::placementName (clip.placement)).null().null(); break;
        }

        if (outer)
            row.text (key).integer (useOrdinal).text (hash);
        else
            row.null().null().null();

        row.text (clip.name).text (clip.color).text (clip.comment).text (clip.time).text (clip.duration)
            .text (clip.playStart).text (clip.playStop).text (clip.loopStart).text (clip.loopEnd).text (clip.timeUnit)
            .text (clip.contentTimeUnit).text (clip.fadeTimeUnit).text (clip.fadeInTime).text (clip.fadeOutTime)
            .text (clip.enable).text (clip.unsupported);
    };
    std::int64_t clipId = 0;
    if (auto error = insertTreeRow (context.database, context.tree, TreeRows::clips, immediate (statements, &TreeStatements::clips),
                                    clipId, bind);
        error.isNotEmpty())
        return error;
    ++context.result.clipsWritten;
    if (outer)
    {
        // Both lists grow together, so the same index names the same clip in each. Missing samples
        // refer to clips by this index.
        context.outerClipIds.push_back (clipId);
        context.outerClips.push_back (&clip);
    }

    for (std::size_t i = 0; i < clip.points.size(); ++i)
    {
        const auto& point = clip.points[i];
        context.deferred.clipPoints.integer (clipId).integer ((std::int64_t) i).text (point.time).text (point.value)
            .text (point.interpolation).text (point.unit);
    }

    std::vector<std::uint8_t> curvePacket;
    for (std::size_t i = 0; i < clip.curves.size(); ++i)
    {
        const auto& curve = clip.curves[i];
        // The buffer is used again for each curve, so its bytes are bound before the next round
        // packs into it.
        if (auto error = tonvik::packCurvePoints (curve.points, curvePacket); ! error.empty())
            return "Clip-Kurve nicht verpackbar: " + utf8 (error);
        context.deferred.clipCurves.integer (clipId).integer ((std::int64_t) i).text (curve.expression).text (curve.channel)
            .text (curve.controller).text (curve.key).text (curve.unit).blob (curvePacket);
    }

    // The clip's own contents come before its inner clips. Both may draw on the packets that the
    // outer clip's hash left in context.notesPackets.
    if (auto error = writeContents (context, statements, clip, clipId); error.isNotEmpty())
        return error;

    for (const auto& inner : clip.innerClips)
        if (auto error = writeClip (context, statements, inner, clipId, trackId, level + 1); error.isNotEmpty())
            return error;

    // A project without any analyses is written without these rows. As soon as it has one, every
    // outer clip needs its own.
    if (outer && ! context.project.clipAnalyses.empty())
        return writeAnalysisRows (context, clipId);
    return {};
}

// Looks up or makes the row of each sample first, since the deferred row names its id, and then
// the track, which must have been written before.
juce::String writeInstrumentSamples (WriteContext& context, SqlRow* samplesRow)
{
    auto& row = context.deferred.instrumentSamples;
    const auto& samples = context.project.instrumentSamples;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const auto& sample = samples[i];
        std::int64_t sampleId = 0;
        if (auto error = sampleIdFor (context, samplesRow, sample.path, sample.external, sampleId, sample.archive);
            error.isNotEmpty())
            return error;

        row.integer (context.projectId).integer (sampleId);
        // A sample without a track is stored with NULL, but one that names an unknown track fails
        // the write, unlike a device in the same position.
        if (sample.trackDawId.has_value())
        {
            const auto track = context.trackIds.find (*sample.trackDawId);
            if (track == context.trackIds.end())
                return "Instrument verweist auf eine unbekannte Spur: " + utf8 (*sample.trackDawId);
            row.integer (track->second);
        }
        else
        {
            row.null();
        }

        row.integer ((std::int64_t) i).text (sample.device).text (sample.part);
        // The lowest and highest key are stored as a pair, or both as NULL when no zone could be
        // read from the sample.
        if (const auto zone = StoredValues::keyZone (sample); zone.keys.has_value())
            row.integer (zone.keys->first).integer (zone.keys->second);
        else
            row.null().null();
    }
    return {};
}

void writeProjectDevices (WriteContext& context)
{
    const auto& devices = context.project.devices;
    auto& row = context.deferred.devices;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const auto& device = devices[i];
        row.integer (context.projectId);

        // Unlike clips, a device keeps its row when its track is unknown. A stored track places
        // the device by itself, so the channel that a reader may name beside it is not kept.
        const auto track = device.trackDawId.has_value() ? context.trackIds.find (*device.trackDawId) : context.trackIds.end();
        const bool onTrack = track != context.trackIds.end();
        if (onTrack)
            row.integer (track->second);
        else
            row.null();

        row.text (onTrack ? std::string_view {} : std::string_view (device.channel)).integer ((std::int64_t) i);
        if (const auto slot = StoredValues::slot (device.slot))
            row.integer (*slot);
        else
            row.null();
        row.text (device.format).text (device.role);
        // Three states are kept: 1 for enabled, 0 for disabled and NULL when the project does not
        // say.
        if (device.enabled.has_value())
            row.integer (*device.enabled ? 1 : 0);
        else
            row.null();

        // For "builtin" devices the plugin id itself is the key; every other format gets a key
        // made from the device's name. Queries that compare devices by this column must form their
        // key in the same way.
        const auto nameKey = device.format == "builtin" ? device.pluginId : tonvik::pluginNameKey (device.name);
        row.text (device.name).text (device.pluginId).text (nameKey).text (device.vendor).text (device.fileName)
            .text (device.container);
    }
}

// These rows hang on the project alone and need no lookup, so this step has no error to return.
// The index in the list is stored for markers and tempo changes, but not for the elements that
// were not captured.
void writeMarkersAndTempo (WriteContext& context)
{
    const auto& project = context.project;
    auto& rows = context.deferred;
    for (std::size_t i = 0; i < project.markers.size(); ++i)
    {
        const auto& marker = project.markers[i];
        rows.markers.integer (context.projectId).integer ((std::int64_t) i).text (marker.time).text (marker.name)
            .text (marker.color).text (marker.comment);
    }

    for (std::size_t i = 0; i < project.tempoChanges.size(); ++i)
    {
        const auto& change = project.tempoChanges[i];
        rows.tempoChanges.integer (context.projectId).integer ((std::int64_t) i).text (change.time).text (change.kind)
            .text (change.tempo).text (change.form).integer (change.numerator).integer (change.denominator)
            .text (change.origin);
    }

    for (const auto& element : project.notCaptured)
        rows.notCaptured.integer (context.projectId).text (element.element).text (element.dawId).text (element.sceneDawId)
            .text (element.trackDawId).text (element.hint);
}

void writeSampleRefs (WriteContext& context)
{
    auto& row = context.deferred.sampleRefs;
    for (const auto& ref : context.project.sampleRefs)
    {
        row.integer (context.projectId);

        // A found state without a sample of this write is left to the schema to refuse.
        const bool found = ref.state == "gefunden_bestaetigt" || ref.state == "gefunden_weicht_ab";
        // Only the two found states look for a sample, by the resolved path. Any other state gets
        // NULL even if a sample has that path.
        const auto sample = found ? context.sampleIds.find (ref.resolvedPath) : context.sampleIds.end();
        if (sample != context.sampleIds.end())
            row.integer (sample->second);
        else
            row.null();

        row.text (ref.state).text (ref.originalPath).text (ref.resolvedPath).text (ref.evidence).text (ref.originalSize)
            .text (ref.searchSize).text (ref.originalCrc).text (ref.searchCrc).text (ref.lastModified)
            .text (ref.projectRoot);
    }
}

// Has to follow the clips, because each missing sample lists its clips by their index among the
// outer clips written, which outerClipIds turns into database ids.
juce::String writeMissingSamples (WriteContext& context, TreeStatements* statements)
{
    auto& uses = context.deferred.missingSampleUses;
    for (const auto& missing : context.project.missingSamples)
    {
        std::int64_t missingId = 0;
        if (auto error = insertTreeRow (context.database, context.tree, TreeRows::missingSamples,
                                        immediate (statements, &TreeStatements::missingSamples), missingId,
                                        [&] (auto& row)
                                        {
                                            row.integer (context.projectId).text (missing.fileName).text (missing.expectedPath);
                                            if (missing.folderMatches.has_value())
                                                row.integer (*missing.folderMatches);
                                            else
                                                row.null();

                                            // The scope text itself is not stored. With a lookup
                                            // path, a non-empty scope is replaced by the project's
                                            // uid and an empty one stays empty; without a lookup
                                            // path, path and size are NULL and the scope is "-".
                                            // So the three cases can be told apart by this column
                                            // alone.
                                            if (! missing.lookupPath.empty())
                                                row.text (missing.lookupPath).text (missing.lookupSize)
                                                    .text (missing.lookupScope.empty() ? std::string() : context.uid);
                                            else
                                                row.null().null().text ("-");
                                            integerOrNull (row, missing.choiceId);
                                        });
            error.isNotEmpty())
            return error;

        for (const auto index : missing.clipIndexes)
        {
            // The index comes from the project data, so it is checked before it is used. With 3
            // outer clips written, 0 to 2 are valid and 3 is an error.
            if (index >= context.outerClipIds.size())
                return "Fehlendes Sample nennt einen Clip, den es nicht gibt: " + number (index);
            uses.integer (missingId).integer (context.projectId).integer (context.outerClipIds[index]);
        }
    }
    return {};
}
} // namespace

std::optional<std::string> firstContentId (const tonvik::Clip& clip, tonvik::ContentKind kind)
{
    return firstContentIdBelow (clip, kind, 1);
}

// Decided by the placement alone, not by where the clip sits in the tree. packClip and writeClip
// both ask here, so they agree on which clips get a hash; use keys and analyses follow the same
// answer.
bool isOuterClip (const tonvik::Clip& clip)
{
    return clip.placement == tonvik::Placement::arrangement || clip.placement == tonvik::Placement::scene;
}

// Picks the steadiest name for the clip's use, in a fixed order: the slot for a scene clip, then
// the first played notes id, then the first played audio id, and at last the track with the hash,
// as in "hash:t3:ab12". Only this last form changes when the content is edited. The notes search
// covers all inner clips before audio is tried, so notes deep in the tree win over audio in the
// clip itself.
std::string useKeyFor (const tonvik::Clip& clip, const std::string& contentHash)
{
    if (clip.placement == tonvik::Placement::scene)
        return "slot:" + clip.slotDawId.value_or (std::string());
    if (auto id = firstContentId (clip, tonvik::ContentKind::notes))
        return "notes:" + *id;
    if (auto id = firstContentId (clip, tonvik::ContentKind::audio))
        return "audio:" + *id;
    return "hash:" + clip.trackDawId + ":" + contentHash;
}

// Runs the steps in an order that later ones depend on: tracks and scenes before clips, tracks
// before instrument samples and devices, clips before missing samples.
juce::String writeProjectTree (WriteContext& context)
{
    std::optional<TreeStatements> prepared;
    // Without a tree to keep rows in, the inserts run at once and need their statements. With one,
    // nothing is prepared and `statements` stays null, which each step passes on. The optional
    // must outlive every step, as they hold pointers into it.
    if (context.tree == nullptr)
    {
        prepared.emplace (context.database);
        if (auto error = prepared->preparationError(); error.isNotEmpty())
            return error;
    }
    auto* statements = prepared ? &*prepared : nullptr;

    if (auto error = writeTracks (context, statements); error.isNotEmpty())
        return error;
    writeChannels (context);
    if (auto error = writeScenes (context, statements); error.isNotEmpty())
        return error;

    // Starts at level 1 with neither parent nor track; each outer clip finds its own track by id.
    for (const auto& clip : context.project.clips)
        if (auto error = writeClip (context, statements, clip, 0, 0, 1); error.isNotEmpty())
            return error;

    // The index has moved once per outer clip, so it must now equal the number of analyses: 5
    // analyses for 3 outer clips leave it at 3 and fail the write. With no analyses both are 0.
    const auto analyses = context.project.clipAnalyses.size();
    if (analyses != context.analysisIndex)
        return "Zu viele Analysezeilen: " + number (analyses) + " fuer " + number (context.analysisIndex) + " aeussere Clips";

    if (auto error = writeInstrumentSamples (context, immediate (statements, &TreeStatements::samples)); error.isNotEmpty())
        return error;
    writeProjectDevices (context);
    writeMarkersAndTempo (context);
    writeSampleRefs (context);
    if (auto error = writeMissingSamples (context, statements); error.isNotEmpty())
        return error;
    // Comes last, when the context holds the ids, keys and lists of the whole project. Its error
    // text is the result of the write.
    return writeDerivedRows (context);
}
