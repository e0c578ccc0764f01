#pragma once

#include "Audio/Midi/InstrumentChoice.h"
#include "Audio/Players/PlayProgramme.h"
#include "Core/Analysis/Notes/UsedNote.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

/** The General MIDI sound a track or clip left on Auto is played with, guessed from the
    names the user gave and from what its notes look like. Pure. */
namespace tonvikAudio
{
/** The guessed kind of one arrangement track, as the arrangement view shows it. Its own
    numbering: 0 none, 1 one program, 2 drums, 3 mixed. */
struct ArrangementAutoInstrument
{
    std::int32_t kind = 0;

    /** The program when `kind` is 1, else 0. */
    std::int32_t program = 0;

    bool operator== (const ArrangementAutoInstrument&) const = default;
};

/** The instrument the names point to, instrument words before role words and the first
    name before the second ("Track 1", "Violins" gives violin); kind 0 when nothing matches.
    The automatic half of the result is 0. */
InstrumentChoice instrumentFromNames (std::string_view firstName, std::string_view secondName);

/** The choice with `autoKind` 1 when it says nothing at all (both kinds 0) and the notes
    look like drums; any other choice unchanged. */
InstrumentChoice withDrumsFromNotes (const InstrumentChoice& choice, const std::vector<tonvik::UsedNote>& notes);

/** The General MIDI drum note a one-shot track's name names ("Open HH" 46, "Snare" 38);
    nothing when it names none, or two different ones ("Kick + Snare"). */
std::optional<std::int32_t> drumKeyFromName (std::string_view name);

/** Per track: the one program its sounding channel plays, drums, mixed, or nothing. */
std::vector<ArrangementAutoInstrument> arrangementAutoInstruments (const ArrangementProgramme& programme);
} // namespace tonvikAudio
