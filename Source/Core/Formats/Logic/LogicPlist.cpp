/*
 * Flattens the top-level dictionary of a binary property list into text values by key. An XML list
 * is recognised first and only noted; other bytes go to readBinaryPlist, whose error is passed on.
 * valueOf then converts each entry without descending into nested ones.
 */
#include "Core/Formats/Logic/LogicPlist.h"

#include "Core/Data/BinaryPlist.h"
#include "Core/Bytes/NumberText.h"

namespace tonvik::logic
{
namespace
{
PlistValue valueOf (const PlistObject& object)
{
    PlistValue value;
    switch (object.kind)
    {
        case PlistObject::Kind::string:
            value.text = object.bytes;
            break;
        case PlistObject::Kind::integer:
            value.text = std::to_string (object.integer);
            value.integer = object.integer;
            value.isInteger = true;
            break;
        case PlistObject::Kind::real:
            // A number that gets no text is kept as an empty string, not reported.
            value.text = shortestNumberText (object.real, true).value_or ("");
            break;
        case PlistObject::Kind::boolean:
            value.text = object.boolean ? "true" : "false";
            break;
        // The text stays empty but the key is still entered, so callers can see that it was there.
        case PlistObject::Kind::data:
        case PlistObject::Kind::array:
        case PlistObject::Kind::dictionary:
            break;
    }
    return value;
}
} // namespace

bool isXmlPropertyList (const std::uint8_t* bytes, std::size_t size)
{
    if (bytes == nullptr)
        return false;
    std::size_t at = 0;
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        at = 3;
    while (at < size && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\n' || bytes[at] == '\r'))
        ++at;
    // Looks at one character only; empty or all-blank input is not XML.
    return at < size && bytes[at] == '<';
}

PlistRead readPlist (const std::uint8_t* bytes, std::size_t size)
{
    PlistRead result;
    // Must precede the binary reader, so that XML ends in a note instead of an error.
    if (isXmlPropertyList (bytes, size))
    {
        result.note = "XML-Plist nicht gelesen";
        return result;
    }

    auto read = readBinaryPlist (bytes, size);
    if (! read.error.empty())
    {
        result.error = std::move (read.error);
        return result;
    }
    // The root is dereferenced only after the error test above has passed.
    if (read.root->kind != PlistObject::Kind::dictionary)
    {
        result.error = "property list: root is not a dictionary";
        return result;
    }
    for (const auto& [key, object] : read.root->entries)
        result.values.emplace (key, valueOf (object));
    return result;
}
} // namespace tonvik::logic
