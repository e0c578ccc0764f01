#pragma once

#include <juce_core/juce_core.h>

namespace ProjectScan
{
class FormatTable;
}

/** The vocabulary of the usage report: its format words, reasons, error keys and feature keys,
    and the short words it counts unreadable files by instead of their error texts, which may
    name the user's files. A report carries no key outside these lists. The lists are built
    once, on first use, from any thread. */
namespace UsageKeys
{
/** One of "truncated", "reader", "audio", "file_read", "other", "locked", "no_data",
    "bad_header", "song_file", "ambiguous", "unpack", "xml" and "convert", chosen by the
    readers' own wording of the error. Letter case counts everywhere except for "XML". */
juce::String reasonOfError (const juce::String& error);

/** The 26 format words, "other" last. */
const juce::StringArray& formats();

/** The format words of the families of `table` that the report counts, "other" last. */
juce::StringArray formats (const ProjectScan::FormatTable& table);

/** The 13 reason words, in the order the report lists them. */
const juce::StringArray& reasons();

/** "app.unclean_exit", "scan.not_written", then per format F "scan.unreadable.F" followed by
    "scan.reason.F.R" for every reason R: 366 keys. */
const juce::StringArray& errors();

/** The same keys over the formats of `table`. */
juce::StringArray errors (const ProjectScan::FormatTable& table);

/** The 11 feature keys. */
const juce::StringArray& features();

/** The format word of a file extension, with or without its dots, in any letter case;
    "tracker" for tracker modules (not a report format) and "other" for anything unknown. */
juce::String formatOfExtension (const juce::String& extension);

/** The same over the families of `table`: the family whose read takes the extension without a
    content test, else the first that takes it. */
juce::String formatOfExtension (const ProjectScan::FormatTable& table, const juce::String& extension);

/** "scan.reason." + the extension's format + "." + reason. */
juce::String scanReason (const juce::String& extension, const juce::String& reason);
} // namespace UsageKeys
