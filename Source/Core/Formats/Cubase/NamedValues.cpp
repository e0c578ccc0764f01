/*
 * Turns the bytes of a compact value list into a tree of NamedValue nodes and answers typed
 * questions about that tree. Reading is strict: the cursor moves the caller's position forward as
 * it goes and throws a Failure naming a byte when the data does not fit. The queries after it do
 * not throw; they report a missing or unsuitable node as null, nullopt or false. Because the
 * integer and real readers accept null, the result of a name lookup can be passed straight to
 * them.
 */
#include "Core/Formats/Cubase/NamedValues.h"

#include "Core/Formats/Cubase/CubaseArchive.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace tonvik::cubase
{
namespace
{
Failure patternFailure (std::size_t position, const char* text)
{
    return Failure ("Drum pattern byte " + std::to_string (position) + ": " + text);
}

class Cursor
{
public:
    Cursor (const std::uint8_t* b, std::size_t& p, std::size_t e) noexcept : bytes (b), position (p), end (e) {}

    std::uint64_t number (std::size_t width)
    {
        // The first test keeps the unsigned subtraction from wrapping when the position already
        // lies past the end.
        if (position > end || end - position < width)
            throw patternFailure (position, "list is cut off");
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | bytes[position + i];
        position += width;
        return value;
    }

    std::string text()
    {
        const auto length = number (4);
        // The length is compared before it is narrowed or added, so a huge one cannot wrap the
        // position.
        if (length > end - position)
            throw patternFailure (position, "text is cut off");
        std::string_view raw (reinterpret_cast<const char*> (bytes + position), static_cast<std::size_t> (length));
        position += static_cast<std::size_t> (length);

        // The byte order mark goes first and the zeros after it, so zeros ahead of a closing mark
        // are removed too, while a mark followed by a zero stays in the text.
        if (raw.size() >= 3 && raw.ends_with ("\xEF\xBB\xBF"))
            raw.remove_suffix (3);
        while (! raw.empty() && raw.back() == '\0')
            raw.remove_suffix (1);
        return std::string (raw);
    }

    NamedValue list (int depth)
    {
        // The outermost list has depth 0, so depth 16 still passes and 17 throws, which bounds the
        // recursion.
        if (depth > maxNamedValueDepth)
            throw patternFailure (position, "lists nested too deep");

        const auto count = number (4);
        // Caps the loop by what the remaining bytes could hold: with 20 left, at most 20 / 7 = 2
        // entries are accepted.
        if (count > (end - position) / minNamedValueEntry)
            throw patternFailure (position, "invalid entry count");

        NamedValue node;
        node.kind = NamedValue::Kind::list;

        for (std::uint64_t i = 0; i < count; ++i)
        {
            auto name = text();
            // Kept because reading the type moves the position, and the error should name the
            // type's first byte.
            const auto typePosition = position;
            const auto type = number (2);
            NamedValue entry;

            switch (type)
            {
                case 1:
                    entry.kind = NamedValue::Kind::integer;
                    entry.integer = static_cast<std::int64_t> (number (8));
                    break;
                case 4:
                    entry.kind = NamedValue::Kind::real;
                    entry.real = std::bit_cast<double> (number (8));
                    break;
                case 8:
                    entry.kind = NamedValue::Kind::text;
                    entry.text = text();
                    break;
                case 2:
                {
                    const auto markerPosition = position;
                    if (number (2) != 6)
                        throw patternFailure (markerPosition, "unknown list marker");
                    entry = list (depth + 1);
                    break;
                }
                default:
                    throw patternFailure (typePosition, "unknown value type");
            }

            // Set only after the switch, since a nested list replaces the whole entry with an
            // unnamed node.
            entry.name = std::move (name);
            node.children.push_back (std::move (entry));
        }

        return node;
    }

private:
    const std::uint8_t* bytes;
    // Refers to the caller's variable, so that variable stays where reading stopped even when a
    // Failure is thrown.
    std::size_t& position;
    std::size_t end;
};
} // namespace

const NamedValue* NamedValue::find (std::string_view childName) const noexcept
{
    for (const auto& child : children)
        if (child.name == childName)
            return &child;
    return nullptr;
}

NamedValue readNamedValues (const std::uint8_t* bytes, std::size_t& position, std::size_t end)
{
    Cursor cursor (bytes, position, end);
    return cursor.list (0);
}

std::optional<std::int64_t> integer (const NamedValue* node) noexcept
{
    if (node == nullptr || node->kind != NamedValue::Kind::integer)
        return std::nullopt;
    return node->integer;
}

std::optional<double> real (const NamedValue* node) noexcept
{
    if (node == nullptr || node->kind != NamedValue::Kind::real || ! std::isfinite (node->real))
        return std::nullopt;
    return node->real;
}

bool zeroOrMissing (const NamedValue& node, std::string_view name) noexcept
{
    const auto* child = node.find (name);
    if (child == nullptr)
        return true;
    if (child->kind == NamedValue::Kind::integer)
        return child->integer == 0;
    return child->kind == NamedValue::Kind::real && child->real == 0.0;
}

bool emptyOrMissing (const NamedValue& node, std::string_view name) noexcept
{
    const auto* child = node.find (name);
    return child == nullptr || (child->kind == NamedValue::Kind::list && child->children.empty());
}

const NamedValue* sublist (const NamedValue& node, std::string_view name) noexcept
{
    const auto* child = node.find (name);
    return child != nullptr && child->kind == NamedValue::Kind::list ? child : nullptr;
}

bool onlyKnown (const NamedValue& node, std::initializer_list<const char*> names) noexcept
{
    for (const auto& child : node.children)
    {
        bool known = false;
        for (const auto* name : names)
            known = known || child.name == name;
        if (! known)
            return false;
    }
    return true;
}

std::optional<std::int64_t> index (std::string_view text) noexcept
{
    // Six digits keep the value at 999999 or less, far from overflow. Leading zeros are allowed,
    // so "7" and "007" give the same index.
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<int> stepTicks (std::optional<std::int64_t> code) noexcept
{
    if (code == 3)
        return 120;
    if (code == 2)
        return 240;
    if (code == 9)
        return 80;
    return std::nullopt;
}

std::optional<int> laneTicks (const NamedValue& lane, const NamedValue& pattern) noexcept
{
    const auto patternCode = integer (pattern.find ("StepResolution"));

    // A lane's own code must repeat the pattern's. Code 2 then gives 240 ticks, whereas a lane
    // without a code gets 120 from the same pattern code; code 9 works only when the lane states
    // it.
    if (const auto* own = lane.find ("StepResolution"))
    {
        const auto code = integer (own);
        if (! code || ! patternCode || *code != *patternCode)
            return std::nullopt;
        return stepTicks (code);
    }

    // Lanes that take the pattern's resolution play sixteenths also at code 2.
    if (patternCode == 2 || patternCode == 3)
        return 120;
    return std::nullopt;
}

std::optional<std::int64_t> ticks (const NamedValue* node) noexcept
{
    const auto value = real (node);
    if (! value)
        return std::nullopt;
    const auto whole = std::round (*value);
    // 479.9996 becomes 480, while 479.99 is refused. The upper limit also keeps the cast within
    // the 64-bit range.
    if (std::abs (*value - whole) > 0.001 || whole < 0.0 || whole > 1e12)
        return std::nullopt;
    return static_cast<std::int64_t> (whole);
}

std::optional<int> velocity (const NamedValue& step) noexcept
{
    const auto* child = step.find ("Velocity");
    if (child == nullptr)
        return 127;
    const auto value = real (child);
    if (! value || *value < 0.0 || *value > 1.0)
        return std::nullopt;
    // 0.5 gives 63.5 and rounds up to 64; 0.003 gives 0.381, rounds to 0 and yields no velocity.
    const auto rounded = static_cast<int> (std::round (*value * 127.0));
    if (rounded < 1)
        return std::nullopt;
    return rounded;
}

// The roll-out dereferences the "LaneMetaDataList" and "Patterns" sublists unchecked once this
// returns true, so the tests for both must stay.
bool treeMeasured (const NamedValue& tree) noexcept
{
    if (! onlyKnown (tree, { "Version", "MutedInSequencer", "RandDensity", "EditorMode", "PresetName", "ActivePattern",
                             "LaneMetaDataList", "AutoMetaDataList", "Patterns", "RandMode" }))
        return false;

    const auto version = integer (tree.find ("Version"));
    const auto muted = integer (tree.find ("MutedInSequencer"));
    // An empty optional equals no number, so a missing "Version" or "MutedInSequencer" also fails
    // here.
    if (! (version == 0 || version == 2) || ! (muted == 0 || muted == 1) || ! zeroOrMissing (tree, "RandMode"))
        return false;

    if (const auto* density = tree.find ("RandDensity"); density != nullptr && real (density) != 1.0)
        return false;

    return emptyOrMissing (tree, "AutoMetaDataList") && sublist (tree, "LaneMetaDataList") != nullptr
        && sublist (tree, "Patterns") != nullptr;
}

bool patternSwingMeasured (const NamedValue& pattern) noexcept
{
    const auto* swing = pattern.find ("Swing");
    if (swing == nullptr)
        return true;
    const auto value = real (swing);
    // The three values are exact in binary, so == is enough. An integer 0 is refused, since only a
    // real is read.
    return value == 0.0 || value == 0.25 || value == 0.5;
}
} // namespace tonvik::cubase
