#include "Export/Report/ReportText.h"

#include "Export/Run/ExportFile.h"

#include <string>
#include <string_view>

namespace tonvik
{
juce::String oneLine (const juce::String& value)
{
    return value.replaceCharacters ("\r\n", "  ");
}

namespace
{
    std::string crlfBytes (const juce::String& text)
    {
        // One pass: a report can hold a line per note, and replacing line feeds one at a time
        // costs the square of that.
        const std::string_view utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
        std::string bytes;
        bytes.reserve (utf8.size() + utf8.size() / 16 + 16);
        std::size_t from = 0;
        for (auto feed = utf8.find ('\n'); feed != std::string_view::npos; feed = utf8.find ('\n', feed + 1))
        {
            bytes.append (utf8.data() + from, feed - from);
            if (feed == 0 || utf8[feed - 1] != '\r')
                bytes += '\r';
            from = feed;
        }
        bytes.append (utf8.data() + from, utf8.size() - from);
        return bytes;
    }
} // namespace

juce::MemoryBlock reportFileBytes (const juce::String& text)
{
    const auto bytes = crlfBytes (text);
    return juce::MemoryBlock (bytes.data(), bytes.size());
}

bool writeReportFile (const juce::File& file, const juce::String& text)
{
    // Written from the converted text itself: a report of a line per note is megabytes, and a
    // copy into a block first costs as much again.
    const auto bytes = crlfBytes (text);
    ExportFile out (file);
    return out.openedOk() && out.write (bytes.data(), bytes.size()) && out.close();
}
} // namespace tonvik
