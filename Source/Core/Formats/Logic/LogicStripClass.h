#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <string>

/*  What a channel strip ("OCuA") serves. Logic marks it at payload byte 4: 0x40 audio, 0x43
    software instrument, 0x41 and 0x49 input, 0x42 aux, 0x45 bus, 0x46 master, 0x44 and 0x4C
    output. Our export leaves that byte 0 and writes only the kind at byte 76 (LogicObjects.h),
    where Logic's aux shares 0xAB with its audio strips. */
namespace tonvik::logic
{
enum class StripClass
{
    instrument,
    audio,
    stack,

    /** An aux, bus or input: a mixer channel that Logic may show in its track list. */
    mixerChannel,

    /** An output or the master. */
    output,
    unknown
};

StripClass stripClass (const LogicBlock& strip);

/** The strip's class bytes (payload 4, 76 and 77) as hexadecimal text, to name a class the
    reader does not know. */
std::string stripClassBytes (const LogicBlock& strip);
} // namespace tonvik::logic
