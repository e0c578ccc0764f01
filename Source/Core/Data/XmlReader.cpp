#include "Core/Data/XmlReader.h"

#include "Core/Bytes/CpuFeatures.h"
#include "Core/Bytes/Utf8Sequence.h"
#include "Core/Data/XmlDirectReader.h"
#include "Core/Data/XmlSyntax.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

#if defined(__x86_64__) && defined(__GNUC__)
 #include <immintrin.h>
 #define TONVIK_XML_AVX2 1
#endif

namespace tonvik
{
namespace
{
constexpr const char* badCharacters = "Ungueltiges UTF-8 oder verbotenes XML-Zeichen";
constexpr const char* badReference = "Unbekannte oder verbotene Ersetzung";

// Bytes that are a whole XML character by themselves; others are either refused or begin a
// longer sequence.
constexpr std::array<bool, 128> makeAsciiTable()
{
    std::array<bool, 128> table {};
    table[0x09] = table[0x0A] = table[0x0D] = true;
    for (int b = 0x20; b < 0x80; ++b) table[(std::size_t) b] = true;
    return table;
}

constexpr auto allowedAscii = makeAsciiTable();

/** True when all eight bytes at `p` are 0x20 to 0x7F, which is most of any XML text. */
bool isPlainAsciiBlock (const unsigned char* p) noexcept
{
    std::uint64_t block;
    std::memcpy (&block, p, sizeof (block));
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    const std::uint64_t belowSpace = (block - 0x2020202020202020ull) & ~block & highBits;
    return ((block & highBits) | belowSpace) == 0;
}

#if TONVIK_XML_AVX2
const bool avx2 = cpuHasAvx2();

/** Each of the 32 bytes at `at` that is an allowed ASCII character, as all ones. Below ' ' only
    tab, line feed and carriage return are: a byte looked up by its low four bits gives back
    itself for those three alone, and a byte from 0x80 on looks up zero. */
__attribute__ ((target ("avx2"))) inline __m256i allowedAscii32 (const unsigned char* at) noexcept
{
    const auto lineBreaks = _mm256_setr_epi8 (-1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10, -1, -1, 13, -1, -1,
                                              -1, -1, -1, -1, -1, -1, -1, -1, -1, 9, 10, -1, -1, 13, -1, -1);
    const auto block = _mm256_loadu_si256 (reinterpret_cast<const __m256i*> (at));
    // Signed: bytes from 0x80 on are negative, so only 0x20 to 0x7F pass.
    const auto printable = _mm256_cmpgt_epi8 (block, _mm256_set1_epi8 (0x1F));
    return _mm256_or_si256 (printable, _mm256_cmpeq_epi8 (_mm256_shuffle_epi8 (lineBreaks, block), block));
}

/** How many bytes from `p` on lie in whole 128-byte blocks of allowed ASCII characters. */
__attribute__ ((target ("avx2"))) std::size_t allowedAsciiBlocks (const unsigned char* p, std::size_t length) noexcept
{
    std::size_t run = 0;

    for (; length - run >= 128; run += 128)
    {
        const auto all = _mm256_and_si256 (_mm256_and_si256 (allowedAscii32 (p + run), allowedAscii32 (p + run + 32)),
                                           _mm256_and_si256 (allowedAscii32 (p + run + 64), allowedAscii32 (p + run + 96)));
        if (_mm256_movemask_epi8 (all) != -1)
            break;
    }

    return run;
}
#endif

/** How many of the bytes from `p` on (at most `length`) are allowed ASCII characters, looked
    at sixteen at a time: tab, line feed and carriage return break no run. */
std::size_t allowedAsciiRun (const unsigned char* p, std::size_t length) noexcept
{
    std::size_t run = 0;
#if TONVIK_XML_AVX2
    // Whole texts are checked before they are read: the wider blocks halve that pass, and the
    // loops below find where in the last block a run ends.
    if (avx2 && length >= 128)
        run = allowedAsciiBlocks (p, length);
#endif
#if defined(__SSE2__)
    const auto belowSpace = _mm_set1_epi8 (0x1F);
    const auto tab = _mm_set1_epi8 (0x09), lineFeed = _mm_set1_epi8 (0x0A), carriageReturn = _mm_set1_epi8 (0x0D);

    const auto allowedAt = [&] (std::size_t at)
    {
        const auto block = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (p + at));
        // Signed: bytes from 0x80 on are negative, so only 0x20 to 0x7F pass the first test.
        return _mm_or_si128 (_mm_or_si128 (_mm_cmpgt_epi8 (block, belowSpace), _mm_cmpeq_epi8 (block, tab)),
                             _mm_or_si128 (_mm_cmpeq_epi8 (block, lineFeed), _mm_cmpeq_epi8 (block, carriageReturn)));
    };

    // Most texts are ASCII throughout: four blocks share one test, and the block loop below
    // finds where a run ends.
    for (; length - run >= 64; run += 64)
    {
        const auto all = _mm_and_si128 (_mm_and_si128 (allowedAt (run), allowedAt (run + 16)),
                                        _mm_and_si128 (allowedAt (run + 32), allowedAt (run + 48)));
        if (_mm_movemask_epi8 (all) != 0xFFFF)
            break;
    }

    for (; length - run >= 16; run += 16)
    {
        const auto mask = static_cast<unsigned> (_mm_movemask_epi8 (allowedAt (run)));

        if (mask != 0xFFFFu)
            return run + static_cast<std::size_t> (__builtin_ctz (~mask));
    }
#endif
    while (length - run >= 8 && isPlainAsciiBlock (p + run))
        run += 8;

    return run;
}

// Over-long forms are refused as well: they would let one character hide behind another
// spelling, and no well-formed UTF-8 writer produces them.
bool passesCharacterCheck (const unsigned char* bytes, std::size_t length) noexcept
{
    std::size_t i = 0;

    while (i < length)
    {
        i += allowedAsciiRun (bytes + i, length - i);

        if (i == length)
            break;

        if (bytes[i] < 0x80)
        {
            if (! allowedAscii[bytes[i]])
                return false;

            ++i;
            continue;
        }

        std::uint32_t codePoint = 0;
        const auto size = decodeUtf8Sequence (bytes + i, length - i, codePoint);

        if (size == 0 || ! isXmlCharacter (codePoint))
            return false;

        i += size;
    }

    return true;
}

/** The next "<!" at or after `from`, found through its rare '!'. */
std::size_t findMarkupDeclaration (std::string_view text, std::size_t from) noexcept
{
    for (auto bang = text.find ('!', from + 1); bang != std::string_view::npos; bang = text.find ('!', bang + 1))
        if (text[bang - 1] == '<')
            return bang - 1;

    return std::string_view::npos;
}

// The parser would keep unknown entities as plain text and decode references to characters
// that XML forbids, so references are vetted before it sees them. Comments and CDATA sections
// are skipped because an '&' inside them is not a reference.
bool passesReferenceScan (std::string_view text) noexcept
{
    constexpr auto npos = std::string_view::npos;
    std::size_t pos = 0;
    auto nextMarkup = findMarkupDeclaration (text, 0);
    auto nextAmpersand = text.find ('&');

    for (;;)
    {
        if (nextMarkup != npos && nextMarkup < pos)
            nextMarkup = findMarkupDeclaration (text, pos);

        if (nextAmpersand != npos && nextAmpersand < pos)
            nextAmpersand = text.find ('&', pos);

        pos = std::min (nextMarkup, nextAmpersand);

        if (pos == npos)
            return true;

        const auto rest = text.substr (pos);

        if (rest[0] == '&')
        {
            const auto used = readXmlReference (rest).length;

            if (used == 0)
                return false;

            pos += used;
        }
        else if (rest.starts_with ("<!--"))
        {
            const auto close = text.find ("-->", pos + 4);

            if (close == npos)
                return false;

            pos = close + 3;
        }
        else if (rest.starts_with ("<![CDATA["))
        {
            const auto close = text.find ("]]>", pos + 9);

            if (close == npos)
                return false;

            pos = close + 3;
        }
        else
        {
            pos += 2;
        }
    }
}

/** Copies a parsed document into XmlNode values, checking names and content on the way.
    The parser's accessors are calls into its library, so each node is visited once and
    what is needed twice is kept in scratch lists that all levels share.
*/
class TreeConverter
{
public:
    /** Fills `node` from `source`; returns the reason on failure, nullptr on success. */
    const char* convert (const pugi::xml_node& source, int level, XmlNode& node)
    {
        if (level > maxXmlLevels)
            return "XML zu tief verschachtelt";

        const char* name = source.name();
        std::size_t nameLength = 0;

        for (; name[nameLength] != '\0'; ++nameLength)
            if (name[nameLength] == ':')
                return "Nicht erlaubter XML-Name";

        node.name.assign (name, nameLength);

        if (auto* failure = convertAttributes (source, node))
            return failure;

        return convertChildren (source, level, node);
    }

private:
    struct AttributeSpan
    {
        std::string_view name;
        const char* value;
    };

    std::vector<AttributeSpan> attributes;
    std::vector<std::pair<pugi::xml_node, pugi::xml_node_type>> children;
    std::unordered_set<std::string_view> takenNames;

    const char* convertAttributes (const pugi::xml_node& source, XmlNode& node)
    {
        attributes.clear();

        for (auto a = source.first_attribute(); a; a = a.next_attribute())
        {
            const char* attributeName = a.name();
            std::size_t length = 0;

            for (; attributeName[length] != '\0'; ++length)
                if (attributeName[length] == ':')
                    return "Nicht erlaubtes XML-Attribut";

            const std::string_view nameView (attributeName, length);

            if (nameView == "xmlns")
                return "Nicht erlaubtes XML-Attribut";

            attributes.push_back ({ nameView, a.value() });
        }

        if (repeatsAName (attributes, [] (const AttributeSpan& a) { return a.name; }, takenNames))
            return "Doppeltes XML-Attribut";

        node.attributes.reserve (attributes.size());

        for (const auto& attribute : attributes)
            node.attributes.emplace_back (attribute.name, attribute.value);

        return nullptr;
    }

    const char* convertChildren (const pugi::xml_node& source, int level, XmlNode& node)
    {
        // Deeper levels push their own children behind ours, so ours are addressed by index.
        const auto first = children.size();
        std::size_t elementCount = 0;

        for (auto child = source.first_child(); child; child = child.next_sibling())
        {
            const auto type = child.type();
            children.emplace_back (child, type);
            elementCount += type == pugi::node_element ? 1 : 0;
        }

        const auto last = children.size();
        node.children.reserve (elementCount);
        const char* failure = nullptr;
        bool mixed = false;

        // The text collects straight into the node; beside child elements it must be blank and
        // is dropped, so there each piece is only looked at.
        for (auto i = first; i < last && failure == nullptr; ++i)
        {
            const auto child = children[i].first;

            switch (children[i].second)
            {
                case pugi::node_element:
                    failure = convert (child, level + 1, node.children.emplace_back());
                    break;

                case pugi::node_pcdata:
                case pugi::node_cdata:
                    if (elementCount == 0)
                        node.text += child.value();
                    else
                        mixed = mixed || ! isXmlBlank (child.value());
                    break;

                case pugi::node_comment:
                    break;

                default:
                    failure = "Nicht erlaubter XML-Knoten";
                    break;
            }
        }

        children.resize (first);

        if (failure == nullptr && mixed)
            return "Gemischter Inhalt";

        return failure;
    }
};

XmlReadResult failed (std::string reason)
{
    XmlReadResult result;
    result.errors.push_back (std::move (reason));
    return result;
}

/** The parser's road from a text that passed both checks. */
XmlReadResult readThroughParser (std::string_view text)
{
    pugi::xml_document document;
    const auto parsed = document.load_buffer (text.data(), text.size(), pugi::parse_full, pugi::encoding_utf8);

    if (! parsed)
        return failed (std::string ("XML nicht lesbar: ") + parsed.description());

    pugi::xml_node rootSource;

    for (auto node = document.first_child(); node; node = node.next_sibling())
    {
        switch (node.type())
        {
            case pugi::node_element:
                if (rootSource)
                    return failed ("Mehr als ein Wurzelelement");
                rootSource = node;
                break;

            case pugi::node_declaration:
            case pugi::node_comment:
                break;

            default:
                return failed ("Nicht erlaubter XML-Knoten vor der Wurzel");
        }
    }

    XmlReadResult result;

    if (auto* failure = TreeConverter().convert (rootSource, 1, result.root.emplace()))
        return failed (failure);

    return result;
}

enum class Road
{
    directWherePossible,
    parserOnly
};

/** readXml (text) after its character check. */
XmlReadResult readCheckedText (std::string_view text, Road road, XmlReadOptions options = {})
{
    if (! passesReferenceScan (text))
        return failed (badReference);

    // Nearly every file takes the direct road; whatever it cannot read, refusals included,
    // goes to the parser, whose answer stands.
    if (road == Road::directWherePossible)
    {
        if (auto tree = readXmlDirectly (text, options))
        {
            XmlReadResult result;
            result.root = std::move (tree);
            return result;
        }
    }

    return readThroughParser (text);
}

bool passesCharacterCheck (std::string_view text) noexcept
{
    return passesCharacterCheck (reinterpret_cast<const unsigned char*> (text.data()), text.size());
}
} // namespace

XmlReadResult readXml (const unsigned char* bytes, std::size_t length, XmlReadOptions options)
{
    if (bytes == nullptr && length > 0)
        return failed ("Keine XML-Bytes");

    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    {
        bytes += 3;
        length -= 3;
    }

    if (! passesCharacterCheck (bytes, length))
        return failed (badCharacters);

    return readCheckedText ({ reinterpret_cast<const char*> (bytes), length }, Road::directWherePossible, options);
}

XmlReadResult readXml (std::string_view text, XmlReadOptions options)
{
    if (! passesCharacterCheck (text))
        return failed (badCharacters);

    return readCheckedText (text, Road::directWherePossible, options);
}

XmlReadResult readXmlThroughParser (std::string_view text)
{
    if (! passesCharacterCheck (text))
        return failed (badCharacters);

    return readCheckedText (text, Road::parserOnly);
}
} // namespace tonvik
