#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

/** Numbers as the user's language writes them: 141,3 and 4.720 in German where English writes
    141.3 and 4,720. Only for what is shown: numbers that are stored, parsed or written into
    files keep their point. The language is that of the installed translations. */
namespace ShownNumber
{
/** How a language writes numbers. */
struct Form
{
    juce::juce_wchar decimalMark = '.';
    juce::juce_wchar groupMark = ',';
    /** The fewest digits of a whole part that is grouped: 4 writes 4,720; 5 keeps 4720 whole
        and writes 14 720. */
    int groupFrom = 4;

    bool operator== (const Form&) const = default;
};

/** The form of a language by the English name its translation file gives ("German"); the
    English form for any name not known. */
Form formOf (const juce::String& languageName);

/** The form of the language whose translations are installed; English without any. */
Form current();

/** A number written with a point ("141.3", "-0.80", "120") in the form's decimal mark, its
    whole part left ungrouped as English shows it. Any text that is not such a plain number
    comes back unchanged. */
juce::String decimal (const juce::String& plain, const Form& form = current());

/** What separates the numbers of a list: ", " where the decimal mark is a point, "; " where
    it is a comma, so that "32; 68,9; 110" keeps its three numbers apart. */
juce::String listSeparator (const Form& form = current());

/** A whole number with its thousands grouped: 4720 gives "4,720", "4.720" in German. */
juce::String count (std::int64_t n, const Form& form = current());

/** A file size in bytes, KB, MB or GB (1024 each, one decimal from KB on): "369.3 KB",
    "369,3 KB" in German. */
juce::String size (std::int64_t bytes);
} // namespace ShownNumber
