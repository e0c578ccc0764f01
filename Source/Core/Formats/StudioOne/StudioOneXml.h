#pragma once

#include "Core/Data/XmlNode.h"
#include "Core/Bytes/ZipReader.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tonvik
{
/** The text in code page 437 (the IBM PC character set), as older zip tools store entry names;
    nothing when the text is no UTF-8 or holds a character that code page lacks. */
std::optional<std::string> toCodepage437 (std::string_view text);

namespace studioone_internal
{
/** What every XML document of a song goes through before parsing: a leading byte-order mark is
    dropped, the " x:id=" attributes become " xid=" (the XML reader takes no namespaces) and
    "&copy;", an entity XML does not know, becomes "(c)". */
std::string preprocessXml (const std::uint8_t* bytes, std::size_t length);

/** A song's entries by name, for reads that look one up per part: the listing itself is
    searched from its start each time. Names are unique, as the listing refuses repeats. */
class ZipEntryIndex
{
public:
    explicit ZipEntryIndex (const ZipDirectory& directory);

    /** The entry named exactly `name`, or nullptr. */
    const ZipEntry* find (std::string_view name) const;

private:
    std::unordered_map<std::string_view, const ZipEntry*> byName;
};

/** The zip entry named by a "media:///" url, also under the code page 437 form of its name. */
const ZipEntry* findMediaEntry (const ZipDirectory& directory, std::string_view url);
const ZipEntry* findMediaEntry (const ZipEntryIndex& entries, std::string_view url);

/** The entry name after "media:///" or "media://"; nothing for any other url. */
std::optional<std::string> mediaEntryName (std::string_view url);

/** Whether the entry holds UBJSON whose top-level "events" array is empty. Automation and bend
    data that cannot be read, or that has no such array, count as holding events. */
bool entryHoldsNoEvents (const ZipArchiveReader& archive, const ZipEntry* entry);

/** The first direct child whose "xid" is `xid`. */
const XmlNode* findChildByXid (const XmlNode& node, std::string_view xid) noexcept;

/** Every element named `name` in the subtree, `node` first, depth first in document order. */
void collectByName (const XmlNode& node, std::string_view name, std::vector<const XmlNode*>& list);

/** Whether an element below `node` (not `node` itself) has that xid. */
bool hasDescendantWithXid (const XmlNode& node, std::string_view xid) noexcept;

/** The uid of the first direct child with the xid, or nullptr. */
const std::string* childUid (const XmlNode& node, std::string_view xid) noexcept;

/** A whole text read as a finite C-locale number, leading white space skipped. */
std::optional<double> readNumberText (std::string_view text) noexcept;

/** A whole text read as a base-10 signed 64-bit integer, leading white space skipped. */
std::optional<std::int64_t> readIntegerText (std::string_view text) noexcept;

/** The attribute as a number; nothing when absent or not a whole finite number. */
std::optional<double> attrDouble (const XmlNode& element, std::string_view name);

/** `fallback` when absent; the number when valid; nothing when present and not valid. */
std::optional<double> attrDoubleOr (const XmlNode& element, std::string_view name, double fallback);

/** The attribute's text, or the empty text. */
std::string attrText (const XmlNode& element, std::string_view name);

/** Whether the attribute is exactly "1". */
bool attrIsOne (const XmlNode& element, std::string_view name);

/** An entry of the archive preprocessed and parsed; nothing when it does not read or parse. */
std::optional<XmlNode> readEntryXml (const ZipArchiveReader& archive, std::string_view entry);
} // namespace studioone_internal
} // namespace tonvik
