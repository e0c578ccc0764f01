/*
 * Composes the text report of an export: what was written, what was left out and which notices
 * arose. One function decides the lines and their order and hands them to a callback, so the
 * report returned as a string and the one written to a file share their content. Repeated notices
 * are folded into counted lines before they are handed on. A header switches the report to its
 * long form, with titled parts, totals by reason and omissions grouped by beat; without it the
 * lines follow each other untitled. Texts are translated as patterns first and get their values
 * afterwards, since the English pattern is the lookup key.
 */
#include "Export/Report/ExportReport.h"

#include "Export/Report/ReportDate.h"
#include "Export/Report/ReportPlaces.h"
#include "Export/Report/ReportText.h"
#include "Export/Run/VersionLines.h"
#include "Library/Database/QueryHelpers.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ListMark.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace tonvik
{
namespace
{
using tonvikExportRun::Format;

// An empty value still leaves a readable header line, because the translated "unknown" takes its
// place.
juce::String orUnknown (const juce::String& text)
{
    return text.isEmpty() ? TRANS ("unknown") : oneLine (text);
}

/** A header line's translation key and the placeholder of its first value. */
struct HeaderKey
{
    // The English text is both the lookup key and the fallback, so changing it here also means
    // changing the translations.
    const char* key;
    // Must occur in `key` letter for letter, and a translation must keep it: headerLine replaces
    // it, and exportReportHeaderStart cuts the line there.
    const char* firstValue;
};

// In the order of ExportReportHeaderLine. The two other forms of the source file line begin as
// its plain form does.
const HeaderKey headerKeys[] = {
    { "Project: NAME", "NAME" },
    { "Source format: FORMAT (version VERSION)", "FORMAT" },
    { "Source file: PATH", "PATH" },
    { "Source checksum: CHECKSUM (size: SIZE bytes, modified: DATE)", "CHECKSUM" },
    { "Target format: FORMAT", "FORMAT" },
    { "Target folder: PATH", "PATH" },
    { "Target file: NAME", "NAME" },
    { "Tonvik: VERSION", "VERSION" },
    { "System: SYSTEM", "SYSTEM" },
    { "Date: DATE", "DATE" },
    { "Options: OPTIONS", "OPTIONS" },
    { "Result: RESULT", "RESULT" },
};

juce::String headerLine (ExportReportHeaderLine line, const juce::String& value)
{
    // The enum value is the index, so a new header line needs its entry at the same place in both
    // lists.
    const auto& key = headerKeys[(std::size_t) line];
    // Fills the first value alone. The source format and checksum lines hold several values and
    // are put together in buildExportReportHeader.
    return withPlaceholders (juce::translate (key.key), { { key.firstValue, value } });
}

juce::String counted (const juce::String& translated, std::int64_t count)
{
    return translated.replace ("COUNT", ShownNumber::count (count));
}

/** One line of "Left out, one line each": a single item, or the beats of items that differ
    only in the beat of their place. */
struct OmittedReportLine
{
    std::string item;
    std::string reason;
    /** The whole place, or for a grouped line the place before its beat. */
    std::string place;
    // The beats as the plan's text gives them, in order of appearance; empty for a line that is
    // not grouped.
    std::vector<std::string> beats;
    // True even with a single beat, since `place` has then lost its beat and omittedLineText must
    // put the two together again.
    bool grouped = false;
};

// Separates a place from its beat in the untranslated plan text, as in "track Bass, beat 5". If
// the texts in Omitted::where change their wording, grouping stops finding beats.
const std::string beatMark = ", beat ";

// Lines keep the order in which their first entry came. The places "track Bass, beat 1" and "track
// Bass, beat 5" with the same item and reason become one line with the place "track Bass" and the
// beats "1" and "5". Entries without a beat are not merged, even when they are equal.
std::vector<OmittedReportLine> omittedLines (const std::vector<tonvikExport::Omitted>& omitted, bool grouping)
{
    std::vector<OmittedReportLine> lines;
    std::map<std::tuple<std::string, std::string, std::string>, std::size_t> groupedLines;
    for (const auto& entry : omitted)
    {
        // The last mark counts, as a track name may hold the same words: "track A, beat B, beat 3"
        // splits into "track A, beat B" and "3". The number test below keeps "track A, beat B"
        // whole.
        const auto mark = grouping ? entry.where.rfind (beatMark) : std::string::npos;
        if (mark != std::string::npos && isPlanBeatNumber (entry.where.substr (mark + beatMark.size())))
        {
            auto prefix = entry.where.substr (0, mark);
            auto beat = entry.where.substr (mark + beatMark.size());
            // The key copies the prefix, so the prefix can still be moved into the new line below.
            const auto key = std::make_tuple (entry.item, entry.reason, prefix);
            if (const auto found = groupedLines.find (key); found != groupedLines.end())
            {
                lines[found->second].beats.push_back (std::move (beat));
                continue;
            }
            // Taken before the push, the size is the index the new line will get. The map holds
            // indices because the vector may move its elements as it grows.
            groupedLines.emplace (key, lines.size());
            lines.push_back ({ entry.item, entry.reason, std::move (prefix), { std::move (beat) }, true });
            continue;
        }
        lines.push_back ({ entry.item, entry.reason, entry.where, {}, false });
    }
    return lines;
}

// Gives "ITEM | REASON @ PLACE", without the last part when there is no place. Translation waits
// until here, so omittedLines compares the plan's own texts.
juce::String omittedLineText (const OmittedReportLine& line)
{
    auto text = (line.item.empty() ? TRANS ("Unnamed track") : oneLine (reportItem (line.item))) + " | "
              + oneLine (reportReason (QueryHelpers::utf8 (line.reason)));
    const auto place = line.grouped ? reportBeatPlace (line.place, line.beats) : reportPlace (line.place);
    if (place.isNotEmpty())
        text << " @ " << oneLine (place);
    return text;
}

// Counts by the text the reader will see, so different plan reasons that come out as the same text
// share one line.
juce::StringArray reasonLines (const std::vector<tonvikExport::Omitted>& omitted)
{
    std::vector<std::pair<juce::String, std::int64_t>> counts;
    std::map<juce::String, std::size_t> indexOf;
    for (const auto& entry : omitted)
    {
        const auto reason = oneLine (reportReason (QueryHelpers::utf8 (entry.reason)));
        // emplace leaves an existing entry alone, so `found` leads to the right counter whether
        // the reason is new or not.
        const auto [found, added] = indexOf.emplace (reason, counts.size());
        if (added)
            counts.emplace_back (reason, 0);
        ++counts[found->second].second;
    }
    // Largest count first; the stable sort keeps equal counts in the order they were met. The
    // indices in `indexOf` no longer fit after this and must not be used.
    std::stable_sort (counts.begin(), counts.end(), [] (const auto& a, const auto& b) { return a.second > b.second; });

    // Counts are padded on the left to the widest one, so that the reasons line up: with 120 and 7
    // the second line starts with two blanks.
    int width = 0;
    for (const auto& entry : counts)
        width = std::max (width, ShownNumber::count (entry.second).length());
    juce::StringArray lines;
    for (const auto& [reason, count] : counts)
        lines.add (ShownNumber::count (count).paddedLeft (' ', width) + "  " + reason);
    return lines;
}

// Tries the most exact match first: the whole notice, then the part after a heading, then the
// phrases with a number in front. The order matters, because a notice with a colon returns at the
// second step and never reaches the counted phrases.
juce::String noticeText (const juce::String& notice)
{
    // A writer's notice can itself start with a heading and a colon ("FL Studio export: ...").
    if (auto whole = juce::translate (notice); whole != notice)
        return whole;
    // The heading is often a track name and stays as it is: in "Bass: MIDI channel was missing"
    // the text after the colon is what gets translated.
    if (const auto colon = notice.indexOf (": "); colon >= 0)
        return notice.substring (0, colon) + ": " + juce::translate (notice.substring (colon + 2));

    struct CountedNotice
    {
        // Begins with a blank, so that the text before it is the bare number.
        const char* phrase;
        const char* one;
        const char* many;
    };
    const CountedNotice countedNotices[] = {
        { " audio clips use a sample position assumed beyond the warp markers",
          "COUNT audio clip uses a sample position assumed beyond the warp markers",
          "COUNT audio clips use a sample position assumed beyond the warp markers" },
        { " notes with no length were written with the shortest possible length",
          "COUNT note with no length was written with the shortest possible length",
          "COUNT notes with no length were written with the shortest possible length" },
        { " very short notes were lengthened to one FL Studio tick",
          "COUNT very short note was lengthened to one FL Studio tick",
          "COUNT very short notes were lengthened to one FL Studio tick" },
    };
    for (const auto& counted : countedNotices)
        if (const auto at = notice.indexOf (counted.phrase); at >= 0)
        {
            // "3 very short notes were lengthened to one FL Studio tick" gives "3", and
            // countedText picks the form for three. A number such as "1,200" holds more than
            // digits, so it is put unchanged into the last of the forms, which a translation
            // separates with "|".
            const auto number = notice.substring (0, at);
            // Not a plain count: the last plural form, the one of larger counts.
            if (! number.containsOnly ("0123456789") || number.isEmpty())
                return juce::StringArray::fromTokens (juce::translate (counted.many), "|", {}).strings.getLast().replace ("COUNT", number);
            return countedText (number.getLargeIntValue(), counted.one, counted.many);
        }
    return juce::translate (notice);
}

/** Notices of one kind: the same text, or the same text after the place it names ("Bass: MIDI
    channel was missing..."). A kind can stand once per note, so it is one line with its count. */
struct NoticeKind
{
    // The notice after its place, which is what makes two notices the same kind. The views in this
    // struct point into the notices' own texts and must not outlive them.
    std::string_view text;
    /** The notice as given, for a kind that stands once. */
    std::string_view first;
    // Occurrences, summed over the runs; several can come from one place.
    std::size_t count = 0;
    std::vector<std::string_view> places {};
    // Counts every distinct place, while `places` stops at placesNamed; the difference is the
    // number of other places in the line.
    std::size_t placeCount = 0;
};

constexpr std::size_t placesNamed = 3;

// Folds the runs into kinds, in the order each kind first appears, and then writes one line per
// kind.
juce::StringArray noticeLines (const tonvikExport::Notices& notices)
{
    std::vector<NoticeKind> kinds;
    std::unordered_map<std::string_view, std::size_t> kindOf;
    std::set<std::pair<std::string_view, std::string_view>> placesSeen;
    for (const auto& run : notices.runs())
    {
        const std::string_view notice = run.text;
        const auto colon = notice.find (": ");
        // "Bass: MIDI channel was missing" has the place "Bass" and the text after the colon. A
        // notice without a colon is all text, and shares a kind with placed notices of that same
        // text.
        const auto text = colon == std::string_view::npos ? notice : notice.substr (colon + 2);
        const auto [found, added] = kindOf.emplace (text, kinds.size());
        if (added)
            kinds.push_back ({ text, notice });
        // Fetched after the push above, which may move the vector's elements. `count` grows by the
        // length of the run, not by one.
        auto& kind = kinds[found->second];
        kind.count += run.count;
        if (colon == std::string_view::npos)
            continue;
        const auto place = notice.substr (0, colon);
        // The text is part of the pair, so a place counts once for each kind it appears in,
        // however many runs name it.
        if (! placesSeen.emplace (text, place).second)
            continue;
        ++kind.placeCount;
        if (kind.places.size() < placesNamed)
            kind.places.push_back (place);
    }

    juce::StringArray lines;
    for (const auto& kind : kinds)
    {
        // A notice that came once keeps its place in front and needs no count.
        if (kind.count == 1)
        {
            lines.add (oneLine (noticeText (QueryHelpers::utf8 (std::string (kind.first)))));
            continue;
        }
        const auto count = ShownNumber::count ((std::int64_t) kind.count);
        // No place was named, so the line gives the count alone.
        if (kind.places.empty())
        {
            lines.add (oneLine (withPlaceholders (TRANS ("NOTICE (COUNT times)"),
                                                  { { "NOTICE", noticeText (QueryHelpers::utf8 (std::string (kind.text))) },
                                                    { "COUNT", count } })));
            continue;
        }
        juce::StringArray places;
        for (const auto place : kind.places)
            places.add (QueryHelpers::utf8 (std::string (place)));
        // With nine occurrences in five places, three places are named and `more` is 2. The plural
        // form follows this number, not the nine.
        const auto more = kind.placeCount - kind.places.size();
        const auto pattern = more > 0 ? CountedText::form ((std::int64_t) more, "NOTICE (COUNT times, in PLACES and MORE other place)",
                                                           "NOTICE (COUNT times, in PLACES and MORE other places)")
                                      : TRANS ("NOTICE (COUNT times, in PLACES)");
        lines.add (oneLine (withPlaceholders (pattern, { { "NOTICE", juce::translate (QueryHelpers::utf8 (std::string (kind.text))) },
                                                         { "COUNT", count },
                                                         { "PLACES", ListMark::joined (places) },
                                                         { "MORE", ShownNumber::count ((std::int64_t) more) } })));
    }
    return lines;
}

/** The plugins carried over, "NAME (track TRACK)" each; empty when any of them cannot be
    named, so that a partial list never passes for a complete one. */
juce::StringArray includedPlugins (const tonvikExport::Plan& plan, const std::vector<tonvikExport::Omitted>& omitted)
{
    // Some devices could not be carried into the plan's states, so the list could not be complete.
    if (plan.omittedPluginDevices > 0)
        return {};

    // Markers first, so that a device or track name holding NAME or TRACK is not replaced again.
    const juce::String nameMark ("\x01" "n\x01"), trackMark ("\x01" "t\x01");
    const auto pattern = TRANS ("NAME (track TRACK)").replace ("NAME", nameMark).replace ("TRACK", trackMark);

    juce::StringArray entries;
    for (const auto& state : plan.pluginStates)
    {
        // A reason marks a state that is not carried over. It is passed by, whereas a carried
        // state without a device or track name empties the whole list.
        if (! state.reason.empty())
            continue;
        if (state.deviceName.empty())
            return {};
        const auto track = std::find_if (plan.tracks.begin(), plan.tracks.end(),
                                         [&] (const tonvikExport::Track& t) { return t.id == state.trackKey; });
        if (track == plan.tracks.end() || track->name.empty())
            return {};

        // Has to match the wording of Omitted::where for a plugin. An omission that names no place
        // counts against the plugin of that name on every track.
        const auto trackPlace = "track " + track->name;
        const bool left = std::any_of (omitted.begin(), omitted.end(), [&] (const tonvikExport::Omitted& o)
        {
            return o.item == state.deviceName && (o.where.empty() || o.where == trackPlace);
        });
        if (left)
            continue;
        entries.add (pattern.replace (nameMark, oneLine (QueryHelpers::utf8 (state.deviceName))).replace (trackMark, oneLine (QueryHelpers::utf8 (track->name))));
    }
    return entries;
}
} // namespace

juce::String buildExportReportHeader (const ExportReportHeaderInfo& header, juce::Time now)
{
    using Line = ExportReportHeaderLine;
    // The file is not looked up here: `sourceFileExists` decides the wording. With no path at all,
    // the line makes no claim about whether the file exists.
    const auto sourceFile = header.sourceFile.isEmpty()       ? headerLine (Line::sourceFile, TRANS ("unknown"))
                            : header.sourceFileExists ? withPlaceholders (TRANS ("Source file: PATH (exists on this computer)"),
                                                                          { { "PATH", oneLine (header.sourceFile) } })
                                                      : withPlaceholders (TRANS ("Source file: PATH (not found on this computer)"),
                                                                          { { "PATH", oneLine (header.sourceFile) } });
    const auto sourceFormat = withPlaceholders (TRANS ("Source format: FORMAT (version VERSION)"),
                                                { { "FORMAT", orUnknown (juce::translate (header.sourceFormat)) },
                                                  { "VERSION", orUnknown (header.sourceVersion) } });
    const auto checksum = withPlaceholders (TRANS ("Source checksum: CHECKSUM (size: SIZE bytes, modified: DATE)"),
                                            { { "CHECKSUM", orUnknown (header.sourceChecksum) },
                                              { "SIZE", orUnknown (header.sourceSize) },
                                              { "DATE", orUnknown (header.sourceModified) } });

    juce::String text;
    // The order here is that of ExportReportHeaderLine. Each line ends in a line feed, the last
    // included, which eachReportLine counts on when it cuts the final character.
    text << headerLine (Line::project, orUnknown (header.project)) << "\n"
         << sourceFormat << "\n"
         << sourceFile << "\n"
         << checksum << "\n"
         << headerLine (Line::targetFormat, orUnknown (juce::translate (header.targetFormat))) << "\n"
         << headerLine (Line::targetFolder, orUnknown (header.targetFolder)) << "\n"
         << headerLine (Line::targetFile, orUnknown (header.targetFile)) << "\n"
         << headerLine (Line::tonvik, orUnknown (tonvikVersionLine())) << "\n"
         << headerLine (Line::system, orUnknown (shownSystemLine())) << "\n"
         << headerLine (Line::date, orUnknown (reportDateTime (now))) << "\n"
         << headerLine (Line::options, orUnknown (header.options)) << "\n"
         << headerLine (Line::result, orUnknown (juce::translate (header.result))) << "\n";
    return text;
}

// Gives the part of a header line before its first value, in `language` and not in the current
// one: "Project: " for the project line in English.
juce::String exportReportHeaderStart (ExportReportHeaderLine line, const ReportLanguage& language)
{
    const auto& key = headerKeys[(std::size_t) line];
    // The search must respect case. Otherwise "Source format: FORMAT" would be cut at its own word
    // "format" and leave just "Source ".
    return language.translate (key.key).upToFirstOccurrenceOf (key.firstValue, false, false);
}

namespace
{
/** Hands each line of the report, without its line end, to `add` in order, with the number of
    times it stands there in a row (the same line given twice may also come as two calls). */
void eachReportLine (Format format, bool pluginSource, const tonvikExportRun::Result& result, std::int32_t pluginsIncluded,
                     std::int32_t pluginsOmitted, const tonvikExport::Plan& plan,
                     const std::vector<tonvikExport::Omitted>& omitted, const std::optional<ExportReportHeaderInfo>& header,
                     const std::function<void (std::string_view, std::size_t)>& add)
{
    // The view points into the string's own bytes and is valid during the call, so `add` has to
    // copy what it keeps.
    const auto line = [&add] (const juce::String& text) { add ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }, 1); };
    const auto lines = [&line] (const juce::StringArray& texts)
    {
        for (const auto& text : texts)
            line (text);
    };

    line (TRANS ("Tonvik export report"));
    if (header.has_value())
    {
        juce::StringArray headerLines;
        // The final line feed is dropped because addLines would take it as the start of one more,
        // empty line.
        headerLines.addLines (buildExportReportHeader (*header).dropLastCharacters (1));
        lines (headerLines);
        line ({});
        line (TRANS ("Summary"));
    }
    else if (format == Format::flStudio)
        line (TRANS ("Export format: FL Studio project"));
    else if (format == Format::logicPro)
        line (TRANS ("Export format: Logic Pro project"));

    line (counted (TRANS ("Written items: COUNT"), result.writtenItems));
    line (counted (TRANS ("Items omitted: COUNT"), result.omittedItems));

    // Logic Pro takes no plugins, so its written items are notes and audio clips only.
    const std::int64_t pluginFigure = format == Format::logicPro ? 0 : pluginsIncluded;
    // The breakdown appears only when its parts add up to the total: 40 notes, 2 audio clips and 1
    // plugin are listed for 43 written items, but not for 44. A negative figure drops it as well.
    if (pluginFigure >= 0 && result.notesWritten >= 0 && result.audioClipsWritten >= 0
        && pluginFigure + result.notesWritten + result.audioClipsWritten == (std::int64_t) result.writtenItems)
    {
        if (result.notesWritten != 0)
            line (counted (TRANS ("Notes: COUNT"), result.notesWritten));
        if (result.audioClipsWritten > 0)
            line (counted (TRANS ("Audio clips: COUNT"), result.audioClipsWritten));
        // With a header and a plugin source, "Plugins included" below gives this figure already.
        if (pluginFigure != 0 && ! (header.has_value() && pluginSource))
            line (counted (TRANS ("Plugins: COUNT"), pluginFigure));
    }

    if (pluginSource)
    {
        line (counted (TRANS ("Plugins included: COUNT"), pluginsIncluded));
        line (counted (TRANS ("Plugins omitted: COUNT"), pluginsOmitted));
        const auto entries = includedPlugins (plan, omitted);
        // The names are a second source for the same number. If they do not match the count, as
        // when includedPlugins gave up and returned nothing, the count stands alone.
        if (entries.size() == pluginsIncluded)
            for (const auto& entry : entries)
                line ("  " + entry);
    }
    else
    {
        line (TRANS ("Tracks arrive without instruments or plugins"));
        if (pluginsOmitted > 0)
            line (counted (TRANS ("Plugins omitted: COUNT"), pluginsOmitted));
    }

    if (format == Format::reaper || format == Format::logicPro || format == Format::flStudio)
    {
        // A track that lacks both values counts once. Such a track still gets a level line in
        // REAPER when one of the two is known, with the default in place of the other.
        const auto defaults = std::count_if (plan.tracks.begin(), plan.tracks.end(), [] (const tonvikExport::Track& t)
                                             { return ! t.volume.has_value() || ! t.pan.has_value(); });
        if (defaults > 0)
            line (format == Format::flStudio
                      ? countedText (defaults, "COUNT FL Studio track kept its default volume or pan because the value is unknown",
                                     "COUNT FL Studio tracks kept their default volume or pan because the value is unknown")
                  : format == Format::reaper
                      ? countedText (defaults, "COUNT REAPER track kept its default volume or pan because the value is unknown",
                                     "COUNT REAPER tracks kept their default volume or pan because the value is unknown")
                      : countedText (defaults, "COUNT Logic track kept its default volume or pan because the value is unknown",
                                     "COUNT Logic tracks kept their default volume or pan because the value is unknown"));
    }

    if (format == Format::abletonLiveSet || format == Format::reaper)
    {
        // Counts plugins that were carried over but have no known on or off state; those with a
        // reason were not written and do not belong here.
        const auto enabled = std::count_if (plan.pluginStates.begin(), plan.pluginStates.end(), [] (const ExportPluginState& s)
                                            { return s.reason.empty() && ! s.enabled.has_value(); });
        if (enabled > 0)
            line (format == Format::abletonLiveSet
                      ? countedText (enabled, "COUNT Ableton plugin was enabled because its state is unknown",
                                     "COUNT Ableton plugins were enabled because their state is unknown")
                      : countedText (enabled, "COUNT REAPER plugin was enabled because its state is unknown",
                                     "COUNT REAPER plugins were enabled because their state is unknown"));
    }

    if (header.has_value() && ! omitted.empty())
    {
        line ({});
        line (TRANS ("Left out by reason"));
        lines (reasonLines (omitted));
    }

    if (header.has_value() && ! plan.notices.empty())
    {
        line ({});
        line (TRANS ("Notices"));
    }
    // Notices are listed with or without a header; the header adds just the title and the blank
    // line above.
    for (const auto& notice : noticeLines (plan.notices))
        line (notice);

    if (header.has_value() && ! omitted.empty())
    {
        line ({});
        line (TRANS ("Left out, one line each"));
    }
    // Beats are grouped in the long form alone. Without a header each omission keeps its own line
    // and its full place.
    for (const auto& omittedLine : omittedLines (omitted, header.has_value()))
        line (omittedLineText (omittedLine));
}
} // namespace

juce::String buildDawExportReport (Format format, bool pluginSource, const tonvikExportRun::Result& result,
                                   std::int32_t pluginsIncluded, std::int32_t pluginsOmitted, const tonvikExport::Plan& plan,
                                   const std::vector<tonvikExport::Omitted>& omitted,
                                   const std::optional<ExportReportHeaderInfo>& header)
{
    std::string text;
    eachReportLine (format, pluginSource, result, pluginsIncluded, pluginsOmitted, plan, omitted, header,
                    [&text] (std::string_view line, std::size_t times)
                    {
                        // Honours the repeat count of the callback, although eachReportLine
                        // currently hands over each line with a count of one.
                        for (std::size_t i = 0; i < times; ++i)
                        {
                            text.append (line);
                            text += '\n';
                        }
                    });
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

// Must be given the same arguments as buildDawExportReport to produce the same lines, since both
// leave the content to eachReportLine.
bool writeDawExportReport (const juce::File& file, Format format, bool pluginSource, const tonvikExportRun::Result& result,
                           std::int32_t pluginsIncluded, std::int32_t pluginsOmitted, const tonvikExport::Plan& plan,
                           const std::vector<tonvikExport::Omitted>& omitted,
                           const std::optional<ExportReportHeaderInfo>& header, ExportFile::Failure* failure)
{
    // Made straight into the file's bytes: a report of a line per note is megabytes, and joining
    // its lines into one text first, then converting that, cost more than the writer of the
    // project itself.
    ReportFileBytes bytes;
    // Room for a line per omitted item, so the text is not copied on its way to megabytes.
    bytes.reserve (64 * (omitted.size() + 64));
    eachReportLine (format, pluginSource, result, pluginsIncluded, pluginsOmitted, plan, omitted, header,
                    [&bytes] (std::string_view line, std::size_t times) { bytes.addLine (line, times); });
    // The result tells whether the file was written, and `failure` is handed on for the details.
    return bytes.writeTo (file, failure);
}
} // namespace tonvik
