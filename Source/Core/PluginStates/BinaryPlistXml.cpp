#include "Core/PluginStates/BinaryPlistXml.h"

#include "Core/Data/BinaryPlistFrame.h"
#include "Core/PluginStates/Base64Text.h"

#include <charconv>
#include <vector>

namespace tonvik
{
namespace
{
constexpr std::string_view xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                     "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                     "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                     "<plist version=\"1.0\">\n";

/** Escaping can make a character five; this is what a text may cost the output at most. */
constexpr std::uint64_t escapedBytesPerByte = 5;

void appendEscaped (std::string& out, const std::string& text)
{
    for (const char c : text)
    {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
}

/** Writes straight into one growing text, one bit per object marking the containers open on
    the path from the root. */
class XmlWriter
{
public:
    XmlWriter (const BinaryPlistFrame& f, std::string& text) : frame (f), out (text)
    {
        budget = frame.objectCount() * 2 + 16;
        open.assign (static_cast<std::size_t> (frame.objectCount()), false);
    }

    bool write (std::uint64_t index, int depth)
    {
        if (depth > maxBinaryPlistDepth)
            return false;
        std::uint64_t offset = 0;
        if (! frame.offsetOf (index, offset).empty() || budget == 0)
            return false;
        --budget;
        if (out.size() > maxPlistXmlBytes)
            return false;

        const auto marker = frame.markerAt (offset);
        const auto kind = marker >> 4;

        if (marker == 0x08 || marker == 0x09)
            return line (depth, marker == 0x09 ? "<true/>" : "<false/>");

        if (kind == 0x1 && (marker & 0x0f) <= 3)
        {
            std::int64_t value = 0;
            if (! frame.integerAt (offset, value).empty())
                return false;
            return line (depth, "<integer>" + std::to_string (value) + "</integer>");
        }

        if (marker == 0x22 || marker == 0x23)
        {
            double value = 0.0;
            if (! frame.realAt (offset, value).empty())
                return false;
            // The C locale's "%.17g", whatever locale the program runs in.
            char digits[32];
            const auto printed = std::to_chars (digits, digits + sizeof digits, value, std::chars_format::general, 17);
            return line (depth, "<real>" + std::string (digits, printed.ptr) + "</real>");
        }

        if (kind == 0x4)
            return data (offset, depth);

        if (kind == 0x5 || kind == 0x6)
        {
            std::string text;
            if (! string (offset, text))
                return false;
            indent (depth);
            out += "<string>";
            appendEscaped (out, text);
            out += "</string>\n";
            return true;
        }

        if (kind == 0xA || kind == 0xD)
            return container (index, offset, depth, kind == 0xD);

        return false;
    }

private:
    const BinaryPlistFrame& frame;
    std::string& out;
    std::uint64_t budget = 0;
    std::vector<bool> open;

    void indent (int depth) { out.append (static_cast<std::size_t> (depth), '\t'); }

    bool line (int depth, const std::string& element)
    {
        indent (depth);
        out += element;
        out += '\n';
        return true;
    }

    bool data (std::uint64_t offset, int depth)
    {
        std::uint64_t payload = 0, count = 0;
        if (! frame.dataAt (offset, payload, count).empty())
            return false;
        const auto encoded = (count + 2) / 3 * 4;
        if (encoded > maxPlistXmlBytes - out.size())
            return false;
        indent (depth);
        out += "<data>";
        appendBase64 (out, frame.at (payload), static_cast<std::size_t> (count));
        out += "</data>\n";
        return true;
    }

    /** A string object's text, within what the output may still take once escaped. */
    bool string (std::uint64_t offset, std::string& text)
    {
        std::uint64_t payload = 0, count = 0;
        if (! frame.stringAt (offset, payload, count).empty() || out.size() > maxPlistXmlBytes)
            return false;
        const auto room = (maxPlistXmlBytes - out.size()) / escapedBytesPerByte;
        return frame.decodeString (offset, payload, count, text, room).empty();
    }

    bool key (std::uint64_t index, int depth)
    {
        std::uint64_t offset = 0;
        if (! frame.offsetOf (index, offset).empty())
            return false;
        const auto kind = frame.markerAt (offset) >> 4;
        std::string text;
        if ((kind != 0x5 && kind != 0x6) || ! string (offset, text))
            return false;
        indent (depth);
        out += "<key>";
        appendEscaped (out, text);
        out += "</key>\n";
        return true;
    }

    bool container (std::uint64_t index, std::uint64_t offset, int depth, bool dictionary)
    {
        std::uint64_t payload = 0, count = 0;
        if (! frame.containerAt (offset, dictionary, payload, count).empty())
            return false;
        // An index past the stored count can still name an entry inside the file; such objects
        // carry no mark and are bounded by the depth limit instead.
        const auto mark = index < open.size() ? static_cast<std::size_t> (index) : open.size();
        if (mark < open.size() && open[mark])
            return false;
        if (mark < open.size())
            open[mark] = true;

        line (depth, dictionary ? "<dict>" : "<array>");
        for (std::uint64_t i = 0; i < count; ++i)
        {
            if (dictionary && ! key (frame.referenceAt (payload, i), depth + 1))
                return false;
            if (! write (frame.referenceAt (payload, dictionary ? count + i : i), depth + 1))
                return false;
        }
        line (depth, dictionary ? "</dict>" : "</array>");

        if (mark < open.size())
            open[mark] = false;
        return true;
    }
};
} // namespace

bool binaryPlistToXml (const std::uint8_t* bytes, std::size_t size, std::string& xmlOut)
{
    BinaryPlistFrame frame;
    if (! frame.open (bytes, size).empty())
        return false;

    std::string xml (xmlHead);
    XmlWriter writer (frame, xml);
    if (! writer.write (frame.topObject(), 0))
        return false;
    xml += "</plist>\n";
    xmlOut = std::move (xml);
    return true;
}
} // namespace tonvik
