#pragma once

#include "Audio/Midi/InstrumentChoice.h"
#include "Audio/Players/PlayProgramme.h"
#include "Core/Analysis/Notes/CurvesToMidi.h"
#include "Core/Analysis/Notes/UsedExpressions.h"
#include "Core/Analysis/Notes/UsedNote.h"
#include "Core/Music/Note.h"
#include "Core/Music/TempoMap.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

/** Turning the notes and curves of one clip into its play programme. Pure; runs on the
    calling thread (the message thread for single clips, a worker for arrangements). */
namespace tonvikAudio
{
/** The most notes a clip programme is built from (200000); loaders refuse more with it. */
std::int32_t clipPlaybackNoteLimit() noexcept;

/** The programme of stored notes (beats as texts) at one tempo; no curves, `loopSeconds` 0.
    An unreadable tempo plays at 120 and sets `*tempoDefaulted` (which is cleared first). */
ClipProgramme buildClipProgramme (const std::vector<tonvik::Note>& notes, std::string_view tempo,
                                  const InstrumentChoice& choice, bool* tempoDefaulted = nullptr);

/** The programme of a clip as it really sounds: its used notes (ticks from the clip start),
    `lengthTicks` long for looping, with the curves of `expressions` when that holds one entry
    per note, and on the tempo map when one is given (else at `tempo`). A choice left on Auto
    plays as drums when the notes look like drums. */
ClipProgramme buildUsedClipProgramme (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                                      std::string_view tempo, const InstrumentChoice& choice,
                                      bool* tempoDefaulted = nullptr,
                                      const tonvik::UsedExpressions* expressions = nullptr,
                                      const tonvik::TempoMap* tempoMap = nullptr);

/** As above for notes that carry their own per-note expressions, with the clip's curves
    given apart; an arrangement track gathers its clips this way without a second copy of
    its notes. */
ClipProgramme buildUsedClipProgramme (const std::vector<tonvik::UsedNote>& notes, std::int64_t lengthTicks,
                                      std::string_view tempo, const InstrumentChoice& choice, bool* tempoDefaulted,
                                      const std::vector<tonvik::UsedClipCurve>& curves,
                                      const tonvik::TempoMap* tempoMap);

/** Moves every controller stream (a message kind, with its controller or key number where it
    has one) to `targetChannel`, keeping from each only the source channel with the most notes
    (the lowest on a tie), so that notes moved to one channel keep one stream of each kind.
    Returns how many streams were dropped. */
std::int32_t followNotesToChannel (std::vector<tonvik::RawMidiEvent>& events,
                                   const std::array<std::int32_t, 16>& notesPerChannel, std::int32_t targetChannel);
} // namespace tonvikAudio
