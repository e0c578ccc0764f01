/*
 * Carries notes and a progress fraction between two processes as small text files. The writers
 * build the whole text in memory before they touch the target, so a refused note costs nothing on
 * disk. The note reader fills a local vector and hands it over only after the last line has
 * passed. It repeats the range checks itself instead of relying on the writer.
 */
#include "Plugins/Preview/PreviewNotes.h"

#include "Core/Bytes/NumberText.h"
#include "Plugins/Hosting/PluginFiles.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace tonvik
{
namespace
{
// to_chars and from_chars never look at the locale: the child and its parent may run with
// different ones.
void appendNumber (std::string& text, double value, int significantDigits)
{
    // 40 characters are enough: with 17 digits the longest form, such as -1.2345678901234567e-300,
    // takes 24.
    char buffer[40];
    const auto result = std::to_chars (buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    text.append (buffer, result.ptr);
}

bool isValid (const PreviewNote& n)
{
    // isfinite also keeps out NaN. A negative start passes, here and in the reader.
    return std::isfinite (n.start) && std::isfinite (n.length) && n.length >= 0 && n.note >= 0 && n.note <= 127
           && n.velocity >= 1 && n.velocity <= 127;
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

/** Four numbers separated by white space and nothing else. */
bool parseLine (std::string_view line, double (&values)[4])
{
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    for (auto& value : values)
    {
        // from_chars does not skip leading white space itself.
        while (at < end && isBlank (*at))
            ++at;
        const auto result = std::from_chars (at, end, value, std::chars_format::general);
        if (result.ec != std::errc() || result.ptr == at)
            return false;
        at = result.ptr;
        // Without this, "60.5.1" would be taken as the two numbers 60.5 and .1.
        if (at < end && ! isBlank (*at))
            return false;
    }
    while (at < end && isBlank (*at))
        ++at;
    // A fifth value leaves `at` short of the end, so the line is refused.
    return at == end;
}

bool isWhole (double value, double low, double high)
{
    // Whole and in range, so the later cast to int loses nothing: "60.0" passes, "60.5" does not.
    return std::isfinite (value) && value >= low && value <= high && value == std::floor (value);
}
} // namespace

bool writePreviewNotes (const juce::File& file, const std::vector<PreviewNote>& notes)
{
    if (notes.size() > maxPreviewNotes)
        return false;

    std::string text;
    text.reserve (notes.size() * 48);
    for (const auto& note : notes)
    {
        if (! isValid (note))
            return false;
        appendNumber (text, note.start, 17);
        text += ' ';
        appendNumber (text, note.length, 17);
        text += ' ' + std::to_string (note.note) + ' ' + std::to_string (note.velocity) + '\n';
    }
    const auto bytes = withCrLf (text);
    return replaceFileBeside (file, bytes.data(), bytes.size());
}

bool readPreviewNotes (const juce::File& file, std::vector<PreviewNote>& notes)
{
    if (! file.existsAsFile())
        return false;
    const auto size = file.getSize();
    juce::MemoryBlock block;
    if (size == 0 || ! file.loadFileAsData (block) || block.getSize() == 0)
        return false;

    const std::string_view text (static_cast<const char*> (block.getData()), block.getSize());
    std::vector<PreviewNote> read;
    std::size_t lineStart = 0;
    while (lineStart < text.size())
    {
        auto lineEnd = text.find ('\n', lineStart);
        if (lineEnd == std::string_view::npos)
            lineEnd = text.size();
        const auto line = text.substr (lineStart, lineEnd - lineStart);
        // After a final LF this equals the text's size and the loop ends, so the last line end
        // does not count as an empty line.
        lineStart = lineEnd + 1;

        double values[4];
        // A line holding just a CR is not empty, but fails in parseLine for want of a number.
        if (line.empty() || ! parseLine (line, values))
            return false;
        const auto [start, length, note, velocity] = values;
        if (! std::isfinite (start) || ! std::isfinite (length) || length < 0 || ! isWhole (note, 0, 127)
            || ! isWhole (velocity, 1, 127))
            return false;
        if (read.size() == maxPreviewNotes)
            return false;
        read.push_back ({ start, length, (int) note, (int) velocity });
    }
    notes = std::move (read);
    return true;
}

bool writeVst3RenderProgress (const juce::File& file, double fraction)
{
    std::string text;
    appendNumber (text, fraction, 6);
    text += "\r\n";
    return replaceFileBeside (file, text.data(), text.size());
}

std::optional<double> readVst3RenderProgress (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    // The trim takes off the CR LF that the writer adds.
    const auto text = file.loadFileAsString().trim().toStdString();
    const auto value = readFiniteDouble (text);
    if (value && *value >= 0 && *value <= 1)
        return value;
    return std::nullopt;
}
} // namespace tonvik
