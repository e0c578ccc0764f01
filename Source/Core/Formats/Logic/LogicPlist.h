#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace tonvik::logic
{
/** One top-level value of a property list, as the bundle rules read it. */
struct PlistValue
{
    /** Strings as UTF-8; integers in decimal; reals as their shortest text; booleans "true" or
        "false"; empty for data, arrays and dictionaries. */
    std::string text;

    /** Meaningful only when `isInteger`. */
    std::int64_t integer = 0;
    bool isInteger = false;

    bool operator== (const PlistValue&) const = default;
};

/** What readPlist returns. */
struct PlistRead
{
    /** The root dictionary's entries; the first of repeated keys is kept. Empty unless read. */
    std::map<std::string, PlistValue> values;

    /** "XML-Plist nicht gelesen" for an XML property list, which is left unread; else empty. */
    std::string note;

    /** Empty unless the bytes are a damaged binary list or no property list at all
        ("property list not readable", "property list: invalid offset table", ...). */
    std::string error;
};

/** True for text that begins with "<" after an optional UTF-8 byte-order mark and white
    space: an XML property list, which readPlist leaves unread. */
bool isXmlPropertyList (const std::uint8_t* bytes, std::size_t size);

/** Reads the top-level dictionary of a binary property list ("bplist00"). Text that begins
    with "<" (after an optional UTF-8 byte-order mark and white space) is an XML property list:
    no error, only the note. A binary list whose root is no dictionary is an error. Pure. */
PlistRead readPlist (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
