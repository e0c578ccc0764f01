#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

/** The text XmlElement::writeTo gives with its default format, byte for byte, built in a
    string: a large document is millions of single-character stream writes there. The pieces
    are for writers that add elements of their own on the way, kept out of the tree. */
namespace xmlText
{
/** Past this many characters of attributes, the next attribute starts a new line. */
inline constexpr int lineWrapLength = 60;
inline constexpr const char* newLine = "\r\n";

/** The text with the escapes XmlElement writes: attribute values with their line breaks
    escaped, text content without. */
void appendEscaped (std::string& out, const juce::String& text, bool escapeNewLines);

/** An attribute value of UTF-8 text, nearly always numbers and words of our own. */
void appendEscaped (std::string& out, std::string_view text);

void appendUtf8 (std::string& out, const juce::String& text);

/** An element's attributes on lines that wrap past the wrap length, as XmlElement wraps them. */
struct AttributeLine
{
    std::string& out;
    /** Where a wrapped line starts: the element's indentation, its tag and the bracket. */
    std::size_t indentation;
    int length = 0;

    void add (const juce::String& name, const juce::String& value);
    void addPlain (std::string_view name, std::string_view value);

    /** The plain digits of a number (tonvik::plainNumberText), nothing between the quotes
        where it has none: digits need no escapes, so they go straight into the text. */
    void addNumber (std::string_view name, double value);

    /** A whole number's digits, in the same way. */
    void addWhole (std::string_view name, std::int64_t value);

private:
    // Here, as they run for every attribute of documents of tens of thousands of lines.
    std::size_t begin()
    {
        if (length > lineWrapLength)
        {
            out += newLine;
            out.append (indentation, ' ');
            length = 0;
        }

        const auto start = out.size();
        out.push_back (' ');
        return start;
    }

    void end (std::size_t start)
    {
        out.push_back ('"');
        length += (int) (out.size() - start);
    }
};

/** Opens the start tag of an element of our own (an ASCII tag) at `indentation`; its
    attributes go on the line given back, and "/>" or ">" closes it. */
AttributeLine openTag (std::string& out, int indentation, std::string_view tag);

/** The same for an element of the tree, whose wrapped attributes line up by the characters of
    its tag. */
AttributeLine openTag (std::string& out, int indentation, const juce::XmlElement& element);

/** The children an element is written with after its own, one line each. */
struct ChildLines
{
    std::string& out;
    bool lastWasText = false;
    /** The element's own indentation. */
    int indentation = 0;

    /** Opens the line of the next child, an element, unless it goes on after text; the
        indentation to write it at. */
    int next();
};

/** Children of elements in the tree, written after the children each element holds. */
using LateChildren = std::unordered_map<const juce::XmlElement*, std::function<void (ChildLines&)>>;

/** The whole document as XmlElement::writeTo writes it with its default format, had each
    element of `late` the children its function writes as its last children. Room for
    `expectedBytes` is made first: a document of megabytes grown step by step is copied into
    fresh memory at every step, and room never written costs no memory. */
std::string documentText (const juce::XmlElement& document, const LateChildren& late = {}, std::size_t expectedBytes = 0);
} // namespace xmlText
