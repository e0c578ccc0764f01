/*
 * Adds the user's sample choices to a sample list that is already built. Stored samples are found
 * by row id, missing ones by their expected path among the entries flagged as missing. Those
 * entries must therefore exist before runSampleChoices is called. Rows without a matching entry
 * are skipped, and no entries are added.
 */
#include "Library/Queries/Project/ProjectViewQueryChoices.h"

#include "Library/Database/QueryHelpers.h"

#include <algorithm>

namespace TonvikQueries
{
namespace
{
    // Visits only samples with a choice id, so the others keep their defaults. The left join keeps
    // a sample whose choice row was deleted, with its choice id intact.
    juce::String readResolvedSamples (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        auto byId = samplesById (rows.samples);
        return QueryHelpers::eachRowOf (database,
                                        "SELECT s.id, s.choice_id, c.rule FROM samples s LEFT JOIN user_sample_choices "
                                        "c ON c.id = s.choice_id WHERE s.project_id = ?1 AND s.choice_id IS NOT NULL",
                                        projectId, [&] (sqlite3_stmt* stmt)
        {
            const auto found = byId.find (QueryHelpers::int64 (stmt, 0));
            if (found == byId.end())
                return;
            found->second->choiceId = QueryHelpers::int64 (stmt, 1);
            found->second->choiceRule = QueryHelpers::bytes (stmt, 2);
        });
    }

    juce::String readMissingChoices (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
    {
        auto& samples = rows.samples;
        return QueryHelpers::eachRowOf (database,
                                        "SELECT x.expected_path, x.lookup_path, x.lookup_size, x.lookup_scope, "
                                        "x.choice_id, c.rule FROM missing_samples x LEFT JOIN user_sample_choices c ON "
                                        "c.id = x.choice_id WHERE x.project_id = ?1",
                                        projectId, [&] (sqlite3_stmt* stmt)
        {
            const auto expected = QueryHelpers::bytes (stmt, 0);
            // The path alone is not enough: a stored sample can have the same path, and the
            // missing flag keeps the look-up data away from it. The first match wins.
            const auto found = std::find_if (samples.begin(), samples.end(), [&expected] (const SampleViewRow& s)
                                             { return s.missing && s.path == expected; });
            if (found == samples.end())
                return;

            found->lookupPath = QueryHelpers::bytes (stmt, 1);
            found->lookupSize = QueryHelpers::bytes (stmt, 2);
            found->lookupScope = QueryHelpers::bytes (stmt, 3);
            // Without a look-up key the page asks for a new reading before a choice is made.
            found->noLookupScope = TonvikRead::isNull (stmt, 3);
            // A choice id whose rule row is gone still counts as a choice; only a NULL id leaves
            // hasChoice untouched.
            if (! TonvikRead::isNull (stmt, 4))
            {
                found->hasChoice = true;
                found->choiceId = QueryHelpers::int64 (stmt, 4);
                found->choiceRule = QueryHelpers::bytes (stmt, 5);
            }
        });
    }
} // namespace

juce::String runSampleChoices (TonvikDatabase& database, long long projectId, ProjectViewRows& rows)
{
    // The two parts write to different entries, but an error in the first ends the step before the
    // second runs.
    if (auto error = readResolvedSamples (database, projectId, rows); error.isNotEmpty())
        return error;
    return readMissingChoices (database, projectId, rows);
}
} // namespace TonvikQueries
