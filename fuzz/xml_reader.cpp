// Any bytes must give either a tree or exactly one reason, never both, and never a crash; and
// the direct road must give what the parser's road gives, tree for tree and text for text, with
// its notes as records or not.
#include "Core/Data/XmlReader.h"
#include "TreeLevels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
void checkShape (const tonvik::XmlReadResult& result)
{
    if (result.root.has_value() != result.errors.empty() || result.errors.size() > 1)
        std::abort();
}

bool sameTree (const tonvik::XmlNode& a, const tonvik::XmlNode& b)
{
    if (a.name != b.name || a.attributes != b.attributes || a.text != b.text || a.children.size() != b.children.size())
        return false;
    for (std::size_t i = 0; i < a.children.size(); ++i)
        if (! sameTree (a.children[i], b.children[i]))
            return false;
    return true;
}

void checkSameAnswer (const tonvik::XmlReadResult& direct, const tonvik::XmlReadResult& parsed)
{
    if (direct.errors != parsed.errors || direct.root.has_value() != parsed.root.has_value())
        std::abort();
    if (direct.root && ! sameTree (*direct.root, *parsed.root))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto fromBytes = tonvik::readXml (data, size);
    checkShape (fromBytes);

    if (fromBytes.root && fuzzing::levelsOf (*fromBytes.root) > tonvik::maxXmlLevels)
        std::abort();

    const std::string_view text (reinterpret_cast<const char*> (data), size);
    const auto fromText = tonvik::readXml (text);
    checkShape (fromText);
    checkSameAnswer (fromText, tonvik::readXmlThroughParser (text));

    auto withRecords = tonvik::readXml (text, { .notesAsRecords = true });
    if (withRecords.root)
        withRecords.root = tonvik::withNoteElements (std::move (*withRecords.root));
    checkSameAnswer (withRecords, fromText);
    return 0;
}
