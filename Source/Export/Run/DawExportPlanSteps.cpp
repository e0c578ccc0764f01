/*
 * Settles what a loaded project leaves open, then adjusts the plan that a format's writer will
 * use. settleTempo and settleSignature change the project itself, and their return values go to
 * addExportNotes, which words them for the report. settleTempo has to run before settleSignature:
 * dropping changes clears timeSigAutomated, and while that flag is set settleSignature leaves the
 * signature alone. The remaining functions work on the plan, and what they leave out or replace is
 * recorded in its notices or its omitted list.
 */
#include "Export/Run/DawExportPlanSteps.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Export/Ableton/AbletonSetWriter.h"
#include "Export/Run/SignatureText.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/ExportSounds/ExportInstrumentState.h"
#include "Plugins/ExportSounds/ExportSoundState.h"

namespace tonvikExportRun
{
namespace
{
// Text, because the project holds its tempo as text. addExportNotes names 120 BPM in its own
// wording, so the two have to change together.
const std::string assumedTempo = "120";
const std::string fourBeats = "4";

// A tempo that reads as zero or less counts as missing, just like an absent or unreadable one.
bool tempoReadable (const tonvik::Project& project)
{
    if (! project.tempo.has_value())
        return false;
    const auto value = tonvik::readFiniteDouble (*project.tempo);
    return value.has_value() && *value > 0;
}

/** FL Studio carries instrument samples that lie on disk; one inside a project file it cannot. */
bool instrumentSamplesLeftOut (const tonvik::Project& project, Format format)
{
    if (project.instrumentSamples.empty())
        return false;
    // For the other formats a single instrument sample is enough to call for the note.
    if (format != Format::flStudio)
        return true;
    for (const auto& sample : project.instrumentSamples)
        if (sample.archive.has_value() && ! sample.archive->empty())
            return true;
    return false;
}
} // namespace

// Works in two stages: first it decides whether to drop the changes or fall back to 120, then it
// edits the project. Example: tempo missing, tempoAutomated set, no changes listed. With
// tempoFromProject the outcome is failed and the project stays untouched; with
// startingTempoIfUnknown the flags are cleared, the tempo becomes "120", and both assumed and
// changesDropped are set.
TempoOutcome settleTempo (tonvik::Project& project, std::int32_t tempoSource)
{
    TempoOutcome outcome;
    // A varying time signature counts as automation too, so it can lead to failure or dropping
    // even when the tempo itself is constant.
    const bool automated = project.tempoAutomated || project.timeSigAutomated;
    const bool changesUnknown = ! tonvikExport::tempoChangesKnown (project) || project.tempoChanges.empty();
    const bool missing = ! tempoReadable (project);

    bool drop = false;
    bool fallBack = false;
    if (! automated)
        fallBack = missing;
    else if (changesUnknown)
    {
        // The caller asked for the project's own changes and they are not known, so this is
        // reported as a failure instead of being replaced by a constant tempo.
        if (tempoSource == tempoFromProject)
            outcome.failed = true;
        else
            drop = true;
    }
    else if (tempoSource == startingTempo || (tempoSource == startingTempoIfUnknown && missing))
        drop = true;

    // Flags and list are cleared together, so nothing later sees automation without its changes.
    // The outcome counts as assumed even when the project's own starting tempo is readable and
    // kept; 120 is used only if it is missing.
    if (drop)
    {
        project.tempoAutomated = false;
        project.timeSigAutomated = false;
        project.tempoChanges.clear();
        outcome.changesDropped = true;
        outcome.assumed = true;
        fallBack = missing;
    }
    if (fallBack)
    {
        project.tempo = assumedTempo;
        outcome.assumed = true;
    }
    return outcome;
}

// One bad part replaces both: "7" over an unreadable denominator becomes 4/4, not 7/4. A varying
// signature is left as it is and returns false, so no note about 4/4 follows.
bool settleSignature (tonvik::Project& project)
{
    if (project.timeSigAutomated
        || (tonvik::isWholeSignaturePart (project.timeSigNum) && tonvik::isWholeSignaturePart (project.timeSigDen)))
        return false;
    project.timeSigNum = fourBeats;
    project.timeSigDen = fourBeats;
    return true;
}

void addNote (tonvikExport::Plan& plan, const juce::String& translated)
{
    plan.notices.push_back (translated.toStdString());
}

// Three independent steps, each with its own table of plug-in format and target: the choice
// itself, the stored default state, and the preset.
void addInstrument (tonvikExport::Plan& plan, const DawProjectRequest& request)
{
    const auto& choice = request.instrument;
    const auto target = request.format;
    const bool clap = choice.format == "clap";
    const bool vst3 = choice.format == "vst3";

    if (! choice.pluginId.empty())
    {
        // Live and Logic take a choice unless it is "clap", REAPER and FL Studio take one of any
        // plug-in format, and DAWproject takes only "vst3" or "clap".
        const bool inject = ((target == Format::abletonLiveSet || target == Format::logicPro) && ! clap)
                            || target == Format::reaper || target == Format::flStudio
                            || (target == Format::dawProject && (vst3 || clap));
        if (inject)
            tonvik::injectExportInstrumentChoice (plan, choice);
    }

    // A "vst3" instrument gets its stored default state only in DAWproject, while its preset below
    // also goes to Live, REAPER and FL Studio.
    const bool defaultState = (clap && (target == Format::reaper || target == Format::dawProject || target == Format::flStudio))
                              || (vst3 && target == Format::dawProject);
    if (defaultState)
        tonvik::injectExportInstrumentState (
            plan, tonvik::readExportInstrumentState (tonvik::exportInstrumentStateFile (request.dataFolder), choice.pluginId));

    // Both a null pointer and an empty state mean that no preset was chosen.
    if (choice.presetState != nullptr && ! choice.presetState->empty())
    {
        const bool preset = (vst3 && target != Format::logicPro)
                            || (clap && (target == Format::reaper || target == Format::dawProject || target == Format::flStudio));
        if (preset)
            tonvik::injectExportSoundState (plan, *choice.presetState);
    }
}

// Each line added here lands in plan.notices, and one notice is enough for hasGaps to return true.
// Placeholders such as SOURCE and NAME are replaced after TRANS, because the translation is looked
// up by the unchanged literal.
void addExportNotes (tonvikExport::Plan& plan, const tonvik::Project& project, const DawProjectRequest& request,
                     bool signatureAssumed, const TempoOutcome& tempo)
{
    const auto& choice = request.instrument;
    if (! choice.presetSource.empty())
        addNote (plan, TRANS ("Preset taken from SOURCE").replace ("SOURCE", QueryHelpers::utf8 (choice.presetSource)));
    if (choice.notInstalled)
    {
        const auto text = request.format == Format::flStudio
                              ? TRANS ("Instrument NAME could not be verified as installed; 3x Osc was used")
                              : TRANS ("Instrument NAME could not be verified as installed; none was added");
        addNote (plan, text.replace ("NAME", QueryHelpers::utf8 (choice.name)));
    }
    if (project.scenesPlacedIntoEmptyArrangement)
        addNote (plan, TRANS ("The project has no arrangement; its scenes were placed one after another in the order of the scene list"));
    if (project.scenesPlacedAfterArrangement)
        addNote (plan, TRANS ("The scenes were placed after the arrangement, one after another in the order of the scene list"));
    if (project.sceneLengthsFromNotes)
        addNote (plan, TRANS ("Some scenes have no length; it was taken from the end of their last note, rounded up to a full bar"));
    if (project.scenesNotExported)
        addNote (plan, TRANS ("The project has scenes next to its arrangement; the scenes were not exported"));
    if (instrumentSamplesLeftOut (project, request.format))
        addNote (plan, TRANS ("The project has instrument samples; they were not exported"));
    if (signatureAssumed)
        addNote (plan, TRANS ("4/4 was used because the project has no time signature"));
    // Dropped changes take precedence, so one note at most describes the tempo.
    if (tempo.assumed)
        addNote (plan, tempo.changesDropped ? TRANS ("The starting tempo was used after tempo changes were left out")
                                            : TRANS ("120 BPM was used because the project has no tempo"));
}

// The paths are read into the omitted list before the sections are cleared, since they live in
// those sections. The tracks themselves stay in the plan.
void dropAudio (tonvikExport::Plan& plan, const char* reason)
{
    for (auto& track : plan.tracks)
    {
        for (const auto& section : track.audioSections)
            plan.omitted.push_back ({ section.samplePath, reason, {} });
        track.audioSections.clear();
    }
}

// Both texts are built before the plan is overwritten, so the notes can still name the signature
// the project had.
void fitLiveSignature (tonvikExport::Plan& plan)
{
    const auto before = juce::String (plan.numerator) + "/" + juce::String (plan.denominator);
    const auto live = liveSignatureFor (plan.numerator, plan.denominator);
    const auto after = juce::String (live.numerator) + "/" + juce::String (live.denominator);
    if (live.reduced)
        addNote (plan, TRANS ("The time signature SIGNATURE was written as WRITTEN because Live has no denominators above 16")
                           .replace ("SIGNATURE", before)
                           .replace ("WRITTEN", after));
    if (! live.accepted)
        addNote (plan, TRANS ("The time signature SIGNATURE cannot be shown in Live; 4/4 was used").replace ("SIGNATURE", before));
    plan.numerator = live.numerator;
    plan.denominator = live.denominator;
}
} // namespace tonvikExportRun
