/*
 * Attaches instrument uses to sample rows that are already loaded. Each result row finds its
 * sample by id through a map built beforehand and changes that sample in place.
 */
#include "Library/Queries/Project/ProjectViewQueryInstruments.h"

#include "Library/Database/QueryHelpers.h"

namespace TonvikQueries
{
juce::String runInstrumentUses (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
{
    // The map points into rows.samples, so nothing may be appended to that vector until the
    // statement has finished.
    auto byId = samplesById (rows.samples);
    return QueryHelpers::eachRowOf (database,
                                    "SELECT i.sample_id, i.device, i.part, i.key_low, i.key_high, t.id, t.name, "
                                    "i.position FROM instrument_samples i LEFT JOIN tracks t ON t.id = i.track_id "
                                    "WHERE i.project_id = ?1 ORDER BY i.position",
                                    projectId, [&] (sqlite3_stmt* stmt)
    {
        const auto found = byId.find (QueryHelpers::int64 (stmt, 0));
        if (found == byId.end())
            return;
        auto& sample = *found->second;

        InstrumentUseView use;
        use.device = QueryHelpers::bytes (stmt, 1);
        use.part = QueryHelpers::bytes (stmt, 2);
        use.keyLow = QueryHelpers::optionalInt32 (stmt, 3);
        use.keyHigh = QueryHelpers::optionalInt32 (stmt, 4);
        use.position = QueryHelpers::int64 (stmt, 7);
        // Without a joined track the use keeps trackId 0, and no reference to a track 0 is added.
        if (! TonvikRead::isNull (stmt, 5))
        {
            use.trackId = QueryHelpers::int64 (stmt, 5);
            use.trackName = TonvikRead::text (stmt, 6);
            addTrackRef (sample, use.trackId, use.trackName);
        }

        // Relies on useCount already holding the audio uses. A known length is kept; otherwise
        // only the reason is replaced.
        if (sample.useCount == 0 && ! sample.length.known)
            sample.length = tonvik::Value<double>::none ("used only in instruments");
        sample.instrumentUses.push_back (std::move (use));
    });
}
} // namespace TonvikQueries
