// Exports stored projects out of a library the way the export window does, without the window.
//   tonvik-export --bulk DB TARGET OPTIONS UID...
//       the bulk export of MIDI and audio files into TARGET/"Tonvik Export" (a new name beside an
//       earlier one); OPTIONS is seven digits 0 or 1 for MIDI, samples, masters, one folder per
//       project, tracks mode, all MIDI tracks in one file and audio tracks (1000100: the MIDI
//       tracks of each project). Samples are staged in the "samples" folder beside DB. Prints one
//       JSON object: the report file, whether the run stopped, the counts and every miss.
//   tonvik-export DB UID FORMAT TARGET [--no-samples] [--start-tempo] [--batch UID...]
//       one stored project (or, with --batch, UID and the projects that follow it one after the
//       other into a dated folder) exported as FORMAT (ableton, reaper, dawproject, logic,
//       flstudio) into TARGET, as the export window does. Prints one JSON line of the result.
// Reports, reasons and errors are in the user's language: the language setting of the library DB,
// else the system's. A DB that is no library of this version, or a target where the export's
// folder cannot be made, still prints the JSON line, its "error" saying which file or folder
// and why. What the export logs goes to the log of DB's folder, as the window's does.
// The exit code is 0 when everything asked for was published; 3 when a bulk or batch export
// was published without some of its projects (gone from the library, skipped, failed or not
// reached; the misses or rows name them); 1 when nothing was published (a failed single
// export, whose error says why, among others); 2 for wrong arguments in every mode.
#include "App/TonvikLocalisation.h"
#include "Core/Data/JsonValue.h"
#include "Export/Bulk/BulkExportRun.h"
#include "Export/Bulk/DawBatchRun.h"
#include "Export/Report/ReportText.h"
#include "Export/Run/DawExportRun.h"
#include "Export/Run/ProjectLoadError.h"
#include "Library/Database/StatementBind.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "tonvik-export-library.h"
#include "tonvik-tool-log.h"

#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int exitPublished = 0;
constexpr int exitNotPublished = 1;
constexpr int exitWrongArguments = 2;
constexpr int exitProjectsMissing = 3;

using Arguments = std::vector<std::string>;

juce::File fileOfArgument (const std::string& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument.c_str()));
}

/** The log of the library's own folder while it lives: the export's log lines are German and
    English texts for the log, not for the user's terminal. */
struct LibraryLog : ToolLog
{
    explicit LibraryLog (const juce::File& database) : ToolLog (TonvikPaths (database.getParentDirectory())) {}
};

std::string text (const juce::String& value)
{
    return tonvik::jsonString (value.toStdString());
}

std::optional<tonvik::BulkExportOptions> bulkOptionsOf (const std::string& digits)
{
    if (digits.size() != 7 || digits.find_first_not_of ("01") != std::string::npos)
        return std::nullopt;
    const auto on = [&digits] (std::size_t i) { return digits[i] == '1'; };
    return tonvik::BulkExportOptions { on (0), on (1), on (2), on (3), on (4), on (5), on (6) };
}

/** The row id of each uid; 0 for a uid the library does not hold, so the export names it. */
std::vector<tonvik::BulkExportProject> projectsOf (const juce::File& database, const Arguments& uids)
{
    std::vector<tonvik::BulkExportProject> projects;
    TonvikDatabase reader;
    const bool open = reader.open (database, TonvikDatabase::Role::Reader);
    for (const auto& uid : uids)
    {
        tonvik::BulkExportProject project { juce::String::fromUTF8 (uid.c_str()), {}, 0 };
        if (open)
        {
            TonvikDatabase::Statement lookup (reader, "SELECT id FROM projects WHERE uid = ?1");
            if (lookup.stmt != nullptr)
            {
                StatementBind::text (lookup.stmt, 1, project.uid);
                if (sqlite3_step (lookup.stmt) == SQLITE_ROW)
                    project.projectId = sqlite3_column_int64 (lookup.stmt, 0);
            }
        }
        projects.push_back (project);
    }
    return projects;
}

/** "error" is empty once a report was published; otherwise it says why none was. */
std::string progressJson (const tonvik::BulkExportRun::Progress& progress, const juce::String& error)
{
    const auto& t = progress.tally;
    std::string json = "{\"error\":" + text (error) + ",\"reportFile\":" + (progress.reportFile == juce::File() ? std::string ("null")
                                                                                   : text (progress.reportFile.getFullPathName()))
                     + ",\"stopped\":" + (progress.stopped ? "true" : "false")
                     + ",\"projectsDone\":" + std::to_string (progress.projectsDone)
                     + ",\"samplesDone\":" + std::to_string (progress.samplesDone)
                     + ",\"sampleCount\":" + std::to_string (progress.sampleCount)
                     + ",\"projects\":" + std::to_string (t.projects) + ",\"projectsFailed\":" + std::to_string (t.projectsFailed)
                     + ",\"midiFiles\":" + std::to_string (t.midiFiles)
                     + ",\"samples\":" + std::to_string (t.samples) + ",\"masters\":" + std::to_string (t.masters)
                     + ",\"midiTrackFiles\":" + std::to_string (t.midiTrackFiles)
                     + ",\"audioTrackFiles\":" + std::to_string (t.audioTrackFiles)
                     + ",\"notesSkipped\":" + std::to_string (t.notesSkipped)
                     + ",\"mutedNotesLeftOut\":" + std::to_string (t.mutedNotesLeftOut)
                     + ",\"notesWithoutVelocity\":" + std::to_string (t.notesWithoutVelocity)
                     + ",\"curveValuesLeftOut\":" + std::to_string (t.curveValuesLeftOut)
                     + ",\"expressionNotesLeftOut\":" + std::to_string (t.expressionNotesLeftOut)
                     + ",\"unknownChannelCurves\":" + std::to_string (t.unknownChannelCurves) + ",\"misses\":[";
    for (std::size_t i = 0; i < t.misses.size(); ++i)
    {
        const auto& miss = t.misses[i];
        if (i > 0)
            json += ',';
        json += "{\"uid\":" + text (miss.projectUid);
        json += ",\"name\":" + text (miss.projectName);
        json += ",\"path\":" + text (miss.projectPath);
        json += ",\"item\":" + text (miss.item);
        json += ",\"reason\":" + text (tonvik::reportReason (miss.reason)) + "}";
    }
    return json + "]}";
}

int runBulk (const Arguments& arguments)
{
    if (arguments.size() < 4)
        return exitWrongArguments;
    const auto options = bulkOptionsOf (arguments[2]);
    if (! options)
        return exitWrongArguments;

    const auto database = fileOfArgument (arguments[0]);
    TonvikLocalisation::applyStoredLanguage (database);
    if (const auto problem = libraryProblem (database); problem.isNotEmpty())
    {
        std::cout << progressJson ({}, problem) << '\n';
        return exitNotPublished;
    }
    const LibraryLog log (database);
    tonvik::BulkExportRun run (database, projectsOf (database, { arguments.begin() + 3, arguments.end() }), *options,
                               fileOfArgument (arguments[1]), database.getParentDirectory());
    if (! run.start())
    {
        std::cout << progressJson (run.progress(), TRANS ("The export could not be started")) << '\n';
        return exitNotPublished;
    }
    run.waitForThreadToExit (-1);
    const auto progress = run.progress();
    const bool published = progress.reportFile.existsAsFile();
    std::cout << progressJson (progress, published ? juce::String() : progress.failure()) << '\n';
    if (! published)
        return exitNotPublished;
    const auto asked = static_cast<std::size_t> (arguments.size() - 3);
    const bool allExported = static_cast<std::size_t> (progress.tally.projects) >= asked && progress.tally.projectsFailed == 0;
    return allExported ? exitPublished : exitProjectsMissing;
}

std::optional<tonvikExportRun::Format> formatOf (const std::string& word)
{
    using tonvikExportRun::Format;
    static const std::pair<const char*, Format> names[] = { { "ableton", Format::abletonLiveSet }, { "reaper", Format::reaper },
                                                            { "dawproject", Format::dawProject }, { "logic", Format::logicPro },
                                                            { "flstudio", Format::flStudio } };
    for (const auto& [name, format] : names)
        if (word == name)
            return format;
    return std::nullopt;
}

/** Id, name (title, else the file's name without extension) and path of a stored project; id 0
    when the library does not hold it, so the export names the failure. `error` takes SQLite's
    text when the look-up itself failed (a damaged library, say). */
tonvikExportRun::BatchProject storedProject (TonvikDatabase& reader, const std::string& uid, juce::String& error)
{
    tonvikExportRun::BatchProject project { 0, juce::String::fromUTF8 (uid.c_str()), {}, {} };
    TonvikDatabase::Statement lookup (reader, "SELECT id, title, path FROM projects WHERE uid = ?1");
    if (lookup.stmt == nullptr)
    {
        error = juce::String::fromUTF8 (sqlite3_errmsg (reader.getHandle()));
        return project;
    }
    StatementBind::text (lookup.stmt, 1, project.uid);
    if (const auto step = sqlite3_step (lookup.stmt); step != SQLITE_ROW)
    {
        if (step != SQLITE_DONE)
            error = juce::String::fromUTF8 (sqlite3_errmsg (reader.getHandle()));
        return project;
    }
    const auto column = [&lookup] (int i)
    {
        const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (lookup.stmt, i));
        return text == nullptr ? juce::String() : juce::String::fromUTF8 (text);
    };
    project.projectId = sqlite3_column_int64 (lookup.stmt, 0);
    project.sourcePath = column (2);
    project.name = column (1).isNotEmpty() ? column (1) : juce::File (project.sourcePath).getFileNameWithoutExtension();
    return project;
}

/** "finished" says whether the export was published: the run has always ended by the time
    the line is printed, and a failed or stopped export counts nothing as written. */
std::string resultJson (const tonvikExportRun::Result& r)
{
    const auto flag = [] (bool on) { return std::string (on ? "true" : "false"); };
    return "{\"error\":" + text (r.error) + ",\"reportFile\":" + text (r.reportFile) + ",\"projectName\":" + text (r.projectName)
           + ",\"writtenItems\":" + std::to_string (r.writtenItems) + ",\"omittedItems\":" + std::to_string (r.omittedItems)
           + ",\"pluginsIncluded\":" + std::to_string (r.pluginsIncluded) + ",\"pluginsOmitted\":" + std::to_string (r.pluginsOmitted)
           + ",\"notesWritten\":" + std::to_string (r.notesWritten) + ",\"audioClipsWritten\":" + std::to_string (r.audioClipsWritten)
           + ",\"finished\":" + flag (r.finished && r.reportFile.isNotEmpty()) + ",\"stopped\":" + flag (r.stopped) + ",\"withGaps\":" + flag (r.withGaps) + "}";
}

std::string batchJson (const tonvikExportRun::BatchProgress& progress)
{
    static const char* const statuses[] = { "waiting", "running", "complete", "with gaps", "failed", "not reached" };
    std::string json = "{\"rows\":[";
    for (std::size_t i = 0; i < progress.rows.size(); ++i)
    {
        const auto& row = progress.rows[i];
        json += (i > 0 ? ",{\"uid\":" : "{\"uid\":") + text (row.uid) + ",\"name\":" + text (row.name)
                + ",\"status\":" + tonvik::jsonString (statuses[(int) row.status]) + ",\"reason\":" + text (tonvik::reportReason (row.reason))
                + ",\"reportPath\":" + text (row.reportPath) + "}";
    }
    return json + "],\"stopReason\":" + std::to_string (progress.stopReason) + ",\"error\":" + text (progress.error)
           + ",\"folder\":" + text (progress.folder) + ",\"reportFile\":" + text (progress.reportFile) + "}";
}

int runDaw (const Arguments& arguments)
{
    if (arguments.size() < 4)
        return exitWrongArguments;
    const auto format = formatOf (arguments[2]);
    if (! format)
        return exitWrongArguments;
    bool copySamples = true;
    bool startTempo = false;
    std::optional<Arguments> batch;
    for (std::size_t i = 4; i < arguments.size(); ++i)
    {
        if (batch)
            batch->push_back (arguments[i]);
        else if (arguments[i] == "--no-samples")
            copySamples = false;
        else if (arguments[i] == "--start-tempo")
            startTempo = true;
        else if (arguments[i] == "--batch")
            batch.emplace();
        else
            return exitWrongArguments;
    }

    const auto database = fileOfArgument (arguments[0]);
    const auto target = fileOfArgument (arguments[3]);
    TonvikLocalisation::applyStoredLanguage (database);
    const auto failed = [&batch] (const juce::String& error)
    {
        if (batch)
        {
            tonvikExportRun::BatchProgress progress;
            progress.error = error;
            std::cout << batchJson (progress) << '\n';
        }
        else
        {
            tonvikExportRun::Result result;
            result.error = error;
            std::cout << resultJson (result) << '\n';
        }
        return exitNotPublished;
    };
    if (const auto problem = libraryProblem (database); problem.isNotEmpty())
        return failed (problem);

    std::vector<tonvikExportRun::BatchProject> projects;
    {
        TonvikDatabase reader;
        if (! reader.open (database, TonvikDatabase::Role::Reader))
            return failed (tonvikExportRun::libraryReadError (reader, database));
        juce::String lookupError;
        projects.push_back (storedProject (reader, arguments[1], lookupError));
        if (batch)
            for (const auto& uid : *batch)
                projects.push_back (storedProject (reader, uid, lookupError));
        // A project the look-up could not read is not one the library lacks.
        if (lookupError.isNotEmpty())
        {
            const LibraryLog log (database);
            juce::Logger::writeToLog ("Export | project data could not be read | " + lookupError);
            return failed (tonvikExportRun::projectLoadError (lookupError, database));
        }
    }
    // A batch names a project that is gone in its row; one export alone has nothing to show.
    if (! batch && projects.front().projectId == 0)
        return failed (TRANS ("Project no longer in library") + ": " + projects.front().uid);

    const LibraryLog log (database);
    if (batch)
    {
        tonvikExportRun::BatchRun run (database, projects, target, database.getParentDirectory(), *format, copySamples, {});
        run.start();
        run.waitForThreadToExit (-1);
        const auto progress = run.progress();
        std::cout << batchJson (progress) << '\n';
        using tonvikExportRun::BatchStatus;
        const auto published = progress.count (BatchStatus::Complete) + progress.count (BatchStatus::WithGaps);
        if (published == 0 || progress.reportFile.isEmpty())
            return exitNotPublished;
        return published == (int) progress.rows.size() ? exitPublished : exitProjectsMissing;
    }
    const auto& project = projects.front();
    tonvikExportRun::Run run (database, project.projectId, project.name, target, database.getParentDirectory(), *format,
                              copySamples, startTempo, {});
    run.start();
    run.waitForThreadToExit (-1);
    const auto result = run.result();
    std::cout << resultJson (result) << '\n';
    return result.error.isEmpty() && result.reportFile.isNotEmpty() ? exitPublished : exitNotPublished;
}

/** One export mode of the tool: its flag, what follows it, and what runs it. */
struct Mode
{
    const char* flag;
    const char* arguments;
    int (*run) (const Arguments&);
};

const Mode modes[] = {
    { "--bulk", "DB TARGET OPTIONS UID...", runBulk },
};

int usage()
{
    std::cerr << "usage:\n";
    for (const auto& mode : modes)
        std::cerr << "  tonvik-export " << mode.flag << ' ' << mode.arguments << '\n';
    std::cerr << "  tonvik-export DB UID FORMAT TARGET [--no-samples] [--start-tempo] [--batch UID...]\n";
    return exitWrongArguments;
}
} // namespace

int main (int argc, char** argv)
{
    const Arguments arguments (argv + 1, argv + argc);
    if (arguments.empty())
        return usage();
    for (const auto& mode : modes)
        if (arguments[0] == mode.flag)
        {
            const auto status = mode.run ({ arguments.begin() + 1, arguments.end() });
            return status == exitWrongArguments ? usage() : status;
        }
    const auto status = runDaw (arguments);
    return status == exitWrongArguments ? usage() : status;
}
