#pragma once

#include <juce_core/juce_core.h>

struct sqlite3;

/** The FTS5 tokenizer of the word-part search: every run of three characters of a name
    becomes one token, after case and accents have been folded the way the word search
    folds them ("Café" gives "caf" and "afe"). The stored names stay as written.

    The table that uses it names it in its tokenize option, so the tokenizer must be known
    to every connection before that table is created, written or searched.
*/
namespace FoldedTrigramTokenizer
{
/** The tokenizer's name in a tokenize option. */
constexpr const char* name = "trigram_folded";

/** Makes the tokenizer known to the connection; an error text, empty on success. */
juce::String registerWith (sqlite3* connection);
} // namespace FoldedTrigramTokenizer
