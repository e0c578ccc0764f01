#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <string>

/*  An instrument track spreads over its environment object, its channel strip, a track row, a
    mixer row, the song's counters (payload 92: the last object number handed out; 208 to 215:
    the number of track rows in front of the output row), the track area height of the main
    sequence and a member of the settings text ("MneG"). The first added track comes from the
    one-instrument reference, with the blocks that reference holds and the base lacks; later ones
    copy the newest instrument track. */
namespace tonvik
{
/** Instrument tracks plus free instrument strips. */
int logicInstrumentTrackLimit (const LogicFile& file);

/** Makes the file hold `target` instrument tracks, placeholder-named "Tonvik 1", "Tonvik 2" and
    so on. False, with `error` set and the file unchanged, when the target is below the existing
    count or a block the clone needs is missing. */
bool addLogicInstrumentTracks (LogicFile& file, const LogicFile& oneInstrumentReference, const LogicFile& twoInstrumentReference, int target,
                               std::string& error);
} // namespace tonvik
