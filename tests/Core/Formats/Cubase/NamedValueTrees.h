/*
 * Builds named-value trees in memory and turns them into stored bytes, so that pattern tests need
 * no project files. The small builders nest into one another: values go into lists, and lists into
 * steps, attribute trees and placements. The trees can be handed straight to the roll-out code, or
 * passed through encode to feed the byte readers.
 */
#pragma once

#include "Core/Formats/Cubase/NamedValues.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// Named-value trees built in code for the pattern tests.
namespace tonvik::test::cubase
{
using tonvik::cubase::NamedValue;

// Sets the one value field that belongs to the kind; the others keep their defaults.
inline NamedValue integerValue (std::string name, std::int64_t value)
{
    NamedValue node;
    node.name = std::move (name);
    node.kind = NamedValue::Kind::integer;
    node.integer = value;
    return node;
}

inline NamedValue realValue (std::string name, double value)
{
    NamedValue node;
    node.name = std::move (name);
    node.kind = NamedValue::Kind::real;
    node.real = value;
    return node;
}

inline NamedValue textValue (std::string name, std::string value)
{
    NamedValue node;
    node.name = std::move (name);
    node.kind = NamedValue::Kind::text;
    node.text = std::move (value);
    return node;
}

// Does not set the kind and so depends on list being the default of NamedValue.
inline NamedValue listValue (std::string name, std::vector<NamedValue> children = {})
{
    NamedValue node;
    node.name = std::move (name);
    node.children = std::move (children);
    return node;
}

/** An active step, with a velocity when one is given. */
inline NamedValue activeStep (int index, std::vector<NamedValue> more = {})
{
    // State goes to the front and `more` follows, for example with a Velocity or a Tie.
    more.insert (more.begin(), integerValue ("State", 1));
    return listValue (std::to_string (index), std::move (more));
}

/** An attribute tree of the measured shape around `patterns`. */
inline NamedValue attributeTree (std::vector<NamedValue> patterns, std::vector<NamedValue> laneMeta, std::int64_t editorMode = 0)
{
    // Version has to stay the first child, since a test changes it through children[0].
    return listValue ("", { integerValue ("Version", 2), integerValue ("MutedInSequencer", 0), integerValue ("EditorMode", editorMode),
                            listValue ("LaneMetaDataList", std::move (laneMeta)), listValue ("Patterns", std::move (patterns)) });
}

/** A pattern event placing pattern `number` at 0 for `length` ticks. */
inline NamedValue placement (std::int64_t number, double length, double start = 0.0)
{
    // The start comes last among the parameters: placement (1, 1920, 1920) puts pattern 1 from
    // tick 1920 to 3840.
    return listValue ("", { realValue ("Start", start), realValue ("Length", length), integerValue ("patternNr", number) });
}

/** The bytes of a list node in the stored format. */
inline std::vector<std::uint8_t> encode (const NamedValue& list)
{
    // The name of the outermost list is not written, only its child count and children. A list
    // holding the integer "A" takes 19 bytes: 4 for the count, 4 + 1 for the name, 2 for the type
    // and 8 for the value.
    std::vector<std::uint8_t> out;
    // Highest byte first; bits above `width` bytes are cut off without notice.
    const auto be = [&out] (std::uint64_t v, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            out.push_back (static_cast<std::uint8_t> (v >> (8 * i)));
    };
    const auto text = [&] (const std::string& t)
    {
        be (t.size(), 4);
        out.insert (out.end(), t.begin(), t.end());
    };
    be (list.children.size(), 4);
    for (const auto& child : list.children)
    {
        text (child.name);
        switch (child.kind)
        {
            // The cast keeps the two's complement bits, so negative integers survive.
            case NamedValue::Kind::integer: be (1, 2); be (static_cast<std::uint64_t> (child.integer), 8); break;
            case NamedValue::Kind::real: be (4, 2); be (std::bit_cast<std::uint64_t> (child.real), 8); break;
            case NamedValue::Kind::text: be (8, 2); text (child.text); break;
            case NamedValue::Kind::list:
            {
                // A list carries a second number, the marker 6, after its type; the reader rejects
                // other markers such as 5.
                be (2, 2);
                be (6, 2);
                const auto inner = encode (child);
                out.insert (out.end(), inner.begin(), inner.end());
                break;
            }
        }
    }
    return out;
}
} // namespace tonvik::test::cubase
