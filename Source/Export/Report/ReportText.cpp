#include "Export/Report/ReportText.h"

#include "ViewModel/ReasonTexts.h"

#include <string>
#include <string_view>

namespace tonvik
{
juce::String oneLine (const juce::String& value)
{
    return value.replaceCharacters ("\r\n", "  ");
}

juce::String reportReason (const juce::String& reason)
{
    if (auto known = knownReasonText (reason.toStdString()))
        return *known;
    // A calculation of the clip analysis that failed without saying why.
    if (reason == "fehler")
        return analysisReasonText ({}, "fehler");
    if (auto translated = juce::translate (reason); translated != reason)
        return translated;
    // A reason followed by what it concerns ("Project no longer in library: " and a uid): that
    // part is a name or a number and stays.
    if (const auto colon = reason.indexOf (": "); colon > 0)
        return juce::translate (reason.substring (0, colon)) + reason.substring (colon);
    return reason;
}

void ReportFileBytes::append (std::string_view utf8)
{
    // One pass: a report can hold a line per note, and replacing line feeds one at a time costs
    // the square of that.
    std::size_t from = 0;
    for (auto feed = utf8.find ('\n'); feed != std::string_view::npos; feed = utf8.find ('\n', feed + 1))
    {
        text.append (utf8.data() + from, feed - from);
        if (text.empty() || text.back() != '\r')
            text += '\r';
        from = feed;
    }
    text.append (utf8.data() + from, utf8.size() - from);
}

void ReportFileBytes::addLine (std::string_view utf8, std::size_t times)
{
    if (times == 0)
        return;
    const auto start = text.size();
    append (utf8);
    if (text.empty() || text.back() != '\r')
        text += '\r';
    text += '\n';
    // Each repeat follows a line feed, so it comes out as the first did, unless how the first
    // came out hung on the byte before it: a line that is empty or begins with a feed.
    if (times > 1 && ! utf8.empty() && utf8.front() != '\n')
    {
        const auto length = text.size() - start;
        text.reserve (text.size() + length * (times - 1));
        for (std::size_t i = 1; i < times; ++i)
            text.append (text, start, length);
        return;
    }
    for (std::size_t i = 1; i < times; ++i)
        addLine (utf8);
}

void ReportFileBytes::reserve (std::size_t bytes)
{
    text.reserve (bytes);
}

bool ReportFileBytes::writeTo (const juce::File& file, ExportFile::Failure* failure) const
{
    ExportFile out (file);
    out.write (text.data(), text.size());
    const bool written = out.close();
    if (failure != nullptr)
        *failure = written ? ExportFile::Failure::none : out.failure();
    return written;
}

namespace
{
    ReportFileBytes bytesOf (const juce::String& text)
    {
        ReportFileBytes bytes;
        bytes.append ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
        return bytes;
    }
} // namespace

juce::MemoryBlock reportFileBytes (const juce::String& text)
{
    const auto bytes = bytesOf (text);
    return juce::MemoryBlock (bytes.bytes().data(), bytes.bytes().size());
}

bool writeReportFile (const juce::File& file, const juce::String& text, ExportFile::Failure* failure)
{
    // Written from the converted text itself: a report of a line per note is megabytes, and a
    // copy into a block first costs as much again.
    return bytesOf (text).writeTo (file, failure);
}
} // namespace tonvik
