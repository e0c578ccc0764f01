#include "Export/Report/ReportText.h"

#include <string>
#include <string_view>

namespace tonvik
{
juce::String oneLine (const juce::String& value)
{
    return value.replaceCharacters ("\r\n", "  ");
}

juce::MemoryBlock reportFileBytes (const juce::String& text)
{
    // One pass: a report can hold a line per note, and replacing line feeds one at a time costs
    // the square of that.
    const std::string_view utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
    std::string bytes;
    bytes.reserve (utf8.size() + utf8.size() / 16 + 16);
    char previous = 0;
    for (const char c : utf8)
    {
        if (c == '\n' && previous != '\r')
            bytes += '\r';
        bytes += c;
        previous = c;
    }
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

bool writeReportFile (const juce::File& file, const juce::String& text)
{
    const auto bytes = reportFileBytes (text);
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! out.setPosition (0) || out.truncate().failed())
        return false;
    if (! out.write (bytes.getData(), bytes.getSize()))
        return false;
    out.flush();
    return ! out.getStatus().failed();
}
} // namespace tonvik
