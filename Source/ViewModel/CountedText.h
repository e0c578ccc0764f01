#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <initializer_list>
#include <utility>

/** Texts that hold a count, in the form the user's language gives that count: "1 track" and
    "2 tracks", Polish "2 ścieżki" and "5 ścieżek", Japanese one form for every count.

    A counted text has two keys in the translation files, its singular and its plural. A
    language with more than one plural form gives them all in the translation of the plural
    key, in the order of its rule, separated by "|" (Polish: the form of 2 to 4, then that of 5
    and more). The language is that of the installed translations; English without any. */
namespace CountedText
{
/** Which form a language gives a count: 0 the singular key; 1, 2, ... the plural key's forms
    in their order. By the English name the translation file gives ("Polish"); the English
    rule for any name not known. Negative counts take the form of their size. */
int formOf (const juce::String& languageName, std::int64_t n);

/** Whether the installed language puts `n` in the singular, for a text that holds two counts
    and has a key for each pairing of singular and plural. */
bool isSingular (std::int64_t n);

/** A text that holds two counts, with a key for each pairing of their forms (the singular or
    the plural of each), the four looked up once for texts made by the thousand. Each key's
    translation holds one form. */
class Pairs
{
public:
    Pairs (const char* oneOne, const char* oneMany, const char* manyOne, const char* manyMany);

    /** The translated key of the pairing of `first` and `second`. */
    const juce::String& of (std::int64_t first, std::int64_t second) const;

private:
    juce::String patterns[4];
    // Whether the singular of each count writes a "1" of its own rather than its placeholder.
    bool firstSpelledOut = false, secondSpelledOut = false;
};

/** The translation of the form for `n`, its placeholder words not yet replaced. `one` is
    taken only for a count the language puts in the singular, and, where it spells out its 1
    ("1 project"), only for 1 itself. */
juce::String form (std::int64_t n, const char* one, const char* many);
} // namespace CountedText

/** The form CountedText::form gives, its COUNT replaced by `n` with the thousands grouped as
    ShownNumber::count writes them: "1 track", "1,501 tracks", "1.501 Spuren". For texts whose
    only count is COUNT; a caller replaces any other placeholder afterwards. */
juce::String countedText (std::int64_t n, const char* one, const char* many);

/** The same for a text with other placeholder words beside COUNT, all replaced in one pass
    (PlaceholderText), so a value holding a placeholder word is shown as it is. */
juce::String countedText (std::int64_t n, const char* one, const char* many,
                          std::initializer_list<std::pair<const char*, juce::String>> others);

/** Adds the counted text for `count` to `lines`, nothing for a count of 0 or less. Without
    `many`, `one` names the count in every form ("Curve values left out: COUNT"). */
void addCountedLine (juce::StringArray& lines, std::int64_t count, const char* one, const char* many = nullptr);
