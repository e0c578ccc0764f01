/*
 * Builds SQL texts that relate clips nested in other clips to the outer clips on the timeline;
 * nothing is executed here. One text is a fixed set of common tables to put in front of a caller's
 * SELECT. The other is put together from pieces chosen by two flags, and its parameter numbers
 * keep their meaning in every variant. Both climb parent ids for as long as the clip reached is an
 * inner one.
 */
#include "Library/Queries/QueriesOccurrenceSql.h"

#include "Library/Database/IndexHints.h"

#include <string>

namespace TonvikQueries
{
// CROSS JOIN makes SQLite keep the written join order. Example: inner clip 9 lies in inner clip 5,
// which lies in outer clip 2. The climb gives a row for 9 at 5 and one for 9 at 2, and only the
// second becomes the pair (9, 2).
const char* innerAudioOuterSql()
{
    // The store keeps every parent id below its clip's id, so the climb ends without a limit.
    // It starts from the few contents with a sample rather than from every clip, and each row
    // carries the placement of the clip it reached, so every parent is looked up once.
    static const std::string text = std::string (R"sql(WITH RECURSIVE climb (clip_id, at_id, at_placement, up_id) AS (
    SELECT i.id, par.id, par.placement, par.parent_clip_id
    FROM (SELECT DISTINCT c.id, c.parent_clip_id FROM contents x INDEXED BY )sql") + IndexHints::contentsBySample
                                    + R"sql( CROSS JOIN clips c ON c.id=x.clip_id
          WHERE c.placement='inner' AND x.sample_id IS NOT NULL) i
    CROSS JOIN clips par ON par.id=i.parent_clip_id
    UNION ALL
    SELECT climb.clip_id, par.id, par.placement, par.parent_clip_id FROM climb CROSS JOIN clips par ON par.id=climb.up_id
    WHERE climb.at_placement='inner'),
inner_outer (clip_id, outer_id) AS (
    SELECT clip_id, at_id FROM climb WHERE at_placement<>'inner'))sql";
    // The text is static and built on the first call, so the pointer stays valid after the return.
    return text.c_str();
}

juce::String occurrenceSql (bool audio, bool byClip)
{
    juce::String sql;
    // UNION keeps each clip once, even when it plays the sample twice or is reached from two inner
    // clips. An inner clip without a parent adds a NULL, which joins no clip and so ends that
    // chain.
    if (audio)
        sql << "WITH RECURSIVE hit (clip_id) AS (\n"
               "    SELECT x.clip_id FROM samples s JOIN contents x ON x.sample_id=s.id WHERE s.sample_key=?1\n"
               "    UNION\n"
               "    SELECT hc.parent_clip_id FROM hit h JOIN clips hc ON hc.id=h.clip_id WHERE hc.placement='inner')\n";

    sql << "SELECT DISTINCT c.id, c.project_id, p.uid, COALESCE (p.title, ''), COALESCE (t.name, ''), c.placement,\n"
           "       COALESCE (sc.name, ''), COALESCE (c.time, ''), COALESCE (c.time_unit, ''), COALESCE (c.use_key_raw, ''),\n"
           "       COALESCE (c.use_ordinal, 0), COALESCE (c.content_hash, ''), COALESCE (p.time_sig_num, ''),\n"
           "       COALESCE (p.time_sig_den, ''), p.time_sig_automated,";

    // The window counts the rows left after WHERE, which are all the matches of the project. With
    // a single clip selected by ?2 it would give 1, so byClip counts in a subquery: a clip whose
    // music occurs three times in its project still reports 3.
    if (! byClip)
        sql << " COUNT(*) OVER (PARTITION BY c.project_id)";
    else if (audio)
        sql << " (SELECT COUNT(*) FROM hit h2 JOIN clips c2 ON c2.id=h2.clip_id WHERE h2.clip_id IS NOT NULL"
               " AND c2.placement<>'inner' AND c2.project_id=c.project_id)";
    else
        sql << " (SELECT COUNT(*) FROM clips c2 JOIN clip_analysis a2 ON a2.clip_id=c2.id"
               " JOIN project_calcs pc2 ON pc2.project_id=c2.project_id"
               " WHERE a2.fingerprint=?1 AND pc2.calc_name='fingerabdruck' AND pc2.calc_version=?3"
               " AND c2.placement<>'inner' AND c2.project_id=c.project_id)";

    // Analysis and scene are optional and must not drop a clip, hence the outer joins; project and
    // track are required.
    sql << " AS hits, c.track_id, COALESCE (pa.bar_offset, 0)\n"
           "FROM clips c\n"
           "JOIN projects p ON p.id=c.project_id\n"
           "JOIN tracks t ON t.id=c.track_id\n"
           "LEFT JOIN project_analysis pa ON pa.project_id=p.id\n"
           "LEFT JOIN scenes sc ON sc.id=c.scene_id\n";

    // The outer joins keep clip ?2 in the result when it has no analysis or its project no
    // recorded calculation. In the fingerprint search the tests in WHERE drop such rows.
    if (audio)
        sql << "JOIN hit ON hit.clip_id=c.id\n";
    else
        sql << "LEFT JOIN clip_analysis a ON a.clip_id=c.id\n"
               "LEFT JOIN project_calcs pc ON pc.project_id=c.project_id AND pc.calc_name='fingerabdruck'\n";

    // A project without a user_project_data row has NULL in removed_at here, so it counts as not
    // removed.
    sql << "LEFT JOIN user_project_data u ON u.project_uid=p.uid\n"
           "WHERE c.placement<>'inner' AND u.removed_at IS NULL AND ";

    if (audio)
        sql << "hit.clip_id IS NOT NULL";
    else if (byClip)
        sql << "c.id=?2";
    else
        sql << "a.fingerprint=?1 AND pc.calc_version=?3";

    sql << "\nORDER BY hits DESC,p.title,p.id,c.id";
    return sql;
}
} // namespace TonvikQueries
