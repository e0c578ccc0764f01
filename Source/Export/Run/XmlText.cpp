/*
 * Turns an XmlElement tree into text by recursion, appending everything to a single string. Each
 * element opens its tag, wraps its attributes through AttributeLine, then writes its own children
 * and after them those a LateChildren function adds. ChildLines carries one piece of state between
 * siblings, whether the last thing written was text, and that decides where line breaks and
 * indentation may go. Escaping runs on a table built at compile time, with a slower path for
 * characters outside it.
 */
#include "Export/Run/XmlText.h"

#include "Core/Bytes/NumberText.h"

#include <array>
#include <charconv>

namespace xmlText
{
namespace
{
/** The characters XmlElement writes as they are; every other one is escaped. */
constexpr std::array<bool, 128> plainCharacters()
{
    std::array<bool, 128> plain {};

    for (int c = 0; c < 128; ++c)
        plain[(std::size_t) c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                              || std::string_view (" .,;:-()_+=?!$#@[]/|*%~{}'\\").find ((char) c) != std::string_view::npos;

    return plain;
}

constexpr auto plain = plainCharacters();

void appendElement (std::string& out, const juce::XmlElement& element, int indentation, const LateChildren& late)
{
    if (element.isTextElement())
    {
        out.append ((std::size_t) indentation, ' ');
        appendEscaped (out, element.getText(), false);
        return;
    }

    auto line = openTag (out, indentation, element);
    for (int i = 0; i < element.getNumAttributes(); ++i)
        line.add (element.getAttributeName (i), element.getAttributeValue (i));

    const auto* child = element.getFirstChildElement();
    // Most useful for plain documents: with no late children the hash lookup is skipped for every
    // element.
    const auto lateChildren = late.empty() ? late.end() : late.find (&element);
    // Remembered before the bracket, so that the bracket can be taken back if no child follows.
    const auto before = out.size();
    out.push_back ('>');
    ChildLines lines { out, false, indentation };

    for (; child != nullptr; child = child->getNextElement())
    {
        if (child->isTextElement())
        {
            appendEscaped (out, child->getText(), false);
            lines.lastWasText = true;
            continue;
        }

        appendElement (out, *child, lines.next(), late);
    }

    if (lateChildren != late.end())
        lateChildren->second (lines);

    // Only the bracket was added since `before`, so a late function that wrote nothing still gives
    // "/>". An empty text child in the tree keeps the separate end tag.
    if (element.getFirstChildElement() == nullptr && out.size() == before + 1)
    {
        // No child at all: the element closes itself.
        out.resize (before);
        out += "/>";
        return;
    }

    // After text the end tag follows directly, as a line break here would become part of the
    // content.
    if (! lines.lastWasText)
    {
        out += newLine;
        out.append ((std::size_t) indentation, ' ');
    }

    out += "</";
    appendUtf8 (out, element.getTagName());
    out.push_back ('>');
}
} // namespace

void appendEscaped (std::string& out, const juce::String& text, bool escapeNewLines)
{
    auto t = text.getCharPointer();

    for (;;)
    {
        // Reads a whole code point, not a byte, so "ü" comes out as the single reference "&#252;".
        const auto character = (juce::uint32) t.getAndAdvance();

        if (character == 0)
            return;

        if (character < plain.size() && plain[character])
        {
            out.push_back ((char) character);
            continue;
        }

        switch (character)
        {
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '>': out += "&gt;"; break;
            case '<': out += "&lt;"; break;
            case '\n':
            case '\r':
                if (! escapeNewLines)
                {
                    out.push_back ((char) character);
                    break;
                }
                // In attribute values a line feed goes on to the numeric form and becomes "&#10;".
                [[fallthrough]];
            default:
                out += "&#";
                out += std::to_string (character);
                out.push_back (';');
                break;
        }
    }
}

void appendEscaped (std::string& out, std::string_view text)
{
    for (const auto c : text)
    {
        // The view is scanned before anything is appended, so the first special character can hand
        // the whole text to the other overload without repeating a part. The cast keeps bytes
        // above 127 from becoming negative indices.
        if (static_cast<unsigned char> (c) >= plain.size() || ! plain[static_cast<unsigned char> (c)])
        {
            appendEscaped (out, juce::String::fromUTF8 (text.data(), (int) text.size()), true);
            return;
        }
    }

    out.append (text);
}

void appendUtf8 (std::string& out, const juce::String& text)
{
    out.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void AttributeLine::add (const juce::String& name, const juce::String& value)
{
    const auto start = begin();
    appendUtf8 (out, name);
    out += "=\"";
    appendEscaped (out, value, true);
    end (start);
}

void AttributeLine::addPlain (std::string_view name, std::string_view value)
{
    const auto start = begin();
    out.append (name);
    out += "=\"";
    appendEscaped (out, value);
    end (start);
}

void AttributeLine::addNumber (std::string_view name, double value)
{
    const auto start = begin();
    out.append (name);
    out += "=\"";
    tonvik::appendPlainNumberText (out, value);
    end (start);
}

void AttributeLine::addWhole (std::string_view name, std::int64_t value)
{
    const auto start = begin();
    out.append (name);
    out += "=\"";
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars has room and its
    // error code needs no check.
    std::array<char, 24> digits;
    const auto last = std::to_chars (digits.data(), digits.data() + digits.size(), value).ptr;
    out.append (digits.data(), (std::size_t) (last - digits.data()));
    end (start);
}

AttributeLine openTag (std::string& out, int indentation, std::string_view tag)
{
    out.append ((std::size_t) indentation, ' ');
    out.push_back ('<');
    out.append (tag);
    // For "note" at indentation 4 this is 9, the width of the bracket, tag and indentation; the
    // space begin() adds then lines up wrapped attributes with the first.
    return { out, (std::size_t) indentation + tag.size() + 1 };
}

AttributeLine openTag (std::string& out, int indentation, const juce::XmlElement& element)
{
    const auto& tag = element.getTagName();
    out.append ((std::size_t) indentation, ' ');
    out.push_back ('<');
    appendUtf8 (out, tag);
    return { out, (std::size_t) (indentation + tag.length() + 1) };
}

int ChildLines::next()
{
    // The flag describes only the item just before, so it is read and then cleared for the element
    // about to be written.
    const auto afterText = lastWasText;
    lastWasText = false;
    if (! afterText)
        out += newLine;

    return afterText ? 0 : indentation + 2;
}

// The keys of `late` are addresses, so they must point into this very tree; a function keyed to a
// copy is not called.
std::string documentText (const juce::XmlElement& document, const LateChildren& late, std::size_t expectedBytes)
{
    std::string text;
    text.reserve (expectedBytes);
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    text += newLine;
    text += newLine;
    appendElement (text, document, 0, late);
    text += newLine;
    return text;
}
} // namespace xmlText
