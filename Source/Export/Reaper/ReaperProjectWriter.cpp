#include "Export/Reaper/ReaperProjectWriter.h"

#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Bytes/NumberText.h"
#include "Export/Reaper/ReaperTrackBlock.h"
#include "Library/Places/ExportFile.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>
#include <optional>

namespace
{
constexpr std::size_t outputBufferBytes = 1 << 16;

std::string numberText (double value)
{
    return tonvik::plainNumberText (value).value_or (std::string());
}

std::optional<double> numberOf (const std::optional<std::string>& text)
{
    return text ? tonvik::readFiniteDouble (*text) : std::nullopt;
}

/** What one beat of the tempo envelope carries; later points at the same beat override, but
    the first tempo there is where a ramp into the beat ends. The texts are those of the
    points, which outlive the events. */
struct TempoEvent
{
    const std::optional<std::string>* tempo = nullptr;
    std::optional<double> bpm;
    const std::optional<std::string>* form = nullptr;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    const std::optional<std::string>* arrivalTempo = nullptr;
    std::optional<double> arrivalBpm;
};

/** REAPER holds one tempo point at a time, so a ramp that ends in a step ends this much
    earlier, on a point of its own: far below a sample, well above the digits it keeps. */
constexpr double rampEndBeforeStep = 1e-6;

void appendTempoPoint (std::string& text, double seconds, double tempo, std::string_view tempoText, bool ramp, std::int64_t signature)
{
    text += "    PT ";
    text += numberText (seconds);
    text += ' ';
    if (tempoText.empty())
        text += numberText (tempo);
    else
        text += tempoText;
    text += ramp ? " 0 " : " 1 ";
    text += std::to_string (signature);
    text += " 0\n";
}

/** The tempo's own text where writing its value again would give the same text, which spares
    making it; a step of a split ramp has its value alone. */
std::string_view keptText (const std::optional<std::string>* text)
{
    return text != nullptr && text->has_value() && tonvik::isShortPlainNumberText (**text) ? std::string_view (**text)
                                                                                           : std::string_view();
}

std::int64_t signatureCode (const TempoEvent& event)
{
    const auto fits = [] (std::int32_t part) { return part >= 1 && part <= 65535; };
    return fits (event.numerator) && fits (event.denominator) ? std::int64_t (event.denominator) * 65536 + event.numerator : 0;
}

void writeTempoEnvelope (std::string& text, const tonvikExport::Plan& plan, const tonvik::TempoMap& clock, ProjectWriteResult& result)
{
    text += "  <TEMPOENVEX\n    ACT 1\n";
    const auto points = tonvikExport::tempoPointsForTarget (plan.tempoChanges, plan.baseTempo, tonvikExport::TempoRampTarget::linearInTime);
    addTempoRampRemarks (points, result);

    // The points come sorted by beat, so the points of one beat stand together.
    std::vector<std::pair<double, TempoEvent>> events;
    events.reserve (points.size());

    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const auto& point = points.point (i);
        const auto beat = points.beats[i];

        if (! beat || *beat < 0)
            continue;

        if (events.empty() || events.back().first != *beat)
            events.emplace_back (*beat, TempoEvent {});

        auto& event = events.back().second;

        if (point.kind == "tempo")
        {
            if (event.arrivalTempo == nullptr)
            {
                event.arrivalTempo = &point.tempo;
                event.arrivalBpm = points.tempos[i];
            }
            event.tempo = &point.tempo;
            event.bpm = points.tempos[i];
            event.form = &point.form;
        }
        else if (point.kind == "signature")
        {
            event.numerator = point.numerator;
            event.denominator = point.denominator;
        }
    }

    const auto hasTempo = [] (const TempoEvent& event) { return event.tempo != nullptr && event.bpm && *event.bpm > 0; };
    // Per event, the next that sets a tempo: where a ramp running through a signature goes.
    std::vector<std::size_t> nextTempo (events.size(), events.size());
    for (auto k = events.size(); k-- > 1;)
        nextTempo[k - 1] = hasTempo (events[k].second) ? k : nextTempo[k];

    auto running = plan.baseTempo;
    // The last point written, when it starts a ramp: a step at the ramp's end needs the end too.
    std::optional<double> rampFrom;

    for (std::size_t k = 0; k < events.size(); ++k)
    {
        const auto& [beat, event] = events[k];
        auto tempo = running;
        std::string_view tempoText;
        const bool setsTempo = event.tempo != nullptr && (event.tempo->has_value() || event.bpm);

        // A step of a split ramp has its number alone; a change without a tempo text, neither.
        if (setsTempo)
        {
            const auto read = event.bpm;

            // An unusable tempo writes nothing and leaves the running tempo for later signatures.
            if (! read || *read <= 0)
                continue;

            tempo = *read;
            tempoText = keptText (event.tempo);
        }

        const auto seconds = clock.secondsAtBeat (beat);
        bool ramp = event.form != nullptr && *event.form == "ramp";

        // A signature inside a ramp: its point carries the ramp's tempo there, even over time
        // as REAPER ramps, and ramps on, so that the ramp goes on through it.
        if (! setsTempo && rampFrom && nextTempo[k] < events.size())
        {
            const auto& [endBeat, end] = events[nextTempo[k]];
            const auto endSeconds = clock.secondsAtBeat (endBeat);
            const auto arrival = end.arrivalBpm.value_or (*end.bpm);
            if (std::isfinite (seconds) && std::isfinite (endSeconds) && *rampFrom < seconds && seconds < endSeconds && arrival > 0)
            {
                tempo = running + (arrival - running) * (seconds - *rampFrom) / (endSeconds - *rampFrom);
                ramp = true;
            }
        }

        if (std::isfinite (seconds))
        {
            const auto arrival = event.arrivalBpm;
            if (rampFrom && arrival && *arrival > 0 && *arrival != tempo)
            {
                const auto end = std::max (seconds - rampEndBeforeStep, (*rampFrom + seconds) / 2);
                if (*rampFrom < end && end < seconds)
                    appendTempoPoint (text, end, *arrival, keptText (event.arrivalTempo), false, 0);
            }

            appendTempoPoint (text, seconds, tempo, tempoText, ramp, signatureCode (event));
            rampFrom = ramp ? std::optional (seconds) : std::nullopt;
        }

        running = tempo;
    }

    text += "  >\n";
}

void writeMarkers (std::string& text, const tonvikExport::Plan& plan, const tonvik::TempoMap& clock, ProjectWriteResult& result)
{
    int number = 1;

    for (const auto& marker : plan.markers)
        text += "  MARKER " + std::to_string (number++) + " " + numberText (clock.secondsAtBeat (marker.beat)) + " "
              + quote (exportName (marker.name, result.notes, "Marker")) + " 0\n";
}

/** "ISBUS 1 1" on each folder track, "ISBUS 2 -N" on the track that closes N folders. */
std::vector<std::string> folderLines (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups, ProjectWriteResult& result)
{
    for (const auto i : groups.orphans)
        addOmitted (result, plan.tracks[i].name, TRANS ("Track was not grouped because its parent is missing or invalid").toStdString());

    for (const auto i : groups.brokenGroups)
        addOmitted (result, plan.tracks[i].name,
                    TRANS ("Group track was written without grouping because its children are not contiguous").toStdString());

    const auto n = plan.tracks.size();
    std::vector<std::int64_t> lastDescendant (n, -1);

    for (std::size_t i = 0; i < n; ++i)
        for (auto parent = groups.parentIndex[i]; parent >= 0; parent = groups.parentIndex[static_cast<std::size_t> (parent)])
            lastDescendant[static_cast<std::size_t> (parent)] = static_cast<std::int64_t> (i);

    std::vector<int> closes (n, 0);

    for (std::size_t i = 0; i < n; ++i)
        if (groups.isGroup[i] && lastDescendant[i] >= 0)
            ++closes[static_cast<std::size_t> (lastDescendant[i])];

    std::vector<std::string> lines (n);

    for (std::size_t i = 0; i < n; ++i)
    {
        if (groups.isGroup[i])
            lines[i] = "    ISBUS 1 1\n";
        else if (closes[i] > 0)
            lines[i] = "    ISBUS 2 -" + std::to_string (closes[i]) + "\n";
    }

    return lines;
}

bool isMuteText (const std::optional<std::string>& text)
{
    return text == "1" || text == "true";
}

/** One track per channel that is not the master; the masters give their ids. */
std::vector<tonvikExport::Track> channelTracks (const tonvikExport::Plan& plan, std::vector<std::string>& masterIds)
{
    std::vector<tonvikExport::Track> tracks;

    for (const auto& channel : plan.channels)
    {
        if (channel.role == "master")
        {
            masterIds.push_back (channel.dawId);
            continue;
        }

        auto& track = tracks.emplace_back();
        track.name = channel.name.value_or (std::string());
        track.id = channel.dawId;
        track.muted = isMuteText (channel.muted);
        track.volume = numberOf (channel.volume);
        track.pan = numberOf (channel.pan);
        track.destination = channel.destination.value_or (std::string());
    }

    return tracks;
}

/** Plugin states whose track was not written: counted and listed, with their own reason when
    they carry one. */
void accountTracklessPlugins (const tonvikExport::Plan& plan, const std::vector<const tonvikExport::Track*>& written, ProjectWriteResult& result)
{
    for (const auto& state : plan.pluginStates)
    {
        const bool placed = ! state.trackKey.empty()
                         && std::any_of (written.begin(), written.end(), [&] (const auto* track) { return track->id == state.trackKey; });

        if (placed)
            continue;

        ++result.pluginsOmitted;
        addOmitted (result, state.deviceName.empty() ? std::string ("Plugin") : state.deviceName,
                    state.reason.empty() ? TRANS ("Track was not exported").toStdString() : state.reason);
    }
}

ReaperProjectWriteResult failed (ReaperProjectWriteResult result, const juce::String& message)
{
    result.error = message.toStdString();
    return result;
}

/** Room for the whole text up front: a MIDI note takes two event lines of about twenty bytes. */
std::size_t estimatedBytes (const tonvikExport::Plan& plan)
{
    // A tempo line is about forty bytes, and a ramp becomes 32 of them.
    std::size_t bytes = 4096 + plan.tempoChanges.size() * tonvikExport::tempoRampSteps * 40;

    for (const auto& track : plan.tracks)
        bytes += 512 + track.notes.size() * 44 + track.midiSections.size() * 160 + track.audioSections.size() * 320;

    return bytes;
}

/** The text with every line feed written as CR LF, into the temporary file. */
ExportFile::Failure writeWithCrLf (const std::string& text, const juce::File& temporary)
{
    if (temporary.exists() && ! temporary.deleteFile())
        return ExportFile::Failure::other;

    ExportFile out (temporary);

    if (! out.openedOk())
        return out.failure();

    std::string buffer;
    buffer.reserve (outputBufferBytes + 4096);
    bool ok = true;
    std::size_t from = 0;

    while (ok && from < text.size())
    {
        const auto end = std::min (text.find ('\n', from), text.size());
        buffer.append (text, from, end - from);

        if (end < text.size())
            buffer += "\r\n";

        from = end + 1;

        if (buffer.size() >= outputBufferBytes)
        {
            ok = out.write (buffer.data(), buffer.size());
            buffer.clear();
        }
    }

    ok = ok && out.write (buffer.data(), buffer.size());
    return out.close() && ok ? ExportFile::Failure::none : out.failure();
}
} // namespace

ReaperProjectText composeReaperProject (const tonvikExport::Plan& plan, const juce::File& file)
{
    ReaperProjectText composed;
    composed.result = startProjectWriteResult (plan);
    auto& result = composed.result;

    if (! plan.complete || ! std::isfinite (plan.baseTempo) || plan.baseTempo <= 0 || file == juce::File())
    {
        result = failed (std::move (result), TRANS ("The export plan or the target path is invalid"));
        return composed;
    }

    auto& text = composed.text;
    text.reserve (estimatedBytes (plan));
    text += "<REAPER_PROJECT 0.1 \"7.0\" 0\n  TEMPO " + numberText (plan.baseTempo) + " " + std::to_string (plan.numerator) + " "
                     + std::to_string (plan.denominator) + "\n";

    // One map for every position of the project: building it reads all the tempo changes.
    const auto clock = tonvikExport::planTempoMap (plan);

    if (plan.tempoAutomated || plan.signatureAutomated)
        writeTempoEnvelope (text, plan, clock, result);

    writeMarkers (text, plan, clock, result);
    const auto groups = tonvikExport::groupTracks (plan.tracks);
    const auto folders = folderLines (plan, groups, result);

    std::vector<std::string> masterIds;
    const auto extraTracks = channelTracks (plan, masterIds);
    std::vector<const tonvikExport::Track*> tracks;

    for (const auto& track : plan.tracks)
        tracks.push_back (&track);

    for (const auto& track : extraTracks)
        tracks.push_back (&track);

    std::vector<tonvikExport::RoutingInput> inputs;

    for (std::size_t i = 0; i < tracks.size(); ++i)
        inputs.push_back ({ tracks[i]->id, tracks[i]->destination, i < plan.tracks.size() ? groups.parentIndex[i] : -1 });

    const auto routing = tonvikExport::reaperRouting (inputs, masterIds);
    const auto projectFolder = file.getParentDirectory();

    for (std::size_t i = 0; i < tracks.size(); ++i)
        appendTrack (text, *tracks[i], plan, clock, projectFolder, result, i < folders.size() ? folders[i] : std::string(),
                     routingLines (routing, i));

    accountTracklessPlugins (plan, tracks, result);
    finishProjectWriteResult (plan, result);
    text += ">\n";
    return composed;
}

juce::String saveReaperProject (const std::string& text, const juce::File& file)
{
    const auto temporary = file.getSiblingFile (file.getFileName() + ".tmp");

    if (const auto failure = writeWithCrLf (text, temporary); failure != ExportFile::Failure::none)
    {
        temporary.deleteFile();
        return exportWriteError (file, file.getParentDirectory(), failure);
    }

    if (! temporary.moveFileTo (file))
    {
        temporary.deleteFile();
        return TRANS ("The REAPER project file could not be completed");
    }

    return {};
}

ReaperProjectWriteResult writeReaperProject (const tonvikExport::Plan& plan, const juce::File& file)
{
    auto composed = composeReaperProject (plan, file);

    if (! composed.result.error.empty())
        return std::move (composed.result);

    if (const auto error = saveReaperProject (composed.text, file); error.isNotEmpty())
        return failed (std::move (composed.result), error);

    return std::move (composed.result);
}
