#pragma once

#include <juce_core/juce_core.h>

/** SQL texts shared by the library-wide clip and sample queries. */
namespace TonvikQueries
{
/** Recursive common tables that lift every inner clip with sample contents to the outer clip
    at the top of its chain: `climb (clip_id, up_id)` walks each such clip upwards, and
    `inner_outer (clip_id, outer_id)` pairs it with its outer clip. A chain that ends without
    an outer clip gives no pair. Starts with "WITH RECURSIVE" and ends after `inner_outer`;
    callers go on with ", ..." or their SELECT. */
const char* innerAudioOuterSql();

/** The statement of the places of a clip's music. With `audio`, the outer clips that play
    the sample key ?1 themselves or below them; otherwise the outer clips whose fingerprint is
    ?1 in projects that record "fingerabdruck" at version ?3, or with `byClip` the clip ?2
    alone. Columns: clip id, project id, uid, title, track name, placement, scene name, time,
    time unit, use key, use ordinal, content hash, time signature numerator, denominator and
    automated flag, hits (the matching outer clips of the row's project), track id, bar
    offset; the projects with the most hits first, then by title, project id and clip id. */
juce::String occurrenceSql (bool audio, bool byClip);
} // namespace TonvikQueries
