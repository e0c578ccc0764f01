/*
 * Collects the projects and tracks that play any of a plugin's instruments, using a database
 * connection opened just for this call. The devices are first resolved to instrument choices, then
 * each choice is queried and merged into one list. The first error ends the work and travels back
 * in the result, whose project list is then empty.
 */
#include "App/Plugins/PluginSoundSheetRead.h"

#include "Library/Queries/Plugins/QueriesPluginProjectList.h"
#include "Library/Database/TonvikDatabase.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "UI/Plugins/PluginSoundSheetRows.h"

PluginSoundSheetRead readPluginSoundSheet (const juce::File& databaseFile, const std::vector<std::int64_t>& deviceIds)
{
    const auto started = juce::Time::getMillisecondCounter();
    PluginSoundSheetRead read;

    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
    {
        read.error = database.lastError;
    }
    else
    {
        // One snapshot for all choices, so a write landing meanwhile cannot split the list.
        const bool finished = database.inTransaction ([&]
        {
            std::vector<TonvikPluginProjectListQueries::SoundChoice> choices;
            read.error = TonvikPluginProjectListQueries::loadSoundChoices (database, deviceIds, choices);
            for (const auto& choice : choices)
            {
                // Catches a failure of loading the choices as well as one of the previous query.
                if (read.error.isNotEmpty())
                    break;
                tonvik::ExportInstrumentChoice instrument;
                instrument.format = choice.format;
                instrument.pluginId = choice.pluginId;
                instrument.name = choice.name;
                instrument.vendor = choice.vendor;
                std::vector<tonvik::SoundSourceProject> found;
                read.error = tonvik::querySoundSources (database, instrument, found, 0);
                // Merging keeps a project found through both a VST3 and a CLAP choice from being
                // listed twice.
                if (read.error.isEmpty())
                    mergeSoundSources (read.projects, std::move (found));
            }
            return read.error.isEmpty();
        });
        // The transaction can fail without a query error, and the database's own text is used
        // then. A query error is kept as it is.
        if (! finished && read.error.isEmpty())
            read.error = database.lastError;
    }

    if (read.error.isNotEmpty())
    {
        // Choices merged before the error are dropped, so a partial list is not mistaken for a
        // full one.
        read.projects.clear();
        juce::Logger::writeToLog ("Plugin sound list | read failed | " + read.error);
    }
    else
    {
        // The unsigned subtraction survives a wrap of the counter: from 4294967290 to 4 gives 10.
        juce::Logger::writeToLog ("Plugin sound list | read | projects " + juce::String ((int) read.projects.size()) + " | ms "
                                  + juce::String ((juce::int64) (juce::Time::getMillisecondCounter() - started)));
    }
    return read;
}
