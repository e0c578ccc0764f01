#pragma once

#include "Core/Music/NoteValue.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One point of a note expression or clip curve; numbers are the source's texts. */
struct ExpressionPoint
{
    std::string time;
    std::string value;
    std::optional<std::string> interpolation;

    bool operator== (const ExpressionPoint&) const = default;
};

/** One expression of a note ("pitchBend", "polyPressure", "timbre", ...). */
struct NoteExpression
{
    std::string expression;
    std::optional<std::string> unit;
    std::vector<ExpressionPoint> points;

    bool operator== (const NoteExpression&) const = default;
};

/** One note; every number gives back exactly the text the source gave. */
struct Note
{
    /** Start in beats, relative to the content. */
    NoteValue time;

    /** Beats. */
    NoteValue duration;

    /** MIDI note number. */
    NoteValue key;

    /** Velocity 0 to 1. */
    std::optional<NoteValue> vel;

    /** MIDI channel 0 to 15. */
    std::optional<NoteValue> channel;

    /** Release velocity 0 to 1. */
    std::optional<NoteValue> rel;

    std::vector<NoteExpression> expressions;

    bool operator== (const Note&) const = default;
};
} // namespace tonvik
