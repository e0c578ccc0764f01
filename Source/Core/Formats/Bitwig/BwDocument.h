#pragma once

#include "Core/Formats/Bitwig/BwTableAllocator.h"

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tonvik
{
/** What a BwValue holds; the accessors of BwValue that a kind does not use give zero. */
enum class BwKind : std::uint8_t
{
    none = 0,
    integer = 1,     ///< `integer()`
    number = 2,      ///< `number()`
    boolean = 3,     ///< `integer()`, 0 or 1
    text = 4,        ///< `first()` indexes `strings`, `count()` is 1
    object = 5,      ///< `integer()` is an object id, 0 for no object
    objectList = 6,  ///< `first()`, `count()` into `objectIds`
    bytes = 7,       ///< `first()`, `count()` into `bytes`
    integerList = 8, ///< `first()`, `count()` into `integers`
    numberList = 9,  ///< `first()`, `count()` into `numbers`
    textList = 10,   ///< `first()`, `count()` into `strings`
    map = 11,        ///< `first()`, `count()` into `mapEntries`
    namedObject = 12 ///< `integer()` is an object id, 0 for no object; the name is not kept
};

/** One value of a Bitwig object stream; refers into its document's tables by index only.

    Its two words hold an integer, a number's bits or a run's first index and count, whichever
    its kind uses: the field table is most of a document's memory, and twelve bytes here make
    a field sixteen.
*/
struct BwValue
{
    BwKind kind = BwKind::none;

    constexpr BwValue() noexcept = default;

    /** A value of kind integer, boolean, object or named object. */
    static constexpr BwValue ofInteger (BwKind kind, std::int64_t integer) noexcept
    {
        const auto bits = static_cast<std::uint64_t> (integer);
        return { kind, static_cast<std::uint32_t> (bits), static_cast<std::uint32_t> (bits >> 32) };
    }

    static constexpr BwValue ofNumber (double number) noexcept
    {
        const auto bits = std::bit_cast<std::uint64_t> (number);
        return { BwKind::number, static_cast<std::uint32_t> (bits), static_cast<std::uint32_t> (bits >> 32) };
    }

    /** A value of one of the kinds that hold a run of a table. */
    static constexpr BwValue ofRun (BwKind kind, std::uint32_t first, std::uint32_t count) noexcept { return { kind, first, count }; }

    /** The integer of an integer, boolean, object or named object; 0 for any other kind. */
    constexpr std::int64_t integer() const noexcept
    {
        const bool holdsInteger = kind == BwKind::integer || kind == BwKind::boolean || kind == BwKind::object || kind == BwKind::namedObject;
        return holdsInteger ? static_cast<std::int64_t> (bits()) : 0;
    }

    /** The number of a number; 0 for any other kind. */
    constexpr double number() const noexcept { return kind == BwKind::number ? std::bit_cast<double> (bits()) : 0.0; }

    /** The first index of a run; 0 for a kind that holds none. */
    constexpr std::uint32_t first() const noexcept { return holdsRun() ? low : 0; }

    /** The length of a run; 0 for a kind that holds none. */
    constexpr std::uint32_t count() const noexcept { return holdsRun() ? high : 0; }

private:
    std::uint32_t low = 0;
    std::uint32_t high = 0;

    constexpr BwValue (BwKind k, std::uint32_t l, std::uint32_t h) noexcept : kind (k), low (l), high (h) {}

    constexpr std::uint64_t bits() const noexcept { return std::uint64_t { high } << 32 | low; }

    constexpr bool holdsRun() const noexcept
    {
        return kind == BwKind::text || kind == BwKind::objectList || kind == BwKind::bytes || kind == BwKind::integerList
               || kind == BwKind::numberList || kind == BwKind::textList || kind == BwKind::map;
    }
};

/** One field of an object: the number that names it within its class, and its value. */
struct BwField
{
    std::int32_t fieldId = 0;
    BwValue value;
};

static_assert (sizeof (BwField) == 16);

/** One entry of a map: the index of its key in `strings`, and its object's id (0 for none). */
struct BwMapEntry
{
    std::uint32_t key = 0;
    std::int32_t object = 0;
};

/** One object: its class number and its run of the document's field table. */
struct BwObject
{
    std::int32_t classId = 0;
    std::uint32_t firstField = 0;
    std::uint32_t fieldCount = 0;
};

/** A Bitwig project's object stream as flat tables, with no Bitwig meaning of its own.

    The index into `objects` is the object id. Entry 0 is a placeholder (class 0, no fields), so
    id 0 means no object and real objects are numbered from 1; an id outside 1 to
    objects.size() - 1 names no object. An object's fields are one contiguous run of `fields`
    in file order; the fields of objects nested in its values come before that run.
    Pointers into the document live as long as it does.
*/
struct BwDocument
{
    std::int32_t formatVersion = 0; ///< 1 or 3
    std::int32_t stringMode = 0;    ///< 0 (zero-ended bytes) or 2 (length-prefixed)
    std::int32_t headerExtra = 0;   ///< the header's third number, kept unread
    std::int32_t root = 0;          ///< id of the root object

    std::vector<BwObject, BwTableAllocator<BwObject>> objects;
    std::vector<BwField, BwTableAllocator<BwField>> fields;
    std::vector<std::string> strings; ///< UTF-8: texts, text lists and map keys
    std::vector<double> numbers;
    std::vector<std::int64_t> integers;
    std::vector<std::int32_t> objectIds; ///< object lists
    std::vector<BwMapEntry> mapEntries;
    std::vector<std::uint8_t> bytes;

    /** The meta block's entries in file order. */
    std::vector<std::pair<std::string, BwValue>> meta;

    // Both are asked for every note and point a conversion reads: defined here to be inlined.

    /** The object with this id, or nullptr when the id names no object. */
    const BwObject* object (std::int64_t id) const noexcept
    {
        if (id <= 0 || static_cast<std::uint64_t> (id) >= objects.size())
            return nullptr;

        return objects.data() + id;
    }

    /** The object's fields in file order; empty when its run lies outside the field table. */
    std::span<const BwField> fieldsOf (const BwObject& object) const noexcept
    {
        const std::uint64_t end = std::uint64_t { object.firstField } + object.fieldCount;

        if (end > fields.size())
            return {};

        return { fields.data() + object.firstField, object.fieldCount };
    }

    /** The ids listed in the object's first field with this id, in list order, when that field
        is an object list whose run lies inside `objectIds`. Empty when there is no such field
        or it holds anything else.
    */
    std::span<const std::int32_t> childIds (const BwObject& object, std::int32_t fieldId) const noexcept
    {
        for (const auto& field : fieldsOf (object))
        {
            if (field.fieldId != fieldId)
                continue;

            const auto& value = field.value;
            const std::uint64_t end = std::uint64_t { value.first() } + value.count();

            if (value.kind != BwKind::objectList || end > objectIds.size())
                return {};

            return { objectIds.data() + value.first(), value.count() };
        }

        return {};
    }

    /** The objects of childIds (object, fieldId), in list order; an entry that names no object
        is a nullptr at its place.
    */
    std::vector<const BwObject*> childList (const BwObject& object, std::int32_t fieldId) const;
};
} // namespace tonvik
