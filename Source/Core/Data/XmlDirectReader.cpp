#include "Core/Data/XmlDirectReader.h"

#include "Core/Bytes/Utf8Sequence.h"
#include "Core/Data/NoteValueRuns.h"
#include "Core/Data/XmlReader.h"
#include "Core/Data/XmlSyntax.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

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
    valueStopByte = 8, // ends a plain run inside an attribute value, beside its quote
    textStopByte = 16, // ends a plain run of text
    colonByte = 32,
    returnByte = 64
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
    add (':', ':', nameByte | nameStartByte | colonByte);
    add (0x80, 0xFF, nameByte | nameStartByte);
    add ('0', '9', nameByte);
    add ('-', '.', nameByte);
    for (int c : { ' ', '\t', '\n', '\r' })
        add (c, c, blankByte);
    for (int c : { '&', '\t', '\n', '\r' })
        add (c, c, valueStopByte);
    for (int c : { '<', '&', '\r' })
        add (c, c, textStopByte);
    add ('\r', '\r', returnByte);
    return table;
}

constexpr auto byteClasses = makeByteClasses();

inline bool isIn (char c, std::uint8_t byteClass) noexcept
{
    return (byteClasses[static_cast<unsigned char> (c)] & byteClass) != 0;
}

#if defined(__SSE2__)
inline __m128i equalTo (__m128i block, char c) noexcept
{
    return _mm_cmpeq_epi8 (block, _mm_set1_epi8 (c));
}

/** Bit i set where byte i of the sixteen at `s` is a blank. The text has passed the character
    check, so the blanks are its only bytes up to ' ', and one unsigned compare finds them. */
inline unsigned blankMask (const char* s) noexcept
{
    const auto block = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s));
    return static_cast<unsigned> (_mm_movemask_epi8 (_mm_cmpeq_epi8 (_mm_min_epu8 (block, _mm_set1_epi8 (' ')), block)));
}

/** Bit i set where byte i of the sixteen at `s` ends a plain run of a value quoted by `quote`. */
inline unsigned valueStopMask (const char* s, char quote) noexcept
{
    const auto block = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s));
    const auto stops = _mm_or_si128 (_mm_or_si128 (equalTo (block, quote), equalTo (block, '&')),
                                     _mm_or_si128 (_mm_or_si128 (equalTo (block, '\t'), equalTo (block, '\n')), equalTo (block, '\r')));
    return static_cast<unsigned> (_mm_movemask_epi8 (stops));
}

/** Bytes of `block` from `low` to `high`, as unsigned bytes. */
inline __m128i inRange (__m128i block, char low, char high) noexcept
{
    const auto shifted = _mm_xor_si128 (_mm_sub_epi8 (block, _mm_set1_epi8 (low)), _mm_set1_epi8 (static_cast<char> (0x80)));
    return _mm_cmplt_epi8 (shifted, _mm_set1_epi8 (static_cast<char> (high - low + 1 - 128)));
}

/** Bit i set where byte i of the sixteen at `s` may go on a name; `colons` where it is ':'. */
inline unsigned nameByteMask (const char* s, unsigned& colons) noexcept
{
    const auto block = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (s));
    const auto letters = inRange (_mm_or_si128 (block, _mm_set1_epi8 (0x20)), 'a', 'z');
    // '-' to ':' holds the digits, '-', '.' and ':', and '/', which is no name byte.
    const auto marks = _mm_andnot_si128 (equalTo (block, '/'), inRange (block, '-', ':'));
    const auto high = _mm_cmplt_epi8 (block, _mm_setzero_si128());
    const auto names = _mm_or_si128 (_mm_or_si128 (letters, marks), _mm_or_si128 (high, equalTo (block, '_')));
    colons = static_cast<unsigned> (_mm_movemask_epi8 (equalTo (block, ':')));
    return static_cast<unsigned> (_mm_movemask_epi8 (names));
}
#endif

// Indentation and attribute values are most of the bytes of a file; both are crossed sixteen
// bytes at a time where there is room.

/** The first byte from `s` on, before `limit`, that is no blank. */
inline const char* skipBlanks (const char* s, const char* limit) noexcept
{
    if (s < limit && ! isIn (*s, blankByte))
        return s;
#if defined(__SSE2__)
    for (; limit - s >= 16; s += 16)
        if (const auto blanks = blankMask (s); blanks != 0xFFFFu)
            return s + __builtin_ctz (~blanks);
#endif
    while (s < limit && isIn (*s, blankByte))
        ++s;
    return s;
}

/** The first byte from `s` on, before `limit`, that is `quote`, a reference or a line break. */
inline const char* valueRunEnd (const char* s, const char* limit, char quote) noexcept
{
#if defined(__SSE2__)
    for (; limit - s >= 16; s += 16)
        if (const auto stops = valueStopMask (s, quote); stops != 0)
            return s + __builtin_ctz (stops);
#endif
    while (s < limit && *s != quote && ! isIn (*s, valueStopByte))
        ++s;
    return s;
}

/** Reads one document in a single pass. Every method answers false where the document leaves
    the common form; the caller then gives up on the whole text. */
class DirectReader
{
public:
    DirectReader (std::string_view text, XmlReadOptions readOptions) noexcept
        : p (text.data()), end (text.data() + text.size()), options (readOptions), shapes (shapeSlotsFor (text.size()))
    {
    }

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

        return std::move (root);
    }

private:
    /** What the last element of one name held, to size the next one of that name. */
    struct Shape
    {
        std::string_view name;
        // Its attribute names, in the text and in order, as a run of shapeNames: a slot keeps its
        // run and reuses it for as many names, so slots allocate nothing of their own.
        std::size_t firstName = 0;
        std::size_t nameCount = 0;
        std::size_t nameRoom = 0;
        std::size_t children = 0;
        std::size_t records = 0;
    };

    struct OpenElement
    {
        XmlNode* node = nullptr; // stays put: only the innermost open element's children grow
        std::string_view name; // as written in the text
        bool staged = false;   // its children wait in stagedChildren rather than in its own list
        std::vector<XmlNode>* children = nullptr; // where its children go, the staged list or its own
        Shape* shape = nullptr; // the slot its name guessed from, told its shape at the end
        bool holdsNotes = false;
        std::size_t hintedRecords = 0;
        // A Notes element's notes read as records since its last Note child element: they stand
        // behind its children, so a child that is no record turns them back into elements first.
        std::shared_ptr<NoteRecords> records {};
        // The attributes of the last note read as a record, in its order: nearly every note of
        // a list repeats them, and readUsualNote reads such a note in one pass.
        std::array<NoteField, noteFieldCount> usualFields {};
        std::size_t usualFieldCount = 0;
    };

    /** Where one attribute lies in the text. */
    struct AttributeSpan
    {
        std::string_view name;
        const char* value = nullptr;    // just after the opening quote
        const char* plainEnd = nullptr; // the first byte that decoding may change, or close
        const char* close = nullptr;    // the closing quote
    };

    const char* p;
    const char* const end;
    const XmlReadOptions options;

    XmlNode root;
    std::vector<OpenElement> open;
    // Elements of one name mostly hold the same attributes in the same order wherever they stand,
    // so an element's list is reserved at the size the last one of that name reached and its
    // names are tried first; a guess that proves wrong is trimmed. Without a guess the attributes
    // are read into one reused list, so that the element's own is allocated once at its size.
    // Names share slots by a hash and a slot keeps the last name only: a clash costs a guess,
    // never a search, whatever the file holds.
    std::vector<Shape> shapes;
    const int shapeShift = 64 - std::countr_zero (shapes.size());
    std::vector<std::string_view> shapeNames;
    AttributeList stagedAttributes;
    // Children are reserved the same way. Without a guess they wait here, by level, until the
    // end tag gives their number; these lists keep their capacity for the next element.
    std::vector<std::vector<XmlNode>> stagedChildren;
    AttributeList declaration;
    std::unordered_set<std::string_view> seenNames;
    std::vector<std::string_view> attributeNames;
    std::string decodedValue;

    /** Slots for the distinct names a text of `length` bytes may hold, a power of two; a small
        file gets few, so that it does not pay for a table it cannot fill. */
    static std::size_t shapeSlotsFor (std::size_t length) noexcept
    {
        constexpr std::size_t fewest = 16, most = 2048, bytesPerName = 256;
        return std::clamp (std::bit_ceil (length / bytesPerName + 1), fewest, most);
    }

    /** The slot of `name` (in the text, not empty): its length and first and last eight bytes. */
    Shape& shapeOf (std::string_view name) noexcept
    {
        const auto length = name.size();
        std::uint64_t head = 0, tail = 0;
        if (length >= 8)
        {
            std::memcpy (&head, name.data(), 8);
            std::memcpy (&tail, name.data() + length - 8, 8);
        }
        else if (std::endian::native == std::endian::little && end - name.data() >= 8)
        {
            // One load, the bytes behind the name masked off.
            std::memcpy (&head, name.data(), 8);
            head &= (std::uint64_t { 1 } << (8 * length)) - 1;
        }
        else
        {
            for (const char c : name)
                head = (head << 8) | static_cast<unsigned char> (c);
        }
        const auto mixed = (head * 0x9E3779B97F4A7C15u) ^ ((tail + length) * 0xC2B2AE3D27D4EB4Fu);
        // The top bits: only they depend on every byte. Names that differ in their last bytes
        // alone (a numbered run such as "Targets.21", "Targets.65") differ in the high bytes of
        // the tail, which the bits below never see.
        return shapes[static_cast<std::size_t> (mixed >> shapeShift)];
    }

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

    /** The end of the name that starts at `s` (on its first byte) and stops before `limit`;
        `prefixed` tells whether it holds a ':', which the parser's road refuses. */
    static const char* nameEnd (const char* s, const char* limit, bool& prefixed) noexcept
    {
        std::uint8_t seen = byteClasses[static_cast<unsigned char> (*s)];
        ++s;
#if defined(__SSE2__)
        // Names of Live sets run to some twenty bytes: a block holds most of them.
        for (; limit - s >= 16; s += 16)
        {
            unsigned colons = 0;
            const auto names = nameByteMask (s, colons);
            if (names != 0xFFFFu)
            {
                const auto length = static_cast<unsigned> (__builtin_ctz (~names));
                prefixed = (seen & colonByte) != 0 || (colons & ((1u << length) - 1)) != 0;
                return s + length;
            }
            if (colons != 0)
                seen |= colonByte;
        }
#endif
        while (s < limit && isIn (*s, nameByte))
            seen |= byteClasses[static_cast<unsigned char> (*s++)];
        prefixed = (seen & colonByte) != 0;
        return s;
    }

    const char* skipBlanks (const char* s) const noexcept
    {
        return tonvik::skipBlanks (s, end);
    }

    /** Whether `a` (in the text) and `b` (earlier in the text) begin with the same `length`
        bytes, both runs inside the text; names are short, and eight bytes at a time beat a call. */
    bool sameBytes (const char* a, const char* b, std::size_t length) const noexcept
    {
        const auto sameWord = [a, b] (std::size_t at)
        {
            std::uint64_t x, y;
            std::memcpy (&x, a + at, 8);
            std::memcpy (&y, b + at, 8);
            return x == y;
        };

        // Whole words, the last one reaching back over bytes already compared.
        if (length > 8 && length <= 32)
        {
            for (std::size_t at = 0; at + 8 < length; at += 8)
                if (! sameWord (at))
                    return false;
            return sameWord (length - 8);
        }

        if constexpr (std::endian::native == std::endian::little)
        {
            if (length <= 8 && end - a >= 8)
            {
                std::uint64_t x, y;
                std::memcpy (&x, a, 8);
                std::memcpy (&y, b, 8);
                const auto mask = length == 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * length)) - 1;
                return ((x ^ y) & mask) == 0;
            }
        }
        return std::memcmp (a, b, length) == 0;
    }

    bool sameName (std::string_view inText, std::string_view earlier) const noexcept
    {
        return inText.size() == earlier.size() && (inText.empty() || sameBytes (inText.data(), earlier.data(), inText.size()));
    }

    bool startsWith (const char* s, std::string_view what) const noexcept
    {
        return static_cast<std::size_t> (end - s) >= what.size() && std::memcmp (s, what.data(), what.size()) == 0;
    }

    /** Appends what the reference at `s` stands for; false for anything the parser would keep
        as written, which only the parser's road reproduces. */
    static bool appendReference (std::string& out, const char*& s, const char* limit)
    {
        const auto reference = readXmlReference ({ s, static_cast<std::size_t> (limit - s) });

        if (reference.length == 0 || reference.upperCaseHex)
            return false;

        appendUtf8Sequence (out, reference.character);
        s += reference.length;
        return true;
    }

    /** Appends the bytes from `s` to `limit` decoded as the parser does: a reference (where
        '&' is among `stops`) resolved; a carriage return, alone or before a line feed, and a
        tab or line feed among `stops` made one `lineBreak`. */
    static bool appendDecoded (std::string& out, const char* s, const char* limit, std::uint8_t stops, char lineBreak)
    {
        while (s < limit)
        {
            const char* run = s;
            while (s < limit && ! isIn (*s, stops))
                ++s;
            out.append (run, static_cast<std::size_t> (s - run));

            if (s == limit)
                break;

            const char stop = *s;
            if (stop == '&')
            {
                if (! appendReference (out, s, limit))
                    return false;
                continue;
            }

            out += lineBreak;
            ++s;
            if (stop == '\r' && s < limit && *s == '\n')
                ++s;
        }
        return true;
    }

    /** Text between markup: references resolved, line ends made line feeds. */
    static bool appendText (std::string& out, const char* s, const char* limit)
    {
        return appendDecoded (out, s, limit, textStopByte, '\n');
    }

    /** A CDATA section's content: only line ends change. */
    static void appendSection (std::string& out, const char* s, const char* limit)
    {
        appendDecoded (out, s, limit, returnByte, '\n');
    }

    /** An attribute value: references resolved; tab, line feed and carriage return made a
        space, a carriage return and line feed pair one space. */
    static bool appendValue (std::string& out, const char* s, const char* limit)
    {
        return appendDecoded (out, s, limit, valueStopByte, ' ');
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
        declaration.clear();
        s = skipBlanks (s);
        while (s < close)
        {
            std::string_view name;
            bool matched = false;
            if (! readAttribute (s, close, declaration, {}, name, matched))
                return false;
            s = skipBlanks (s);
        }

        p = close + 2;
        return true;
    }

    /** One name="value" pair from `s` on, which must end before `limit`, found in the text;
        `s` then stands after it. When the name is `expected` (a name read before, so known to
        be a plain one), `matched` is set and the name is not scanned again. */
    bool scanAttribute (const char*& s, const char* limit, std::string_view expected, AttributeSpan& span, bool& matched) const
    {
        if (! isIn (*s, nameStartByte))
            return false;

        const auto expectedLength = expected.size();
        matched = expectedLength > 0 && limit - s > static_cast<std::ptrdiff_t> (expectedLength)
               && sameBytes (s, expected.data(), expectedLength) && ! isIn (s[expectedLength], nameByte);

        if (matched)
        {
            span.name = { s, expectedLength };
            s += expectedLength;
        }
        else
        {
            const char* name = s;
            bool prefixed = false;
            s = nameEnd (s, limit, prefixed);
            span.name = { name, static_cast<std::size_t> (s - name) };

            // Namespaces and their prefixes are refused later on the parser's road.
            if (prefixed || span.name == "xmlns")
                return false;
        }

        s = tonvik::skipBlanks (s, limit);
        if (s >= limit || *s != '=')
            return false;

        s = tonvik::skipBlanks (s + 1, limit);
        if (s >= limit || (*s != '"' && *s != '\''))
            return false;

        const char quote = *s++;
        span.value = s;
        s = valueRunEnd (s, limit, quote);
        span.plainEnd = s;

        if (s < limit && *s == quote)
        {
            span.close = s;
        }
        else
        {
            if (s >= limit)
                return false;

            span.close = static_cast<const char*> (std::memchr (s, quote, static_cast<std::size_t> (limit - s)));
            if (span.close == nullptr)
                return false;
        }

        s = span.close + 1;
        // The parser wants a blank, '/' or '>' after a value; a name right after it is an error.
        return s >= limit || ! isIn (*s, nameStartByte);
    }

    /** One name="value" pair, as scanAttribute finds it, appended to `list` decoded. */
    bool readAttribute (const char*& s, const char* limit, AttributeList& list, std::string_view expected,
                        std::string_view& nameView, bool& matched) const
    {
        AttributeSpan span;
        if (! scanAttribute (s, limit, expected, span, matched))
            return false;

        nameView = span.name;
        auto& attribute = list.emplace_back (std::piecewise_construct, std::forward_as_tuple (span.name),
                                             std::forward_as_tuple (span.value, static_cast<std::size_t> (span.plainEnd - span.value)));
        return span.plainEnd == span.close || appendValue (attribute.second, span.plainEnd, span.close);
    }

    static std::optional<NoteField> noteFieldNamed (std::string_view name) noexcept
    {
        // Each length is settled apart, so that every comparison has a fixed size.
        switch (name.size())
        {
            case 3:
                if (name == "key") return NoteField::key;
                if (name == "vel") return NoteField::vel;
                if (name == "rel") return NoteField::rel;
                break;
            case 4: if (name == "time") return NoteField::time; break;
            case 7: if (name == "channel") return NoteField::channel; break;
            case 8: if (name == "duration") return NoteField::duration; break;
            default: break;
        }
        return std::nullopt;
    }

    /** At `s` on a '/' inside a tag: whether "/>" ends the tag there; p then stands after it. */
    bool endsEmptyTag (const char* s) noexcept
    {
        if (end - s < 2 || s[1] != '>')
            return false;
        p = s + 2;
        return true;
    }

    /** After '>' at `s`: nothing but blanks before "</Note>"; p then stands after it. */
    bool closesEmptyNote (const char* s)
    {
        s = skipBlanks (s);
        if (end - s < 2 || s[0] != '<' || s[1] != '/')
            return false;

        const char* name = s + 2;
        for (s = name; s < end && isIn (*s, nameByte); ++s)
        {
        }

        if (std::string_view (name, static_cast<std::size_t> (s - name)) != "Note")
            return false;

        s = skipBlanks (s);
        if (s == end || *s != '>')
            return false;

        p = s + 1;
        return true;
    }

    /** Each field's attribute name padded to eight bytes, so that one load compares it. */
    static constexpr std::array<std::array<char, 8>, noteFieldCount> paddedFieldNames {
        std::array<char, 8> { 't', 'i', 'm', 'e' }, { 'd', 'u', 'r', 'a', 't', 'i', 'o', 'n' }, { 'c', 'h', 'a', 'n', 'n', 'e', 'l' },
        { 'k', 'e', 'y' }, { 'v', 'e', 'l' }, { 'r', 'e', 'l' }
    };

    /** The lengths of those names. */
    static constexpr std::array<std::size_t, noteFieldCount> fieldNameLengths { 4, 8, 7, 3, 3, 3 };

    /** From `s` just after a Note's name: a note with exactly the usual fields of `notes`, in
        their order, each written ` name="value"` with a value its field's form takes whole,
        read into `note` in one pass over its bytes; p then after it. False on anything else,
        for readNoteRecord's road to read the note again from its start. */
    bool readUsualNote (const char* s, const OpenElement& notes, NoteRecord& note)
    {
        // The name compare below is written for little-endian loads.
        if constexpr (std::endian::native != std::endian::little)
            return false;

        for (std::size_t i = 0; i < notes.usualFieldCount; ++i)
        {
            const auto field = notes.usualFields[i];
            if (s == end || ! isIn (*s, blankByte))
                return false;
            // Mostly one space: the wide skip only pays for indentation.
            if (++s < end && isIn (*s, blankByte))
                s = skipBlanks (s);

            const auto nameLength = fieldNameLengths[static_cast<std::size_t> (field)];
            // The name, '=', a quote and at least the closing one; eight bytes for the compare.
            if (end - s < static_cast<std::ptrdiff_t> (std::max<std::size_t> (nameLength + 3, 8)))
                return false;

            std::uint64_t written, expected;
            std::memcpy (&written, s, 8);
            std::memcpy (&expected, paddedFieldNames[static_cast<std::size_t> (field)].data(), 8);
            const auto mask = nameLength == 8 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << (8 * nameLength)) - 1;
            if (((written ^ expected) & mask) != 0)
                return false;

            s += nameLength;
            if (*s != '=' || (s[1] != '"' && s[1] != '\''))
                return false;

            const char quote = s[1];
            s += 2;
            const bool integer = field == NoteField::key || field == NoteField::channel;
            const auto run = integer ? noteruns::wholeRun (s, end) : noteruns::decimalRun (s, end);
            const char* close = run.next;
            if (close == nullptr || close == end || *close != quote)
                return false;
            note.values[static_cast<std::size_t> (field)] = run.bits;
            note.forms[static_cast<std::size_t> (field)] = integer ? NoteValueForm::whole : NoteValueForm::decimal;

            // As on the element's road: a name right after a value is an error.
            s = close + 1;
            if (s < end && isIn (*s, nameStartByte))
                return false;
        }

        s = skipBlanks (s);
        if (s == end)
            return false;

        if (*s == '/')
            return endsEmptyTag (s);

        return *s == '>' && closesEmptyNote (s + 1);
    }

    /** From `s` just after the name of a Note inside the innermost open element, a Notes: the
        note as a record behind the others, p then after it. False, with nothing changed, for a
        note the record would not give back exactly as its element (other attributes, repeated
        ones, child elements or text, an order the list cannot print) or that the element's road
        might refuse; the caller then reads it as an element. */
    bool readNoteRecord (const char* s)
    {
        auto& notes = open.back();
        if (notes.records == nullptr)
        {
            notes.records = std::make_shared<NoteRecords>();
            notes.records->notes.reserve (notes.hintedRecords);
        }

        auto& list = *notes.records;
        if (! list.notes.empty())
        {
            NoteRecord usual;
            if (readUsualNote (s, notes, usual))
            {
                list.notes.push_back (usual);
                return true;
            }
        }

        const auto textsBefore = list.texts.size();
        const auto refuse = [&list, textsBefore]
        {
            list.texts.resize (textsBefore);
            return false;
        };

        NoteRecord note;
        std::array<NoteField, noteFieldCount> order {};
        std::size_t fields = 0, nextInOrder = 0;
        unsigned seen = 0;

        for (;;)
        {
            const char* afterValue = s;
            s = skipBlanks (s);
            if (s == end)
                return refuse();

            if (*s == '/')
            {
                if (! endsEmptyTag (s))
                    return refuse();
                break;
            }

            if (*s == '>')
            {
                if (! closesEmptyNote (s + 1))
                    return refuse();
                break;
            }

            AttributeSpan span;
            bool matched = false;
            if (s == afterValue || ! scanAttribute (s, end, {}, span, matched))
                return refuse();

            const auto field = noteFieldNamed (span.name);
            if (! field || (seen & (1u << static_cast<unsigned> (*field))) != 0)
                return refuse();
            seen |= 1u << static_cast<unsigned> (*field);

            // A list prints every note's attributes in its one order.
            if (! list.notes.empty())
            {
                while (nextInOrder < noteFieldCount && list.order[nextInOrder] != *field)
                    ++nextInOrder;
                if (nextInOrder++ == noteFieldCount)
                    return refuse();
            }
            order[fields++] = *field;

            std::string_view value (span.value, static_cast<std::size_t> (span.plainEnd - span.value));
            if (span.plainEnd != span.close)
            {
                decodedValue.assign (value);
                if (! appendValue (decodedValue, span.plainEnd, span.close))
                    return refuse();
                value = decodedValue;
            }

            const bool integer = *field == NoteField::key || *field == NoteField::channel;
            if (integer ? note.setWholeText (*field, value) : note.setDecimalText (*field, value))
                continue;

            // Text offsets are 32 bits.
            if (value.size() > std::numeric_limits<std::uint32_t>::max() - list.texts.size())
                return refuse();
            list.setText (note, *field, value);
        }

        if (list.notes.empty())
        {
            // The fields this note lacks keep their usual order behind the ones it has.
            const NoteRecords usual;
            auto placed = fields;
            for (const auto field : usual.order)
                if ((seen & (1u << static_cast<unsigned> (field))) == 0)
                    order[placed++] = field;
            list.order = order;
        }

        std::copy (order.begin(), order.begin() + static_cast<std::ptrdiff_t> (fields), notes.usualFields.begin());
        notes.usualFieldCount = fields;
        list.notes.push_back (note);
        return true;
    }

    /** Turns the records read so far under `notes` into the Note children they stand for, so
        that a child read next comes after them. */
    static void turnRecordsIntoElements (OpenElement& notes, std::vector<XmlNode>& children)
    {
        if (notes.records == nullptr || notes.records->notes.empty())
            return;

        auto& list = *notes.records;
        for (const auto& note : list.notes)
            children.push_back (noteElement (list, note));

        list.notes.clear();
        list.texts.clear();
    }

    /** The attributes of `node`, from p (on a blank after its name) to its '>' or "/>";
        `empty` tells which. Their names are left in attributeNames; `expected` are those of the
        last element of this name, and `asExpected` tells whether they came again. */
    bool readAttributes (XmlNode& node, bool& empty, std::span<const std::string_view> expected, bool& asExpected)
    {
        const bool guessed = ! expected.empty();
        if (! guessed)
            stagedAttributes.clear();
        auto& list = guessed ? node.attributes : stagedAttributes;
        const char* s = p;
        bool matchedAll = true;

        for (;;)
        {
            s = skipBlanks (s);
            if (s == end)
                return false;

            if (*s == '/')
            {
                if (! endsEmptyTag (s))
                    return false;
                empty = true;
                break;
            }

            if (*s == '>')
            {
                p = s + 1;
                empty = false;
                break;
            }

            const auto index = attributeNames.size();
            std::string_view name;
            bool matched = false;
            if (! readAttribute (s, end, list, index < expected.size() ? expected[index] : std::string_view(), name, matched))
                return false;

            attributeNames.push_back (name);
            matchedAll = matchedAll && matched;
        }

        // The same names in the same order as an element that passed are known to differ.
        asExpected = matchedAll && attributeNames.size() == expected.size();
        if (! asExpected
            && repeatsAName (attributeNames, [] (std::string_view name) { return name; }, seenNames))
            return false;

        if (! guessed)
            node.attributes.assign (std::make_move_iterator (list.begin()), std::make_move_iterator (list.end()));
        else if (list.capacity() != list.size())
            list.shrink_to_fit();
        return true;
    }

    /** Where the next child of the innermost open element goes. */
    std::vector<XmlNode>& childrenOfInnermost() noexcept
    {
        return *open.back().children;
    }

    static XmlNode& newChild (std::vector<XmlNode>& children, std::string_view name)
    {
        // A name that fits the new node's own room goes straight into place, where one made
        // first and moved in is copied twice; a longer one is made at its size, which assign
        // would round up.
        auto& child = children.emplace_back();
        if (name.size() <= child.name.capacity())
            child.name.assign (name.data(), name.size());
        else
            child.name = std::string (name);
        return child;
    }

    /** Keeps attributeNames as the names `shape` expects next. */
    void rememberNames (Shape& shape)
    {
        const auto count = attributeNames.size();
        if (count > shape.nameRoom)
        {
            shape.firstName = shapeNames.size();
            shape.nameRoom = count;
            shapeNames.insert (shapeNames.end(), attributeNames.begin(), attributeNames.end());
        }
        else
        {
            std::copy (attributeNames.begin(), attributeNames.end(), shapeNames.begin() + static_cast<std::ptrdiff_t> (shape.firstName));
        }
        shape.nameCount = count;
    }

    static void rememberShape (Shape& shape, std::string_view name, std::size_t children, std::size_t records = 0)
    {
        shape.name = name;
        shape.children = children;
        shape.records = records;
    }

    /** From p on '<' and a name's first byte: the element's start tag. */
    bool startElement()
    {
        const char* name = p + 1;
        bool prefixed = false;
        const char* s = nameEnd (name, end, prefixed);
        const auto level = open.size();

        if (s == end || prefixed || level >= static_cast<std::size_t> (maxXmlLevels))
            return false;

        const std::string_view nameView (name, static_cast<std::size_t> (s - name));

        if (options.notesAsRecords && level > 0 && open.back().holdsNotes)
        {
            if (nameView == "Note" && readNoteRecord (s))
                return true;
            turnRecordsIntoElements (open.back(), childrenOfInnermost());
        }

        XmlNode* node = &root;

        if (level == 0)
            root.name.assign (nameView);
        else
            node = &newChild (childrenOfInnermost(), nameView);

        auto& shape = shapeOf (nameView);
        const bool hinted = sameName (nameView, shape.name);
        const std::size_t hintedChildren = hinted ? shape.children : 0;
        const auto expectedNames = hinted ? std::span<const std::string_view> (shapeNames.data() + shape.firstName, shape.nameCount)
                                          : std::span<const std::string_view>();
        attributeNames.clear();
        bool empty = false;
        bool namesAsExpected = expectedNames.empty();

        if (*s == '>')
        {
            p = s + 1;
        }
        else if (*s == '/')
        {
            if (! endsEmptyTag (s))
                return false;
            empty = true;
        }
        else if (isIn (*s, blankByte))
        {
            p = s;
            node->attributes.reserve (expectedNames.size());
            if (! readAttributes (*node, empty, expectedNames, namesAsExpected))
                return false;
        }
        else
        {
            return false;
        }

        if (! hinted || ! namesAsExpected)
            rememberNames (shape);

        if (empty)
        {
            rememberShape (shape, nameView, 0);
            return true;
        }

        const bool staged = hintedChildren == 0;
        if (staged && stagedChildren.size() <= level)
        {
            // Open elements point into these lists, so they are never moved.
            stagedChildren.reserve (maxXmlLevels);
            stagedChildren.resize (level + 1);
        }
        node->children.reserve (hintedChildren);
        const bool holdsNotes = options.notesAsRecords && nameView == "Notes";
        // Filled in place: a braced temporary is stored in pieces and reloaded whole, which
        // stalls on every element.
        auto& opened = open.emplace_back();
        opened.node = node;
        opened.name = nameView;
        opened.staged = staged;
        opened.children = staged ? &stagedChildren[level] : &node->children;
        opened.shape = &shape;
        opened.holdsNotes = holdsNotes;
        opened.hintedRecords = holdsNotes && hinted ? shape.records : 0;
        return true;
    }

    /** From p on "</": the end tag of the innermost open element. */
    bool endElement()
    {
        const char* name = p + 2;
        auto* node = open.back().node;
        const auto openName = open.back().name;
        const bool staged = open.back().staged;
        auto& stagedList = *open.back().children;
        auto& shape = *open.back().shape;

        // The open element's name, and no longer one, is all an end tag may hold there.
        const auto length = openName.size();
        if (static_cast<std::size_t> (end - name) < length || ! sameBytes (name, openName.data(), length))
            return false;

        const char* s = name + length;
        if (s < end && isIn (*s, nameByte))
            return false;

        s = skipBlanks (s);
        if (s == end || *s != '>')
            return false;
        p = s + 1;
        auto records = std::move (open.back().records);
        open.pop_back();

        const auto recordCount = records != nullptr ? records->notes.size() : 0;
        if (recordCount > 0)
        {
            if (records->notes.capacity() != recordCount)
                records->notes.shrink_to_fit();
            node->noteRecords.list = std::move (records);
        }

        if (staged)
        {
            node->children.assign (std::make_move_iterator (stagedList.begin()), std::make_move_iterator (stagedList.end()));
            stagedList.clear();
        }
        else if (node->children.capacity() != node->children.size())
        {
            node->children.shrink_to_fit();
        }

        if (! node->children.empty() || recordCount > 0)
        {
            // Beside child elements only blanks may stand, and they are dropped.
            if (! node->text.empty() && ! isXmlBlank (node->text))
                return false;
            node->text = std::string();
        }

        rememberShape (shape, openName, node->children.size(), recordCount);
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

        appendSection (open.back().node->text, content, close);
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
                if (s == end || ! appendText (open.back().node->text, p, s))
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

std::optional<XmlNode> readXmlDirectly (std::string_view text, XmlReadOptions options)
{
    return DirectReader (text, options).read();
}
} // namespace tonvik
