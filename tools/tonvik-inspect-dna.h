// tonvik-inspect --dna: the Music DNA figures of a library, read as the loader reads them.
#pragma once

#include "Core/Data/JsonReader.h"
#include "Core/Bytes/NumberText.h"
#include "MusicDna/DnaLoader.h"

#include <iostream>
#include <limits>
#include <string>

namespace inspectdna
{
// Gives the JSON word null when shortestNumberText yields no text, so the key keeps its place and
// the line stays valid JSON.
inline std::string number (double value)
{
    return tonvik::shortestNumberText (value, true).value_or ("null");
}

// The result goes straight after a colon or comma, so it has to carry its own quotes; callers must
// not add any around it.
inline std::string text (const std::string& bytes)
{
    return tonvik::jsonString (bytes);
}

// Joins what write returns for each item, in the order of the container, without escaping it, so
// write must return finished JSON. An empty container gives "[]".
template <typename Items, typename Write>
std::string list (const Items& items, Write&& write)
{
    std::string out = "[";
    for (const auto& item : items)
    {
        // A length of 1 means that only the bracket is there, so the first item gets no comma. For
        // 3, 0 and 5 the text grows from "[" to "[3", "[3,0" and "[3,0,5]". This relies on write
        // returning at least one character.
        if (out.size() > 1)
            out += ',';
        out += write (item);
    }
    return out + "]";
}

// The one shape for a label with its count, shared by countList and by the pairs in choices and
// figuresJson, so a change here alters all of those lists.
inline std::string counted (const std::string& label, std::uint64_t count)
{
    return "{\"label\":" + text (label) + ",\"count\":" + std::to_string (count) + "}";
}

// Also handed to list by name, for dawsPerPeriod, which yields an array of arrays. Functions
// passed that way must not be overloaded in this namespace, or the type of write could not be
// deduced.
inline std::string countList (const std::vector<DnaCount>& counts)
{
    return list (counts, [] (const DnaCount& c) { return counted (c.label, c.count); });
}

inline std::string period (const tonvik::DnaPeriod& p)
{
    return "{\"first\":" + std::to_string (p.first) + ",\"last\":" + std::to_string (p.last) + "}";
}

// card puts these words between quotes by hand, without text, so they must stay free of quotes and
// backslashes.
inline std::string trendWord (tonvik::DnaTrendKind kind)
{
    switch (kind)
    {
        case tonvik::DnaTrendKind::stable: return "stable";
        case tonvik::DnaTrendKind::rising: return "rising";
        case tonvik::DnaTrendKind::falling: return "falling";
        case tonvik::DnaTrendKind::unclear: return "unclear";
        // Leaves the switch and shares the final return, which also catches a value that has no
        // case. Without a default label, compilers can warn when a new kind is missing here.
        case tonvik::DnaTrendKind::none: break;
    }
    return "none";
}

inline std::string card (const DnaCardFigures& c)
{
    // Stays the bare word null when the card has no spread, so a reader can tell a missing spread
    // from one whose figures are zero.
    std::string spread = "null";
    if (c.spread)
    {
        const auto& s = *c.spread;
        spread = "{\"lowest\":" + number (s.lowest) + ",\"lowerQuartile\":" + number (s.lowerQuartile) + ",\"median\":"
               + number (s.median) + ",\"upperQuartile\":" + number (s.upperQuartile) + ",\"highest\":" + number (s.highest)
               + ",\"low\":" + number (s.low) + ",\"high\":" + number (s.high) + "}";
    }
    return "{\"count\":" + std::to_string (c.count) + ",\"figure\":" + number (c.figure) + ",\"spread\":" + spread
         + ",\"trend\":\"" + trendWord (c.trend.kind) + "\"}";
}

inline std::string distributions (const DnaDistributions& d)
{
    // The numbers of versionBuckets and months are written bare in container order, so their
    // position is all that identifies them. The ternaries need their parentheses because + binds
    // tighter than the question mark.
    return "{\"timeSignatures\":" + countList (d.timeSignatures) + ",\"noTimeSignature\":" + std::to_string (d.noTimeSignature)
         + ",\"changingTimeSignature\":" + std::to_string (d.changingTimeSignature) + ",\"sounds\":" + countList (d.sounds)
         + ",\"samplesWithoutFullPath\":" + std::to_string (d.samplesWithoutFullPath)
         + ",\"dawsPerPeriod\":" + list (d.dawsPerPeriod, countList) + ",\"daws\":" + countList (d.daws)
         + ",\"versionBuckets\":" + list (d.versionBuckets, [] (std::uint64_t n) { return std::to_string (n); })
         + ",\"months\":" + list (d.months, [] (std::uint64_t n) { return std::to_string (n); })
         + ",\"monthsKnown\":" + (d.monthsKnown ? "true" : "false") + ",\"versionDates\":" + std::to_string (d.versionDates)
         + ",\"datesBunched\":" + (d.datesBunched ? "true" : "false") + "}";
}

inline std::string deviceCard (const DnaDeviceBars& bars)
{
    const auto row = [] (const DnaDeviceBars::Row& r)
    {
        return "{\"name\":" + text (r.name) + ",\"count\":" + std::to_string (r.count) + ",\"perPeriod\":"
             + list (r.perPeriod, [] (std::uint64_t n) { return std::to_string (n); }) + "}";
    };
    // Captures row by reference, which holds because both lambdas are used only while this
    // function runs.
    const auto section = [&] (const DnaDeviceBars::Section& s)
    {
        return "{\"name\":" + text (s.name) + ",\"rows\":" + list (s.rows, row) + "}";
    };
    return "{\"title\":" + text (bars.title) + ",\"top\":" + text (bars.top) + ",\"topSongs\":" + std::to_string (bars.topSongs)
         + ",\"readableSongs\":" + std::to_string (bars.readableSongs) + ",\"next\":" + list (bars.next, text)
         + ",\"sections\":" + list (bars.sections, section) + "}";
}

inline std::string choices (const DnaFilterChoices& c)
{
    const auto pair = [] (const auto& p) { return counted (p.first, p.second); };
    // Years get a writer of their own because counted would pass the key through text, while a
    // year is written as a number: 2021 with 4 gives {"year":2021,"count":4}.
    const auto year = [] (const auto& y)
    {
        return "{\"year\":" + std::to_string (y.first) + ",\"count\":" + std::to_string (y.second) + "}";
    };
    return "{\"daws\":" + list (c.daws, pair) + ",\"folders\":" + list (c.folderSongs, pair) + ",\"years\":"
         + list (c.years, year) + ",\"periods\":" + list (c.periods, period) + "}";
}

inline std::string songYear (const DnaSongYearRow& row)
{
    // kind is written as its plain number, not as a word like the trend in card, so renumbering
    // the kinds changes the output.
    return "{\"name\":" + text (row.name) + ",\"folder\":" + text (row.folder) + ",\"daw\":" + text (row.daw)
         + ",\"year\":" + std::to_string (row.year.year) + ",\"kind\":" + std::to_string (row.year.kind)
         + ",\"fileYear\":" + std::to_string (row.fileYear) + ",\"versionUids\":" + list (row.versionUids, text) + "}";
}

inline std::string figuresJson (const DnaFigures& f)
{
    // Nests the helpers' objects into one text without line breaks, which keeps the output to a
    // single line. Fields that lie flat in DnaFigures are grouped here: four cards under "cards",
    // and songsWithoutDevices with deviceBars under "devices".
    return "{\"projects\":" + std::to_string (f.projectCount) + ",\"songs\":" + std::to_string (f.songCount)
         + ",\"foreignLookingSongs\":" + std::to_string (f.foreignLookingSongs) + ",\"excludedProjects\":"
         + std::to_string (f.excludedProjects) + ",\"datedSongs\":" + std::to_string (f.datedSongs) + ",\"plausibleSongs\":"
         + std::to_string (f.plausibleSongs) + ",\"unsureSongs\":" + std::to_string (f.unsureSongs)
         + ",\"undatedFilteredOut\":" + std::to_string (f.undatedFilteredOut) + ",\"periods\":" + list (f.periods, period)
         + ",\"cards\":{\"tempo\":" + card (f.tempo) + ",\"minor\":" + card (f.minor) + ",\"tracks\":" + card (f.tracks)
         + ",\"density\":" + card (f.density) + "},\"commonKeys\":"
         + list (f.commonKeys, [] (const auto& k) { return counted (k.first, k.second); })
         + ",\"multiVersionSongs\":" + std::to_string (f.multiVersionSongs) + ",\"medianVersions\":" + number (f.medianVersions)
         + ",\"medianVersionDays\":" + number (f.medianVersionDays) + ",\"distributions\":" + distributions (f.distributions)
         + ",\"devices\":{\"songsWithoutDevices\":" + std::to_string (f.songsWithoutDevices) + ",\"cards\":"
         + list (f.deviceBars, deviceCard) + "},\"choices\":" + choices (f.choices) + ",\"songYears\":" + list (f.songYears, songYear)
         + "}";
}

/** The filter of the JSON object with the keys "daws", "folders" (arrays of texts),
    "favoritesOnly" (true or false), "fromYear" and "toYear" (whole numbers or null), or the
    reason it is not one. */
inline std::string filterOf (const std::string& json, DnaFilter& filter)
{
    // Fills the filter while reading, so an error can leave it half set: with a good "daws"
    // followed by a bad "fromYear", the daws are already in. Use the filter only when the returned
    // text is empty. Keys that are left out do not touch their fields.
    const auto read = tonvik::readJson (json.data(), json.size());
    if (! read.value)
        return "filter: " + read.error;
    if (read.value->kind != tonvik::JsonValue::Kind::object)
        return "filter: not an object";
    for (const auto& [key, value] : read.value->members)
    {
        if (key == "daws" || key == "folders")
        {
            // The reference matters: the inserts below must reach the filter's own set, not a copy
            // of it.
            auto& set = key == "daws" ? filter.daws : filter.folders;
            if (value.kind != tonvik::JsonValue::Kind::array)
                return "filter: " + key + " is not an array";
            for (const auto& item : value.items)
            {
                const auto* itemText = tonvik::jsonString (&item);
                if (itemText == nullptr)
                    return "filter: " + key + " holds a value that is not a text";
                set.insert (*itemText);
            }
        }
        else if (key == "favoritesOnly")
        {
            // The test below asks whether there is a boolean at all, not whether it is true, so a
            // plain false passes and is stored.
            const auto flag = tonvik::jsonBool (&value);
            if (! flag)
                return "filter: favoritesOnly is not true or false";
            filter.favoritesOnly = *flag;
        }
        else if (key == "fromYear" || key == "toYear")
        {
            auto& year = key == "fromYear" ? filter.fromYear : filter.toYear;
            // A null leaves the year as the caller passed it, the same as leaving out the key.
            if (value.kind == tonvik::JsonValue::Kind::null)
                continue;
            const auto whole = tonvik::jsonInteger (&value);
            using Limits = std::numeric_limits<std::int32_t>;
            // Checked before the cast, which would turn a larger number into a different year:
            // 2147483648 is one above the maximum and is refused, 2147483647 is still accepted.
            if (! whole || *whole < Limits::min() || *whole > Limits::max())
                return "filter: " + key + " is not a year";
            year = (std::int32_t) *whole;
        }
        else
            return "filter: unknown key " + key;
    }
    return {};
}

/** Prints the figures as one JSON line, or the error text; 0, 1 for a library that could not
    be read, 2 for a filter that is not one. */
inline int printFigures (const juce::File& library, const std::string& filterJson)
{
    DnaFilter filter;
    // An empty argument is read as an empty object, which leaves the default filter unchanged,
    // instead of being handed to the JSON reader.
    if (const auto problem = filterOf (filterJson.empty() ? "{}" : filterJson, filter); ! problem.empty())
    {
        std::cerr << problem << '\n';
        return 2;
    }

    // Starts as failure and becomes 0 only after the figures are printed, so a callback with null
    // figures, or none at all, ends in 1.
    int status = 1;
    // The callback writes to the local status by reference, and status is returned right after
    // load, so the callback has to run before load returns.
    DnaLoader loader (library, [&] (std::int32_t, std::shared_ptr<const DnaFigures> figures, juce::String error)
    {
        if (figures == nullptr)
        {
            // Errors go to the error stream, so standard output carries nothing but the JSON line.
            std::cerr << error << '\n';
            return;
        }
        std::cout << figuresJson (*figures) << '\n';
        status = 0;
    }, true);
    loader.load (1, filter);
    return status;
}
} // namespace inspectdna
