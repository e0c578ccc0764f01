#pragma once

#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Data/JsonValue.h"

namespace tonvik
{
/** Appends the song's devices in this order: each track's instrument ("track_inst" naming an
    entry of "instruments", switched by "track_instrument_dev"), each track's effects
    ("track_dsp"), then the master effects ("master_dsp", track -1). A device without a name or
    kind is counted and left out; an instrument reference that is no valid index is passed over. */
void readMdDevices (const JsonValue& song, MdSong& read);
} // namespace tonvik
