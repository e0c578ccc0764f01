#include "Core/Data/XmlDirectReader.h"

#include "Core/Bytes/Utf8Sequence.h"
#include "Core/Data/XmlReader.h"
#include "Core/Data/XmlSyntax.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_set>
#include <vector>

namespace tonvik
{
namespace
{
// The byte classes of the parser underneath: a name starts with a letter, '_', ':' or any byte
// from 0x80 on, and goes on with those, digits, '-' and '.'.
enum : std::uint8_t
{
    nameByte = 1,
    nameStartByte = 2,
    blankByte = 4,
    valueStopByte = 8, // ends a plain run inside an attribute value
    textStopByte = 16  // ends a plain run of text
};

constexpr std::array<std::uint8_t, 256> makeByteClasses()
{
    std::array<std::uint8_t, 256> table {};
    const auto add = [&table] (int from, int to, std::uint8_t bits)
    {
        for (int c = from; c <= to; ++c)
            table[(std::size_t) c] |= bits;
    };
    add ('a', 'z', nameByte | nameStartByte);
    add ('A', 'Z', nameByte | nameStartByte);
    add ('_', '_', nameByte | nameStartByte);
    add (':', ':', nameByte | nameStartByte);
    add (0x80, 0xFF, nameByte | nameStartByte);
    add ('0', '9', nameByte);
    add ('-', '.', nameByte);
    for (int c : { ' ', '\t', '\n', '\r' })
        add (c, c, blankByte);
    for (int c : { '"', '\'', '&', '\t', '\n', '\r' })
        add (c, c, valueStopByte);
    for (int c : { '<', '&', '\r' })
        add (c, c, textStopByte);
    return table;
}

constexpr auto byteClasses = makeByteClasses();

inline bool isIn (char c, std::uint8_t byteClass) noexcept
{
    return (byteClasses[static_cast<unsigned char> (c)] & byteClass) != 0;
}

/** Reads one document in a single pass. Every method answers false where the document leaves
    the common form; the caller then gives up on the whole text. */
class DirectReader
{
public:
    explicit DirectReader (std::string_view text) noexcept : p (text.data()), end (text.data() + text.size()) {}

    std::optional<XmlNode> read()
    {
        // The parser skips a byte-order mark of its own; that rare case stays with it.
        if (end - p >= 3 && std::memcmp (p, "\xEF\xBB\xBF", 3) == 0)
            return std::nullopt;

        bool haveRoot = false;

        while (p < end)
        {
            // Text beside the root is skipped unread, as the parser does.
            if (*p != '<')
            {
                p = find (p, '<');
                continue;
            }

            if (end - p < 2)
                return std::nullopt;

            const char next = p[1];
            bool fits = false;

            if (isIn (next, nameStartByte))
            {
                fits = ! haveRoot && readRootElement();
                haveRoot = true;
            }
            else if (next == '!')
            {
                fits = skipComment();
            }
            else if (next == '?')
            {
                fits = skipDeclaration();
            }

            if (! fits)
                return std::nullopt;
        }

        if (! haveRoot)
            return std::nullopt;

        return std::move (pending.front());
    }

private:
    struct OpenElement
    {
        std::size_t node;       // index in pending
        std::size_t firstChild; // where its children begin in pending
    };

    struct AttributeSpan
    {
        std::string_view name;
        std::string_view value;     // into the text, when nothing needed decoding
        std::size_t decodedAt = 0;  // into decoded, otherwise
        std::size_t decodedLength = 0;
        bool isDecoded = false;
    };

    const char* p;
    const char* const end;

    // Elements being read and finished ones waiting for their parent's end tag, so each
    // parent's child list is allocated once at its exact size.
    std::vector<XmlNode> pending;
    std::vector<OpenElement> open;
    std::vector<AttributeSpan> attributes;
    std::string decoded;
    std::unordered_set<std::string_view> seenNames;

    const char* find (const char* from, char c) const noexcept
    {
        const auto* found = static_cast<const char*> (std::memchr (from, c, static_cast<std::size_t> (end - from)));
        return found != nullptr ? found : end;
    }

    const char* findText (const char* from, std::string_view what) const noexcept
    {
        const std::string_view rest (from, static_cast<std::size_t> (end - from));
        const auto at = rest.find (what);
        return at == std::string_view::npos ? nullptr : from + at;
    }

    const char* skipBlanks (const char* s) const noexcept
    {
        while (s < end && isIn (*s, blankByte))
            ++s;
        return s;
    }

    bool startsWith (const char* s, std::string_view what) const noexcept
    {
        return static_cast<std::size_t> (end - s) >= what.size() && std::memcmp (s, what.data(), what.size()) == 0;
    }

    /** Appends what the reference at `s` stands for; false for anything the parser would keep
        as written, which only the parser's road reproduces. */
    bool appendReference (std::string& out, const char*& s, const char* limit) const
    {
        const auto reference = readXmlReference ({ s, static_cast<std::size_t> (limit - s) });

        if (reference.length == 0 || reference.upperCaseHex)
            return false;

        appendUtf8Sequence (out, reference.character);
        s += reference.length;
        return true;
    }

    /** Text between markup with the parser's decoding: references resolved, a carriage return
        (alone or before a line feed) made one line feed. */
    bool appendText (std::string& out, const char* s, const char* limit) const
    {
        while (s < limit)
        {
            const char* run = s;
            while (s < limit && ! isIn (*s, textStopByte))
                ++s;
            out.append (run, static_cast<std::size_t> (s - run));

            if (s == limit)
                break;

            if (*s == '&')
            {
                if (! appendReference (out, s, limit))
                    return false;
            }
            else
            {
                out += '\n';
                ++s;
                if (s < limit && *s == '\n')
                    ++s;
            }
        }
        return true;
    }

    /** A CDATA section's content: only line ends change. */
    static void appendSection (std::string& out, const char* s, const char* limit)
    {
        while (s < limit)
        {
            const auto* cr = static_cast<const char*> (std::memchr (s, '\r', static_cast<std::size_t> (limit - s)));
            const char* runEnd = cr != nullptr ? cr : limit;
            out.append (s, static_cast<std::size_t> (runEnd - s));
            s = runEnd;

            if (s < limit)
            {
                out += '\n';
                ++s;
                if (s < limit && *s == '\n')
                    ++s;
            }
        }
    }

    bool skipComment()
    {
        if (! startsWith (p, "<!--"))
            return false;

        const char* close = findText (p + 4, "-->");
        if (close == nullptr)
            return false;

        p = close + 3;
        return true;
    }

    /** "<?xml" and its pseudo-attributes; no other processing instruction. */
    bool skipDeclaration()
    {
        if (! startsWith (p, "<?xml") || end - p < 6)
            return false;

        const char* s = p + 5;

        if (*s == '?')
        {
            if (end - s < 2 || s[1] != '>')
                return false;
            p = s + 2;
            return true;
        }

        if (! isIn (*s, blankByte))
            return false;

        const char* close = findText (s, "?>");
        if (close == nullptr)
            return false;

        // The parser reads the declaration's attributes as an element's; they must end before
        // its "?>", which the parser only finds by that search.
        s = skipBlanks (s);
        while (s < close)
        {
            AttributeSpan ignored;
            if (! readAttribute (s, close, ignored))
                return false;
            s = skipBlanks (s);
        }

        p = close + 2;
        return true;
    }

    /** One name="value" pair from `s` on, which must end before `limit`. */
    bool readAttribute (const char*& s, const char* limit, AttributeSpan& attribute)
    {
        if (! isIn (*s, nameStartByte))
            return false;

        const char* name = s++;
        while (s < limit && isIn (*s, nameByte))
            ++s;
        attribute.name = { name, static_cast<std::size_t> (s - name) };

        s = skipBlanks (s);
        if (s >= limit || *s != '=')
            return false;

        s = skipBlanks (s + 1);
        if (s >= limit || (*s != '"' && *s != '\''))
            return false;

        const char quote = *s++;
        const char* value = s;

        while (s < limit && ! isIn (*s, valueStopByte))
            ++s;

        if (s < limit && *s == quote)
        {
            attribute.value = { value, static_cast<std::size_t> (s - value) };
            attribute.isDecoded = false;
        }
        else
        {
            if (s >= limit)
                return false;

            const char* close = static_cast<const char*> (std::memchr (s, quote, static_cast<std::size_t> (limit - s)));
            if (close == nullptr)
                return false;

            attribute.decodedAt = decoded.size();
            decoded.append (value, static_cast<std::size_t> (s - value));
            if (! appendValue (s, close))
                return false;
            attribute.decodedLength = decoded.size() - attribute.decodedAt;
            attribute.isDecoded = true;
            s = close;
        }

        ++s;
        // The parser wants a blank, '/' or '>' after a value; a name right after it is an error.
        return s >= limit || ! isIn (*s, nameStartByte);
    }

    /** An attribute value with the parser's decoding: references resolved; tab, line feed and
        carriage return made a space, a carriage return and line feed pair one space. */
    bool appendValue (const char* s, const char* limit)
    {
        while (s < limit)
        {
            const char* run = s;
            while (s < limit && ! isIn (*s, valueStopByte))
                ++s;
            decoded.append (run, static_cast<std::size_t> (s - run));

            if (s == limit)
                break;

            switch (*s)
            {
                case '&':
                    if (! appendReference (decoded, s, limit))
                        return false;
                    break;

                case '\r':
                    decoded += ' ';
                    ++s;
                    if (s < limit && *s == '\n')
                        ++s;
                    break;

                case '\t':
                case '\n':
                    decoded += ' ';
                    ++s;
                    break;

                default: // the other quote is content
                    decoded += *s++;
                    break;
            }
        }
        return true;
    }

    /** The attributes of the element at pending[node], from p (on a blank after its name) to
        its '>' or "/>"; `empty` tells which. */
    bool readAttributes (std::size_t node, bool& empty)
    {
        attributes.clear();
        decoded.clear();
        const char* s = p;

        for (;;)
        {
            s = skipBlanks (s);
            if (s == end)
                return false;

            if (*s == '/')
            {
                if (end - s < 2 || s[1] != '>')
                    return false;
                p = s + 2;
                empty = true;
                break;
            }

            if (*s == '>')
            {
                p = s + 1;
                empty = false;
                break;
            }

            auto& attribute = attributes.emplace_back();
            if (! readAttribute (s, end, attribute))
                return false;

            // Namespaces and their prefixes are refused later on the parser's road.
            if (attribute.name == "xmlns" || attribute.name.find (':') != std::string_view::npos)
                return false;
        }

        if (repeatsAName (attributes, [] (const AttributeSpan& a) { return a.name; }, seenNames))
            return false;

        auto& list = pending[node].attributes;
        list.reserve (attributes.size());

        for (const auto& attribute : attributes)
        {
            const std::string_view value = attribute.isDecoded
                                             ? std::string_view (decoded).substr (attribute.decodedAt, attribute.decodedLength)
                                             : attribute.value;
            list.emplace_back (std::piecewise_construct, std::forward_as_tuple (attribute.name), std::forward_as_tuple (value));
        }
        return true;
    }

    /** From p on '<' and a name's first byte: the element's start tag. */
    bool startElement()
    {
        const char* name = p + 1;
        const char* s = name + 1;
        while (s < end && isIn (*s, nameByte))
            ++s;

        if (s == end || open.size() >= static_cast<std::size_t> (maxXmlLevels))
            return false;

        const std::string_view nameView (name, static_cast<std::size_t> (s - name));
        if (nameView.find (':') != std::string_view::npos)
            return false;

        const auto node = pending.size();
        pending.emplace_back().name.assign (nameView);
        bool empty = false;

        if (*s == '>')
        {
            p = s + 1;
        }
        else if (*s == '/')
        {
            if (end - s < 2 || s[1] != '>')
                return false;
            p = s + 2;
            empty = true;
        }
        else if (isIn (*s, blankByte))
        {
            p = s;
            if (! readAttributes (node, empty))
                return false;
        }
        else
        {
            return false;
        }

        if (! empty)
            open.push_back ({ node, pending.size() });
        return true;
    }

    /** From p on "</": the end tag of the innermost open element. */
    bool endElement()
    {
        const char* name = p + 2;
        const char* s = name;
        while (s < end && isIn (*s, nameByte))
            ++s;

        const auto [node, firstChild] = open.back();
        auto& element = pending[node];

        if (std::string_view (name, static_cast<std::size_t> (s - name)) != element.name)
            return false;

        s = skipBlanks (s);
        if (s == end || *s != '>')
            return false;
        p = s + 1;
        open.pop_back();

        const auto childCount = pending.size() - firstChild;
        if (childCount == 0)
            return true;

        // Beside child elements only blanks may stand, and they are dropped.
        if (! isXmlBlank (element.text))
            return false;
        element.text = std::string();

        const auto first = pending.begin() + static_cast<std::ptrdiff_t> (firstChild);
        element.children.reserve (childCount);
        std::move (first, pending.end(), std::back_inserter (element.children));
        pending.erase (first, pending.end());
        return true;
    }

    /** From p on "<!" inside an element: a comment or a CDATA section. */
    bool readMarkup()
    {
        if (startsWith (p, "<!--"))
            return skipComment();

        if (! startsWith (p, "<![CDATA["))
            return false;

        const char* content = p + 9;
        const char* close = findText (content, "]]>");
        if (close == nullptr)
            return false;

        appendSection (pending[open.back().node].text, content, close);
        p = close + 3;
        return true;
    }

    /** From p on the root's '<': the root element with everything inside it. */
    bool readRootElement()
    {
        if (! startElement())
            return false;

        while (! open.empty())
        {
            const char* s = skipBlanks (p);

            // Runs of blanks alone are no text to the parser.
            if (s == end || *s != '<')
            {
                s = find (s, '<');
                if (s == end || ! appendText (pending[open.back().node].text, p, s))
                    return false;
            }

            p = s;
            if (end - p < 2)
                return false;

            const char next = p[1];
            bool fits = false;

            if (isIn (next, nameStartByte))
                fits = startElement();
            else if (next == '/')
                fits = endElement();
            else if (next == '!')
                fits = readMarkup();

            if (! fits)
                return false;
        }
        return true;
    }
};
} // namespace

std::optional<XmlNode> readXmlDirectly (std::string_view text)
{
    return DirectReader (text).read();
}
} // namespace tonvik
