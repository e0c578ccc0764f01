#pragma once

#include "Core/Music/Content.h"
#include "Core/Music/ModelEnums.h"
#include "Core/Music/Note.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One point of clip-level automation. */
struct ClipPoint
{
    std::string time;
    std::string value;

    /** For example "hold" or "linear". */
    std::optional<std::string> interpolation;
    std::optional<std::string> unit;

    bool operator== (const ClipPoint&) const = default;
};

/** One automation curve of a clip. */
struct ClipCurve
{
    /** "pitchBend", "channelPressure", "channelController", "polyPressure", ... */
    std::string expression;

    std::optional<std::string> channel;
    std::optional<std::string> controller;

    /** Note number, for per-key expressions. */
    std::optional<std::string> key;
    std::optional<std::string> unit;

    std::vector<ExpressionPoint> points;

    bool operator== (const ClipCurve&) const = default;
};

/** One clip. Times are beat texts unless the unit fields say otherwise. */
struct Clip
{
    Placement placement = Placement::arrangement;

    /** Every outer clip names a track of the project. */
    std::string trackDawId;

    /** Scene clips: the scene and the clip slot. */
    std::optional<std::string> sceneDawId;
    std::optional<std::string> slotDawId;

    /** What of the clip the source has that the model does not carry. */
    std::optional<std::string> unsupported;

    std::optional<std::string> name;
    std::optional<std::string> color;
    std::optional<std::string> comment;

    /** Start on the parent timeline. */
    std::optional<std::string> time;
    std::optional<std::string> duration;
    std::optional<std::string> playStart;
    std::optional<std::string> playStop;
    std::optional<std::string> loopStart;
    std::optional<std::string> loopEnd;

    /** "beats" or "seconds", for `time` and `duration`. */
    std::optional<std::string> timeUnit;

    /** Unit of the play and loop fields. */
    std::optional<std::string> contentTimeUnit;

    std::optional<std::string> fadeTimeUnit;
    std::optional<std::string> fadeInTime;
    std::optional<std::string> fadeOutTime;

    /** "false" or "0" marks a disabled clip. */
    std::optional<std::string> enable;

    std::vector<ClipPoint> points;
    std::vector<ClipCurve> curves;
    std::vector<Content> contents;

    /** Placement inner; nesting has no fixed depth. */
    std::vector<Clip> innerClips;

    bool operator== (const Clip&) const = default;
};
} // namespace tonvik
