/*
 * Sorts the readers' error texts into a fixed set of reason words and builds the key lists of the
 * usage report from them. The format words come from a FormatTable; the overloads without a table
 * use the program's own and keep the result in a function-local static. The error keys are the
 * cross product of format words and reason words, so a word added to either list lengthens them.
 * Anything unrecognised, whether an error text or an extension, ends as "other".
 */
#include "Scan/Road/UsageKeys.h"

#include "Scan/Road/FormatTable.h"

#include <initializer_list>

namespace UsageKeys
{
namespace
{
bool startsWithAny (const juce::String& text, std::initializer_list<const char*> starts)
{
    for (const auto* start : starts)
        if (text.startsWith (start))
            return true;
    return false;
}

bool containsAny (const juce::String& text, std::initializer_list<const char*> parts)
{
    for (const auto* part : parts)
        if (text.contains (part))
            return true;
    return false;
}
} // namespace

// The order matters: several readers word a specific failure so that it also contains a more
// general phrase ("LUNA database is cut off" is a cut-off file of the LUNA reader, not just any
// cut-off file), so the specific rules come first.
juce::String reasonOfError (const juce::String& error)
{
    // An exact match, so it has to stand before the "LUNA database" prefix below, which would take
    // the same text as "reader".
    if (error == "LUNA database is cut off")
        return "truncated";
    if (startsWithAny (error, { "LUNA database", "LUNA package", "LUNA table", "LUNA root" }))
        return "reader";
    // Clip messages can carry names after their prefix, so they are settled before the looser
    // phrase searches: "Session audio clip locked.wav excluded: ..." is "audio" here, while the
    // "locked" rule further down would claim it. Without " excluded: " such a text falls through
    // to the later rules.
    if (startsWithAny (error, { "Audio playback settings cannot be resolved safely", "Audio loop settings cannot be resolved safely",
                                "Audio warp markers are invalid", "Audio clip structure cannot be resolved safely",
                                "Audio clip length cannot be determined", "Audio clip contains unsupported content",
                                "Audio position cannot be resolved safely" })
        || (startsWithAny (error, { "Arrangement audio clip ", "Session audio clip ", "Ableton audio clip " }) && error.contains (" excluded: "))
        || error.startsWith ("Sonar audio"))
        return "audio";
    if (startsWithAny (error, { "Datei nicht lesbar", "Archiv nicht lesbar", "File not readable", "Archive not readable" }))
        return "file_read";
    // Comes before the XML rule, because the detail after the colon may mention XML and the
    // failure still counts as "reader".
    if (error.startsWith ("DAWproject file not readable: ") || error == "corrupt Mixcraft block tree")
        return "reader";
    // An ending quoted in the message must not decide the reason: "Unknown file ending .xml" is
    // "other", not "xml".
    if (startsWithAny (error, { "Unbekannte Endung", "Unknown file ending" }))
        return "other";
    if (containsAny (error, { "verschlossen", "locked", "stored encrypted" }))
        return "locked";
    if (containsAny (error, { "abgeschnitten", "cut off" }))
        return "truncated";
    if (error.contains ("ProjectData is missing"))
        return "no_data";
    if (containsAny (error, { "Logic header not readable", "unknown CPR header", "invalid CPR container", "not an NSKeyedArchiver" }))
        return "bad_header";
    if (error.startsWith ("Cubase-Songdatei nicht lesbar"))
        return "song_file";
    if (error.contains ("unclear which alternative is active"))
        return "ambiguous";
    if (startsWithAny (error, { "Nicht entpackbar", "Archiv enthaelt" }))
        return "unpack";
    // Matches "XML" in either case anywhere in the text, so a conversion error that mentions it is
    // counted here and not as "convert".
    if (error.containsIgnoreCase ("XML"))
        return "xml";
    if (error.contains ("nicht umwandelbar") || error.startsWith ("Umgewandeltes Projekt") || error.contains ("cannot be converted")
        || error.startsWith ("Converted project"))
        return "convert";
    if (containsAny (error, { "-Audio", " audio:" }) || startsWithAny (error, { "Sampleaufloesung", "Session audio", "Sample resolution" }))
        return "audio";
    // The broadest phrases stand last. "Logic header not readable" also contains "not readable"
    // and would become "reader" instead of "bad_header" if this rule ran earlier.
    if (startsWithAny (error, { "SID file could not be read: ", "Digital Performer file not readable: ", "MorningDAW file not readable: ",
                                "The Sidplayer file could not be read because its header or voice lengths are invalid" })
        || containsAny (error, { "nicht lesbar", "teilweise gelesen", "not readable", "partially read" }))
        return "reader";
    return "other";
}

const juce::StringArray& formats()
{
    // Built from the overload that takes a table; the static lives until the program ends, so the
    // returned reference can be kept.
    static const juce::StringArray list = formats (ProjectScan::FormatTable::program());
    return list;
}


juce::StringArray formats (const ProjectScan::FormatTable& table)
{
    juce::StringArray list;
    // The key is passed with its length, so it needs no terminating zero.
    for (const auto* family : table.usageFamilies())
        list.add (juce::String (family->key.data(), family->key.size()));
    list.add ("other");
    return list;
}

const juce::StringArray& reasons()
{
    static const juce::StringArray list { "file_read", "unpack", "xml", "reader", "locked", "truncated", "convert",
                                          "audio", "no_data", "bad_header", "song_file", "ambiguous", "other" };
    return list;
}

const juce::StringArray& errors()
{
    static const juce::StringArray list = errors (ProjectScan::FormatTable::program());
    return list;
}

juce::StringArray errors (const ProjectScan::FormatTable& table)
{
    // Two general keys, then one "unreadable" key and 13 reason keys per format: with 26 formats 2
    // + 26 * (1 + 13) = 366.
    juce::StringArray keys { "app.unclean_exit", "scan.not_written" };
    for (const auto& format : formats (table))
    {
        keys.add ("scan.unreadable." + format);
        for (const auto& reason : reasons())
            keys.add ("scan.reason." + format + "." + reason);
    }
    return keys;
}

const juce::StringArray& features()
{
    static const juce::StringArray list { "music_dna.opened", "music_dna.summary", "plugins.tab_opened",
                                          "plugins.filter_library", "plugins.filter_missing", "plugins.filter_studio",
                                          "export.ableton", "export.reaper", "export.dawproject", "export.logic",
                                          "export.flstudio" };
    return list;
}

juce::String formatOfExtension (const juce::String& extension)
{
    return formatOfExtension (ProjectScan::FormatTable::program(), extension);
}

juce::String formatOfExtension (const ProjectScan::FormatTable& table, const juce::String& extension)
{
    auto bare = extension;
    // Strips every leading dot, so "..ALS" and "als" ask the table the same question; a text of
    // dots alone asks with an empty extension.
    while (bare.startsWithChar ('.'))
        bare = bare.substring (1);
    const auto* family = table.counterOf (bare.toLowerCase().toStdString());
    return family != nullptr ? juce::String (family->key.data(), family->key.size()) : juce::String ("other");
}

// Appends the reason unchecked; the key can match one in errors() only when the reason is a word
// from reasons().
juce::String scanReason (const juce::String& extension, const juce::String& reason)
{
    return "scan.reason." + formatOfExtension (extension) + "." + reason;
}
} // namespace UsageKeys
