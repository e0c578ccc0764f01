/*
 * Finds the places where music or a sample occurs, and finds clips again from a stored place. The
 * two public occurrence loads only choose arguments for one shared body, which picks the SQL form,
 * binds its parameters and works out each row's bar while reading. Resolving a stored place is a
 * separate exact match that needs no bar.
 */
#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include "Core/Music/Bars.h"
#include "Core/Music/Ticks.h"
#include "Library/Database/CurrentCalcVersion.h"
#include "Library/Queries/QueriesOccurrenceSql.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Database/StatementBind.h"

#include <sqlite3.h>

namespace TonvikStudioQueries
{
namespace
{
    using QueryHelpers::bytes;

    /** The 1-based bar an arrangement clip in beats starts in, shifted by the bar offset. */
    std::optional<std::int64_t> barOf (const Occurrence& place, const std::string& numerator, const std::string& denominator,
                                       bool signatureAutomated, std::int32_t barOffset)
    {
        // The remaining steps read the time as beats and assume one bar length throughout, so
        // other units and automated signatures end here.
        if (place.placement != "arrangement" || signatureAutomated || place.timeUnit != "beats")
            return std::nullopt;

        const auto barTicks = tonvik::barLength (numerator, denominator);
        const auto start = tonvik::beatsToTicks (place.time);
        if (! barTicks.known || ! start.known)
            return std::nullopt;
        // In 4/4, a start at beat 8 lies in bar 3, and an offset of 2 makes that 5. The check for
        // 0 or less comes before the offset is added, so a negative offset can still give a result
        // below 1.
        const auto bar = tonvik::barAt (start.value, barTicks.value);
        if (! bar.known || bar.value.number <= 0)
            return std::nullopt;
        return bar.value.number + barOffset;
    }
} // namespace

juce::String loadOccurrences (TonvikDatabase& database, const std::string& fingerprint, std::int64_t clipId,
                              std::vector<Occurrence>& occurrences)
{
    return loadOccurrenceRows (database, fingerprint, clipId, {}, occurrences);
}

juce::String loadAudioOccurrences (TonvikDatabase& database, const std::string& sampleKey, std::vector<Occurrence>& occurrences)
{
    return loadOccurrenceRows (database, {}, 0, sampleKey, occurrences);
}

juce::String loadOccurrenceRows (TonvikDatabase& database, const std::string& fingerprint, std::int64_t clipId,
                                 const std::string& sampleKey, std::vector<Occurrence>& occurrences)
{
    occurrences.clear();

    // A sample key takes precedence over the fingerprint. The two loads above fill only one side,
    // so the forms do not mix.
    const bool audio = ! sampleKey.empty();
    TonvikDatabase::Statement statement (database, TonvikQueries::occurrenceSql (audio, clipId > 0));
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;

    StatementBind::text (stmt, 1, audio ? sampleKey : fingerprint);
    // Only the note form gets parameters 2 and 3; the version limits fingerprint matches to the
    // current calculation.
    if (! audio)
    {
        sqlite3_bind_int64 (stmt, 2, clipId);
        sqlite3_bind_int (stmt, 3, currentCalcVersion ("fingerabdruck"));
    }

    return QueryHelpers::eachRow (stmt, [&]
    {
        Occurrence place;
        place.clipId = sqlite3_column_int64 (stmt, 0);
        place.projectId = sqlite3_column_int64 (stmt, 1);
        place.projectUid = bytes (stmt, 2);
        place.projectTitle = bytes (stmt, 3);
        place.trackName = bytes (stmt, 4);
        place.placement = bytes (stmt, 5);
        place.sceneName = bytes (stmt, 6);
        place.time = bytes (stmt, 7);
        place.timeUnit = bytes (stmt, 8);
        place.useKey = bytes (stmt, 9);
        place.useOrdinal = sqlite3_column_int64 (stmt, 10);
        place.contentHash = bytes (stmt, 11);
        place.trackId = sqlite3_column_int64 (stmt, 16);
        // Has to come after placement, time and timeUnit are set, since barOf reads them from the
        // place. The signature, its automation flag and the offset serve only this step and are
        // not kept.
        place.bar = barOf (place, bytes (stmt, 12), bytes (stmt, 13), sqlite3_column_int64 (stmt, 14) != 0,
                           sqlite3_column_int (stmt, 17));
        occurrences.push_back (std::move (place));
    });
}

juce::String resolveOccurrence (TonvikDatabase& database, const std::string& projectUid, const std::string& useKey,
                                std::int64_t ordinal, std::vector<AddressClip>& clips)
{
    clips.clear();

    // A clip in no scene still matches and gets an empty scene name. When nothing matches, the
    // list stays empty and the error text is empty too.
    TonvikDatabase::Statement statement (database, R"sql(SELECT c.id, COALESCE (c.content_hash, ''), c.placement, COALESCE (sc.name, '')
FROM clips c
JOIN projects p ON p.id=c.project_id
LEFT JOIN scenes sc ON sc.id=c.scene_id
WHERE p.uid=?1 AND c.use_key_raw=?2 AND c.use_ordinal=?3)sql");
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    StatementBind::text (stmt, 1, projectUid);
    StatementBind::text (stmt, 2, useKey);
    sqlite3_bind_int64 (stmt, 3, ordinal);

    return QueryHelpers::eachRow (stmt, [&]
    {
        // The values follow the field order of AddressClip. The last three are all strings, so a
        // changed order there would still compile and mix them up.
        clips.push_back ({ sqlite3_column_int64 (stmt, 0), bytes (stmt, 1), bytes (stmt, 2), bytes (stmt, 3) });
    });
}
} // namespace TonvikStudioQueries
