#pragma once

#include <juce_core/juce_core.h>

class TonvikDatabase;

/** The safety copies written before a schema climb: "backup/tonvik-vor-fassung-<first
    version climbed to>-<local time %Y-%m-%d-%H%M%S>.db" beside the database file, written
    by SQLite's VACUUM INTO; the newest five are kept. */
namespace TonvikBackup
{
/** How many copies stay after a new one is written. */
constexpr int copiesKept = 5;

/** The folder "backup" beside the database file. */
juce::File directoryFor (const juce::File& databaseFile);

/** The copy written before climbing from fromVersion, at the given time (ms since 1970). */
juce::File fileForStep (const juce::File& databaseFile, int fromVersion, juce::int64 nowMilliseconds);

/** Writes a compacted copy of the connection's database; an error text, empty on success.
    Refuses to overwrite an existing file. The copy is written under partialFileFor(target)
    and only renamed to the target once it is complete and on disk, so a copy under its
    final name is always whole. */
juce::String writeCopy (TonvikDatabase& connection, const juce::File& target);

/** Where a copy is written before it is complete: beside the target, with this process's id,
    under a name keepNewest does not count. */
juce::File partialFileFor (const juce::File& target);

/** Deletes the copies left unfinished beside the database file by a process that no longer
    runs (killed while it wrote one); those of running processes stay. Returns how many were
    deleted. */
int removePartialCopies (const juce::File& databaseFile);

/** Room a copy of a file of `size` bytes needs: the size, a tenth more and 200 MiB. */
juce::int64 bytesNeeded (juce::int64 size);

/** Deletes every copy in the folder but the `keep` newest by modification time; returns
    how many were deleted. */
int keepNewest (const juce::File& folder, int keep);
} // namespace TonvikBackup
