#pragma once

#include "Core/Music/TempoMap.h"
#include "Library/Queries/Project/ProjectViewRows.h"
#include "ViewModel/ArrangementData.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** A project's bar length in ticks, or the shown reason why no bar grid can be made. */
struct BarLength
{
    std::optional<std::int64_t> ticks;
    /** Ticks of one beat of the time signature; 0 without a bar length. */
    std::int64_t beatTicks = 0;
    /** Empty when `ticks` is known. */
    juce::String reason;
};

/** The bar length of the stored time signature; none when it varies or cannot be read, or
    when a bar is no whole number of ticks (3/7). */
BarLength barLengthOf (const TonvikQueries::ProjectMetaRow& meta);

/** Seconds of the arrangement are exact: the tempo is fixed and readable, or the project is
    a SID tune (whose notes are traced at a fixed 120 beats per minute). */
bool arrangementTimeIsCertain (const TonvikQueries::ProjectMetaRow& meta);

/** Fills the ruler with one mark per whole second up to the arrangement's end, along the
    project's tempo course when a valid one is given (playback keeps to it, so the ruler's
    seconds are the play time's), else at the stored tempo (120 when it cannot be read);
    labels start with "~" when `approximate`. Nothing happens without an arrangement end. */
void fillSecondsRuler (ArrangementData& data, const TonvikQueries::ProjectMetaRow& meta, bool approximate,
                       const tonvik::TempoMap* tempoMap = nullptr);

/** The ruler (bars, else seconds, else the reason), `timeCertain`, `beatTicks` and the
    sections between markers, once the bars exist. Logs each marker whose time cannot be read
    (with the project's title) and sets `unreadableColour` for unreadable marker colours.
    `tempoMap`, when given, is the tempo course that the seconds ruler follows. */
void fillRulerAndSections (ArrangementData& data, const TonvikQueries::ProjectViewRows& rows, const BarLength& barLength,
                           const juce::String& title, bool& unreadableColour, const tonvik::TempoMap* tempoMap = nullptr);
