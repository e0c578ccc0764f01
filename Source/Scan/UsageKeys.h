#pragma once

#include <juce_core/juce_core.h>

/** The short words the usage report counts unreadable files by, instead of their error texts,
    which may name the user's files. */
namespace UsageKeys
{
/** One of "truncated", "reader", "audio", "file_read", "other", "locked", "no_data",
    "bad_header", "song_file", "ambiguous", "unpack", "xml" and "convert", chosen by the
    readers' own wording of the error. Letter case counts everywhere except for "XML". */
juce::String reasonOfError (const juce::String& error);
} // namespace UsageKeys
