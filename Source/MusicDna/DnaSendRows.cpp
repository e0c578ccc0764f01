/*
 * Presents a page of JSON data in two ways: as rows for display and as indented plain text. `rows`
 * picks known members in a fixed order, while `text` walks the whole value and so also shows
 * members that `rows` does not know. Absent members read as empty, so an incomplete page gives
 * fewer rows and no error.
 */
#include "MusicDna/DnaSendRows.h"

#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>

namespace
{
// Null when the member is absent or not an array. The array is reference-counted and `value` still
// holds it, so the pointer stays valid as long as that member is not replaced.
const juce::Array<juce::var>* list (const juce::var& value, const char* name)
{
    return value.getProperty (name, {}).getArray();
}

juce::String prop (const juce::var& value, const char* name)
{
    return value.getProperty (name, {}).toString();
}

// A heading is a row with only its middle field filled.
MusicDnaSendRow heading (const juce::String& text)
{
    return { {}, text, {} };
}

bool nested (const juce::var& value)
{
    return value.isArray() || value.getDynamicObject() != nullptr;
}

// Appends one line per plain value, two blanks deeper for each object level: a member "a" holding
// 1 and 2 gives "a:", "  - 1" and "  - 2". Members with empty text are left out.
void textOf (const juce::var& value, int level, juce::String& out)
{
    const auto indent = juce::String::repeatedString ("  ", level);
    if (const auto* array = value.getArray())
    {
        for (const auto& element : *array)
        {
            if (nested (element))
                textOf (element, level, out);
            else
                out << indent << "- " << element.toString();
            // Ends the line of a plain element. After a nested one, whose lines are already ended,
            // it leaves a blank line as a separator.
            out << "\n";
        }
    }
    else if (auto* object = value.getDynamicObject())
    {
        for (const auto& member : object->getProperties())
        {
            if (nested (member.value))
            {
                out << indent << member.name.toString() << ":\n";
                textOf (member.value, level + 1, out);
            }
            else if (const auto text = member.value.toString(); text.isNotEmpty())
            {
                out << indent << member.name.toString() << ": " << text << "\n";
            }
        }
    }
}
} // namespace

namespace DnaSendRows
{
std::vector<MusicDnaSendRow> rows (const juce::var& page, std::int32_t projectNameTotal)
{
    std::vector<MusicDnaSendRow> result;

    if (const auto* cards = list (page, "cards"))
    {
        juce::String group;
        for (const auto& card : *cards)
        {
            // A heading is written whenever the group differs from the card before, so cards of
            // one group must be adjacent or their heading repeats. Leading cards without a group
            // get none.
            if (prop (card, "group") != group)
            {
                group = prop (card, "group");
                result.push_back (heading (group));
            }
            auto text = prop (card, "value");
            if (const auto detail = prop (card, "detail_line"); detail.isNotEmpty())
                text << ", " << detail;
            result.push_back ({ prop (card, "title"), text, prop (card, "trend") });
        }
    }

    if (const auto* extras = list (page, "more_about_your_songs"))
    {
        result.push_back (heading (TRANS ("More about your songs")));
        for (const auto& card : *extras)
        {
            auto text = prop (card, "value");
            // The card's own rows are folded into its text, as in "value (label: count; label:
            // count)".
            if (const auto* rows = list (card, "rows"); rows != nullptr && ! rows->isEmpty())
            {
                juce::StringArray parts;
                for (const auto& row : *rows)
                    parts.add (prop (row, "label") + ": " + prop (row, "count"));
                text << " (" << parts.joinIntoString ("; ") << ")";
            }
            result.push_back ({ prop (card, "title"), text, prop (card, "trend") });
        }
    }

    const auto about = page.getProperty ("about_you", {});
    if (about.getDynamicObject() != nullptr)
    {
        result.push_back (heading (TRANS ("About you")));
        // Each answer gets its row only when it has text.
        if (const auto music = prop (about, "my_music"); music.isNotEmpty())
            result.push_back ({ TRANS ("Your music"), music, {} });
        if (const auto explore = prop (about, "want_to_explore"); explore.isNotEmpty())
            result.push_back ({ TRANS ("What you want to explore"), explore, {} });
    }

    if (const auto* names = list (page, "project_names"))
    {
        const auto count = names->size();
        juce::StringArray shown;
        // Only the first `listedNames` names are shown; the dots added below tell that more
        // follow.
        for (int i = 0; i < std::min (count, listedNames); ++i)
            shown.add ((*names)[i].toString());
        auto text = shown.joinIntoString (", ");
        if (count > listedNames)
            text << ", ...";
        // COUNT is the number of names in the page. ALL is at least as large, so 5 names with a
        // stated total of 3 read as 5 of 5.
        text << " ("
             << withPlaceholders (TRANS ("COUNT of ALL names are sent, all of them in the copied text"),
                                  { { "COUNT", ShownNumber::count (count) },
                                    { "ALL", ShownNumber::count (std::max<std::int32_t> (count, projectNameTotal)) } })
             << ")";
        result.push_back (heading (TRANS ("Project names")));
        result.push_back ({ TRANS ("Project names"), text, {} });
    }
    return result;
}

int cardCount (const juce::var& page)
{
    // Counts the same two lists that `rows` shows, without their headings; a missing list counts
    // as 0.
    const auto* cards = list (page, "cards");
    const auto* extras = list (page, "more_about_your_songs");
    return (cards != nullptr ? cards->size() : 0) + (extras != nullptr ? extras->size() : 0);
}

juce::String text (const juce::var& value)
{
    juce::String out;
    textOf (value, 0, out);
    return out;
}
} // namespace DnaSendRows
