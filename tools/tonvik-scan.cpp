// Scans folders into the library of the data folder without the window, as adding them does.
//   tonvik-scan [--again] [--sample-folders DIR... --] FOLDER...
// --again reads unchanged files too; --sample-folders stores the user's sample folders in the
// settings first (its list ends at the next option or at "--"). Projects the user removed are
// put back, as when a folder is added. HOME and XDG_DATA_HOME choose the data folder, whose
// library's language setting (else the system's language) is the language of the reasons.
// Progress goes to stderr (one updating line on a terminal); at the end one JSON line on stdout:
//   {"found","read","unchanged","restored","failed","passedOver","missing","missingSamples","seconds",
//    "failures":[{"file","reason"}]}
// where found + passedOver = read + unchanged + failed ("passedOver": the folders and files the
// walk could not take, among "failed"; "restored" are among "read" and "unchanged").
// Exit code 0 when the scans ran and stored every project they read (unreadable files are
// results), 1 when they could not run, when the library fails its integrity check (nothing is
// then written), when a project read could not be stored, or when the counts do not add up (a
// scan that stopped before every file found had its result). A library that cannot be opened or
// is damaged is named in one sentence on stderr, in that language; the details go to the log.
#include "Core/Data/JsonValue.h"
#include "Library/Database/IntegrityProbe.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/LibraryOpenText.h"
#include "Library/Samples/SampleChoices.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Places/TonvikLog.h"
#include "Library/Places/TonvikPaths.h"
#include "Scan/Walk/FolderScan.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Walk/SlowFileWatch.h"
#include "App/TonvikLocalisation.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/ImportErrorText.h"
#include "ViewModel/ShownNumber.h"

#include <juce_events/juce_events.h>
#include <sqlite3.h>

#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int exitRan = 0;
constexpr int exitNotRun = 1;
// The scan's end is looked for often, so that a short scan does not wait for the next poll;
// the line on a terminal is redrawn at most every lineMs.
constexpr int pollMs = 5;
constexpr double lineMs = 100.0;
constexpr double plainLineEverySeconds = 5.0;

struct Arguments
{
    bool again = false;
    std::vector<juce::File> sampleFolders;
    std::vector<juce::File> folders;
    bool valid = true;
};

juce::File fileOfArgument (const std::string& argument)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argument.c_str()));
}

Arguments parse (int argc, char** argv)
{
    Arguments parsed;
    bool inSampleFolders = false, optionsOver = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (! optionsOver && argument == "--")
        {
            inSampleFolders = false;
            optionsOver = true;
        }
        else if (! optionsOver && argument == "--again")
        {
            parsed.again = true;
            inSampleFolders = false;
        }
        else if (! optionsOver && argument == "--sample-folders")
            inSampleFolders = true;
        else if (! optionsOver && argument.starts_with ("--"))
            parsed.valid = false;
        else if (inSampleFolders)
            parsed.sampleFolders.push_back (fileOfArgument (argument));
        else
            parsed.folders.push_back (fileOfArgument (argument));
    }
    parsed.valid = parsed.valid && ! parsed.folders.empty();
    return parsed;
}

int usage()
{
    std::cerr << "usage: tonvik-scan [--again] [--sample-folders DIR... --] FOLDER...\n";
    return exitNotRun;
}

/** What the final line reports, summed over the folders. */
struct Totals
{
    std::int64_t found = 0, read = 0, unchanged = 0, restored = 0, failed = 0, passedOver = 0, removedSkipped = 0, missing = 0,
                 missingSamples = 0, notWritten = 0, notWrittenFull = 0;
    std::vector<std::pair<juce::String, juce::String>> failures;
    bool allRan = true;
    bool endedEarly = false;
};

juce::String clock (double seconds)
{
    const auto whole = juce::roundToInt (juce::jmax (0.0, seconds));
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

/** One progress line out of a snapshot, in the words of the import dialog: stage, done of
    total, the file in hand, time left. */
juce::String progressLine (const FolderScan::Progress& progress, double elapsedSeconds)
{
    if (progress.walking)
        return TRANS ("Searching...") + " | " + TRANS ("COUNT found").replace ("COUNT", ShownNumber::count (progress.found)) + " | "
             + progress.walkFolder;

    int done = 0;
    for (const auto& entry : progress.entries)
        if (entry.state != FolderScan::FileEntry::State::reading)
            ++done;
    const auto stage = [&]
    {
        switch (progress.stage)
        {
            case ScanProgress::Stage::reading: return TRANS ("Reading project file");
            case ScanProgress::Stage::saving: return TRANS ("Saving to library");
            case ScanProgress::Stage::samples: return TRANS ("Checking samples");
            case ScanProgress::Stage::finishing: return TRANS ("Finishing project");
            case ScanProgress::Stage::none:
            default: return done >= progress.found ? TRANS ("Done") : TRANS ("Waiting");
        }
    }();
    auto line = stage + " | " + ShownNumber::count (done) + "/" + ShownNumber::count (progress.found) + " | " + progress.currentName;
    if (done > 0 && done < progress.found)
        line << " | " << TRANS ("TIME left").replace ("TIME", clock (elapsedSeconds / done * (progress.found - done)));
    return line;
}

class ProgressLine
{
public:
    ProgressLine() : terminal (isatty (STDERR_FILENO) != 0) {}

    void show (const juce::String& text)
    {
        const auto now = juce::Time::getMillisecondCounterHiRes() / 1000.0;
        if (terminal)
        {
            // Keeps the line within a usual terminal so that it never wraps and scrolls.
            std::cerr << "\r" << text.substring (0, 150).toStdString() << "\x1b[K" << std::flush;
            shown = true;
        }
        else if (now - lastPlain >= plainLineEverySeconds)
        {
            std::cerr << text.toStdString() << "\n";
            lastPlain = now;
        }
    }

    void end()
    {
        if (terminal && shown)
            std::cerr << "\r\x1b[K" << std::flush;
    }

private:
    const bool terminal;
    bool shown = false;
    double lastPlain = 0;
};

/** Where an entry's file is: entries of a walk are named relative to its root, and a folder
    passed over gives the path as it is. Joined as text, since a name may begin with "~". */
juce::String pathOfEntry (const juce::File& root, bool rootIsFolder, const juce::String& name)
{
    if (name.isEmpty() || ! rootIsFolder)
        return root.getFullPathName();
    if (name.startsWithChar ('/'))
        return name;
    return root.getFullPathName() + "/" + name;
}

/** The missing samples of the stored projects at these paths, counted in one query. */
std::int64_t missingSamplesOf (TonvikDatabase& reader, const std::vector<juce::String>& projects)
{
    if (projects.empty())
        return 0;
    TonvikDatabase::Statement count (reader, "SELECT count(*) FROM missing_samples m JOIN projects p ON p.id = m.project_id "
                                             "WHERE p.path IN (SELECT value FROM json_each (?1))");
    if (count.stmt == nullptr)
        return 0;
    std::string list = "[";
    for (const auto& path : projects)
        list += (list.size() > 1 ? "," : "") + tonvik::jsonString (path.toStdString());
    list += "]";
    sqlite3_bind_text (count.stmt, 1, list.c_str(), static_cast<int> (list.size()), SQLITE_TRANSIENT);
    return sqlite3_step (count.stmt) == SQLITE_ROW ? sqlite3_column_int64 (count.stmt, 0) : 0;
}

void scanOne (TonvikLibrary& library, const juce::File& root, const Arguments& arguments, const std::vector<juce::File>& sampleFolders,
              const std::vector<SampleChoice>& choices, Totals& totals)
{
    FolderScan scan (root, library.databaseFile(), *library.writeQueue(), arguments.again, true, sampleFolders, {}, choices);
    SlowFileWatch slowFiles;
    ProgressLine line;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    scan.start();
    double lineShownAt = 0;
    for (;;)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pollMs);
        if (scan.finished())
            break;
        if (const auto now = juce::Time::getMillisecondCounterHiRes(); now - lineShownAt >= lineMs)
        {
            const auto progress = scan.progress();
            slowFiles.inspect (progress);
            line.show (progressLine (progress, (now - started) / 1000.0));
            lineShownAt = now;
        }
    }
    line.end();

    const auto progress = scan.progress();
    totals.found += progress.found;
    totals.read += progress.written;
    totals.unchanged += progress.unchanged;
    totals.restored += progress.putBack;
    totals.failed += progress.failedFiles;
    totals.passedOver += progress.passedOver;
    totals.removedSkipped += progress.removedSkipped;
    totals.notWritten += progress.notWritten;
    totals.notWrittenFull += progress.notWrittenFull;
    totals.missing += progress.markedMissing;
    // A scan that stopped early is said as such below, not as a refused write.
    totals.allRan = totals.allRan && (! progress.failed || progress.endedEarly);
    totals.endedEarly = totals.endedEarly || progress.endedEarly;
    std::vector<juce::String> done;
    const bool rootIsFolder = root.isDirectory() && ! ProjectScan::isProjectBundle (root);
    for (const auto& entry : progress.entries)
    {
        if (entry.state == FolderScan::FileEntry::State::failed)
            totals.failures.emplace_back (pathOfEntry (root, rootIsFolder, entry.name), importErrorText (entry.detail));
        else if (entry.state == FolderScan::FileEntry::State::done)
            done.push_back (juce::File (pathOfEntry (root, rootIsFolder, entry.name)).getFullPathName());
    }
    totals.missingSamples += missingSamplesOf (library.reader(), done);
}

/** The integrity check the window runs weekly, run before anything is written; it logs its
    outcome and details as there. */
bool libraryIntact (const TonvikLibrary& library)
{
    std::optional<bool> intact;
    IntegrityProbe probe (library.databaseFile(), [&intact] (bool ok, const juce::String&) { intact = ok; });
    probe.start();
    while (! intact)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pollMs);
    return *intact;
}

std::string summaryJson (const Totals& totals, double seconds)
{
    auto json = "{\"found\":" + std::to_string (totals.found) + ",\"read\":" + std::to_string (totals.read)
              + ",\"unchanged\":" + std::to_string (totals.unchanged) + ",\"restored\":" + std::to_string (totals.restored)
              + ",\"failed\":" + std::to_string (totals.failed) + ",\"passedOver\":" + std::to_string (totals.passedOver)
              + ",\"missing\":" + std::to_string (totals.missing)
              + ",\"missingSamples\":" + std::to_string (totals.missingSamples)
              + ",\"seconds\":" + juce::String (seconds, 3).toStdString() + ",\"failures\":[";
    for (std::size_t i = 0; i < totals.failures.size(); ++i)
        json += std::string (i > 0 ? "," : "") + "{\"file\":" + tonvik::jsonString (totals.failures[i].first.toStdString())
              + ",\"reason\":" + tonvik::jsonString (totals.failures[i].second.toStdString()) + "}";
    return json + "]}";
}
} // namespace

int main (int argc, char** argv)
{
    const auto arguments = parse (argc, argv);
    if (! arguments.valid)
        return usage();

    juce::ScopedJuceInitialiser_GUI framework;
    const TonvikPaths paths;
    TonvikLog log (paths);
    juce::Logger::setCurrentLogger (&log);

    int status = exitRan;
    {
        TonvikLibrary library (paths);
        if (const auto error = library.open(); error.isNotEmpty())
        {
            juce::Logger::writeToLog ("Database | not open | " + error);
            TonvikLocalisation::applyStoredLanguage (TonvikLibrary::databaseFileOf (paths));
            std::cerr << "tonvik-scan: " << library.problemText().toStdString() << "\n";
            status = exitNotRun;
        }
        else if (TonvikLocalisation::applyStoredLanguage (library.databaseFile()); ! libraryIntact (library))
        {
            // Nothing is written into a library that may be damaged; the probe logged why.
            std::cerr << "tonvik-scan: "
                      << libraryOpenText (TonvikDatabase::OpenFailure::damaged, library.databaseFile()).toStdString() << "\n";
            status = exitNotRun;
        }
        else
        {
            AppConfig config (library);
            if (! arguments.sampleFolders.empty())
            {
                juce::Array<juce::File> folders;
                for (const auto& folder : arguments.sampleFolders)
                    folders.add (folder);
                config.saveSampleFolders (folders);
            }
            std::vector<juce::File> sampleFolders;
            for (const auto& folder : config.sampleFolders())
                sampleFolders.push_back (folder);

            std::vector<SampleChoice> choices;
            if (const auto error = SampleChoices::loadAll (library.reader(), choices); error.isNotEmpty())
                std::cerr << "tonvik-scan: " << TRANS ("The samples chosen by hand could not be read: REASON").replace ("REASON", error).toStdString() << "\n";

            Totals totals;
            const auto started = juce::Time::getMillisecondCounterHiRes();
            for (const auto& folder : arguments.folders)
                scanOne (library, folder, arguments, sampleFolders, choices, totals);
            const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0;

            while (library.writeQueue()->hasOutstandingWrites())
                juce::MessageManager::getInstance()->runDispatchLoopUntil (pollMs);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

            std::cout << summaryJson (totals, seconds) << std::endl;
            if (! totals.allRan)
            {
                std::cerr << "tonvik-scan: "
                          << TRANS ("Part of the scan could not be stored: the library refused a write. The log names it: PATH")
                                 .replace ("PATH", log.file().getFullPathName()).toStdString()
                          << "\n";
                status = exitNotRun;
            }
            // A project read but not stored is missing from the library, however many others were.
            if (totals.notWrittenFull > 0)
                std::cerr << "tonvik-scan: "
                          << countedText (totals.notWrittenFull,
                                          "The disk that holds the library FILE is full: 1 project could not be stored. Free up space on it and scan again.",
                                          "The disk that holds the library FILE is full: COUNT projects could not be stored. Free up space on it and scan again.",
                                          { { "FILE", library.databaseFile().getFullPathName() } })
                                 .toStdString()
                          << "\n";
            if (totals.notWritten > 0 && totals.read == 0)
                std::cerr << "tonvik-scan: "
                          << countedText (totals.notWritten, "No project could be written to the library (1 not written; the failures name the reason).",
                                          "No project could be written to the library (COUNT not written; the failures name the reasons).")
                                 .toStdString()
                          << "\n";
            else if (totals.notWritten > 0)
                std::cerr << "tonvik-scan: "
                          << countedText (totals.notWritten,
                                          "1 of TOTAL projects read could not be written to the library; the failures name the reason.",
                                          "COUNT of TOTAL projects read could not be written to the library; the failures name the reasons.",
                                          { { "TOTAL", ShownNumber::count (totals.read + totals.notWritten) } })
                                 .toStdString()
                          << "\n";
            if (totals.notWritten > 0)
                status = exitNotRun;
            // Every file found ends read, unchanged or failed; one without a result was lost.
            if (const auto withoutResult = totals.found + totals.passedOver - totals.read - totals.unchanged - totals.removedSkipped - totals.failed;
                withoutResult != 0 || totals.endedEarly)
            {
                std::cerr << "tonvik-scan: "
                          << (withoutResult <= 0
                                  ? TRANS ("The scan ended early. The log names why: PATH").replace ("PATH", log.file().getFullPathName())
                                  : countedText (withoutResult,
                                          "The scan ended early: 1 of TOTAL files found has no result. The log names why: PATH",
                                          "The scan ended early: COUNT of TOTAL files found have no result. The log names why: PATH",
                                          { { "TOTAL", ShownNumber::count (totals.found) }, { "PATH", log.file().getFullPathName() } }))
                                 .toStdString()
                          << "\n";
                status = exitNotRun;
            }
        }
    }
    juce::Logger::setCurrentLogger (nullptr);
    return status;
}
