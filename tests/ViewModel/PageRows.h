#pragma once

#include "Core/MusicDna/CalcList.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** Project view rows made in code, as the project query would hand them over. */
namespace tonvik::test
{
/** A 4/4 project at 120 beats per minute, stored with every calculation at its current version. */
inline TonvikQueries::ProjectViewRows pageRows()
{
    TonvikQueries::ProjectViewRows rows;
    rows.meta.path = "/music/Song.als";
    rows.meta.sourceFormat = "ableton";
    rows.meta.title = "Song";
    rows.meta.tempo = "120";
    rows.meta.timeSigNum = "4";
    rows.meta.timeSigDen = "4";
    for (const auto& calc : calcsInCode())
        rows.calcs.push_back ({ calc.name, calc.version });
    return rows;
}

inline void dropCalc (TonvikQueries::ProjectViewRows& rows, const std::string& name)
{
    std::erase_if (rows.calcs, [&] (const TonvikQueries::CalcRunRow& calc) { return calc.name == name; });
}

inline TonvikQueries::TrackRow track (std::int64_t id, std::optional<std::string> name, std::int64_t position = 0,
                                      std::optional<std::int64_t> parent = std::nullopt)
{
    TonvikQueries::TrackRow row;
    row.id = id;
    row.name = std::move (name);
    row.position = position;
    row.parentTrackId = parent;
    row.dawId = std::string ("t").append (std::to_string (id));
    return row;
}

/** Notes of a quarter each, one per beat from tick 0, at the given pitches. */
inline std::vector<UsedNote> quarterNotes (const std::vector<std::int32_t>& pitches)
{
    std::vector<UsedNote> notes;
    for (size_t i = 0; i < pitches.size(); ++i)
        notes.push_back ({ (std::int64_t) i * 960, pitches[i], 960, 0, "0.8", std::nullopt, {} });
    return notes;
}

/** A MIDI clip in beats, analysed: its length, sounding notes, count, range and key. */
inline TonvikQueries::ArrClipRow midiClip (std::int64_t id, std::int64_t trackId, std::string startBeats,
                                           std::int64_t lengthTicks, std::vector<UsedNote> notes = quarterNotes ({ 60, 64 }))
{
    TonvikQueries::ArrClipRow clip;
    clip.id = id;
    clip.trackId = trackId;
    clip.time = std::move (startBeats);
    clip.timeUnit = "beats";
    clip.usedTicks = Value<std::int64_t>::of (lengthTicks, Origin::computed);
    clip.noteCount = Value<std::int64_t>::of ((std::int64_t) notes.size(), Origin::computed);
    if (! notes.empty())
    {
        std::int32_t low = 127, high = 0;
        for (const auto& note : notes)
        {
            low = std::min (low, note.key);
            high = std::max (high, note.key);
        }
        clip.pitchLow = Value<std::int32_t>::of (low, Origin::computed);
        clip.pitchHigh = Value<std::int32_t>::of (high, Origin::computed);
    }
    clip.key = Value<std::string>::of ("C major", Origin::computed);
    clip.usedNotes = Value<std::vector<UsedNote>>::of (std::move (notes), Origin::computed);
    clip.audioReason = "kein Audio-Inhalt";
    return clip;
}

/** An audio clip in beats that plays one sample. */
inline TonvikQueries::ArrClipRow audioClip (std::int64_t id, std::int64_t trackId, std::string startBeats,
                                            std::int64_t lengthTicks, std::int64_t sampleId)
{
    auto clip = midiClip (id, trackId, std::move (startBeats), lengthTicks, {});
    clip.usedNotes = Value<std::vector<UsedNote>>::none ("keine_noten");
    clip.sampleId = sampleId;
    clip.audioReason.clear();
    return clip;
}
/** A found sample used by one clip, 2 s long with its length from the project file. */
inline TonvikQueries::SampleViewRow sample (std::int64_t id, std::string fileName)
{
    TonvikQueries::SampleViewRow row;
    row.id = id;
    row.path = "/music/Samples/" + fileName;
    row.fileName = std::move (fileName);
    row.external = "true";
    row.sampleKey = "ext:" + row.path;
    row.length = Value<double>::of (2.0, Origin::file);
    row.useCount = 1;
    return row;
}

/** A sample the project names but that is not on disk, used by no clip. */
inline TonvikQueries::SampleViewRow missingSample (std::string fileName)
{
    auto row = sample (0, std::move (fileName));
    row.missing = true;
    row.useCount = 0;
    row.length = Value<double>::none ("the file is missing");
    return row;
}

inline TonvikQueries::InstrumentUseView instrumentUse (std::string device, std::string part, std::int64_t trackId,
                                                       std::int64_t position, std::optional<std::int32_t> low = std::nullopt,
                                                       std::optional<std::int32_t> high = std::nullopt,
                                                       std::optional<std::string> trackName = std::nullopt)
{
    TonvikQueries::InstrumentUseView use;
    use.device = std::move (device);
    use.part = std::move (part);
    use.trackId = trackId;
    use.position = position;
    use.keyLow = low;
    use.keyHigh = high.has_value() ? high : low;
    use.trackName = std::move (trackName);
    return use;
}

/** The arrangement a page model makes of the rows. */
inline ArrangementData arrangementOf (const TonvikQueries::ProjectViewRows& rows)
{
    ProjectViewModel model;
    model.setRows (rows);
    return model.arrangement();
}
} // namespace tonvik::test
