#include "Core/Formats/Tracktion/TracktionDirectReader.h"

#include "Core/Data/XmlSyntax.h"
#include "Core/Formats/Tracktion/TracktionNumbers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

namespace tonvik
{
namespace
{
// Deep nesting and long attribute lists are left to the general reader, which has the limits
// and error texts for them; the duplicate-name test below is quadratic in the list.
constexpr std::size_t maxDirectLevels = 100;
constexpr std::size_t maxDirectAttributes = 64;

constexpr std::string_view declarations[] { R"(<?xml version="1.0" encoding="UTF-8"?>)", R"(<?xml version="1.0" encoding="utf-8"?>)",
                                            R"(<?xml version="1.0"?>)" };

enum : std::uint8_t
{
    nameStart = 1,
    nameByte = 2,
    blank = 4,
    // Ends a plain run of attribute-value bytes: anything that needs a closer look.
    valueStop = 8
};

constexpr auto byteClasses = []
{
    std::array<std::uint8_t, 256> table {};
    for (int c = 0; c < 256; ++c)
    {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        table[c] = static_cast<std::uint8_t> ((letter ? nameStart : 0) | (letter || digit || c == '-' || c == '.' ? nameByte : 0)
                                              | (c == ' ' || c == '\t' || c == '\n' || c == '\r' ? blank : 0)
                                              | (c < 0x20 || c >= 0x80 || c == '"' || c == '\'' || c == '&' || c == '<' ? valueStop : 0));
    }
    return table;
}();

bool is (unsigned char c, std::uint8_t kind)
{
    return (byteClasses[c] & kind) != 0;
}

/** One UTF-8 character from `s` whose code point XML allows; its length, or 0. */
std::size_t xmlCharacterLength (const unsigned char* s, const unsigned char* end)
{
    const auto lead = s[0];
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || static_cast<std::size_t> (end - s) < length)
        return 0;
    std::uint32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (s[i] & 0x3F);
    }
    static constexpr std::uint32_t smallest[] { 0, 0, 0x80, 0x800, 0x10000 };
    return code >= smallest[length] && isXmlCharacter (code) ? length : 0;
}

/** From `at`, one to three digits closed by `quote`: where the quote lies, `value` set; null
    for anything else. Pitches and velocities are written so, and the general scan costs several
    times more for them. */
const unsigned char* shortWhole (const unsigned char* at, const unsigned char* end, unsigned char quote, double& value)
{
    if (end - at < 4)
        return nullptr;
    const auto d0 = static_cast<unsigned> (at[0]) - '0', d1 = static_cast<unsigned> (at[1]) - '0', d2 = static_cast<unsigned> (at[2]) - '0';
    if (d0 >= 10)
        return nullptr;
    if (at[1] == quote)
    {
        value = d0;
        return at + 1;
    }
    if (d1 >= 10)
        return nullptr;
    if (at[2] == quote)
    {
        value = d0 * 10 + d1;
        return at + 2;
    }
    if (d2 >= 10 || at[3] != quote)
        return nullptr;
    value = d0 * 100 + d1 * 10 + d2;
    return at + 3;
}

/** From `at`, a short plain decimal closed by `quote`: digits, optionally "." and digits, 15
    digits in all at most. Where the quote lies, `value` set as scanTracktionDecimal sets it;
    null for anything else, which the caller leaves to that scan. Beats and lengths are mostly
    written so, and a byte at a time is cheaper than the word-wise scan for a few digits. */
[[gnu::always_inline]] inline const unsigned char* shortDecimal (const unsigned char* at, const unsigned char* end, unsigned char quote, double& value)
{
    static constexpr std::array<double, 16> powersOfTen { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    constexpr std::size_t maxDigits = 15;
    std::uint64_t digits = 0;
    const auto* s = at;
    for (unsigned digit = 0; s < end && (digit = static_cast<unsigned> (*s) - '0') < 10; ++s)
        digits = digits * 10 + digit;
    if (s == at)
        return nullptr;
    const auto* point = s;
    if (s < end && *s == '.')
        for (unsigned digit = 0; ++s < end && (digit = static_cast<unsigned> (*s) - '0') < 10;)
            digits = digits * 10 + digit;
    // Digits past the limit may have wrapped; the scan reads those.
    const auto fraction = point == s ? 0 : static_cast<std::size_t> (s - point - 1);
    if (static_cast<std::size_t> (point - at) + fraction > maxDigits || s == end || *s != quote)
        return nullptr;
    value = fraction == 0 ? static_cast<double> (digits) : static_cast<double> (digits) / powersOfTen[fraction];
    return s;
}

struct DirectEdit
{
    const unsigned char* p;
    const unsigned char* end;
    TracktionSequenceNotes& notes;
    std::vector<std::vector<TracktionNote>> notesInOrder {};
    std::size_t lastSequenceSize = 0;
    std::vector<std::pair<std::string_view, std::string_view>> attributes {};
    /** Values of the tag being read whose entities were decoded; the deque keeps them in place. */
    std::deque<std::string> decodedValues {};

    void skipBlanks()
    {
        const auto* s = p;
        while (s < end && is (*s, blank))
        {
            ++s;
            // Indentation: spaces eight at a time.
            for (std::uint64_t word = 0; end - s >= 8 && (std::memcpy (&word, s, 8), word == 0x2020202020202020u);)
                s += 8;
        }
        p = s;
    }

    bool readName (std::string_view& name)
    {
        // A cursor of its own, as in skipBlanks.
        const auto* start = p;
        const auto* s = start;
        if (s == end || ! is (*s, nameStart))
            return false;
        while (s < end && is (*s, nameByte))
            ++s;
        p = s;
        name = { reinterpret_cast<const char*> (start), static_cast<std::size_t> (s - start) };
        return true;
    }

    /** An attribute name, where a ":" may stand between name parts and is read as "_". */
    bool readAttributeName (std::string_view& name)
    {
        const auto* start = p;
        if (! readName (name))
            return false;
        while (p < end && *p == ':')
        {
            ++p;
            std::string_view part;
            if (! readName (part))
                return false;
        }
        name = { reinterpret_cast<const char*> (start), static_cast<std::size_t> (p - start) };
        // Namespace declarations are the general reader's to refuse, with its own error text.
        return ! name.starts_with ("xmlns");
    }

    /** Whether two attribute names are the same once each ":" is read as "_". */
    static bool sameRenamed (std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && ! ((a[i] == ':' || a[i] == '_') && (b[i] == ':' || b[i] == '_')))
                return false;
        return true;
    }

    /** From p on "&": one of the five entities every XML reader knows, p past it; 0 for any
        other reference, which the general reader is left to read. */
    char predefinedEntity (const unsigned char*& at) const
    {
        const std::string_view rest (reinterpret_cast<const char*> (at), static_cast<std::size_t> (end - at));
        const auto reference = readXmlReference (rest);
        if (reference.length == 0 || rest[1] == '#')
            return 0;
        at += reference.length;
        return static_cast<char> (reference.character);
    }

    /** The attributes of a start tag into `attributes`, and whether the tag closes itself. */
    bool readAttributes (bool& empty)
    {
        attributes.clear();
        decodedValues.clear();
        std::uint64_t namesSeen = 0;
        for (;;)
        {
            const auto* before = p;
            skipBlanks();
            if (p == end)
                return false;
            if (*p == '/')
            {
                if (end - p < 2 || p[1] != '>')
                    return false;
                p += 2;
                empty = true;
                return true;
            }
            if (*p == '>')
            {
                ++p;
                empty = false;
                return true;
            }
            std::string_view name, value;
            if (p == before || attributes.size() == maxDirectAttributes || ! readAttributeName (name))
                return false;
            skipBlanks();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipBlanks();
            if (p == end || (*p != '"' && *p != '\''))
                return false;
            const auto quote = *p++;
            const auto* start = p;
            std::string* decoded = nullptr;
            for (;;)
            {
                auto* s = p;
                while (s < end && ! is (*s, valueStop))
                    ++s;
                p = s;
                if (p == end || *p == quote)
                    break;
                if (const auto length = *p >= 0x80 ? xmlCharacterLength (p, end) : 0; length != 0)
                    p += length;
                else if (*p == '"' || *p == '\'')
                    ++p;
                else if (*p == '&')
                {
                    if (decoded == nullptr)
                        decoded = &decodedValues.emplace_back();
                    decoded->append (reinterpret_cast<const char*> (start), static_cast<std::size_t> (p - start));
                    const auto entity = predefinedEntity (p);
                    if (entity == 0)
                        return false;
                    decoded->push_back (entity);
                    start = p;
                }
                else
                    return false;
            }
            if (p == end)
                return false;
            value = { reinterpret_cast<const char*> (start), static_cast<std::size_t> (p - start) };
            if (decoded != nullptr)
                value = decoded->append (value);
            ++p;
            // Names of one tag mostly differ in their first byte or length, which a bit of a
            // mask tells apart without comparing them.
            const auto bit = std::uint64_t (1) << ((static_cast<unsigned char> (name[0]) * 31u + name.size()) % 64);
            if ((namesSeen & bit) != 0)
                for (const auto& [seen, unused] : attributes)
                    if (sameRenamed (seen, name))
                        return false;
            namesSeen |= bit;
            attributes.emplace_back (name, value);
        }
    }

    /** From p just past a sequence's "<NOTE": a tag that closes itself, whose attributes have
        one-letter names, differ and have values without references or bytes past ASCII, read
        straight into `note`, a new note, p past it. False for any other tag, p then where it
        was and `note` part filled; the caller makes it new and reads the tag again the general
        way. The numbers are scanned where they lie, as notes make up nearly all of an edit. */
    bool readPlainNote (TracktionNote& note)
    {
        // A cursor of its own, kept in a register where the member would be stored every byte.
        const auto* s = p;
        // Each number goes straight to its place in the list: gathered on the stack and copied
        // over in wide moves, they made the processor wait on its own narrower stores.
        constexpr auto numberFields = static_cast<std::size_t> (TracktionNoteField::muted);
        const auto& numbers = tracktionNoteNumbers;
        std::uint64_t namesSeen = 0, emptyValues = 0;
        bool muted = false;
        /** The value from just past its opening quote into its field, `at` past its closing quote. */
        const auto readNoteValue = [this, &note, &emptyValues, &muted] (const unsigned char*& at, unsigned char letter, unsigned char quote,
                                                                        std::uint64_t bit)
        {
            const auto field = static_cast<std::size_t> (tracktionNoteField (letter));
            if (field < numberFields)
            {
                double number = 0;
                // Beats and lengths are hardly ever whole and would only be read twice.
                const bool whole = field == static_cast<std::size_t> (TracktionNoteField::pitch)
                                   || field == static_cast<std::size_t> (TracktionNoteField::velocity);
                const auto* stop = whole ? shortWhole (at, end, quote, number) : nullptr;
                if (stop == nullptr)
                    stop = shortDecimal (at, end, quote, number);
                if (stop == nullptr)
                    stop = scanTracktionDecimal (at, end, number);
                if (stop != nullptr && stop < end && *stop == quote)
                {
                    note.*numbers[field] = number;
                    at = stop + 1;
                    return true;
                }
            }
            const auto* start = at;
            while (at < end && ! is (*at, valueStop))
                ++at;
            if (at == end || *at != quote)
                return false;
            const std::string_view text (reinterpret_cast<const char*> (start), static_cast<std::size_t> (at - start));
            if (text.empty())
                emptyValues |= bit;
            if (field < numberFields)
                note.*numbers[field] = readFiniteDouble (text).value_or (tracktionUnread);
            else if (field == static_cast<std::size_t> (TracktionNoteField::muted))
                muted = text == "1";
            ++at;
            return true;
        };
        for (;;)
        {
            // Nearly every attribute of a note is a space, its letter, "=" and a double quote,
            // told apart at once; what the general steps below would read from them.
            if (end - s >= 5 && s[0] == ' ' && s[2] == '=' && s[3] == '"' && is (s[1], nameStart))
            {
                const auto letter = s[1];
                const auto bit = std::uint64_t (1) << (letter - 'A');
                if ((namesSeen & bit) != 0)
                    return false;
                namesSeen |= bit;
                s += 4;
                if (! readNoteValue (s, letter, '"', bit))
                    return false;
                continue;
            }
            const auto* before = s;
            while (s < end && is (*s, blank))
                ++s;
            if (end - s < 4)
                return false;
            if (*s == '/')
            {
                if (s[1] != '>')
                    return false;
                p = s + 2;
                // Name-start bytes run from 'A' to 'z'.
                const auto given = [namesSeen, emptyValues] (char letter)
                { return ((namesSeen & ~emptyValues) >> (letter - 'A') & 1) != 0; };
                note.beatGiven = given ('b');
                note.timeGiven = given ('t');
                note.muted = muted;
                return true;
            }
            const auto letter = *s;
            if (s == before || ! is (letter, nameStart) || s[1] != '=' || (s[2] != '"' && s[2] != '\''))
                return false;
            const auto bit = std::uint64_t (1) << (letter - 'A');
            if ((namesSeen & bit) != 0)
                return false;
            namesSeen |= bit;
            const auto quote = s[2];
            s += 3;
            if (! readNoteValue (s, letter, quote, bit))
                return false;
        }
    }

    /** Whether p lies on a "NOTE" name, which no other name byte or ":" follows. */
    bool atNoteName() const
    {
        return end - p > 4 && std::memcmp (p, "NOTE", 4) == 0 && ! is (p[4], nameByte) && p[4] != ':';
    }

    /** From p just past the "<" of a sequence's first note: that note and every note tag that
        follows it, p then at the first tag of another kind (or where reading stopped). */
    bool readNotes (std::vector<TracktionNote>& sequenceNotes)
    {
        // A clip's sequences mostly hold as many notes as the one before.
        if (sequenceNotes.empty())
            sequenceNotes.reserve (lastSequenceSize);
        for (;;)
        {
            p += 4;
            auto& note = sequenceNotes.emplace_back();
            if (! readPlainNote (note))
            {
                note = TracktionNote();
                bool empty = false;
                if (! readAttributes (empty) || ! empty)
                    return false;
                readTracktionNote (attributes, note);
            }
            skipBlanks();
            if (end - p < 2 || *p != '<')
                break;
            ++p;
            if (! atNoteName())
            {
                --p;
                break;
            }
        }
        lastSequenceSize = sequenceNotes.size();
        return true;
    }

    bool read (XmlNode& root)
    {
        std::string_view name;
        bool empty = false;
        if (p == end || *p != '<')
            return false;
        ++p;
        if (! readName (name) || (p < end && *p == ':') || ! readAttributes (empty))
            return false;
        struct Open
        {
            XmlNode* node;
            std::string_view name;
            /** Into notesInOrder for a sequence element. */
            std::optional<std::size_t> sequence;
            bool anyChild = false;
        };
        std::vector<Open> open;
        const auto start = [&] (XmlNode& node)
        {
            node.name.assign (name);
            node.attributes.reserve (attributes.size());
            for (const auto& [key, value] : attributes)
            {
                auto& [renamed, text] = node.attributes.emplace_back (std::string (key), std::string (value));
                std::replace (renamed.begin(), renamed.end(), ':', '_');
            }
            std::optional<std::size_t> sequence;
            if (isTracktionSequence (name))
            {
                sequence = notesInOrder.size();
                notesInOrder.emplace_back();
            }
            if (! empty)
                open.push_back ({ &node, name, sequence });
        };
        start (root);
        while (! open.empty())
        {
            // Between tags only blanks may stand; a leaf's text is left to the general reader.
            const auto* before = p;
            skipBlanks();
            if (end - p < 2 || *p != '<')
                return false;
            if (p[1] == '/')
            {
                if (p != before && ! open.back().anyChild)
                    return false;
                p += 2;
                std::string_view closing;
                if (! readName (closing) || closing != open.back().name)
                    return false;
                skipBlanks();
                if (p == end || *p != '>')
                    return false;
                ++p;
                // A guess too large is given back, so memory stays bounded by what was read.
                if (const auto sequence = open.back().sequence)
                    if (auto& done = notesInOrder[*sequence]; done.capacity() > done.size())
                        done.shrink_to_fit();
                open.pop_back();
                continue;
            }
            ++p;
            open.back().anyChild = true;
            // Inside a sequence nearly every tag is a note's, read in one run.
            if (open.back().sequence && atNoteName())
            {
                if (! readNotes (notesInOrder[*open.back().sequence]))
                    return false;
                continue;
            }
            if (! readName (name) || (p < end && *p == ':'))
                return false;
            if (! readAttributes (empty))
                return false;
            if (open.size() == maxDirectLevels)
                return false;
            start (open.back().node->children.emplace_back());
        }
        skipBlanks();
        return p == end;
    }

};

void placeNotes (const XmlNode& node, std::vector<const XmlNode*>& elements)
{
    if (isTracktionSequence (node.name))
        elements.push_back (&node);
    for (const auto& child : node.children)
        placeNotes (child, elements);
}
} // namespace

bool readTracktionDirectly (const std::uint8_t* data, std::size_t length, XmlNode& root, TracktionSequenceNotes& notes)
{
    if (data == nullptr || length == 0)
        return false;
    std::string_view rest (reinterpret_cast<const char*> (data), length);
    if (rest.starts_with ("\xEF\xBB\xBF"))
        rest.remove_prefix (3);
    if (rest.starts_with ("<?"))
    {
        bool known = false;
        for (const auto declaration : declarations)
            if (rest.starts_with (declaration))
            {
                rest.remove_prefix (declaration.size());
                known = true;
                break;
            }
        if (! known)
            return false;
    }
    const auto* begin = reinterpret_cast<const unsigned char*> (rest.data());
    DirectEdit reader { begin, begin + rest.size(), notes };
    reader.skipBlanks();
    root = XmlNode();
    notes.clear();
    if (! reader.read (root))
        return false;
    placeTracktionSequenceNotes (root, reader.notesInOrder, notes);
    return true;
}

void placeTracktionSequenceNotes (const XmlNode& root, std::vector<std::vector<TracktionNote>>& inOrder, TracktionSequenceNotes& notes)
{
    notes.elements.clear();
    notes.elements.reserve (inOrder.size());
    placeNotes (root, notes.elements);
    notes.lists = std::move (inOrder);
    notes.next = 0;
}
} // namespace tonvik
