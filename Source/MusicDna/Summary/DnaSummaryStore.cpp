/*
 * Keeps a single description in a JSON file together with the filter, language and mode it was
 * written for. save replaces the file, load reads it back, and loadMatching returns it only for
 * the same filter and language. The filter is compared as the text made by filterKey, so a change
 * to that format makes entries already stored stop matching.
 */
#include "MusicDna/Summary/DnaSummaryStore.h"

#include <cstdio>

namespace
{
juce::var strings (const juce::StringArray& texts)
{
    juce::Array<juce::var> list;
    for (const auto& text : texts)
        list.add (text);
    return list;
}

// A value that is not an array gives an empty list, so a missing member does not fail the load.
juce::StringArray listOf (const juce::var& value)
{
    juce::StringArray list;
    if (const auto* array = value.getArray())
        for (const auto& element : *array)
            list.add (element.toString());
    return list;
}
} // namespace

namespace DnaSummaryStore
{
// One format "ableton", no folders, all songs and only a start year of 2019 give
// "daw:ableton|folder:|all|years:2019-". An empty folder list still leaves "folder:", while an
// empty format list and missing years add nothing. The parts follow the filter's own order.
juce::String filterKey (const DnaFilter& filter)
{
    juce::StringArray parts;
    for (const auto& daw : filter.daws)
        parts.add ("daw:" + juce::String::fromUTF8 (daw.data(), (int) daw.size()));
    if (filter.folders.empty())
        parts.add ("folder:");
    for (const auto& folder : filter.folders)
        parts.add ("folder:" + juce::String::fromUTF8 (folder.data(), (int) folder.size()));
    parts.add (filter.favoritesOnly ? "favorites" : "all");
    if (filter.fromYear || filter.toYear)
        parts.add ("years:" + (filter.fromYear ? juce::String (*filter.fromYear) : juce::String())
                   + "-" + (filter.toYear ? juce::String (*filter.toYear) : juce::String()));
    return parts.joinIntoString ("|");
}

juce::String timeText (juce::Time time)
{
    const auto offsetSeconds = time.getUTCOffsetSeconds();
    juce::String zone = "Z";
    if (offsetSeconds != 0)
    {
        // The sign is written separately, so the division works on a positive number: an offset of
        // -12600 seconds is 210 minutes and gives "-03:30".
        const auto minutes = std::abs (offsetSeconds) / 60;
        char buffer[16];
        std::snprintf (buffer, sizeof (buffer), "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
        zone = buffer;
    }
    return time.formatted ("%Y-%m-%dT%H:%M:%S") + "." + juce::String (time.getMilliseconds()).paddedLeft ('0', 3) + zone;
}

bool save (const juce::File& file, const Entry& entry)
{
    juce::DynamicObject::Ptr object = new juce::DynamicObject();
    object->setProperty ("filter", entry.filter);
    object->setProperty ("language", entry.language);
    object->setProperty ("mode", entry.mode);
    object->setProperty ("written", timeText (entry.written));
    object->setProperty ("headline", entry.text.headline);
    object->setProperty ("paragraphs", strings (entry.text.paragraphs));
    object->setProperty ("why", strings (entry.text.why));
    // Removes only the carriage returns of the line ends; one inside a text is already escaped by
    // the JSON writer.
    const auto json = juce::JSON::toString (juce::var (object.get()), false).removeCharacters ("\r") + "\n";

    // A temporary file in the same folder, then a rename: a crash never leaves half a file.
    const auto temporary = file.getSiblingFile ("." + file.getFileName() + "-"
                                                + juce::String::toHexString (juce::Random().nextInt64()) + ".tmp");
    // Written as UTF-8 without a byte order mark, and with the line ends left as they are.
    if (! temporary.replaceWithText (json, false, false, nullptr))
        return false;
    if (! temporary.moveFileTo (file))
    {
        // A failed move takes its temporary file along, since the random name would never be
        // reused.
        temporary.deleteFile();
        return false;
    }
    return true;
}

std::optional<Entry> load (const juce::File& file)
{
    if (! file.existsAsFile())
        return std::nullopt;
    const auto body = juce::JSON::parse (file.loadFileAsString());
    Entry entry;
    entry.filter = body.getProperty ("filter", {}).toString();
    entry.language = body.getProperty ("language", {}).toString();
    // An entry without a mode is read as an overview.
    entry.mode = body.hasProperty ("mode") ? body.getProperty ("mode", {}).toString() : juce::String ("overview");
    entry.written = juce::Time::fromISO8601 (body.getProperty ("written", {}).toString());
    entry.text.headline = body.getProperty ("headline", {}).toString();
    entry.text.paragraphs = listOf (body.getProperty ("paragraphs", {}));
    entry.text.why = listOf (body.getProperty ("why", {}));
    // Only headline and language are required, which also turns away a file that is not valid
    // JSON. The number of paragraphs and reasons is not checked here, unlike in
    // DnaSummaryCheck::parse.
    if (entry.text.headline.isEmpty() || entry.language.isEmpty())
        return std::nullopt;
    return entry;
}

std::optional<Entry> loadMatching (const juce::File& file, const DnaFilter& filter, const juce::String& language)
{
    auto entry = load (file);
    // Both comparisons are exact, so a different choice of folders or years finds nothing, even
    // when it would cover the same songs.
    if (! entry || entry->filter != filterKey (filter) || entry->language != language)
        return std::nullopt;
    return entry;
}
} // namespace DnaSummaryStore
