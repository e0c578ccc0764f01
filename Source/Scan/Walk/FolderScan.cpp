#include "Scan/Walk/FolderScan.h"

#include "Core/Model/ProjectCounts.h"
#include "Core/Bytes/Utf8Sequence.h"
#include "Library/Writing/DeferredRows.h"
#include "Library/Writing/PackedProject.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Database/ScanIndex.h"
#include "Library/Database/TonvikVersion.h"
#include "Scan/Road/FileExtension.h"
#include "Scan/Walk/FolderScanCleanup.h"
#include "Scan/Road/FormatTable.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Road/ProjectFileFilters.h"
#include "Scan/Road/ProjectStamp.h"
#include "Scan/Road/ReaderSteps.h"
#include "Scan/Walk/ProjectWalk.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Scan/Samples/ScanSampleProbe.h"
#include "Scan/Road/UsageFingerprint.h"
#include "Scan/Road/UsageKeys.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <unordered_set>
#include <utility>

namespace
{
constexpr int replyWaitMs = 10;

/** While the writer stores one group of projects the scan reads on and gathers the next, up to
    this many projects or notes; a larger project goes alone. */
constexpr std::size_t maxProjectsTogether = 256;
constexpr std::int64_t maxNotesTogether = 100000;
/** Above this, a group's row buffers are given back instead of kept for the next group. */
constexpr std::size_t maxGroupRowsKept = 32 * 1024 * 1024;

/** What a scan given one file reads: any project the walk would report, except C64 tunes,
    which are read only when a walk finds them. */
bool hasSingleProjectExtension (const juce::File& file)
{
    return ProjectWalk::hasProjectExtension (file) && ProjectScan::FormatTable::program().readsAsRoot (ProjectScan::lowerExtension (file));
}

/** The writer's answer to one project write, shared by the scan thread and the completion. */
struct Reply
{
    std::atomic<bool> done { false };
    std::atomic<bool> written { false };
    /** The scan stopped waiting; the completion marks the entry itself. */
    std::atomic<bool> abandoned { false };
    /** Another scan stored this very file since this one looked at the library, so nothing
        was written and the file counts as unchanged. */
    std::atomic<bool> storedElsewhere { false };
    /** Wakes the waiting scan as soon as the answer is in, instead of at its next step. */
    juce::WaitableEvent answered;
    /** When the writer answered, on the high-resolution millisecond counter. */
    std::atomic<double> answeredAt { 0.0 };
    /** The model to write. The writer reads it only until it answers; then the scan thread
        lets it go, so that the writer does not spend its time freeing it. */
    std::unique_ptr<const tonvik::Project> project;
    /** What the scan thread packed of the model, so that the writer only stores it; it points
        into the model and goes before it. */
    std::unique_ptr<const PackedProject> packed;
};

/** Sorts in the order of juce::String's comparison, by the characters' code points. Texts of
    valid UTF-8, as every walked path is, sort alike by their bytes, which is far quicker. */
void sortPaths (std::vector<juce::String>& paths)
{
    const auto valid = [] (const juce::String& path)
    { return tonvik::isValidUtf8 (std::string_view (path.toRawUTF8(), path.getNumBytesAsUTF8())); };
    if (! std::all_of (paths.begin(), paths.end(), valid))
    {
        std::sort (paths.begin(), paths.end());
        return;
    }
    std::sort (paths.begin(), paths.end(),
               [] (const juce::String& a, const juce::String& b) { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });
}

using Step = bool; // true: go on with the next file
constexpr Step goOn = true, stopLoop = false;
} // namespace

//==============================================================================
/** What one run keeps on the scan thread's stack. */
struct FolderScan::Run
{
    explicit Run (FolderScan& owner) : scan (owner), tally (owner.tally) {}

    void execute();

    FolderScan& scan;
    const std::shared_ptr<Tally> tally;
    juce::int64 startMs = 0;

private:
    /** A project read and waiting for the writer, or handed to it and waiting for its answer. */
    struct Posted
    {
        juce::String path;
        juce::File file;
        int entry = 0;
        juce::String application;
        tonvik::ProjectCounts counts;
        const ScanIndex::KnownProject* knownProject = nullptr;
        double started = 0;
        std::shared_ptr<ProjectWriter::Result> written;
        std::shared_ptr<Reply> reply;
    };

    bool chooseCandidates();
    void keepInScope (const std::vector<ScanIndex::KnownProject>& projects);
    Step readOne (const juce::String& path);
    Step readFailed (const juce::String& path, const juce::File& file, int entry, const ProjectScan::FileResult& result);
    Step writeProject (const juce::String& path, const juce::File& file, int entry, ProjectScan::FileResult result,
                       const ScanIndex::KnownProject* knownProject, double started);
    WriteQueue::Entry writeEntry (const Posted& project, const std::shared_ptr<DeferredRows>& group);
    std::shared_ptr<DeferredRows> freeGroupRows();
    void postGathered();
    bool awaitAnswers (const std::vector<Posted>& writes);
    void abandon (const Posted& write);
    Step afterWrite (const Posted& write);
    Step afterWrites (const std::vector<Posted>& writes);
    Step finishInFlight();
    void drain();
    Step probeSamples (const juce::File& file, const ProjectWriter::Result& written);
    void endOfScan();
    WriteQueue::Entry bookkeepingEntry (WriteQueue::Job job, std::function<void (bool, const juce::String&)> onAnswer,
                                        WriteQueue::Safety safety);
    void postBookkeeping (WriteQueue::Job job, std::function<void (bool, const juce::String&)> onAnswer, WriteQueue::Safety safety);
    juce::String entryName (const juce::File& file) const;
    void finish();

    TonvikDatabase reader;
    enum class Mode
    {
        explicitList,
        singleProject,
        walk
    };
    Mode mode = Mode::walk;

    std::vector<juce::String> paths;
    std::vector<juce::String> givenPaths;
    std::map<juce::String, ScanIndex::KnownProject> known;
    // Hashed: ordering paths as juce::String compares them character by character.
    std::unordered_set<juce::String> seen;
    std::vector<std::int64_t> cameBack;
    std::vector<std::pair<juce::String, int>> toPutBack;
    std::unique_ptr<SampleChoiceTable> choiceTable;
    std::unique_ptr<SampleFolders> sampleFolderIndex;
    std::unique_ptr<ScanSampleProbe> sampleProbe;

    /** Read while the writer was busy, not posted yet. */
    std::vector<Posted> gathered;
    std::int64_t gatheredNotes = 0;
    /** Posted together, not answered yet. */
    std::vector<Posted> inFlight;
    /** The kept rows of the last groups, taken again for a new group once the writer has let
        go of them, so that their buffers are not grown from nothing for every group. The group
        just answered may be held by the writer a moment longer, so two take turns. */
    std::array<std::shared_ptr<DeferredRows>, 2> groupRows;
    std::size_t nextGroupRows = 0;
    /** The sound-feature writes of the group in hand, posted together once it is done. */
    std::vector<WriteQueue::Entry> featureWrites;
    /** The calculations of featureWrites, which their group records at its end. */
    std::shared_ptr<CalculationRows> featureCalculations;
};

void FolderScan::Run::finish()
{
    tally->scanning = false;
    Tally::logIfFinished (tally, startMs);
}

void FolderScan::Run::execute()
{
    startMs = juce::Time::currentTimeMillis();

    if (! reader.open (scan.databaseFile, TonvikDatabase::Role::Reader))
    {
        juce::Logger::writeToLog ("Scan | reader connection not open | " + scan.databaseFile.getFullPathName() + " | " + reader.lastError);
        tally->failed = true;
        tally->couldNotRun = true;
        tally->walking = false;
        finish();
        return;
    }

    if (scan.cancelled)
    {
        tally->walking = false;
        finish();
        return;
    }

    if (! chooseCandidates())
    {
        juce::Logger::writeToLog ("Scan | folder not reachable | " + scan.root.getFullPathName());
        tally->failed = true;
        tally->couldNotRun = true;
        tally->walking = false;
        finish();
        return;
    }

    sortPaths (paths);
    tally->found = static_cast<std::int32_t> (paths.size());
    tally->walking = false;
    scan.current.setWalkFolder ({});

    if (scan.threadShouldExit())
    {
        scan.setCurrentFile ({});
        finish();
        return;
    }

    juce::String error;
    const auto projects = ScanIndex::allProjects (reader, error);
    if (error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Scan | database state not readable | " + error);
        tally->failed = true;
        tally->couldNotRun = true;
        scan.setCurrentFile ({});
        finish();
        return;
    }
    keepInScope (projects);

    choiceTable = std::make_unique<SampleChoiceTable> (scan.choices);
    // One index of the sample folders serves every read of the run; it is walked on first use.
    if (! scan.sampleFolders.empty())
        sampleFolderIndex = std::make_unique<SampleFolders> (scan.sampleFolders, [this] { return scan.threadShouldExit(); });
    sampleProbe = std::make_unique<ScanSampleProbe> (scan.databaseFile.getSiblingFile ("wavecache"));

    for (const auto& path : paths)
        if (scan.threadShouldExit() || readOne (path) == stopLoop)
            break;

    drain();

    if (! scan.threadShouldExit())
        endOfScan();

    scan.setProgress (juce::File(), Progress::Stage::none, 0, 0);
    finish();
}

bool FolderScan::Run::chooseCandidates()
{
    const auto& root = scan.root;
    if (! scan.files.empty())
    {
        mode = Mode::explicitList;
        for (const auto& file : scan.files)
        {
            givenPaths.push_back (file.getFullPathName());
            if ((file.existsAsFile() || ProjectScan::isProjectBundle (file)) && ! ProjectFileFilters::passedOver (file))
                paths.push_back (file.getFullPathName());
        }
        return true;
    }

    if (ProjectScan::isProjectBundle (root) || (! root.isDirectory() && hasSingleProjectExtension (root)))
    {
        mode = Mode::singleProject;
        if ((root.existsAsFile() || ProjectScan::isProjectBundle (root)) && ! ProjectFileFilters::importedTracktionEdit (root))
            paths.push_back (root.getFullPathName());
        return true;
    }

    if (! root.isDirectory())
        return false;

    mode = Mode::walk;
    const auto walkStart = juce::Time::currentTimeMillis();
    ProjectFileFilters::WalkedCandidates candidates (root);
    ProjectWalk::walk (
        root, [this] { return scan.threadShouldExit(); },
        [this] (const juce::File& folder)
        {
            scan.current.setWalkFolder (folder.getFullPathName());
            ++tally->folders;
        },
        [this, &candidates] (const juce::File& candidate)
        {
            if (scan.threadShouldExit() || ! candidates.keeps (candidate))
                return;
            paths.push_back (candidate.getFullPathName());
            ++tally->found;
        },
        [this] (const juce::String& path, const juce::String& reason)
        {
            const auto rootPath = scan.root.getFullPathName();
            const auto name = path == rootPath                  ? juce::String()
                              : path.startsWith (rootPath + "/") ? path.substring (rootPath.length() + 1)
                                                                 : path;
            ++tally->failedFiles;
            ++tally->passedOver;
            Tally::addFile (tally, { name, FileEntry::State::failed, reason });
            juce::Logger::writeToLog ("Scan | passed over | " + path + " | " + reason);
        });
    juce::Logger::writeToLog ("Scan | walk done | folders " + juce::String (tally->folders.load()) + " | found "
                              + juce::String (tally->found.load()) + " | ms "
                              + juce::String (juce::Time::currentTimeMillis() - walkStart));
    return true;
}

void FolderScan::Run::keepInScope (const std::vector<ScanIndex::KnownProject>& projects)
{
    const std::set<juce::String> given (givenPaths.begin(), givenPaths.end());
    const auto rootPath = scan.root.getFullPathName();
    for (const auto& project : projects)
    {
        if (project.path == juce::File())
            continue;
        const auto path = project.path.getFullPathName();
        const bool inScope = mode == Mode::explicitList  ? given.count (path) != 0
                             : mode == Mode::singleProject ? path == rootPath
                                                           : project.path.isAChildOf (scan.root);
        if (inScope)
            known.emplace (path, project);
    }
}

juce::String FolderScan::Run::entryName (const juce::File& file) const
{
    switch (mode)
    {
        case Mode::explicitList: return file.getFullPathName();
        case Mode::singleProject: return file.getFileName();
        case Mode::walk: break;
    }
    // The walk builds every path from the root's own, so the name is what follows it; the
    // framework's way asks the file system about the root for each file.
    const auto& path = file.getFullPathName();
    const auto& rootPath = scan.root.getFullPathName();
    const auto prefixLength = rootPath.endsWithChar ('/') ? rootPath.length() : rootPath.length() + 1;
    if (path.length() > prefixLength && path.startsWith (rootPath) && path[prefixLength - 1] == '/')
        return path.substring (prefixLength);
    return file.getRelativePathFrom (scan.root);
}

Step FolderScan::Run::readOne (const juce::String& path)
{
    seen.insert (path);
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto file = ProjectWalk::fileAt (path);
    scan.setProgress (file, Progress::Stage::reading, 0, 0);

    const auto found = known.find (path);
    const auto* knownProject = found != known.end() ? &found->second : nullptr;
    const auto name = entryName (file);

    if (knownProject != nullptr && knownProject->removed && ! scan.restoreRemoved)
    {
        ++tally->removedSkipped;
        Tally::addFile (tally, { name, FileEntry::State::skipped, "removed, skipped" });
        return goOn;
    }

    // Only a stored project's stamp can make a file unchanged; a new file is read at once,
    // and its reading looks at the file itself.
    const auto unchanged = [&]
    {
        if (knownProject == nullptr || ! knownProject->calcsCurrent || scan.readUnchanged)
            return false;
        const auto stamp = ProjectScan::projectStamp (file);
        return stamp.error.empty() && knownProject->sourceModified == stamp.modified && knownProject->sourceSize == stamp.size;
    };
    if (unchanged())
    {
        ++tally->unchanged;
        const auto entry = Tally::addFile (tally, { name, FileEntry::State::skipped, {} });
        if (knownProject->removed)
            toPutBack.emplace_back (knownProject->uid, entry);
        if (! knownProject->available)
            cameBack.push_back (knownProject->id);
        return goOn;
    }

    const auto entry = Tally::addFile (tally, { name, FileEntry::State::reading, {} });
    auto result = ProjectScan::readAnyProjectFile (file, sampleFolderIndex.get(), choiceTable.get(),
                                                   knownProject != nullptr ? knownProject->uid.toStdString() : std::string());
    if (scan.stopping)
        return stopLoop;

    if (! result.error.empty())
        return readFailed (path, file, entry, result);
    return writeProject (path, file, entry, std::move (result), knownProject, started);
}

Step FolderScan::Run::readFailed (const juce::String& path, const juce::File& file, int entry, const ProjectScan::FileResult& result)
{
    const auto error = juce::String::fromUTF8 (tonvik::escapeInvalidUtf8 (result.error).c_str());
    ++tally->failedFiles;
    Tally::addUnreadable (tally, { UsageFingerprint::of (file, TonvikVersion::number()), file.getFileExtension().toLowerCase(),
                                   UsageKeys::reasonOfError (error) });
    Tally::setFileResult (tally, entry, FileEntry::State::failed, error);
    juce::Logger::writeToLog ("Scan | not readable | " + path + " | " + error);
    if (! result.diagnosis.empty())
        juce::Logger::writeToLog ("Scan | diagnosis | " + path + " | " + juce::String::fromUTF8 (tonvik::escapeInvalidUtf8 (result.diagnosis).c_str()));
    return goOn;
}

Step FolderScan::Run::writeProject (const juce::String& path, const juce::File& file, int entry, ProjectScan::FileResult result,
                                    const ScanIndex::KnownProject* knownProject, double started)
{
    scan.setProgress (file, Progress::Stage::saving, 0, 0);
    Posted read;
    read.path = path;
    read.file = file;
    read.entry = entry;
    read.counts = tonvik::countProject (result.project);
    if (const auto& name = result.project.applicationName)
    {
        read.application = juce::String::fromUTF8 (name->c_str());
        if (const auto& version = result.project.applicationVersion; version && ! version->empty())
            read.application << " " << juce::String::fromUTF8 (version->c_str());
    }
    read.knownProject = knownProject;
    read.started = started;
    read.written = std::make_shared<ProjectWriter::Result>();
    read.reply = std::make_shared<Reply>();
    read.reply->project = std::make_unique<const tonvik::Project> (std::move (result.project));
    // Packing takes memory of the project's size: a project too large for it fails alone, as
    // one too large to read does.
    try
    {
        read.reply->packed = std::make_unique<const PackedProject> (packProject (*read.reply->project));
    }
    catch (const std::bad_alloc&)
    {
        read.reply.reset();
        return readFailed (path, file, entry, ProjectScan::FileResult::failure (ProjectScan::outOfMemoryReason (ProjectScan::projectStamp (file).size)));
    }
    if (scan.stopping)
        return stopLoop;

    gatheredNotes += read.counts.notes;
    gathered.push_back (std::move (read));

    // While the writer stores the last group, this file was read; more are gathered until the
    // writer is done or the group is full, so that the next group costs one commit for all.
    const bool writerBusy = ! inFlight.empty() && ! inFlight.back().reply->done;
    if (writerBusy && gathered.size() < maxProjectsTogether && gatheredNotes < maxNotesTogether)
        return goOn;

    // The writer takes the next group before the samples of the last one are probed, so that
    // it does not wait for the probes.
    const auto written = std::move (inFlight);
    inFlight.clear();
    if (! awaitAnswers (written))
    {
        drain();
        return stopLoop;
    }
    postGathered();
    if (afterWrites (written) == stopLoop)
    {
        drain();
        return stopLoop;
    }
    return goOn;
}

WriteQueue::Entry FolderScan::Run::writeEntry (const Posted& read, const std::shared_ptr<DeferredRows>& group)
{
    const bool isNew = read.knownProject == nullptr;
    ++tally->pending;
    WriteQueue::Entry job;
    // In its group, the project leaves the rows nothing reads back to the group's finishing job.
    const auto knownId = read.knownProject != nullptr ? read.knownProject->id : std::int64_t { 0 };
    const auto write = [reply = read.reply, written = read.written, knownId] (TonvikDatabase& db, DeferredRows* rows)
    {
        // A second scan of the same folder may have stored the file while this one read it;
        // writing it again would replace the rows that scan is still probing.
        const auto& project = *reply->project;
        juce::String error;
        // The lookup must see the group's projects written so far.
        if (rows != nullptr)
            if (error = rows->tree.writeBeforeLookup (db, project.path); error.isNotEmpty())
                return error;
        // The writer is handed the row it finds, so that it does not look for it again.
        const auto stored = ScanIndex::storedAt (db, project.path, error);
        reply->storedElsewhere = error.isEmpty() && ScanIndex::storedMeanwhile (stored, project.sourceModified, project.sourceSize, knownId);
        if (error.isNotEmpty() || reply->storedElsewhere)
            return error;
        return ProjectWriter::write (db, project, *written, rows, reply->packed.get(), &stored);
    };
    job.job = [write, group] (TonvikDatabase& db) { return write (db, group.get()); };
    job.alone = [write] (TonvikDatabase& db) { return write (db, nullptr); };
    job.completion = [tally = tally, entry = read.entry, application = read.application, counts = read.counts, isNew, reply = read.reply,
                      path = read.path, startMs = startMs] (bool ok, const juce::String& error)
    {
        if (ok && reply->storedElsewhere)
        {
            ++tally->unchanged;
            if (reply->abandoned)
                Tally::setFileResult (tally, entry, FileEntry::State::skipped, {});
        }
        else if (ok)
        {
            ++tally->written;
            ++(isNew ? tally->newProjects : tally->updated);
            tally->tracks += counts.tracks;
            tally->scenes += counts.scenes;
            tally->notes += counts.notes;
            tally->audioFiles += counts.audioFiles;
            if (reply->abandoned)
                Tally::setFileResult (tally, entry, FileEntry::State::done, application);
        }
        else
        {
            ++tally->failedFiles;
            ++tally->notWritten;
            if (TonvikDatabase::isFullError (error))
                ++tally->notWrittenFull;
            Tally::setFileResult (tally, entry, FileEntry::State::failed, error);
            juce::Logger::writeToLog ("Scan | not written | " + path + " | " + error);
        }
        --tally->pending;
        Tally::logIfFinished (tally, startMs);
    };
    // The scan goes on as soon as the writer knows, not when the message thread gets to it.
    job.settled = [reply = read.reply] (bool ok, const juce::String&)
    {
        reply->written = ok;
        reply->answeredAt = juce::Time::getMillisecondCounterHiRes();
        reply->done = true;
        reply->answered.signal();
    };
    job.safety = WriteQueue::Safety::Rebuildable;
    return job;
}

std::shared_ptr<DeferredRows> FolderScan::Run::freeGroupRows()
{
    for (auto& rows : groupRows)
        if (rows != nullptr && rows.use_count() == 1)
        {
            // The writer's last use of the rows comes before it let go of its share.
            std::atomic_thread_fence (std::memory_order_acquire);
            // A group of a very large project would keep its room for the rest of the scan.
            if (rows->heldBytes() > maxGroupRowsKept)
            {
                rows.reset();
                continue;
            }
            // A group that failed leaves its rows unwritten.
            rows->clear();
            return rows;
        }
    auto& made = groupRows[nextGroupRows];
    nextGroupRows = (nextGroupRows + 1) % groupRows.size();
    made = std::make_shared<DeferredRows>();
    return made;
}

void FolderScan::Run::postGathered()
{
    std::vector<WriteQueue::Entry> entries;
    const auto group = freeGroupRows();
    for (const auto& read : gathered)
        entries.push_back (writeEntry (read, group));
    inFlight = std::move (gathered);
    gathered.clear();
    gatheredNotes = 0;
    scan.queue.postTogether (std::move (entries), [group] (TonvikDatabase& db) { return ProjectWriter::writeGroup (db, *group); });
}

Step FolderScan::Run::finishInFlight()
{
    const auto written = std::move (inFlight);
    inFlight.clear();
    if (! awaitAnswers (written))
        return stopLoop;
    return afterWrites (written);
}

bool FolderScan::Run::awaitAnswers (const std::vector<Posted>& writes)
{
    for (const auto& write : writes)
        while (! write.reply->done && ! scan.threadShouldExit())
            write.reply->answered.wait (replyWaitMs);

    if (! scan.threadShouldExit())
        return true;

    for (const auto& write : writes)
        abandon (write);
    return false;
}

void FolderScan::Run::abandon (const Posted& write)
{
    // An answer still to come is left to the completion; one that is in is marked here.
    auto& reply = *write.reply;
    reply.abandoned = true;
    if (reply.done && reply.written)
        Tally::setFileResult (tally, write.entry, reply.storedElsewhere ? FileEntry::State::skipped : FileEntry::State::done,
                              reply.storedElsewhere ? juce::String() : write.application);
}

Step FolderScan::Run::afterWrites (const std::vector<Posted>& writes)
{
    // Every answer is in, so the writer is done with the models.
    for (const auto& write : writes)
    {
        write.reply->packed.reset();
        write.reply->project.reset();
    }

    Step step = goOn;
    for (const auto& write : writes)
    {
        if (step == goOn)
            step = afterWrite (write);
        else
            abandon (write);
    }

    // The sound features of the whole group go to the writer together.
    if (featureWrites.size() == 1)
    {
        // Alone, the entry writes its calculations itself.
        auto& only = featureWrites.front();
        only.job = std::move (only.alone);
        only.alone = {};
        scan.queue.postTogether (std::move (featureWrites));
    }
    else if (! featureWrites.empty())
    {
        scan.queue.postTogether (std::move (featureWrites),
                                 [calculations = featureCalculations] (TonvikDatabase& db) { return calculations->writeAndClear (db); });
    }
    featureWrites.clear();
    featureCalculations.reset();
    return step;
}

void FolderScan::Run::drain()
{
    if (! inFlight.empty())
        finishInFlight();

    // Projects read while the writer was busy are still written, except when the scan is
    // asked to stop without posting anything more.
    if (gathered.empty() || scan.stopping)
        return;
    postGathered();
    finishInFlight();
}

Step FolderScan::Run::afterWrite (const Posted& write)
{
    const auto& reply = *write.reply;
    if (! reply.written)
        return goOn;
    if (reply.storedElsewhere)
    {
        Tally::setFileResult (tally, write.entry, FileEntry::State::skipped, {});
        return goOn;
    }

    if (write.knownProject != nullptr && write.knownProject->removed)
        toPutBack.emplace_back (write.knownProject->uid, write.entry);

    // The file's time leaves out the reading of other files, which overlapped its store.
    const auto probing = juce::Time::getMillisecondCounterHiRes();
    if (probeSamples (write.file, *write.written) == stopLoop)
        return stopLoop;

    const auto storedAfter = reply.answeredAt.load() - write.started;
    Tally::setFileDone (tally, write.entry, write.application, ScanCurrentFile::millisecondsSince (probing - storedAfter));
    return goOn;
}

Step FolderScan::Run::probeSamples (const juce::File& file, const ProjectWriter::Result& written)
{
    const ScanSampleProbe::Hooks hooks {
        [this] { return scan.threadShouldExit(); },
        [this] { return scan.stopping.load(); },
        [this, &file] (int done, int total) { scan.setProgress (file, Progress::Stage::samples, done, total); },
        [this, &file] { scan.setProgress (file, Progress::Stage::finishing, 0, 0); },
    };
    auto samples = sampleProbe->probeSamples (reader, file, written, hooks);
    if (samples.stop)
        return stopLoop;
    if (samples.featureJob)
    {
        if (featureCalculations == nullptr)
            featureCalculations = std::make_shared<CalculationRows>();
        auto entry = bookkeepingEntry (std::move (*samples.featureJob),
                                       [tally = tally] (bool ok, const juce::String& error)
                                       {
                                           if (ok)
                                               return;
                                           tally->failed = true;
                                           juce::Logger::writeToLog ("Scan | sound features not written | " + error);
                                       },
                                       WriteQueue::Safety::Rebuildable);
        // In the group the entry leaves its calculations to the group's end; run alone, as
        // when the group fails, it writes them itself.
        entry.alone = std::move (entry.job);
        entry.job = [grouped = std::move (samples.groupedFeatureJob), calculations = featureCalculations] (TonvikDatabase& db)
        { return grouped (db, *calculations); };
        featureWrites.push_back (std::move (entry));
    }
    return sampleProbe->cacheMaster (reader, file, written.uid, hooks) ? goOn : stopLoop;
}

WriteQueue::Entry FolderScan::Run::bookkeepingEntry (WriteQueue::Job job, std::function<void (bool, const juce::String&)> onAnswer,
                                                     WriteQueue::Safety safety)
{
    ++tally->pending;
    WriteQueue::Entry entry;
    entry.job = std::move (job);
    entry.completion = [tally = tally, onAnswer = std::move (onAnswer), startMs = startMs] (bool ok, const juce::String& error)
    {
        onAnswer (ok, error);
        --tally->pending;
        Tally::logIfFinished (tally, startMs);
    };
    entry.safety = safety;
    return entry;
}

void FolderScan::Run::postBookkeeping (WriteQueue::Job job, std::function<void (bool, const juce::String&)> onAnswer,
                                       WriteQueue::Safety safety)
{
    scan.queue.post (bookkeepingEntry (std::move (job), std::move (onAnswer), safety));
}

void FolderScan::Run::endOfScan()
{
    int stillOnDisk = 0;
    std::vector<std::int64_t> gone;
    for (const auto& [path, project] : known)
    {
        if (! project.available || project.removed || seen.count (path) != 0)
            continue;
        if (juce::File (path).exists())
            ++stillOnDisk;
        else
            gone.push_back (project.id);
    }
    if (stillOnDisk > 0)
        juce::Logger::writeToLog ("Scan | not found but still on disk | " + juce::String (stillOnDisk));

    if (! gone.empty())
    {
        const auto count = static_cast<std::int32_t> (gone.size());
        tally->markedMissing += count;
        postBookkeeping ([gone] (TonvikDatabase& db) { return ScanIndex::setAvailable (db, gone, false); },
                         [tally = tally, count] (bool ok, const juce::String& error)
                         {
                             if (ok)
                                 return;
                             tally->markedMissing -= count;
                             tally->failed = true;
                             juce::Logger::writeToLog ("Scan | not marked as missing | " + error);
                         },
                         WriteQueue::Safety::Rebuildable);
    }

    if (! cameBack.empty())
        postBookkeeping ([ids = cameBack] (TonvikDatabase& db) { return ScanIndex::setAvailable (db, ids, true); },
                         [tally = tally] (bool ok, const juce::String& error)
                         {
                             if (ok)
                                 return;
                             tally->failed = true;
                             juce::Logger::writeToLog ("Scan | not marked as back | " + error);
                         },
                         WriteQueue::Safety::Rebuildable);

    if (! toPutBack.empty())
        postBookkeeping (
            [listed = toPutBack] (TonvikDatabase& db)
            {
                const auto now = juce::Time::currentTimeMillis();
                for (const auto& [uid, entry] : listed)
                    if (auto error = ProjectUserData::restore (db, uid, now); error.isNotEmpty())
                        return error;
                return juce::String();
            },
            [tally = tally, listed = toPutBack] (bool ok, const juce::String& error)
            {
                if (! ok)
                {
                    tally->failed = true;
                    juce::Logger::writeToLog ("Scan | not restored | " + error);
                    return;
                }
                tally->putBack += static_cast<std::int32_t> (listed.size());
                for (const auto& [uid, entry] : listed)
                    Tally::setFileDetail (tally, entry, "put back in library");
            },
            WriteQueue::Safety::UserData);

    postBookkeeping ([] (TonvikDatabase& db) { return FolderScanCleanup::deleteOrphaned (db); },
                     [tally = tally] (bool ok, const juce::String& error)
                     {
                         if (ok)
                             return;
                         tally->failed = true;
                         juce::Logger::writeToLog ("Scan | sound features not cleaned up | " + error);
                     },
                     WriteQueue::Safety::Rebuildable);
}

//==============================================================================
FolderScan::FolderScan (juce::File rootToScan, juce::File database, WriteQueue& writeQueue, bool readEveryFile, bool putRemovedBack,
                        std::vector<juce::File> folders, std::vector<juce::File> givenFiles, std::vector<SampleChoice> sampleChoices)
    : juce::Thread ("FolderScan"),
      root (std::move (rootToScan)),
      databaseFile (std::move (database)),
      queue (writeQueue),
      readUnchanged (readEveryFile),
      restoreRemoved (putRemovedBack),
      sampleFolders (std::move (folders)),
      files (std::move (givenFiles)),
      choices (std::move (sampleChoices)),
      tally (std::make_shared<Tally>())
{
}

FolderScan::~FolderScan()
{
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void FolderScan::start()
{
    startThread();
}

void FolderScan::cancel()
{
    cancelled = true;
    signalThreadShouldExit();
}

bool FolderScan::waitForEnd (int milliseconds)
{
    stopping = true;
    signalThreadShouldExit();
    return waitForThreadToExit (milliseconds);
}

bool FolderScan::finished() const
{
    return ! isThreadRunning() && tally->pending.load() == 0;
}

FolderScan::Progress FolderScan::progress() const
{
    Progress snapshot;
    tally->copyInto (snapshot);
    snapshot.finished = finished();
    snapshot.cancelled = cancelled.load();
    current.copyInto (snapshot);
    return snapshot;
}

void FolderScan::setCurrentFile (const juce::String& text)
{
    current.setCurrentFile (text);
}

void FolderScan::setProgress (const juce::File& file, Progress::Stage stage, int done, int total)
{
    current.setProgress (file, stage, done, total);
}

void FolderScan::run()
{
    // The thread's own catch would end the scan without a word, its files left uncounted.
    const auto startMs = juce::Time::currentTimeMillis();
    const auto endedEarly = [this, startMs] (const juce::String& why)
    {
        juce::Logger::writeToLog ("Scan | ended early | " + root.getFullPathName() + " | " + why);
        tally->endedEarly = true;
        tally->failed = true;
        tally->walking = false;
        setCurrentFile ({});
        tally->scanning = false;
        Tally::logIfFinished (tally, startMs);
    };
    try
    {
        Run (*this).execute();
    }
    catch (const std::bad_alloc&)
    {
        endedEarly ("Zu wenig Speicher");
    }
    catch (const std::exception& error)
    {
        endedEarly (error.what());
    }
    catch (...)
    {
        endedEarly ("unbekannter Fehler");
    }
}
