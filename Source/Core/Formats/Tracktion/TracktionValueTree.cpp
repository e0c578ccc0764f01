#include "Core/Formats/Tracktion/TracktionValueTree.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
namespace
{
constexpr const char* invalidTree = "Invalid ValueTree binary data";

// The value kinds of the stream; any other kind is skipped by its size.
constexpr std::uint8_t kindInt = 1;
constexpr std::uint8_t kindTrue = 2;
constexpr std::uint8_t kindFalse = 3;
constexpr std::uint8_t kindDouble = 4;
constexpr std::uint8_t kindText = 5;
constexpr std::uint8_t kindInt64 = 6;

/** The texts of doubles met before in this decoding: edits repeat the same few lengths and
    positions, and making a double's shortest text costs far more than finding it again. */
class NumberTexts
{
public:
    const std::optional<std::string>& of (double number)
    {
        if (slots.empty())
            slots.resize (1024);
        const auto bits = std::bit_cast<std::uint64_t> (number);
        auto& slot = slots[(bits ^ (bits >> 29) ^ (bits >> 47)) % slots.size()];
        if (! slot.used || slot.bits != bits)
            slot = { bits, true, shortestNumberText (number, true) };
        return slot.text;
    }

private:
    struct Slot
    {
        std::uint64_t bits = 0;
        bool used = false;
        std::optional<std::string> text;
    };

    std::vector<Slot> slots;
};

/** The cursor of one decoding; it never reads at or past `size`. */
struct BinaryReader
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    NumberTexts numbers {};

    std::size_t remaining() const { return size - position; }

    /** A compressed integer: a head byte with the byte count (0 to 4) in bits 0-6 and the sign
        in bit 7, then the magnitude least significant byte first. Only 0 may carry the sign,
        since counts and sizes are never negative. */
    bool readCount (std::size_t& value)
    {
        if (remaining() < 1)
            return false;
        const auto head = data[position++];
        const auto bytes = static_cast<std::size_t> (head & 0x7f);
        if (bytes > 4 || remaining() < bytes)
            return false;
        std::uint32_t magnitude = 0;
        for (std::size_t i = 0; i < bytes; ++i)
            magnitude |= static_cast<std::uint32_t> (data[position + i]) << (8 * i);
        position += bytes;
        if ((head & 0x80) != 0 ? magnitude != 0 : magnitude >= 0x80000000u)
            return false;
        value = magnitude;
        return true;
    }

    /** Bytes up to a zero byte, which is consumed. */
    bool readName (std::string& name)
    {
        const auto* start = data + position;
        const auto* zero = static_cast<const std::uint8_t*> (std::memchr (start, 0, remaining()));
        if (zero == nullptr)
            return false;
        name.assign (reinterpret_cast<const char*> (start), static_cast<std::size_t> (zero - start));
        position += name.size() + 1;
        return true;
    }

    /** One value of `size` bytes as attribute text; false for a wrong payload length, and
        `keep` false for a kind that gives no attribute. */
    bool readValue (std::size_t valueSize, std::string& text, bool& keep)
    {
        keep = true;
        text.clear();
        if (valueSize == 0)
            return true;
        const auto* value = data + position;
        const auto kind = value[0];
        const auto* payload = value + 1;
        const auto payloadSize = valueSize - 1;
        switch (kind)
        {
            case kindInt:
                if (payloadSize != 4)
                    return false;
                text = std::to_string (static_cast<std::int32_t> (readLe32 (payload)));
                return true;
            case kindTrue:
            case kindFalse:
                if (payloadSize != 0)
                    return false;
                text.assign (1, kind == kindTrue ? '1' : '0');
                return true;
            case kindDouble:
            {
                if (payloadSize != 8)
                    return false;
                const auto& number = numbers.of (std::bit_cast<double> (readLe64 (payload)));
                keep = number.has_value();
                if (keep)
                    text = *number;
                return true;
            }
            case kindText:
            {
                if (payloadSize < 1 || payload[payloadSize - 1] != 0)
                    return false;
                const auto* characters = reinterpret_cast<const char*> (payload);
                text.assign (characters, characters + (payloadSize - 1));
            }
                return true;
            case kindInt64:
                if (payloadSize != 8)
                    return false;
                text = std::to_string (static_cast<std::int64_t> (readLe64 (payload)));
                return true;
            default:
                keep = false;
                return true;
        }
    }

    bool readNodeBody (XmlNode& node, int depth)
    {
        if (depth > maxTracktionTreeLevels)
            return false;

        // Every property and every child takes at least 3 bytes (a child's type name may be
        // empty), so a forged count is refused before anything is reserved for it.
        std::size_t properties = 0;
        if (! readCount (properties) || properties > remaining() / 3)
            return false;
        node.attributes.reserve (properties);
        for (std::size_t i = 0; i < properties; ++i)
        {
            // Read straight into a new last attribute, given back when its kind gives none.
            auto& [name, text] = node.attributes.emplace_back();
            std::size_t valueSize = 0;
            if (! readName (name) || name.empty() || ! readCount (valueSize) || valueSize > remaining())
                return false;
            bool keep = true;
            if (! readValue (valueSize, text, keep))
                return false;
            position += valueSize;
            if (! keep)
                node.attributes.pop_back();
        }

        std::size_t children = 0;
        if (! readCount (children) || children > remaining() / 3)
            return false;
        if (children == 0)
            return true;
        if (depth == maxTracktionTreeLevels)
            return false;
        node.children.reserve (children);
        for (std::size_t i = 0; i < children; ++i)
        {
            auto& child = node.children.emplace_back();
            if (! readName (child.name) || ! readNodeBody (child, depth + 1))
                return false;
        }
        return true;
    }
};

XmlReadResult failed()
{
    XmlReadResult result;
    result.errors.emplace_back (invalidTree);
    return result;
}
} // namespace

XmlReadResult readTracktionValueTreeBinary (const std::uint8_t* data, std::size_t length)
{
    if (data == nullptr || length < 5 || std::memcmp (data, "EDIT\0", 5) != 0)
        return failed();

    BinaryReader reader { data, length, 5 };
    XmlNode root;
    root.name = "EDIT";
    if (! reader.readNodeBody (root, 1) || reader.position != length)
        return failed();

    XmlReadResult result;
    result.root = std::move (root);
    return result;
}
} // namespace tonvik
