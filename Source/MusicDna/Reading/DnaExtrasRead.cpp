/*
 * Collects per song what a description adds: arrangement length, sections, instrument labels and
 * track counts. readDnaExtras maps project ids to positions in the song list, then runs its
 * queries over all ids at once and routes each row through that map to its record. Clips and
 * markers are gathered in work records first and judged only after their query has ended, because
 * one bad clip or untimed marker can change the verdict for the whole song; labels and track
 * counts go straight into the result. Bars come from dnaBarsOf, which parses the time signature
 * leniently.
 */
#include "MusicDna/Reading/DnaExtrasRead.h"

#include "Core/Bytes/NumberText.h"
#include "Library/Database/QueryHelpers.h"
#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaSections.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace
{
/** Prepares the statement and hands every row to `onRow`; "" when it ran to its end. */
template <typename OnRow>
juce::String eachRow (TonvikDatabase& database, const std::string& sql, OnRow&& onRow)
{
    TonvikDatabase::Statement statement (database, juce::String (sql));
    // The error is read from the connection because a failed prepare leaves no statement to ask.
    if (statement.stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (statement.stmt, [&] { onRow (statement.stmt); });
}

/** A stored number text; none for NULL or a text that is no finite number. */
std::optional<double> number (sqlite3_stmt* stmt, int column)
{
    if (TonvikRead::isNull (stmt, column))
        return std::nullopt;
    return tonvik::readFiniteDouble (QueryHelpers::bytes (stmt, column));
}

/** The leading decimal integer of a text, as strtol reads it (blanks and a sign first, 0
    without digits), held within 32 bits. */
std::int64_t leadingInteger (std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    std::int64_t value = 0;
    // Clamping after each digit keeps the product far below the 64-bit limit however long the text
    // is; "99999999999" ends at 2147483647.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<std::int64_t> (value * 10 + (text[at] - '0'), std::numeric_limits<std::int32_t>::max());
    return negative ? -value : value;
}

/** The markers of one project as the section reading needs them. */
struct MarkerWork
{
    std::vector<DnaSections::Marker> timed;

    /** 0 every marker is timed; 1 an untimed marker names no section; 2 an untimed one names
        a section. */
    int untimed = 0;
};

struct LengthWork
{
    // The latest clip end in beats, counted from position 0, so silence before the first clip is
    // part of the length.
    double end = 0;
    bool hasClips = false;
    // Set by a single clip without usable beat times; it voids the length of the whole song.
    bool unusable = false;
};
} // namespace

std::optional<double> dnaBarsOf (double beats, std::string_view timeSignature)
{
    const auto slash = timeSignature.find ('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const auto numerator = leadingInteger (timeSignature.substr (0, slash));
    const auto denominator = leadingInteger (timeSignature.substr (slash + 1));
    if (numerator <= 0 || denominator <= 0)
        return std::nullopt;
    // A bar of 6/8 holds 6 * 4 / 8 = 3 quarter notes, so 12 beats give 4 bars.
    return beats / ((double) numerator * 4.0 / (double) denominator);
}

juce::String readDnaExtras (TonvikDatabase& database, const std::vector<DnaSongRef>& songs, std::vector<DnaSongExtras>& extras,
                            const std::function<bool()>& cancelled)
{
    // Sized up front, so extras matches songs index by index even after a failure or a cancel.
    extras.assign (songs.size(), DnaSongExtras {});
    if (songs.empty())
        return {};

    std::unordered_map<std::int64_t, std::size_t> songOf;
    std::string list = "(";
    for (std::size_t i = 0; i < songs.size(); ++i)
    {
        // The first song of an id keeps it.
        songOf.emplace (songs[i].projectId, i);
        if (i > 0)
            list += ',';
        // Ids are integers, so they go into the SQL as text without quoting: 7 and 12 give
        // "(7,12)".
        list += std::to_string (songs[i].projectId);
    }
    list += ')';

    const auto songAt = [&] (sqlite3_stmt* stmt) -> std::optional<std::size_t>
    {
        // Column 0 must be the project id in every query that uses this.
        const auto found = songOf.find (sqlite3_column_int64 (stmt, 0));
        return found == songOf.end() ? std::nullopt : std::optional<std::size_t> (found->second);
    };

    return readInOneState (database, [&]() -> juce::String
    {
        std::vector<LengthWork> lengths (songs.size());
        auto error = eachRow (database, "SELECT project_id,time,duration,time_unit FROM clips WHERE placement='arrangement' "
                                        "AND project_id IN " + list,
                              [&] (sqlite3_stmt* stmt)
                              {
                                  const auto song = songAt (stmt);
                                  if (! song)
                                      return;
                                  auto& length = lengths[*song];
                                  length.hasClips = true;
                                  const auto time = number (stmt, 1);
                                  const auto duration = number (stmt, 2);
                                  // A clip at beat 8 lasting 16 moves the end to 24; a missing
                                  // number, a negative duration or another unit makes the song's
                                  // length unusable.
                                  if (time && duration && *duration >= 0.0 && QueryHelpers::bytes (stmt, 3) == "beats")
                                      length.end = std::max (length.end, *time + *duration);
                                  else
                                      length.unusable = true;
                              });
        // Leaving before the evaluation keeps a clip list cut off by an error from giving too
        // short a length; on a cancel the returned error is empty.
        if (error.isNotEmpty() || cancelled())
            return error;
        for (std::size_t i = 0; i < songs.size(); ++i)
            if (lengths[i].hasClips && ! lengths[i].unusable)
                extras[i].bars = dnaBarsOf (lengths[i].end, songs[i].timeSignature);

        std::vector<MarkerWork> markers (songs.size());
        error = eachRow (database, "SELECT project_id,time,name FROM markers WHERE project_id IN " + list,
                         [&] (sqlite3_stmt* stmt)
                         {
                             const auto song = songAt (stmt);
                             if (! song)
                                 return;
                             extras[*song].hasMarkers = true;
                             auto name = QueryHelpers::bytes (stmt, 2);
                             auto& work = markers[*song];
                             // The name is moved only in the timed branch; the others still read
                             // it. Without a time, a marker naming a section sets 2, and the
                             // maximum below keeps a later one without a section from lowering it
                             // to 1.
                             if (const auto time = number (stmt, 1))
                                 work.timed.emplace_back (*time, std::move (name));
                             else if (! DnaSections::sectionOf (name).empty())
                                 work.untimed = 2;
                             else
                                 work.untimed = std::max (work.untimed, 1);
                         });
        if (error.isNotEmpty() || cancelled())
            return error;
        for (std::size_t i = 0; i < songs.size(); ++i)
        {
            auto sequence = DnaSections::sequenceOf (std::move (markers[i].timed));
            auto& song = extras[i];
            // An untimed section name proves that sections exist, although it cannot be placed in
            // the order.
            song.hasSections = sequence.hasSections || markers[i].untimed == 2;
            song.sectionsUnclear = sequence.conflicting;
            song.sections = std::move (sequence.sections);
            // An untimed marker could stand anywhere between the sections.
            if (markers[i].untimed != 0 && song.hasSections)
            {
                song.sectionsUnclear = true;
                song.sections.clear();
            }
        }

        // Labels come from clips of every placement, unlike the length, which uses arrangement
        // clips only. Grouping drops repeats in the database, so a label on 500 clips of a project
        // yields one row.
        error = eachRow (database, "SELECT c.project_id,l.label FROM clip_labels l JOIN clips c ON c.id=l.clip_id "
                                   "WHERE c.project_id IN " + list + " GROUP BY c.project_id,l.label",
                         [&] (sqlite3_stmt* stmt)
                         {
                             if (const auto song = songAt (stmt))
                                 extras[*song].labels.insert (QueryHelpers::bytes (stmt, 1));
                         });
        if (error.isNotEmpty() || cancelled())
            return error;

        return eachRow (database, "SELECT project_id,content_type FROM tracks WHERE project_id IN " + list,
                        [&] (sqlite3_stmt* stmt)
                        {
                            const auto song = songAt (stmt);
                            if (! song)
                                return;
                            const auto type = QueryHelpers::bytes (stmt, 1);
                            // A type containing "tracks" is skipped even when it also lists notes
                            // or audio.
                            if (type.find ("tracks") != std::string::npos)
                                return;
                            const bool notes = type.find ("notes") != std::string::npos;
                            const bool audio = type.find ("audio") != std::string::npos;
                            // Mixed content counts in neither total: "audio notes" is left out, as
                            // is a type with neither word.
                            if (notes && ! audio)
                                ++extras[*song].noteTracks;
                            else if (audio && ! notes)
                                ++extras[*song].audioTracks;
                        });
    });
}
