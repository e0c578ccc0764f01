#pragma once

// Curve-shaped pieces of a Bitwig object stream: curve heads, points and the lanes, clip
// entries and lane containers of a track, written with the stream writer. The keys that the
// readers find by class alone (not by key) get small arbitrary keys here.

#include "Support/BwStreamWriter.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik::test::bitwig
{
using W = StreamWriter;

/** A curve head: expression kind (0 pitch bend, 1 channel pressure, 2 controller), channel, controller. */
inline Bytes curveHead (std::optional<std::int32_t> kind, std::optional<std::int32_t> channel,
                        std::optional<std::int32_t> controller = std::nullopt)
{
    std::vector<Field> fields;
    if (kind)
        fields.push_back ({ 3064, W::int32 (*kind) });
    if (channel)
        fields.push_back ({ 9989, W::int32 (*channel) });
    if (controller)
        fields.push_back ({ 3065, W::int32 (*controller) });
    return W::obj (676, fields);
}

/** A point object; a segment kind of 0 holds, 1 ramps with the given shape. */
inline Bytes point (std::optional<double> time, std::optional<double> value, std::optional<std::int32_t> segment,
                    std::optional<double> shape = 0.0)
{
    std::vector<Field> fields;
    if (time)
        fields.push_back ({ 687, W::float64 (*time) });
    if (value)
        fields.push_back ({ 655, W::float64 (*value) });
    if (segment)
        fields.push_back ({ 13726, W::int32 (*segment) });
    if (shape)
        fields.push_back ({ 2982, W::float64 (*shape) });
    return W::obj (264, fields);
}

inline Bytes hold (double time, double value) { return point (time, value, 0); }
inline Bytes linear (double time, double value) { return point (time, value, 1); }

/** An object of the class that lists points under key 543. */
inline Bytes pointHolder (std::int32_t classId, const std::vector<Bytes>& points)
{
    return W::obj (classId, { { 543, W::objects (points) } });
}

/** A clip entry at `start` of `length` beats whose content holds a curve of these points. */
inline Bytes clipEntry (double start, double length, const std::vector<Bytes>& points, std::vector<Field> more = {})
{
    const auto content = W::obj (60, { { 1, W::object (pointHolder (110, points)) } });
    std::vector<Field> fields { { 687, W::float64 (start) }, { 38, W::float64 (length) }, { 2, W::object (content) } };
    fields.insert (fields.end(), more.begin(), more.end());
    return W::obj (3472, fields);
}

/** A clip's loop settings: the loop switch and the loop region. */
inline Bytes loopSettings (bool on, double loopStart, double loopLength)
{
    const auto region = W::obj (88, { { 687, W::float64 (loopStart) }, { 38, W::float64 (loopLength) } });
    return W::obj (615, { { 2449, W::boolean (on) }, { 1, W::object (region) } });
}

struct LaneParts
{
    std::string source = "MIDI";
    Bytes head = curveHead (2, 0, 1);
    std::optional<std::vector<Bytes>> entries = std::vector<Bytes> {}; ///< unset: no clip holder
    std::optional<std::vector<Bytes>> laneCurve;                      ///< unset: no lane curve
};

inline Bytes lane (const LaneParts& parts, const StreamWriter& w = {})
{
    const auto source = W::obj (241, { { 4923, w.text (parts.source) }, { 1, W::object (parts.head) } });
    std::vector<Field> fields { { 1, W::object (source) } };
    if (parts.entries)
        fields.push_back ({ 2, W::object (W::obj (3473, { { 543, W::objects (*parts.entries) } })) });
    if (parts.laneCurve)
        fields.push_back ({ 13740, W::object (pointHolder (500, *parts.laneCurve)) });
    return W::obj (573, fields);
}

inline Bytes laneContainer (const std::vector<Bytes>& lanes) { return W::obj (70, { { 1210, W::objects (lanes) } }); }

/** A track whose lane containers are listed under key 11721. */
inline Bytes track (const std::vector<Bytes>& containers) { return W::obj (42, { { 11721, W::objects (containers) } }); }
} // namespace tonvik::test::bitwig
