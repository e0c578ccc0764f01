// Exports stored projects out of a library the way the export window does, without the window.
//   tonvik-export --bulk DB TARGET OPTIONS UID...
//       the bulk export of MIDI and audio files into TARGET/"Tonvik Export" (a new name beside an
//       earlier one); OPTIONS is seven digits 0 or 1 for MIDI, samples, masters, one folder per
//       project, tracks mode, all MIDI tracks in one file and audio tracks (1000100: the MIDI
//       tracks of each project). Samples are staged in the "samples" folder beside DB. Prints one
//       JSON object: the report file, whether the run stopped, the counts and every miss.
// Exit code 0 when the export was published, 1 when it was not, 2 for wrong arguments.
#include "Core/JsonValue.h"
#include "Export/BulkExportRun.h"
#include "Library/StatementBind.h"
#include "Library/TonvikDatabase.h"

#include <juce_core/juce_core.h>
#include <sqlite3.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int exitPublished = 0;
constexpr int exitNotPublished = 1;
constexpr int exitWrongArguments = 2;

using Arguments = std::vector<std::string>;

juce::File fileOfArgument (const std::string& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument.c_str()));
}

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

std::string progressJson (const tonvik::BulkExportRun::Progress& progress)
{
    const auto& t = progress.tally;
    std::string json = "{\"reportFile\":" + (progress.reportFile == juce::File() ? std::string ("null")
                                                                                   : text (progress.reportFile.getFullPathName()))
                     + ",\"stopped\":" + (progress.stopped ? "true" : "false")
                     + ",\"projectsDone\":" + std::to_string (progress.projectsDone)
                     + ",\"samplesDone\":" + std::to_string (progress.samplesDone)
                     + ",\"sampleCount\":" + std::to_string (progress.sampleCount)
                     + ",\"projects\":" + std::to_string (t.projects) + ",\"midiFiles\":" + std::to_string (t.midiFiles)
                     + ",\"samples\":" + std::to_string (t.samples) + ",\"masters\":" + std::to_string (t.masters)
                     + ",\"midiTrackFiles\":" + std::to_string (t.midiTrackFiles)
                     + ",\"audioTrackFiles\":" + std::to_string (t.audioTrackFiles)
                     + ",\"notesSkipped\":" + std::to_string (t.notesSkipped)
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
        json += ",\"reason\":" + text (miss.reason) + "}";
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
    tonvik::BulkExportRun run (database, projectsOf (database, { arguments.begin() + 3, arguments.end() }), *options,
                               fileOfArgument (arguments[1]), database.getParentDirectory());
    if (! run.start())
        return exitNotPublished;
    run.waitForThreadToExit (-1);
    const auto progress = run.progress();
    std::cout << progressJson (progress) << '\n';
    return progress.reportFile.existsAsFile() ? exitPublished : exitNotPublished;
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
    return usage();
}
