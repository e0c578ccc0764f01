#pragma once

#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Element levels readXml accepts; the root is level 1. */
inline constexpr int maxXmlLevels = 200;

/** What readXml (and other readers that produce an element tree) return. */
struct XmlReadResult
{
    /** The document element with its subtree; present exactly on success. */
    std::optional<XmlNode> root;

    /** Empty on success; on failure exactly one text naming the reason. */
    std::vector<std::string> errors;
};

/** How readXml may hold parts of the tree; what the tree stands for is the same either way. */
struct XmlReadOptions
{
    /** Lets Note children of a Notes element come as that element's note records wherever a
        record gives back exactly the element (its attributes, their order and texts; no
        children, no text). Any note may still come as an element, and records always follow
        the elements, so the elements and records of a Notes element are its notes in document
        order. */
    bool notesAsRecords = false;
};

/** Reads file contents: drops a UTF-8 byte-order mark, refuses invalid UTF-8 and characters
    outside XML's ranges, then reads the text as readXml (text) does.
    `bytes` may be null only when `length` is 0. Pure and thread-safe; never throws for bad input.
*/
XmlReadResult readXml (const unsigned char* bytes, std::size_t length, XmlReadOptions options = {});

/** Reads UTF-8 XML 1.0 text into an XmlNode tree. Refuses namespaces, entities other than the
    five predefined ones and character references, mixed content, document type declarations,
    processing instructions and more than maxXmlLevels element levels; each refusal is one German
    text in `errors`. Pure and thread-safe; never throws for bad input.
*/
XmlReadResult readXml (std::string_view text, XmlReadOptions options = {});

/** readXml (text) with every document read by the parser underneath, none by the direct road
    readXml takes where it can. Both give the same results; this is what tests and the fuzz
    target hold the direct road to. */
XmlReadResult readXmlThroughParser (std::string_view text);
} // namespace tonvik
