#pragma once

#include "Library/Places/ExportFile.h"

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

/** The text form shared by the report files: values kept on one line, lines ended with a
    carriage return and line feed, UTF-8 without a byte-order mark. */
namespace tonvik
{
/** `value` with every carriage return and line feed made a blank: the reports are read back
    line by line, so a name must not be able to start a line of its own. */
juce::String oneLine (const juce::String& value);

/** A reason as a report shows it: a reason code the library stores (many are German) in the
    user's words, any other text through the translation lookup; of a text without a key of its
    own, the part before its first ": " is looked up and the rest kept. */
juce::String reportReason (const juce::String& reason);

/** The text as the file holds it: every line feed written as carriage return and line feed (one
    that already follows a carriage return stays as it is). */
juce::MemoryBlock reportFileBytes (const juce::String& text);

/** Writes the text in that form over whatever the file held; false when it could not, and
    then why in `failure` when given. */
bool writeReportFile (const juce::File& file, const juce::String& text, ExportFile::Failure* failure = nullptr);

/** The bytes of a report file made a piece at a time: appending the pieces of a text gives the
    bytes reportFileBytes gives for the whole text, without the whole text ever being made. */
class ReportFileBytes
{
public:
    /** Appends UTF-8 bytes, each line feed in the file's form. */
    void append (std::string_view utf8);

    /** Appends the line and its line end, `times` times over. */
    void addLine (std::string_view utf8, std::size_t times = 1);

    /** Makes room for this many bytes in all. */
    void reserve (std::size_t bytes);

    const std::string& bytes() const noexcept { return text; }

    /** Writes the bytes over whatever the file held; false when it could not, and then why in
        `failure` when given. */
    bool writeTo (const juce::File& file, ExportFile::Failure* failure = nullptr) const;

private:
    std::string text;
};
} // namespace tonvik
