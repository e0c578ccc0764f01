#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"
#include "Export/Run/ExportRunResult.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** What the export road settles in the project and changes in its plan before the writer
    runs. */
namespace tonvikExportRun
{
/** How the road settled the project's tempo. */
struct TempoOutcome
{
    bool assumed = false;
    bool changesDropped = false;
    bool failed = false;
};

/** Settles the project's tempo for the chosen source; the project is changed in place. */
TempoOutcome settleTempo (tonvik::Project& project, std::int32_t tempoSource);

/** Unless it varies, a time signature that is not two whole numbers becomes 4/4; true then. */
bool settleSignature (tonvik::Project& project);

/** Appends a text, translated already, to the plan's notes. */
void addNote (tonvikExport::Plan& plan, const juce::String& translated);

/** Gives the plan the chosen instrument, its stored default state and its preset, each where
    the target can carry it. */
void addInstrument (tonvikExport::Plan& plan, const DawProjectRequest& request);

/** The notes of the instrument choice, the scenes, instrument samples, signature and tempo,
    in the order the report lists them. */
void addExportNotes (tonvikExport::Plan& plan, const tonvik::Project& project, const DawProjectRequest& request,
                     bool signatureAssumed, const TempoOutcome& tempo);

/** Every audio section goes to the omitted list with its file as the item and `reason`, an
    English text the report translates. */
void dropAudio (tonvikExport::Plan& plan, const char* reason);

/** Live shows no denominator above 16: the plan takes the signature Live can show. */
void fitLiveSignature (tonvikExport::Plan& plan);
} // namespace tonvikExportRun
