#include "Core/Formats/Ableton/AbletonBinary.h"

#include "Core/Bytes/BigEndian.h"
#include "Core/Formats/Ableton/AbletonBinaryShape.h"
#include "Core/Formats/Ableton/LiveNoteEvents.h"
#include "Core/Bytes/HexDigit.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <unordered_map>

/*  The stream: magic (4 bytes), 5 version bytes, a class reference naming "LiveDocument", a
    32-bit count of build plans, the plans, then the root object's values in plan order.

    Class reference: 00, one byte not examined, a length byte L, L printable ASCII bytes.
    Build plan: a class reference, then a 32-bit v: 0 to 2^31-1 field descriptions follow, or
    -1, -2, -3 for a collection class. Field description: a 32-bit count of UTF-16 units, the
    name, a type marker byte, and for marker 0 the tail of a class reference (unexamined byte,
    length, name) naming the field's class.

    Collections: kind -1 is a 32-bit count (unused), then entries (class reference, 32-bit id,
    fields) up to an empty class reference; kind -2 is a count that must be 0; kind -3 is a
    count, one class reference and that many entries of only fields.

    The magic sets the byte order of every number and UTF-16 unit. */
namespace tonvik
{
namespace
{
constexpr std::uint8_t markerObject = 0;
constexpr std::uint8_t markerYesNo = 16;
constexpr std::uint8_t markerInt32 = 17;
constexpr std::uint8_t markerFloat = 18;
constexpr std::uint8_t markerText = 20;
constexpr std::uint8_t markerSkipped = 22;
constexpr std::uint8_t markerDouble = 23;
constexpr std::uint8_t markerInt64 = 24;
constexpr std::uint8_t markerClassName = 32;
constexpr std::uint8_t markerBytes = 49;

constexpr std::size_t headerSize = 9;
constexpr std::size_t skippedBlockSize = 16;
// The kind the last branch of readCollection reads, by elimination.
[[maybe_unused]] constexpr std::int32_t kindEntries = -1;
constexpr std::int32_t kindEmpty = -2;
constexpr std::int32_t kindOneClass = -3;

bool knownMarker (std::uint8_t marker) noexcept
{
    switch (marker)
    {
        case markerObject: case markerYesNo: case markerInt32: case markerFloat: case markerText:
        case markerSkipped: case markerDouble: case markerInt64: case markerClassName: case markerBytes:
            return true;
        default:
            return false;
    }
}

/** A format error; caught only by readAbletonBinary. */
struct Broken
{
    std::string message;
};

struct Field
{
    std::string name;
    std::uint8_t type = 0;
    std::string className;
    /** The name with "[" as "." and "]" dropped, as element names cannot hold brackets. */
    std::string elementName;
};

struct ClassPlan
{
    std::int32_t kind = 0;
    std::vector<Field> fields;

    /** Fields that give a value: all but the skipped blocks. */
    std::size_t valueFields = 0;

    /** Of those, the ones before the first object field, which an entry of a collection
        holds as attributes. */
    std::size_t valuesBeforeObjects = 0;

    /** Set for a MidiNoteEvent plan whose events a key track hands over as records: each
        field's place in a record, absent for a value the converter never reads. */
    std::optional<std::vector<std::optional<NoteField>>> eventFields;

    /** The record fields in the order of their plan fields. */
    std::array<NoteField, noteFieldCount> eventOrder {};

    /** The bytes of one such event when each of its values has a fixed size, else 0. */
    std::size_t eventBytes = 0;
};

/** Types the note reading relies on; a plan that gives these fields another type was not
    written the way the converter measures notes and keys. */
const std::map<std::string, std::map<std::string, std::uint8_t, std::less<>>, std::less<>>& expected()
{
    static const std::map<std::string, std::map<std::string, std::uint8_t, std::less<>>, std::less<>> table {
        { "MidiNoteEvent",
          { { "Time", markerDouble }, { "Duration", markerDouble }, { "Velocity", markerFloat }, { "OffVelocity", markerFloat },
            { "IsEnabled", markerYesNo } } },
        { "KeyTrack", { { "MidiKey", markerInt32 } } },
    };
    return table;
}

std::string elementNameOf (const std::string& fieldName)
{
    std::string name;
    name.reserve (fieldName.size());
    for (const auto c : fieldName)
    {
        if (c == '[')
            name += '.';
        else if (c != ']')
            name += c;
    }
    return name;
}

class Reader
{
public:
    Reader (const std::uint8_t* bytes, std::size_t byteCount)
        : data (bytes), size (byteCount),
          elementsLeft (std::min (maxAbletonBinaryElements, abletonBinaryElementsPerByte * byteCount))
    {
    }

    XmlNode readSet (std::vector<ImportFinding>& findings)
    {
        need (headerSize);
        if (data[0] != 0xAB || data[1] != 0x1E)
            fail ("no header ab 1e 56 78 or 1e 12 34");
        if (data[2] == 0x12 && data[3] == 0x34)
            bigEndian = true;
        else if (data[2] != 0x56 || data[3] != 0x78)
            fail ("no header ab 1e 56 78 or 1e 12 34");

        std::string version = "binaer-";
        for (std::size_t i = 4; i < headerSize; ++i)
        {
            constexpr char digits[] = "0123456789abcdef";
            version += digits[data[i] >> 4];
            version += digits[data[i] & 15];
        }

        pos = headerSize;
        if (const auto root = classReference(); root != "LiveDocument")
            fail ("root is " + root + ", not LiveDocument");

        readPlans();

        auto liveSet = xmlElement ("LiveSet");
        readFields (liveSet, plan ("LiveDocument"), false, 0);
        if (pos != size)
            fail ("extra data after the last value at byte " + std::to_string (pos));

        shapeAbletonBinary (liveSet, findings);
        // Not through xmlElement's list of children: a list's elements are copied, the whole set with them.
        auto root = xmlElement ("Ableton", { { "MajorVersion", "4" }, { "MinorVersion", std::move (version) } });
        root.children.push_back (std::move (liveSet));
        return root;
    }

private:
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool bigEndian = false;
    std::unordered_map<std::string, ClassPlan> plans;
    std::size_t elementsLeft;

    // The notes of a set repeat few values (grid times, lengths, velocities), and the shortest
    // text is dear to find, so the texts found last are kept at hand.
    struct KnownText
    {
        std::uint64_t bits = ~std::uint64_t { 0 }; // a NaN, which has no text
        std::optional<std::string> text;
    };
    std::vector<KnownText> knownTexts = std::vector<KnownText> (4096);

    std::optional<std::string> numberText (double value)
    {
        const auto bits = std::bit_cast<std::uint64_t> (value);
        auto& entry = knownTexts[((bits ^ (bits >> 31)) * 0x9E3779B97F4A7C15u) >> 52];

        if (entry.bits != bits)
        {
            entry.text = shortestNumberText (value, true);
            entry.bits = bits;
        }

        return entry.text;
    }

    [[noreturn]] static void fail (std::string message)
    {
        throw Broken { std::move (message) };
    }

    void need (std::size_t n) const
    {
        if (size - pos < n)
            fail ("value extends past end of file at byte " + std::to_string (pos));
    }

    std::uint8_t u8()
    {
        need (1);
        return data[pos++];
    }

    /** The next 32 bits, whose room the caller has checked. */
    std::uint32_t take32() noexcept
    {
        const auto value = bigEndian ? readBe32 (data + pos) : readLe32 (data + pos);
        pos += 4;
        return value;
    }

    std::uint64_t take64() noexcept
    {
        const std::uint64_t first = take32();
        const std::uint64_t second = take32();
        return bigEndian ? (first << 32) | second : (second << 32) | first;
    }

    std::uint32_t u32()
    {
        need (4);
        return take32();
    }

    std::uint64_t u64()
    {
        need (4);
        const std::uint64_t first = take32();
        need (4);
        const std::uint64_t second = take32();
        return bigEndian ? (first << 32) | second : (second << 32) | first;
    }

    std::string ascii (std::size_t n)
    {
        need (n);
        const auto* start = data + pos;
        if (std::any_of (start, start + n, [] (std::uint8_t c) { return c < 0x20 || c > 0x7E; }))
            fail ("class name is not ASCII at byte " + std::to_string (pos));
        std::string name (reinterpret_cast<const char*> (start), n);
        pos += n;
        return name;
    }

    std::string classReference()
    {
        if (u8() != 0)
            fail ("class reference does not start with 00 before byte " + std::to_string (pos));
        u8();
        return ascii (u8());
    }

    std::string utf16 (std::uint32_t n)
    {
        if (n > (size - pos) / 2)
            fail ("text extends past end of file at byte " + std::to_string (pos));
        const auto start = pos;
        const auto unit = [this, start] (std::size_t i) -> std::uint32_t
        { return bigEndian ? readBe16 (data + start + 2 * i) : readLe16 (data + start + 2 * i); };

        std::string text;
        for (std::size_t i = 0; i < n; ++i)
        {
            auto codePoint = unit (i);
            if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            {
                const auto low = codePoint <= 0xDBFF && i + 1 < n ? unit (i + 1) : 0;
                if (low < 0xDC00 || low > 0xDFFF)
                    fail ("text is not valid UTF-16 at byte " + std::to_string (start));
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            appendUtf8Sequence (text, codePoint);
        }
        pos = start + 2 * std::size_t { n };
        return text;
    }

    void readPlans()
    {
        const auto planCount = u32();
        for (std::uint32_t i = 0; i < planCount; ++i)
        {
            auto name = classReference();
            if (name.empty())
                fail ("build plan has no name before byte " + std::to_string (pos));
            if (plans.contains (name))
                fail ("duplicate build plan: " + name);

            ClassPlan classPlan;
            const auto v = static_cast<std::int32_t> (u32());
            if (v < 0)
            {
                if (v < kindOneClass)
                    fail ("unknown collection kind " + std::to_string (v) + " at " + name);
                classPlan.kind = v;
            }
            for (std::int32_t f = 0; f < v; ++f)
            {
                Field field;
                field.name = utf16 (u32());
                field.type = u8();
                if (! knownMarker (field.type))
                    fail ("unknown type marker " + std::to_string (field.type) + " at " + name + "." + field.name);
                if (field.type == markerObject)
                {
                    u8();
                    field.className = ascii (u8());
                }
                field.elementName = elementNameOf (field.name);
                classPlan.fields.push_back (std::move (field));
            }
            countValues (classPlan);
            checkNoteTypes (name, classPlan);
            if (name == "MidiNoteEvent")
                planEventRecords (classPlan);
            plans.emplace (std::move (name), std::move (classPlan));
        }
    }

    static void countValues (ClassPlan& classPlan)
    {
        bool objectSeen = false;
        for (const auto& field : classPlan.fields)
        {
            objectSeen = objectSeen || field.type == markerObject;
            if (field.type == markerSkipped)
                continue;
            ++classPlan.valueFields;
            if (! objectSeen)
                ++classPlan.valuesBeforeObjects;
        }
    }

    static void checkNoteTypes (const std::string& className, const ClassPlan& classPlan)
    {
        const auto row = expected().find (className);
        if (row == expected().end())
            return;
        for (const auto& field : classPlan.fields)
        {
            const auto required = row->second.find (field.name);
            if (required != row->second.end() && required->second != field.type)
                fail ("type marker " + std::to_string (field.type) + " at " + className + "." + field.name + " differs from measurement");
        }
    }

    /** Events go as records only where a record holds everything the converter reads of
        them: no object field, no Probability or VelocityDeviation, none of the five fields
        twice (an element's first attribute of a name would count). checkNoteTypes has fixed
        the five fields' types. */
    static void planEventRecords (ClassPlan& classPlan)
    {
        using namespace ableton;
        static constexpr std::pair<std::string_view, NoteField> places[] {
            { "Time", eventTime }, { "Duration", eventDuration }, { "Velocity", eventVelocity },
            { "OffVelocity", eventOffVelocity }, { "IsEnabled", eventEnabled },
        };

        std::vector<std::optional<NoteField>> fields;
        std::array<bool, noteFieldCount> taken {};
        std::size_t ordered = 0;
        for (const auto& field : classPlan.fields)
        {
            if (field.type == markerObject || field.name == "Probability" || field.name == "VelocityDeviation")
                return;
            const auto* place = std::find_if (std::begin (places), std::end (places), [&] (const auto& p) { return p.first == field.name; });
            if (place == std::end (places))
            {
                fields.emplace_back();
                continue;
            }
            const auto slot = static_cast<std::size_t> (place->second);
            if (taken[slot])
                return;
            taken[slot] = true;
            classPlan.eventOrder[ordered++] = place->second;
            fields.emplace_back (place->second);
        }
        for (std::size_t f = 0; f < noteFieldCount; ++f)
            if (! taken[f])
                classPlan.eventOrder[ordered++] = static_cast<NoteField> (f);
        classPlan.eventFields = std::move (fields);

        for (const auto& field : classPlan.fields)
        {
            const auto bytes = fixedSize (field.type);
            if (bytes == 0)
            {
                classPlan.eventBytes = 0;
                break;
            }
            classPlan.eventBytes += bytes;
        }
    }

    /** The bytes of a value of the type, or 0 when they vary. */
    static std::size_t fixedSize (std::uint8_t type) noexcept
    {
        switch (type)
        {
            case markerYesNo: return 1;
            case markerInt32: case markerFloat: return 4;
            case markerDouble: case markerInt64: return 8;
            case markerSkipped: return skippedBlockSize;
            default: return 0;
        }
    }

    const ClassPlan& plan (const std::string& className) const
    {
        const auto found = plans.find (className);
        if (found == plans.end())
            fail ("class has no build plan: " + className);
        return found->second;
    }

    /** Room for `count` more elements, but no more than the read may still build, so that no
        count or plan claims memory by itself. */
    void reserveElements (std::vector<XmlNode>& siblings, std::size_t count) const
    {
        siblings.reserve (siblings.size() + std::min (count, elementsLeft));
    }

    /** One element, or a record that stands for one, paid from the read's element budget. */
    void payElement()
    {
        if (elementsLeft == 0)
            fail ("too many elements");
        --elementsLeft;
    }

    /** A new last element of `siblings`, paid from the read's element budget. It is built in
        place, as moving a filled element into its place costs as much as building it. */
    XmlNode& element (std::vector<XmlNode>& siblings, const std::string& name)
    {
        payElement();
        auto& node = siblings.emplace_back();
        node.name = name;
        return node;
    }

    bool yesNo()
    {
        need (1);
        return takeYesNo();
    }

    bool takeYesNo()
    {
        const auto byte = data[pos++];
        if (byte > 1)
            fail ("yes/no field has value " + std::to_string (byte) + " before byte " + std::to_string (pos));
        return byte == 1;
    }

    std::optional<std::string> readValue (std::uint8_t marker)
    {
        switch (marker)
        {
            case markerYesNo: return std::string (yesNo() ? std::string_view ("true") : std::string_view ("false"));
            case markerInt32: return std::to_string (static_cast<std::int32_t> (u32()));
            case markerFloat: return numberText (static_cast<double> (std::bit_cast<float> (u32())));
            case markerText: return utf16 (u32());
            case markerSkipped:
                need (skippedBlockSize);
                pos += skippedBlockSize;
                return std::nullopt;
            case markerDouble: return numberText (std::bit_cast<double> (u64()));
            case markerInt64: return std::to_string (static_cast<std::int64_t> (u64()));
            case markerClassName: return classReference();
            case markerBytes:
            {
                const auto count = u32();
                need (count);
                std::string hex;
                hex.reserve (2 * std::size_t { count });
                for (std::uint32_t i = 0; i < count; ++i)
                    appendHexByte (hex, data[pos + i]);
                pos += count;
                return hex;
            }
            default: fail ("unknown type marker " + std::to_string (marker));
        }
    }

    void readFields (XmlNode& node, const ClassPlan& classPlan, bool asAttributes, int depth)
    {
        if (depth > maxAbletonBinaryDepth)
            fail ("nesting exceeds " + std::to_string (maxAbletonBinaryDepth));

        if (asAttributes)
        {
            node.attributes.reserve (node.attributes.size() + classPlan.valuesBeforeObjects);
            reserveElements (node.children, classPlan.valueFields - classPlan.valuesBeforeObjects);
        }
        else
        {
            reserveElements (node.children, classPlan.valueFields);
        }

        for (const auto& field : classPlan.fields)
        {
            if (field.type != markerObject)
            {
                auto value = readValue (field.type);
                if (! value)
                    continue;
                if (asAttributes)
                {
                    node.attributes.emplace_back (field.name, std::move (*value));
                }
                else
                {
                    element (node.children, field.elementName).attributes.emplace_back ("Value", std::move (*value));
                }
                continue;
            }

            const auto& fieldPlan = plan (field.className);
            auto& child = element (node.children, field.elementName);
            if (fieldPlan.kind == 0 && fieldPlan.fields.size() == 1 && fieldPlan.fields[0].name == "Value"
                && fieldPlan.fields[0].type != markerObject)
            {
                if (auto value = readValue (fieldPlan.fields[0].type))
                    child.attributes.emplace_back ("Value", std::move (*value));
            }
            else if (fieldPlan.kind == 0)
            {
                readFields (child, fieldPlan, false, depth + 1);
            }
            else
            {
                readCollection (child, fieldPlan.kind, depth, node.name == "KeyTrack" && child.name == "Notes");
            }
            asAttributes = false;
        }
    }

    const ClassPlan& entryPlan (const std::string& className) const
    {
        const auto& entry = plan (className);
        if (entry.kind != 0)
            fail ("collection class used as an entry: " + className);
        return entry;
    }

    // A number without text (infinities, NaN) leaves its attribute out.
    static void setFinite (NoteRecord& event, NoteField field, double value) noexcept
    {
        if (std::isfinite (value))
            event.setNumber (field, value);
    }

    /** One event's values, each checked for room as it is read. */
    void readEvent (NoteRecord& event, const ClassPlan& entry)
    {
        const auto& places = *entry.eventFields;
        for (std::size_t f = 0; f < places.size(); ++f)
        {
            const auto type = entry.fields[f].type;
            if (! places[f])
                readValue (type);
            else if (type == markerYesNo)
                event.setWhole (*places[f], yesNo() ? 1 : 0);
            else
                setFinite (event, *places[f], type == markerDouble ? std::bit_cast<double> (u64()) : static_cast<double> (std::bit_cast<float> (u32())));
        }
    }

    /** One event of fixed size whose room is checked: the values as readEvent reads them. */
    void takeEvent (NoteRecord& event, const ClassPlan& entry)
    {
        const auto& places = *entry.eventFields;
        for (std::size_t f = 0; f < places.size(); ++f)
        {
            switch (entry.fields[f].type)
            {
                case markerYesNo:
                {
                    const auto yes = takeYesNo();
                    if (places[f])
                        event.setWhole (*places[f], yes ? 1 : 0);
                    break;
                }
                case markerDouble:
                {
                    const auto value = std::bit_cast<double> (take64());
                    if (places[f])
                        setFinite (event, *places[f], value);
                    break;
                }
                case markerFloat:
                {
                    const auto value = static_cast<double> (std::bit_cast<float> (take32()));
                    if (places[f])
                        setFinite (event, *places[f], value);
                    break;
                }
                case markerInt64: pos += 8; break;
                case markerInt32: pos += 4; break;
                default: pos += skippedBlockSize; break;
            }
        }
    }

    /** A key track's events as records on `notes`, read and paid for exactly as their
        elements would be. */
    void readNoteEvents (XmlNode& notes, const ClassPlan& entry, std::uint32_t count, int depth)
    {
        auto events = std::make_shared<NoteRecords>();
        events->order = entry.eventOrder;
        events->notes.reserve (std::min (std::size_t { count }, elementsLeft));

        for (std::uint32_t i = 0; i < count; ++i)
        {
            payElement();
            if (depth > maxAbletonBinaryDepth)
                fail ("nesting exceeds " + std::to_string (maxAbletonBinaryDepth));

            auto& event = events->notes.emplace_back();
            if (entry.eventBytes != 0 && size - pos >= entry.eventBytes)
                takeEvent (event, entry);
            else
                readEvent (event, entry);
        }

        if (! events->notes.empty())
            notes.noteRecords.list = std::move (events);
    }

    void readCollection (XmlNode& collection, std::int32_t kind, int depth, bool keyTrackNotes)
    {
        const auto count = u32();
        if (kind == kindOneClass)
        {
            const auto className = classReference();
            const auto& entry = entryPlan (className);
            if ((count != 0 && entry.fields.empty()) || count > size - pos)
                fail ("count " + std::to_string (count) + " does not fit " + className);
            if (keyTrackNotes && entry.eventFields)
                return readNoteEvents (collection, entry, count, depth + 2);
            reserveElements (collection.children, count);
            for (std::uint32_t i = 0; i < count; ++i)
                readFields (element (collection.children, className), entry, true, depth + 2);
        }
        else if (kind == kindEmpty)
        {
            if (count != 0)
                fail ("collection kind -2 has " + std::to_string (count) + " entries");
        }
        else
        {
            for (;;)
            {
                const auto className = classReference();
                if (className.empty())
                    break;
                const auto& entry = entryPlan (className);
                const auto id = u32();
                auto& child = element (collection.children, className);
                child.attributes.emplace_back ("Id", std::to_string (id));
                readFields (child, entry, true, depth + 2);
            }
        }
    }
};
} // namespace

bool isAbletonBinary (const std::uint8_t* bytes, std::size_t size) noexcept
{
    if (bytes == nullptr || size < 4 || bytes[0] != 0xAB || bytes[1] != 0x1E)
        return false;

    return (bytes[2] == 0x56 && bytes[3] == 0x78) || (bytes[2] == 0x12 && bytes[3] == 0x34);
}

AbletonBinaryResult readAbletonBinary (const std::uint8_t* bytes, std::size_t size)
{
    AbletonBinaryResult result;
    try
    {
        Reader reader (bytes, size);
        result.tree = reader.readSet (result.findings);
    }
    catch (const Broken& broken)
    {
        result.tree.reset();
        result.findings.clear();
        result.error = broken.message;
    }
    return result;
}
} // namespace tonvik
