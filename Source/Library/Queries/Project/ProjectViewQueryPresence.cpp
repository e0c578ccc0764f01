/*
 * Finds missing samples in two passes. runMissingSamples goes by the database and folds the result
 * rows of one missing sample into one sample row. markVanishedSamples goes by the disk and carries
 * its finding to clips and cells through the sample ids. It passes over rows already marked
 * missing, so it has to run after the first pass and once clips and cells are loaded.
 */
#include "Library/Queries/Project/ProjectViewQueryPresence.h"

#include "Library/Database/QueryHelpers.h"

#include <algorithm>
#include <unordered_set>

namespace TonvikQueries
{
namespace
{
    // The joins give one row per use, or a single row with NULL track columns for a missing sample
    // without uses. Ordering by id keeps the rows of one sample together, which the callback needs
    // to notice where the next one starts.
    const char* const missingSamplesSql = R"sql(SELECT x.id, x.file_name, x.expected_path, t.id, t.name, x.folder_matches
FROM missing_samples x
LEFT JOIN missing_sample_uses u ON u.missing_id = x.id
LEFT JOIN clips c ON c.id = u.clip_id
LEFT JOIN tracks t ON t.id = c.track_id
WHERE x.project_id = ?1
ORDER BY x.id)sql";

    /** The file whose presence says whether the sample is still there; empty when the sample
        lies inside the project and is never checked. */
    const std::string& fileToCheck (const SampleViewRow& sample)
    {
        // Static because a reference is returned; an ordinary local string would be gone before
        // the caller reads it.
        static const std::string none;
        if (! sample.archive.empty())
            return sample.archive;
        return sample.external == "true" ? sample.path : none;
    }

    bool vanished (const std::string& path)
    {
        const auto text = QueryHelpers::utf8 (path);
        // A path that cannot be checked counts as present.
        return juce::File::isAbsolutePath (text) && ! juce::File (text).existsAsFile();
    }
} // namespace

juce::String runMissingSamples (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
{
    auto& samples = rows.samples;
    std::optional<std::int64_t> previousId;
    // The appended row that gathers the uses of the current missing sample.
    std::optional<std::size_t> collecting;

    return QueryHelpers::eachRowOf (database, missingSamplesSql, projectId, [&] (sqlite3_stmt* stmt)
    {
        const auto missingId = QueryHelpers::int64 (stmt, 0);
        // True on the very first row too, since an empty optional differs from every id.
        if (previousId != missingId)
        {
            previousId = missingId;
            collecting.reset();

            const auto expected = QueryHelpers::bytes (stmt, 2);
            const auto folderMatches = QueryHelpers::optionalInt32 (stmt, 5);
            const auto found = std::find_if (samples.begin(), samples.end(),
                                             [&expected] (const SampleViewRow& s) { return s.path == expected; });
            // A row that already stands for the path keeps its own uses: collecting stays empty,
            // so the other result rows of this id are skipped.
            if (found != samples.end())
            {
                found->missing = true;
                found->folderMatches = folderMatches;
            }
            else
            {
                SampleViewRow row;
                row.fileName = QueryHelpers::bytes (stmt, 1);
                row.path = expected;
                row.missing = true;
                row.folderMatches = folderMatches;
                row.length = tonvik::Value<double>::none ("the file is missing");
                row.tempo = tonvik::Value<double>::none ("the file is missing");
                row.key = tonvik::Value<std::string>::none ("the file is missing");
                // The size before the push is the index of the new row. An index stays right when
                // the vector grows, where a pointer would not.
                collecting = samples.size();
                samples.push_back (std::move (row));
            }
        }

        // Uses on track 5, track 5 and no track give a useCount of 2 and one track reference.
        if (! collecting.has_value() || TonvikRead::isNull (stmt, 3))
            return;
        auto& row = samples[*collecting];
        ++row.useCount;
        addTrackRef (row, QueryHelpers::int64 (stmt, 3), TonvikRead::text (stmt, 4));
    });
}

void markVanishedSamples (ProjectViewRows& rows)
{
    std::unordered_set<std::int64_t> gone;
    for (auto& sample : rows.samples)
    {
        // Rows made from missing samples have id 0 and stop here. If 0 got into the set, clips
        // with sampleId 0, which play no sample or several, would all be marked.
        if (sample.missing)
            continue;
        const auto& file = fileToCheck (sample);
        if (file.empty() || ! vanished (file))
            continue;

        // Setting this also keeps a second call from counting the sample again.
        sample.missing = true;
        sample.vanished = true;
        gone.insert (sample.id);
        ++rows.missingSampleCount;
    }

    if (gone.empty())
        return;

    for (auto& clip : rows.arrClips)
        if (gone.count (clip.sampleId) != 0)
            clip.missingSample = true;
    for (auto& cell : rows.sessionCells)
        if (gone.count (cell.sampleId) != 0)
            cell.sampleMissing = true;
}
} // namespace TonvikQueries
