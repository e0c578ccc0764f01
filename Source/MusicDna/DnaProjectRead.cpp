#include "MusicDna/DnaProjectRead.h"

juce::String readInOneState (TonvikDatabase& database, const std::function<juce::String()>& work)
{
    if (! database.execute ("BEGIN"))
        return database.lastError;

    const auto result = work();
    if (database.execute ("COMMIT"))
        return result;
    // A read transaction that is not closed would pin the write-ahead log.
    if (database.execute ("COMMIT") || result.isNotEmpty())
        return result;
    return database.lastError;
}
