/*
 * Builds a Logic package from an export plan: a copy of a template project is given tracks,
 * regions, plug-ins, stacks and a timeline in memory, then written beside the placed audio. The
 * track walk fills a LogicExportData, which audio placing rewrites and the later steps read. The
 * order matters: the project rate comes from the source files before they are placed, tracks are
 * added before regions, levels and plug-ins address them, and the project data and its metadata
 * are written last. What cannot be carried goes into the omitted list and the export goes on; the
 * error text is for failures that end it.
 */
#include "Export/Logic/LogicProjectWriter.h"

#include "Core/Encoders/Logic/LogicAudioTracks.h"
#include "Core/Encoders/Logic/LogicInstrumentTracks.h"
#include "Core/Encoders/Logic/LogicMetaData.h"
#include "Core/Encoders/Logic/LogicProjectEnd.h"
#include "Core/Encoders/Logic/LogicStrips.h"
#include "Core/Encoders/Logic/LogicTemplates.h"
#include "Core/Encoders/Logic/LogicTimeline.h"
#include "Core/Encoders/Logic/LogicTrackNames.h"
#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Export/Logic/CafAudioFormat.h"
#include "Export/Logic/LogicEffectChoice.h"
#include "Export/Logic/LogicInstrumentChoice.h"
#include "Export/Logic/LogicOutputReport.h"
#include "Export/Logic/LogicPackage.h"
#include "Export/Logic/LogicTrackWalk.h"

#include <algorithm>
#include <cmath>

namespace ex = tonvikExport;

// The reason is translated here, so callers pass the untranslated text; item and where are stored
// as given. Reasons that come with a plan state bypass this function and are stored without
// translation.
void omitForLogic (std::vector<ex::Omitted>& omitted, std::string item, const char* reason, std::string where)
{
    omitted.push_back ({ std::move (item), TRANS (reason).toStdString(), std::move (where) });
}

namespace
{
constexpr double ticksPerBeat = tonvik::logicTicksPerBeat;

// Returning the result lets a caller set the error and leave in one statement. The omissions
// collected up to then stay in it.
LogicProjectWriteResult& stopWith (LogicProjectWriteResult& result, const juce::String& error)
{
    result.error = error.toStdString();
    return result;
}

LogicProjectWriteResult& stop (LogicProjectWriteResult& result, const char* error)
{
    return stopWith (result, TRANS (error));
}

/** Places every region's source file once at the project rate, and the file its clip keeps
    beside it; regions whose file cannot be placed are dropped with that file. A full disk ends
    the placing with the error naming the file. */
juce::String placeAudio (LogicExportData& data, double rate, const juce::File& package, juce::AudioFormatManager& formats,
                         LogicProjectWriteResult& result)
{
    // Both loops below share this list, so a source played by several regions, or played by one
    // and kept by another, is put into the folder once.
    std::vector<LogicAudioFileInfo> placed;
    std::vector<tonvik::LogicAudioRegionInput> regions;
    std::vector<LogicAudioFileInfo> files;
    std::vector<std::string> keptFiles;
    const auto audioFolder = logicPackage::audioFolder (package);
    // The kept files may be fewer than the regions; a missing one reads as empty. The audio files,
    // in contrast, must have an entry for each region, as they are indexed directly.
    const auto keptFileOf = [&data] (std::size_t i) { return i < data.keptFiles.size() ? data.keptFiles[i] : std::string(); };

    for (std::size_t i = 0; i < data.audioRegions.size(); ++i)
    {
        LogicAudioWriteFailure failure;
        const auto file = placeLogicAudioFile (data.audioFiles[i], audioFolder, rate, formats, placed, &failure);

        // A full disk ends the export here. Any other failure shows as an empty file name below
        // and costs just this region.
        if (failure.failure == ExportFile::Failure::diskFull)
            return exportWriteError (failure.file, package.getParentDirectory(), failure.failure);

        if (file.fileName.isEmpty())
        {
            omitForLogic (result.omitted, data.audioFiles[i].file.getFullPathName().toStdString(), "this audio format cannot be read");
            continue;
        }

        // The region takes its facts from the placed file, not the source, because a conversion
        // changes them. One second of a 96000 Hz file in a 44100 Hz project goes from 96000 frames
        // to about 44100, in a 24-bit WAV file.
        auto region = data.audioRegions[i];
        region.fileName = file.fileName.toStdString();
        region.container = file.type.toStdString();
        region.sampleRate = static_cast<std::uint32_t> (file.sampleRate);
        region.channels = file.numChannels;
        region.bitsPerSample = file.bitsPerSample;
        region.frames = static_cast<std::uint64_t> (file.lengthInSamples);
        region.bytes = static_cast<std::uint64_t> (file.size);
        regions.push_back (std::move (region));
        files.push_back (file);
        keptFiles.push_back (keptFileOf (i));
    }

    // The three lists are replaced together, so an index still means the same region in each of
    // them after some regions were dropped.
    data.audioRegions = std::move (regions);
    data.audioFiles = std::move (files);
    data.keptFiles = std::move (keptFiles);

    // A file a placed region's clip keeps beside the one it plays travels in the package,
    // played by no region.
    std::vector<std::string> keptPlaced;
    for (const auto& kept : data.keptFiles)
    {
        if (kept.empty() || std::find (keptPlaced.begin(), keptPlaced.end(), kept) != keptPlaced.end())
            continue;
        // The path is noted before the file is read, so an unreadable file kept by two clips is
        // reported once.
        keptPlaced.push_back (kept);
        LogicAudioFileInfo info;
        if (! readLogicAudioFileInfo (juce::File (kept), formats, info))
        {
            omitForLogic (result.omitted, kept, "this audio format cannot be read");
            continue;
        }
        LogicAudioWriteFailure failure;
        const auto file = placeLogicAudioFile (info, audioFolder, rate, formats, placed, &failure);
        if (failure.failure == ExportFile::Failure::diskFull)
            return exportWriteError (failure.file, package.getParentDirectory(), failure.failure);
        if (file.fileName.isEmpty())
            omitForLogic (result.omitted, kept, "this audio format cannot be read");
    }
    return {};
}

// The encoder's text is matched word for word and exchanged for a message that can be translated.
// If its wording changes there without a change here, the section gets the general reason at the
// end.
const char* audioRegionReason (const std::string& encoderText)
{
    if (encoderText == "audio container is unsupported")
        return "this audio format cannot be read";
    if (encoderText == "audio file sample rate differs from the project rate")
        return "Logic export: the sample rate differs from the project";
    return "Logic export: this audio section could not be written";
}

void setLevels (tonvik::LogicFile& project, const LogicExportData& data, LogicProjectWriteResult& result)
{
    std::vector<tonvik::LogicTrackLevel> levels;
    std::vector<const ex::Track*> owners;

    // Levels and owners grow in step, instrument tracks first, while the ordinal starts again at 1
    // for each kind. Two instrument tracks and one audio track give instrument 1, instrument 2,
    // audio 1.
    for (const auto* kind : { &data.instrumentTracks, &data.audioTracks })
        for (std::size_t i = 0; i < kind->size(); ++i)
        {
            const auto* track = (*kind)[i];
            levels.push_back ({ kind == &data.instrumentTracks, static_cast<std::int32_t> (i + 1), track->volume, track->pan });
            owners.push_back (track);
        }

    std::vector<const tonvik::LogicTrackLevel*> limited;
    tonvik::setLogicTrackLevels (project, levels, limited);

    // The limited entries point into the levels vector, so subtracting its start gives the index
    // of the owner. The vector must not grow between the call that fills them and this loop.
    for (const auto* level : limited)
        omitForLogic (result.omitted, owners[static_cast<std::size_t> (level - levels.data())]->name, "Volume above +6 dB was limited to +6 dB");
}

/** Places the chosen plug-ins; the flags say which plan states were handled. */
std::vector<bool> placePlugins (tonvik::LogicFile& project, const ex::Plan& plan, const LogicExportData& data, const tonvik::LogicFile& donors,
                                LogicProjectWriteResult& result)
{
    auto instruments = chooseLogicInstruments (plan, data.instrumentTracks);
    // The effect choice writes into the flags of the instrument choice, so that object is not
    // const and must be made first.
    const auto effects = chooseLogicEffects (plan, data.instrumentTracks, data.audioTracks, instruments.handled);
    std::vector<std::string> failures;
    tonvik::addLogicInstrumentPlugins (project, donors, instruments.plugins, failures);
    tonvik::addLogicEffectPlugins (project, donors, effects.plugins, failures);

    result.omitted.insert (result.omitted.end(), effects.omitted.begin(), effects.omitted.end());

    for (const auto& failure : failures)
    {
        juce::Logger::writeToLog ("Logic export: plug-in left out: " + juce::String (failure));
        omitForLogic (result.omitted, "Plug-in", "Logic export: this plug-in could not be written");
    }

    result.omitted.insert (result.omitted.end(), instruments.omitted.begin(), instruments.omitted.end());
    // Both plug-in calls add to the same failure list, and each failure counts as one chosen
    // plug-in that was not written: two instruments and three effects with one failure give 4.
    result.pluginCount = static_cast<std::int32_t> (instruments.plugins.size() + effects.plugins.size())
                       - static_cast<std::int32_t> (failures.size());
    // A plug-in that was chosen but failed to be written keeps its flag, so the final report does
    // not list it a second time.
    return instruments.handled;
}

/** The number of stacks written. */
int addStacks (tonvik::LogicFile& project, const LogicExportData& data, const tonvik::LogicFile& donor, LogicProjectWriteResult& result)
{
    std::string error;
    const auto items = tonvik::dropEmptyLogicStacks (data.stackItems);

    // A failure here does not end the export: the tracks stay without their groups, and the 0
    // returned keeps the stacks out of the track count in the metadata.
    if (! tonvik::addLogicTrackStacks (project, donor, items, error))
    {
        juce::Logger::writeToLog ("Logic export: groups left flat: " + juce::String (error));
        omitForLogic (result.omitted, "Groups", "Logic export: the groups could not be written and stay flat");
        return 0;
    }

    // The list also holds items with other roles, so its size is not the number of stacks.
    return static_cast<int> (std::count_if (items.begin(), items.end(), [] (const tonvik::LogicStackItem& item)
                                            { return item.role == tonvik::LogicStackItem::stack; }));
}

/** The package's summary of what it holds. The template's own instrument and audio track stay
    in the project when the plan brings none of that kind. */
ex::LogicMetaFacts metaFactsOf (const ex::Plan& plan, const LogicExportData& data, double rate, int stacks)
{
    ex::LogicMetaFacts facts;
    // A base tempo of 0 or below leaves the default of the facts in place.
    if (plan.baseTempo > 0)
        facts.tempo = plan.baseTempo;
    facts.numerator = plan.numerator;
    facts.denominator = plan.denominator;
    facts.key = plan.key;
    facts.sampleRate = static_cast<std::int32_t> (rate);
    // A kind the plan does not use still counts as one track: no instrument tracks, three audio
    // tracks and two stacks give 1 + 3 + 2 = 6.
    facts.tracks = std::max<std::int32_t> (1, static_cast<std::int32_t> (data.instrumentTracks.size()))
                 + std::max<std::int32_t> (1, static_cast<std::int32_t> (data.audioTracks.size())) + stacks;
    // The list has one entry per placed region, so a file shared by several regions turns up
    // repeatedly and is named once.
    for (const auto& file : data.audioFiles)
        if (const auto name = file.fileName.toStdString();
            std::find (facts.audioFiles.begin(), facts.audioFiles.end(), name) == facts.audioFiles.end())
            facts.audioFiles.push_back (name);
    return facts;
}

void extendProjectEnd (tonvik::LogicFile& project, const ex::Plan& plan, const LogicExportData& data)
{
    // This is the largest 32-bit unsigned value; the end is computed as a double and cast to that
    // type below, so it must not go beyond it.
    constexpr double lastTick = 4294967295.0;
    double end = 0;

    for (const auto& region : data.regions)
    {
        // Note positions count from the start of their region, and a note may ring past the
        // region's end. A region at 3840 with length 960 ends at 4800, but its note at 900 with
        // length 240 moves the end to 4980.
        double regionEnd = static_cast<double> (region.position) + region.length;
        for (const auto& note : region.notes)
            regionEnd = std::max (regionEnd, static_cast<double> (region.position) + note.position + note.length);
        end = std::max (end, std::min (regionEnd, lastTick));
    }

    // Audio regions are measured in beats and converted to ticks. An end that is not finite, not
    // positive or too large is ignored, and a fraction is rounded up so that the end does not cut
    // the audio.
    for (const auto& region : data.audioRegions)
        if (const auto ticks = region.end * ticksPerBeat; std::isfinite (ticks) && ticks > 0 && ticks < 4000000000.0)
            end = std::max (end, std::ceil (ticks));

    // The plan's own signature holds from tick 0; the signature changes are added after it in plan
    // order.
    std::vector<tonvik::LogicMeter> meters { { 0, plan.numerator, plan.denominator } };

    for (const auto& change : plan.tempoChanges)
    {
        if (! change.kind.has_value() || *change.kind != "signature" || ! change.time.has_value())
            continue;

        // A change whose time does not read as a finite number, lies before 0 or reaches 4000000
        // beats adds no meter.
        if (const auto beat = tonvik::readFiniteDouble (*change.time); beat.has_value() && *beat >= 0 && *beat < 4000000.0)
            meters.push_back ({ static_cast<std::uint32_t> (std::round (*beat * ticksPerBeat)), change.numerator, change.denominator });
    }

    if (! tonvik::extendLogicProjectEnd (project, static_cast<std::uint32_t> (end), meters))
        juce::Logger::writeToLog ("Logic export: project end could not be set");
}

/** False when the timeline could not be written. */
bool setTimeline (tonvik::LogicFile& project, const ex::Plan& plan, LogicProjectWriteResult& result)
{
    int dropped = 0, rampsInSteps = 0;
    const auto points = tonvik::logicTempoPointsForPlan (plan.baseTempo, plan.tempoChanges, dropped, &rampsInSteps);
    std::vector<tonvik::LogicMarker> markers;

    for (const auto& marker : plan.markers)
        markers.push_back ({ marker.beat, marker.name });

    const auto timeline = tonvik::setLogicTimeline (project, points, plan.numerator, plan.denominator, plan.tempoChanges, markers);

    // An error text is the one outcome here that stops the export; refused tempo points,
    // signatures and markers become omission entries further down.
    if (! timeline.error.empty())
    {
        juce::Logger::writeToLog ("Logic export: timeline | " + juce::String (timeline.error));
        return false;
    }

    result.notes.append (TRANS ("A tempo ramp was written as 32 steps of even tempo that together last as long as the ramp.").toStdString(),
                         static_cast<std::size_t> (rampsInSteps));

    // Changes can be lost in two places: while the plan is turned into tempo points, and when the
    // timeline refuses some of those points. Either is enough for the single entry.
    if (timeline.refusedTempoPoints + dropped > 0)
    {
        // Only a timeline that kept nothing but the base tempo has left the changes out.
        int refused = 0;
        const auto kept = tonvik::keptLogicTempoPoints (points, refused);
        // With a base tempo of 120, one kept point at 120 means the changes were left out, while
        // one kept point at 128 or a second point means that some were written.
        const bool someWritten = kept.size() > 1 || (! kept.empty() && kept.front().bpm != plan.baseTempo);
        omitForLogic (result.omitted, "Tempo changes",
                      someWritten ? "Logic export: some tempo changes could not be written" : "Logic export: tempo changes follow later");
    }
    for (const auto& change : timeline.refusedSignatureChanges)
        omitForLogic (result.omitted, ex::signatureChangeItem (change), "Logic export: time signature changes follow later",
                      ex::signatureChangeWhere (change));
    if (timeline.refusedMarkers > 0)
        omitForLogic (result.omitted, "Markers", "Logic export: markers follow later");

    return true;
}

void reportUnhandledPlugins (const ex::Plan& plan, const std::vector<bool>& handled, LogicProjectWriteResult& result)
{
    for (std::size_t i = 0; i < plan.pluginStates.size(); ++i)
    {
        // A state past the end of the flags counts as unhandled, so it is reported and not lost.
        if (i < handled.size() && handled[i])
            continue;

        const auto& state = plan.pluginStates[i];
        if (state.reason.empty())
            omitForLogic (result.omitted, state.deviceName, "Logic export: this kind of plug-in is not written yet");
        else
            result.omitted.push_back ({ state.deviceName, state.reason, {} });
    }

    // These devices come as a bare number without names, so each gets the same general entry.
    for (std::int32_t i = 0; i < plan.omittedPluginDevices; ++i)
        omitForLogic (result.omitted, "Plug-in", "Logic export: this kind of plug-in is not written yet");
}
} // namespace

// The text parameter is unnamed and has no effect on the result; the work is done with the
// built-in templates.
LogicProjectWriteResult writeLogicProject (const ex::Plan& plan, const juce::String&, const juce::File& target)
{
    return writeLogicProjectFrom (plan, target, tonvik::logicTemplates());
}

LogicProjectWriteResult writeLogicProjectFrom (const ex::Plan& plan, const juce::File& target, const tonvik::LogicTemplates& templates)
{
    LogicProjectWriteResult result;
    result.omitted = plan.omitted;

    // The project is a copy, so the edits below leave the templates as they were for the next
    // export.
    auto project = templates.base;
    juce::AudioFormatManager formats;
    // The manager takes ownership of the formats registered with it, so the CAF format created
    // with new below is freed along with it.
    formats.registerBasicFormats();
    // Logic's own recordings are CAF files, which the basic formats do not read.
    formats.registerFormat (new CafAudioFormat(), false);
    LogicExportData data;
    // Both limits are read from the template project and must be set before the walk, which is
    // handed them in the same data.
    data.audioTrackLimit = tonvik::logicAudioTrackLimit (project);
    data.instrumentTrackLimit = tonvik::logicInstrumentTrackLimit (project);
    const auto groups = ex::groupTracks (plan.tracks);

    for (const auto index : groups.brokenGroups)
        omitForLogic (result.omitted, plan.tracks[index].name, "Group track was written without grouping because its children are not contiguous");

    walkLogicTracks (plan, groups, formats, data, result);
    reportUnwrittenLogicOutputs (plan, groups, result.omitted);

    if (! target.createDirectory().wasOk() || ! target.isDirectory())
        return stop (result, "The Logic project package could not be written");
    if (const auto error = writeLogicPackageShell (target); error.isNotEmpty())
        return stopWith (result, error);

    // The rate has to be chosen while the list still describes the source files, since placing
    // replaces it with the placed ones. A WAV file at 96000 Hz followed by one at 48000 Hz gives
    // 48000.
    const auto rate = logicProjectRate (data.audioFiles);
    if (const auto error = placeAudio (data, rate, target, formats, result); error.isNotEmpty())
        return stopWith (result, error);

    std::string error;
    const auto audioTracks = static_cast<int> (data.audioTracks.size());
    const auto instrumentTracks = static_cast<int> (data.instrumentTracks.size());

    // With a count of 0 the step is skipped, and the template's own track of that kind stays.
    if (audioTracks > 0 && ! tonvik::addLogicAudioTracks (project, templates.plusOneAudio, audioTracks, data.audioNames, error))
    {
        juce::Logger::writeToLog ("Logic export | audio tracks " + juce::String (audioTracks) + " | " + juce::String (error));
        return stop (result, "The Logic project tracks could not be created");
    }

    if (instrumentTracks > 0
        && ! tonvik::addLogicInstrumentTracks (project, templates.oneInstrumentReference, templates.twoInstrumentReference, instrumentTracks, error))
    {
        juce::Logger::writeToLog ("Logic export | instrument tracks " + juce::String (instrumentTracks) + " | " + juce::String (error));
        return stop (result, "The Logic project tracks could not be created");
    }

    tonvik::setLogicInstrumentTrackNames (project, data.instrumentNames);

    if (! tonvik::fillLogicMidiRegions (project, templates.regionPrototypes, data.regions, error))
        return stop (result, "The Logic MIDI regions could not be created");

    const auto audio = tonvik::fillLogicAudioRegions (project, templates.regionPrototypes, data.audioRegions);
    result.audioRegionCount = audio.written;
    result.itemCount += audio.written;

    // Sections that could not be written are reported one by one and the export goes on, unlike
    // the MIDI regions above, where a failure ends it.
    for (const auto& reason : audio.reasons)
    {
        juce::Logger::writeToLog ("Logic export: audio section left out: " + juce::String (reason));
        omitForLogic (result.omitted, "Audio", audioRegionReason (reason));
    }

    setLevels (project, data, result);
    const auto handled = placePlugins (project, plan, data, templates.pluginDonors, result);
    const auto stacks = addStacks (project, data, templates.stackDonor, result);
    extendProjectEnd (project, plan, data);

    if (! setTimeline (project, plan, result))
        return stop (result, "The Logic project timeline could not be created");

    const auto bytes = tonvik::writeLogicFile (project);
    const auto metaData = ex::logicMetaData (metaFactsOf (plan, data, rate, stacks));
    const auto alternative = logicPackage::alternativeFolder (target);

    // The chain ends at the first failure, so the metadata is written only after the project data.
    // None of its branches returns, so the unhandled plug-ins are reported even when a write
    // failed.
    if (bytes.empty())
        stop (result, "The Logic project data could not be written");
    else if (auto error = replaceFileWith (alternative.getChildFile ("ProjectData"), bytes.data(), bytes.size(), target);
             error.isNotEmpty())
        stopWith (result, error);
    else if (error = replaceFileWith (alternative.getChildFile ("MetaData.plist"), metaData.data(), metaData.size(), target);
             error.isNotEmpty())
        stopWith (result, error);

    reportUnhandledPlugins (plan, handled, result);
    return result;
}
