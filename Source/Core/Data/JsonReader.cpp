/*
 * Parses one JSON text by recursive descent into a tree of JsonValue nodes. A single cursor moves
 * forward through the caller's bytes; each reading step starts on the first byte of its item and
 * leaves the cursor just behind it. Arrays and objects call back into the value parser with a
 * depth one higher, which bounds the recursion. Any violation throws from wherever the cursor
 * stands, and readJson turns that into an error text with the offset.
 */
#include "Core/Data/JsonReader.h"

#include "Core/Bytes/Utf8Sequence.h"

#include <cstdint>

namespace tonvik
{
namespace
{
/** Thrown inside the parser only; readJson turns it into the error text. */
struct JsonFailure
{
    std::string text;
};

// Works directly on the caller's buffer, which must stay alive during the parse and needs no
// terminating zero, as the end is tested before a byte is read. The cursor is not rewound, so one
// instance parses one document.
class JsonParser
{
public:
    JsonParser (const char* text, std::size_t length) noexcept
        : start (text), current (text), end (text + length)
    {
    }

    JsonValue parseDocument()
    {
        JsonValue value = parseValue (0);
        skipWhitespace();

        // Without this test, input such as "1 2" would pass as the number 1.
        if (current != end)
            fail ("Zeichen nach dem Wert");

        return value;
    }

private:
    const char* const start;
    const char* current;
    const char* const end;

    // The offset is that of the cursor at the moment of the call, so callers test a byte before
    // stepping over it. For "[1 2]" the cursor stands on the 2 and the text ends with " an Stelle
    // 3". Because it does not return, code after a failed check may rely on the condition.
    [[noreturn]] void fail (const char* reason) const
    {
        throw JsonFailure { std::string (reason) + " an Stelle " + std::to_string (current - start) };
    }

    bool atEnd() const noexcept { return current == end; }

    void skipWhitespace() noexcept
    {
        while (current != end && (*current == ' ' || *current == '\t' || *current == '\n' || *current == '\r'))
            ++current;
    }

    static bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }

    JsonValue parseValue (int depth)
    {
        skipWhitespace();

        if (atEnd())
            fail ("Text endet vor dem Wert");

        JsonValue value;

        switch (*current)
        {
            case '"':
                value.kind = JsonValue::Kind::string;
                readString (value.text);
                break;

            case '[':
                parseArray (depth, value);
                break;

            case '{':
                parseObject (depth, value);
                break;

            case 't': readWord ("true");  value.kind = JsonValue::Kind::trueValue;  break;
            case 'f': readWord ("false"); value.kind = JsonValue::Kind::falseValue; break;
            case 'n': readWord ("null");  value.kind = JsonValue::Kind::null;       break;

            // Any other first byte is tried as a number, so stray characters, including the ] in
            // "[1,]", are reported as a missing number.
            default:
                value.kind = JsonValue::Kind::number;
                readNumber (value.text);
                break;
        }

        return value;
    }

    void enterContainer (int depth)
    {
        // The outermost container has depth 0, so with a limit of 256 the deepest one accepted has
        // depth 255. Testing before the step makes the error point at the opening bracket.
        if (depth >= maxJsonNesting)
            fail ("zu tief geschachtelt");

        ++current;
        skipWhitespace();
    }

    void parseArray (int depth, JsonValue& value)
    {
        value.kind = JsonValue::Kind::array;
        enterContainer (depth);

        // The empty array is settled here because the loop below demands a value first; that is
        // also why a comma before ] is refused.
        if (! atEnd() && *current == ']')
        {
            ++current;
            return;
        }

        for (;;)
        {
            value.items.push_back (parseValue (depth + 1));
            skipWhitespace();

            if (atEnd() || (*current != ',' && *current != ']'))
                fail ("Komma oder ] erwartet");

            if (*current++ == ']')
                return;
        }
    }

    void parseObject (int depth, JsonValue& value)
    {
        value.kind = JsonValue::Kind::object;
        enterContainer (depth);

        if (! atEnd() && *current == '}')
        {
            ++current;
            return;
        }

        for (;;)
        {
            skipWhitespace();

            // Runs for the first member and again after each comma, so "{\"a\":1,}" fails here on
            // the closing brace.
            if (atEnd() || *current != '"')
                fail ("Schluessel erwartet");

            std::string name;
            readString (name);
            skipWhitespace();

            if (atEnd() || *current != ':')
                fail ("Doppelpunkt erwartet");

            ++current;
            value.members.emplace_back (std::move (name), parseValue (depth + 1));
            skipWhitespace();

            if (atEnd() || (*current != ',' && *current != '}'))
                fail ("Komma oder } erwartet");

            if (*current++ == '}')
                return;
        }
    }

    // Matches only the letters of the word. In "truex" the x stays unread, and the caller refuses
    // it as neither a separator nor the end of the text.
    void readWord (const char* word)
    {
        for (; *word != '\0'; ++word, ++current)
            if (atEnd() || *current != *word)
                fail ("unbekanntes Wort");
    }

    void readNumber (std::string& text)
    {
        const char* first = current;

        if (! atEnd() && *current == '-')
            ++current;

        // A leading zero stands alone: for "01" the number ends after the 0, and the 1 left over
        // makes the caller fail.
        if (! atEnd() && *current == '0')
        {
            ++current;
        }
        else if (! atEnd() && *current >= '1' && *current <= '9')
        {
            while (! atEnd() && isDigit (*current))
                ++current;
        }
        else
        {
            fail ("Zahl erwartet");
        }

        if (! atEnd() && *current == '.')
        {
            ++current;

            if (atEnd() || ! isDigit (*current))
                fail ("Ziffer nach dem Punkt erwartet");

            while (! atEnd() && isDigit (*current))
                ++current;
        }

        if (! atEnd() && (*current == 'e' || *current == 'E'))
        {
            ++current;

            if (! atEnd() && (*current == '+' || *current == '-'))
                ++current;

            if (atEnd() || ! isDigit (*current))
                fail ("Ziffer im Exponenten erwartet");

            while (! atEnd() && isDigit (*current))
                ++current;
        }

        // The spelling is kept and nothing is converted, so "1.50e3" stays those six characters
        // and no precision or range is lost here.
        text.assign (first, current);
    }

    /** Copies the UTF-8 sequence that starts at `current`, which must be strict UTF-8. */
    void copyUtf8Sequence (std::string& text)
    {
        std::uint32_t codePoint = 0;
        const auto size = decodeUtf8Sequence (reinterpret_cast<const unsigned char*> (current),
                                              (std::size_t) (end - current), codePoint);

        if (size == 0)
            fail ("ungueltiges UTF-8");

        // The bytes were just validated, so they are copied as they are instead of being encoded
        // again from the code point.
        text.append (current, size);
        current += size;
    }

    // Takes exactly four digits in either case and leaves the cursor behind the last one: "00e9"
    // gives 0xE9.
    std::uint32_t readFourHexDigits()
    {
        std::uint32_t value = 0;

        for (int i = 0; i < 4; ++i)
        {
            if (atEnd())
                fail ("Text endet im Escape");

            const char c = *current;
            std::uint32_t digit = 0;

            if (c >= '0' && c <= '9')      digit = (std::uint32_t) (c - '0');
            else if (c >= 'a' && c <= 'f') digit = (std::uint32_t) (c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = (std::uint32_t) (c - 'A' + 10);
            else fail ("ungueltiges \\u-Escape");

            value = value * 16 + digit;
            ++current;
        }

        return value;
    }

    /** `current` stands on the 'u' of a Unicode escape. */
    void readUnicodeEscape (std::string& text)
    {
        ++current;
        std::uint32_t codePoint = readFourHexDigits();

        // A low half may only follow a high half, which the branch below consumes together with
        // it; met first, it has no partner.
        if (codePoint >= 0xDC00 && codePoint <= 0xDFFF)
            fail ("einzelnes Ersatzzeichen");

        if (codePoint >= 0xD800 && codePoint <= 0xDBFF)
        {
            if (end - current < 2 || current[0] != '\\' || current[1] != 'u')
                fail ("einzelnes Ersatzzeichen");

            current += 2;
            const auto low = readFourHexDigits();

            if (low < 0xDC00 || low > 0xDFFF)
                fail ("einzelnes Ersatzzeichen");

            // Each half carries 10 bits. D834 followed by DD1E gives 0x10000 + 0x34 * 0x400 +
            // 0x11E = 0x1D11E.
            codePoint = 0x10000 + (codePoint - 0xD800) * 0x400 + (low - 0xDC00);
        }

        appendUtf8Sequence (text, codePoint);
    }

    /** `current` stands on the opening quote. */
    void readString (std::string& text)
    {
        ++current;

        for (;;)
        {
            // Plain runs are copied in one piece.
            const char* run = current;

            while (current != end)
            {
                const auto byte = (unsigned char) *current;

                // The run stops at every byte that needs a decision: control characters, non-ASCII
                // bytes, the closing quote and the backslash. The run may be empty, for example
                // between two escapes.
                if (byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\')
                    break;

                ++current;
            }

            text.append (run, current);

            if (atEnd())
                fail ("Text endet im Text");

            const auto byte = (unsigned char) *current;

            if (byte == '"')
            {
                ++current;
                return;
            }

            if (byte < 0x20)
                fail ("Steuerzeichen im Text");

            if (byte >= 0x80)
            {
                copyUtf8Sequence (text);
                continue;
            }

            // A backslash.
            ++current;

            if (atEnd())
                fail ("Text endet im Escape");

            switch (*current)
            {
                case '"':  text += '"';  break;
                case '/':  text += '/';  break;
                case '\\': text += '\\'; break;
                case 'b':  text += '\b'; break;
                case 'f':  text += '\f'; break;
                case 'n':  text += '\n'; break;
                case 'r':  text += '\r'; break;
                case 't':  text += '\t'; break;
                // The escape reader already stands behind the last hex digit, so continue skips
                // the step after the switch, which would otherwise swallow the next character.
                case 'u':  readUnicodeEscape (text); continue;
                default:   fail ("ungueltiges Escape");
            }

            ++current;
        }
    }
};
} // namespace

JsonRead readJson (const char* text, std::size_t length)
{
    // A null pointer holds no bytes, whatever length comes with it.
    if (text == nullptr)
        length = 0;

    JsonRead result;

    try
    {
        // For empty input the parser fails at once with offset 0. Only JsonFailure is caught here;
        // other exceptions, such as std::bad_alloc, pass through to the caller.
        result.value = JsonParser (text, length).parseDocument();
    }
    catch (const JsonFailure& failure)
    {
        result.value.reset();
        result.error = failure.text;
    }

    return result;
}
} // namespace tonvik
