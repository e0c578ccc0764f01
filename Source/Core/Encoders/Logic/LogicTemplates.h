#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

/** The Logic project data files the export starts from, embedded in the program. */
namespace tonvik
{
struct LogicTemplates
{
    /** One instrument track, one audio track, 64 instrument and 64 audio channel strips. */
    LogicFile base;

    /** The base with a second instrument track, and with a second and a third. */
    LogicFile oneInstrumentReference;
    LogicFile twoInstrumentReference;

    /** The base with a second audio track. */
    LogicFile plusOneAudio;

    /** The project holding the MIDI and audio region prototypes. */
    LogicFile regionPrototypes;

    LogicFile pluginDonors;
    LogicFile stackDonor;
};

/** The templates read from the embedded bytes, once, on first use; shared read-only, safe from
    any thread. Each has an empty error. */
const LogicTemplates& logicTemplates();
} // namespace tonvik
