#include "Core/Formats/Tracktion/TracktionValueTree.h"

#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Formats/Tracktion/TracktionNumberTexts.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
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

/** The cursor of one decoding; it never reads at or past `size`. */
struct BinaryReader
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
    TracktionNumberTexts numbers {};
    /** Where sequences' notes are taken out as notes, their lists by sequence in document
        order. */
    std::vector<std::vector<TracktionNote>>* notesInOrder = nullptr;
    std::string noteValue {};
    XmlNode noteChildren {};

    std::size_t remaining() const { return size - position; }

    /** A compressed integer: a head byte with the byte count (0 to 4) in bits 0-6 and the sign
        in bit 7, then the magnitude least significant byte first. Only 0 may carry the sign,
        since counts and sizes are never negative. */
    bool readCount (std::size_t& value)
    {
        // Nearly every count and size of a file fits one byte, or none: a note's child count.
        if (remaining() >= 2 && data[position] == 1)
        {
            value = data[position + 1];
            position += 2;
            return true;
        }
        if (remaining() < 1)
            return false;
        if (data[position] == 0)
        {
            value = 0;
            ++position;
            return true;
        }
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

    /** Bytes up to a zero byte, which is consumed; the view lies in the data. */
    bool readName (std::string_view& name)
    {
        // Names are a few bytes long, shorter than a search call's own cost.
        const auto* start = data + position;
        const auto* stop = data + size;
        const auto* zero = start;
        while (zero < stop && *zero != 0)
            ++zero;
        if (zero == stop)
            return false;
        name = { reinterpret_cast<const char*> (start), static_cast<std::size_t> (zero - start) };
        position += name.size() + 1;
        return true;
    }

    bool readName (std::string& name)
    {
        std::string_view view;
        if (! readName (view))
            return false;
        name.assign (view);
        return true;
    }

    static void setInteger (std::string& text, std::int64_t value)
    {
        char digits[24];
        const auto [end, error] = std::to_chars (std::begin (digits), std::end (digits), value);
        text.assign (digits, end);
    }

    /** One value of `size` bytes as attribute text; false for a wrong payload length, and
        `keep` false for a kind that gives no attribute. Kept inline in both of its callers, which
        run it for every property of the file. */
    [[gnu::always_inline]] inline bool readValue (std::size_t valueSize, std::string& text, bool& keep)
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
                setInteger (text, static_cast<std::int32_t> (readLe32 (payload)));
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
                setInteger (text, static_cast<std::int64_t> (readLe64 (payload)));
                return true;
            default:
                keep = false;
                return true;
        }
    }

    /** A node's child count; false where the children cannot fit the bytes left or the node
        lies at the deepest level. */
    bool readChildCount (std::size_t& children, int depth)
    {
        return readCount (children) && children <= remaining() / 3 && (children == 0 || depth < maxTracktionTreeLevels);
    }

    /** A node's properties and children; where `takeNotes`, the NOTE children of sequences
        become notes. A template, so that reading the plain tree pays for none of that. */
    template <bool takeNotes>
    bool readNodeBody (XmlNode& node, int depth, std::optional<std::size_t> sequence = std::nullopt)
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
        if (! readChildCount (children, depth))
            return false;
        if (children == 0)
            return true;
        // A sequence's children are nearly all notes, which take no element.
        if (! (takeNotes && sequence))
            node.children.reserve (children);
        for (std::size_t i = 0; i < children; ++i)
        {
            // A note's name and its zero, which is what reading the name would find.
            if (takeNotes && sequence && remaining() >= 5 && std::memcmp (data + position, "NOTE", 5) == 0)
            {
                position += 5;
                // Each note takes at least 7 bytes (its name, its zero and two counts).
                if (auto& notes = (*notesInOrder)[*sequence]; notes.empty())
                    notes.reserve (std::min (children - i, remaining() / 7 + 1));
                if (! readNote (depth + 1, (*notesInOrder)[*sequence]))
                    return false;
                continue;
            }
            std::string_view childName;
            if (! readName (childName))
                return false;
            auto& child = node.children.emplace_back();
            child.name.assign (childName);
            std::optional<std::size_t> childSequence;
            if (takeNotes && isTracktionSequence (child.name))
            {
                childSequence = notesInOrder->size();
                notesInOrder->emplace_back();
            }
            if (! readNodeBody<takeNotes> (child, depth + 1, childSequence))
                return false;
        }
        if (takeNotes && node.children.capacity() != node.children.size())
            node.children.shrink_to_fit();
        return true;
    }

    /** A note's value of a kind other than a number, read as its attribute text would be into
        noteValue. */
    [[gnu::noinline]] bool readNoteText (std::size_t valueSize, bool& keep) { return readValue (valueSize, noteValue, keep); }

    /** A "NOTE" of a sequence as its note, each property read straight into its field; whatever
        the note holds is checked and dropped, as notes are read from their properties alone.
        Numbers go straight in as the numbers their texts would read as: a double's text is its
        shortest digits, which read back to it, and -0 is written "0". */
    bool readNote (int depth, std::vector<TracktionNote>& notes)
    {
        if (depth > maxTracktionTreeLevels)
            return false;
        std::size_t properties = 0;
        if (! readCount (properties) || properties > remaining() / 3)
            return false;
        // Each number goes straight to its place in the list: gathered on the stack and copied
        // over in wide moves, they made the processor wait on its own narrower stores. A note
        // left part read is dropped with the whole read.
        const auto& numbers = tracktionNoteNumbers;
        auto& note = notes.emplace_back();
        unsigned given = 0;
        bool muted = false;
        // Where a name repeats, the first that gives a value counts, as on the tree's road.
        unsigned seen = 0;
        // The cursor as locals, kept in registers while the numbers are stored; the members are
        // brought up to date around every call that reads them.
        const auto* const bytes = data;
        const auto total = size;
        auto at = position;
        for (std::size_t i = 0; i < properties; ++i)
        {
            std::size_t valueSize = 0;
            TracktionNoteField field = TracktionNoteField::none;
            // A one-letter name and a one-byte size, as nearly every note property has, at once.
            if (total - at >= 4 && bytes[at] != 0 && bytes[at + 1] == 0 && bytes[at + 2] == 1)
            {
                field = tracktionNoteField (bytes[at]);
                valueSize = bytes[at + 3];
                at += 4;
            }
            else
            {
                position = at;
                std::string_view noteName;
                if (! readName (noteName) || noteName.empty() || ! readCount (valueSize))
                    return false;
                field = tracktionNoteField (noteName);
                at = position;
            }
            if (valueSize > total - at)
                return false;
            const auto index = static_cast<std::size_t> (field);
            const auto bit = 1u << index;
            const bool wanted = field != TracktionNoteField::none && (seen & bit) == 0;
            const auto* value = bytes + at;
            const auto payloadSize = valueSize - 1;
            double number = 0;
            bool keep = true;
            switch (valueSize == 0 ? 0 : value[0])
            {
                case kindInt:
                    if (payloadSize != 4)
                        return false;
                    number = static_cast<std::int32_t> (readLe32 (value + 1));
                    break;
                case kindTrue:
                case kindFalse:
                    if (payloadSize != 0)
                        return false;
                    number = value[0] == kindTrue ? 1 : 0;
                    break;
                case kindDouble:
                    if (payloadSize != 8)
                        return false;
                    number = std::bit_cast<double> (readLe64 (value + 1));
                    keep = std::isfinite (number);
                    number = number == 0 ? 0.0 : number;
                    break;
                default:
                {
                    position = at;
                    if (! readNoteText (valueSize, keep))
                        return false;
                    at += valueSize;
                    if (! wanted || ! keep)
                        continue;
                    seen |= bit;
                    if (field == TracktionNoteField::muted)
                        muted = noteValue == "1";
                    else
                    {
                        note.*numbers[index] = readFiniteDouble (noteValue).value_or (tracktionUnread);
                        given |= noteValue.empty() ? 0 : bit;
                    }
                    continue;
                }
            }
            at += valueSize;
            if (! wanted || ! keep)
                continue;
            seen |= bit;
            if (field == TracktionNoteField::muted)
                muted = number == 1;
            else
            {
                note.*numbers[index] = number;
                given |= bit;
            }
        }
        note.beatGiven = (given >> static_cast<unsigned> (TracktionNoteField::beat) & 1) != 0;
        note.timeGiven = (given >> static_cast<unsigned> (TracktionNoteField::time) & 1) != 0;
        note.muted = muted;
        position = at;
        std::size_t children = 0;
        if (! readChildCount (children, depth))
            return false;
        // What a note holds is no sequence of the tree, so its sequences are not counted.
        for (std::size_t i = 0; i < children; ++i)
        {
            noteChildren = XmlNode();
            if (! readName (noteChildren.name) || ! readNodeBody<false> (noteChildren, depth + 1))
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
    if (! reader.readNodeBody<false> (root, 1) || reader.position != length)
        return failed();

    XmlReadResult result;
    result.root = std::move (root);
    return result;
}

bool readTracktionValueTreeNotes (const std::uint8_t* data, std::size_t length, XmlNode& root, TracktionSequenceNotes& notes)
{
    root = XmlNode();
    notes.clear();
    if (data == nullptr || length < 5 || std::memcmp (data, "EDIT\0", 5) != 0)
        return false;

    std::vector<std::vector<TracktionNote>> notesInOrder;
    BinaryReader reader { data, length, 5 };
    reader.notesInOrder = &notesInOrder;
    root.name = "EDIT";
    if (! reader.readNodeBody<true> (root, 1) || reader.position != length)
        return false;
    placeTracktionSequenceNotes (root, notesInOrder, notes);
    return true;
}
} // namespace tonvik
