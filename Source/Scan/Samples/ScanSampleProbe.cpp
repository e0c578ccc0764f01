/*
 * Probes the samples of one stored project and the waveform of its master, and packs the resulting
 * sound rows into a write to be run later. probeSamples works out for each sample which file and
 * which opened archive it comes from, has computeWave draw it and fill whichever of the two values
 * is out of date, and collects rows. setFeatureJobs then wraps those rows in jobs that run on
 * whatever database they are handed, so probing itself only reads from its connection. cacheMaster
 * sends one more file through the same cache and audio readers, using folder digests kept for the
 * object's lifetime. Both stages poll the hooks between steps: shouldExit ends the work early,
 * stopping makes the caller stop too.
 */
#include "Scan/Samples/ScanSampleProbe.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/ScanIndex.h"
#include "Library/Places/TonvikRead.h"
#include "Scan/Road/ProjectArchive.h"
#include "Scan/Road/ProjectBundle.h"
#include "Scan/Samples/SampleHead.h"
#include "Scan/Samples/SampleStream.h"
#include "Scan/Samples/WaveformProbe.h"

#include <sqlite3.h>

#include <memory>

namespace
{
// The reason both values start with; a value that is not wanted keeps it and is dropped without a
// row.
constexpr const char* notComputed = "nicht gerechnet";

using QueryHelpers::utf8;

// A relative or empty path gives an empty juce::File, which does not exist as a file, so callers
// need no check of their own before asking for its stamp or existence.
juce::File fileAt (const std::string& path)
{
    const auto text = utf8 (path);
    return juce::File::isAbsolutePath (text) ? juce::File (text) : juce::File();
}

/** The rows of one project's feature write; `calculations` takes its two calculations when
    the write is one of a group. */
struct FeatureWrite
{
    std::int64_t projectId = 0;
    std::vector<SoundFeatureIndex::Row> features;
    std::vector<KeyFitsIndex::Row> keys;
    // These decide only whether a calculation is recorded; the rows that were collected are
    // written either way.
    bool featuresComplete = false, keysComplete = false;

    // Returns an empty string on success. It is const and leaves its rows in place, because both
    // forms of the job run over the same object.
    juce::String operator() (TonvikDatabase& db, CalculationRows* calculations) const
    {
        // A scan beside this one may have stored the same file again since this one wrote it,
        // under a new id: its own probe writes these rows, and there is nothing left to do.
        juce::String lookupError;
        // One return serves both cases: the text is empty when the project is simply no longer
        // stored, which ends the job as a success, and holds the error when the lookup failed.
        if (! ScanIndex::isStored (db, projectId, lookupError))
            return lookupError;
        const auto now = juce::Time::currentTimeMillis();
        // Written alone, the calculation is recorded at once and can fail here; in a group it is
        // only added to the list, so this step reports no error.
        const auto record = [&] (const char* name, std::int32_t version)
        {
            if (calculations == nullptr)
                return recordCalculationOnce (db, projectId, name, version, now);
            calculations->add (projectId, name, version, now);
            return juce::String();
        };
        // The rows go in before their calculation is recorded, and an error returns first, so a
        // failed write does not leave the calculation marked as done.
        if (auto error = SoundFeatureIndex::write (db, projectId, features, now, false); error.isNotEmpty())
            return error;
        if (featuresComplete)
            if (auto error = record (SoundFeatureIndex::calcName, SoundFeatureIndex::calcVersion); error.isNotEmpty())
                return error;
        if (auto error = KeyFitsIndex::write (db, projectId, keys, now, false); error.isNotEmpty())
            return error;
        if (keysComplete)
            return record (KeyFitsIndex::calcName, KeyFitsIndex::calcVersion);
        return juce::String();
    }
};

/** Both forms of the write job over one set of rows. */
void setFeatureJobs (ScanSampleProbe::Samples& outcome, std::int64_t projectId, std::vector<SoundFeatureIndex::Row> features,
                     std::vector<KeyFitsIndex::Row> keys, bool featuresComplete, bool keysComplete)
{
    // Shared because std::function must be copyable: copies of either job then hold a pointer to
    // one set of rows instead of duplicating them.
    const auto write = std::make_shared<const FeatureWrite> (
        FeatureWrite { projectId, std::move (features), std::move (keys), featuresComplete, keysComplete });
    outcome.featureJob = [write] (TonvikDatabase& db) { return (*write) (db, nullptr); };
    outcome.groupedFeatureJob = [write] (TonvikDatabase& db, CalculationRows& calculations) { return (*write) (db, &calculations); };
}
} // namespace

ScanSampleProbe::ScanSampleProbe (juce::File cacheFolder) : waves (std::move (cacheFolder))
{
    // Done once here, as every later computeWave call reads with this same manager.
    tonvik::registerSampleFormats (formats);
}

ScanSampleProbe::Samples ScanSampleProbe::probeSamples (TonvikDatabase& connection, const juce::File& projectFile,
                                                        const ProjectWriter::Result& written, const Hooks& hooks)
{
    Samples outcome;
    const auto total = static_cast<int> (written.samples.size());
    hooks.samplesProgress (0, total);

    // Samples of zip-based projects are read through one archive of the project file; bundles,
    // Reason songs and tracker modules are read by sampleStream itself.
    std::optional<tonvik::ProjectArchive> projectArchive;
    // Asked only when a sample needs it: most projects have no sample in their own file.
    std::optional<bool> projectIsZip;
    // Decided by exclusion and remembered: a project that is no bundle, Reason song or tracker
    // module is taken to be a zip.
    const auto isZip = [&]
    {
        if (! projectIsZip)
            projectIsZip = ! ProjectScan::isProjectBundle (projectFile) && ! tonvik::isReasonProject (projectFile)
                        && ! tonvik::isTrackerProject (projectFile);
        return *projectIsZip;
    };
    std::map<std::string, tonvik::ProjectArchive> archives;
    // A module's samples are slots of the one file, which is read once for all of them.
    std::optional<tonvik::TrackerModuleSamples> moduleSamples;

    std::vector<SoundFeatureIndex::Row> featureRows;
    std::vector<KeyFitsIndex::Row> keyRows;
    bool featuresIncomplete = false, keysIncomplete = false;

    int done = 0;
    for (const auto& sample : written.samples)
    {
        if (hooks.shouldExit())
            break;
        hooks.samplesProgress (done, total);

        // These defaults stand for samples on disk and for bundles and Reason songs, where the
        // null archive leaves the reading to the path and project file.
        juce::File source = projectFile;
        std::string name = sample.path;
        const tonvik::SampleSource* archive = nullptr;
        // An archive of its own comes before the project file's kind. With archive "/a/kit.zip"
        // (10 characters) and path "/a/kit.zip/kick.wav", the name is cut from position 11 and
        // becomes "kick.wav".
        if (! sample.archive.empty())
        {
            source = fileAt (sample.archive);
            auto opened = archives.find (sample.archive);
            if (opened == archives.end())
                opened = archives.emplace (sample.archive, tonvik::ProjectArchive::ofFile (source)).first;
            archive = &opened->second;
            // The writer gives the archive path, one separator and the entry; a shorter path
            // is asked for whole and then reported as not in the archive.
            if (sample.path.size() > sample.archive.size())
                name = sample.path.substr (sample.archive.size() + 1);
        }
        else if (! sample.external && isZip())
        {
            if (! projectArchive)
                projectArchive.emplace (tonvik::ProjectArchive::ofFile (projectFile));
            archive = &*projectArchive;
        }
        else if (! sample.external && tonvik::isTrackerProject (projectFile))
        {
            if (! moduleSamples)
                moduleSamples.emplace (projectFile);
            archive = &*moduleSamples;
        }

        // Taken before the sample is read, so the rows carry the state from before a change made
        // during the read. A sample inside a container gets the container's stamp; if there is
        // none, a default stamp is used and the sample is still probed.
        const auto stamp = tonvik::sourceStampOf (sample.external ? fileAt (sample.path) : source).value_or (tonvik::SourceStamp {});
        const auto size = stamp.size;
        const auto modified = stamp.modified;

        auto features = tonvik::Value<tonvik::SoundFeatures>::none (notComputed);
        auto keys = tonvik::Value<std::vector<tonvik::KeyName>>::none (notComputed);
        // Features and keys are checked separately, so one can be recomputed while the other
        // stays. computeWave runs even when both are current, since the waveform cache is a matter
        // of its own.
        const bool wantFeatures = ! SoundFeatureIndex::isCurrent (connection, sample.sampleKey, size, modified);
        const bool wantKeys = ! KeyFitsIndex::isCurrent (connection, sample.sampleKey, size, modified);

        tonvik::WaveformProbe::Request request;
        request.project = source;
        request.lookupKey = utf8 (written.uid);
        request.cacheKey = sample.sampleKey;
        request.path = name;
        request.onDisk = sample.external;
        const auto result = tonvik::WaveformProbe::computeWave (request, archive, waves, formats, hooks.shouldExit, hooks.beforeRead,
                                                                wantFeatures ? &features : nullptr, wantKeys ? &keys : nullptr);
        // Checked before anything is kept: the outcome goes back with no job, and the rows
        // gathered so far are dropped.
        if (hooks.stopping())
        {
            outcome.stop = true;
            return outcome;
        }
        if (result.cacheWriteFailed)
            juce::Logger::writeToLog ("Scan | wave cache write failed | " + projectFile.getFullPathName() + " | " + utf8 (sample.path));

        // A reason that says "not this time" leaves no row, so the sample is probed again.
        const auto keep = [&] (auto& value, auto& rows, bool& incomplete, const char* incompleteLine)
        {
            if (! value.known && tonvik::WaveformProbe::isTransientFeatureReason (value.reason))
            {
                juce::Logger::writeToLog (incompleteLine + utf8 (sample.path) + " | " + utf8 (value.reason));
                incomplete = true;
                return;
            }
            // A value that is unknown for a lasting reason gets a row too, reason included, under
            // the same size and modification time as a known one.
            rows.push_back ({ sample.sampleKey, size, modified, std::move (value) });
        };
        if (wantFeatures)
            keep (features, featureRows, featuresIncomplete, "Scan | sound features incomplete | ");
        if (wantKeys)
            keep (keys, keyRows, keysIncomplete, "Scan | key from sound incomplete | ");
        hooks.samplesProgress (++done, total);
    }

    // Asked again because the loop may have ended through shouldExit, and a teardown must be told
    // apart from a plain cancel.
    if (hooks.stopping())
    {
        outcome.stop = true;
        return outcome;
    }
    // Reported after a cancel as well; only the jobs are withheld then. A project without samples
    // still gets its jobs, with no rows and both calculations complete.
    hooks.finishing();
    if (! hooks.shouldExit())
        setFeatureJobs (outcome, written.projectId, std::move (featureRows), std::move (keyRows), ! featuresIncomplete,
                        ! keysIncomplete);
    return outcome;
}

// The returned reference outlives later calls: growing an unordered_map does not move its
// elements, and nothing here erases any. A folder that changes after its first digest keeps the
// old one for this object's lifetime.
const MasterSearch::FolderDigest& ScanSampleProbe::digest (const juce::File& folder)
{
    const auto& path = folder.getFullPathName();
    std::string key (path.toRawUTF8(), path.getNumBytesAsUTF8());
    auto found = digests.find (key);
    if (found == digests.end())
        found = digests.emplace (std::move (key), MasterSearch::digestOf (MasterSearch::readFolder (folder), folder)).first;
    return found->second;
}

juce::File ScanSampleProbe::masterOf (TonvikDatabase& connection, const juce::File& projectFile, const std::string& uid)
{
    {
        TonvikDatabase::Statement select (connection, "SELECT master_path FROM user_project_data WHERE project_uid = ?1");
        // A statement that could not be prepared, a missing row, a null path and a chosen file
        // that is gone all fall through to the folder search.
        if (select.stmt != nullptr)
        {
            sqlite3_bind_text (select.stmt, 1, uid.data(), static_cast<int> (uid.size()), SQLITE_TRANSIENT);
            if (sqlite3_step (select.stmt) == SQLITE_ROW && ! TonvikRead::isNull (select.stmt, 0))
            {
                const auto chosen = fileAt (TonvikRead::text (select.stmt, 0).value_or (std::string()));
                if (chosen.existsAsFile())
                    return chosen;
            }
        }
    }

    const auto folder = projectFile.getParentDirectory();
    const auto& projectDigest = digest (folder);
    // Holds pointers into `digests`, which stay valid while further mix folders are added by the
    // loop.
    std::map<juce::String, const MasterSearch::FolderDigest*> mixDigests;
    for (const auto& name : projectDigest.mixFolders)
        mixDigests[name] = &digest (folder.getChildFile (name));
    const auto master = MasterSearch::findMaster (projectDigest, mixDigests, projectFile);
    return master.status == MasterSearch::found ? juce::File (master.file) : juce::File();
}

// True means the file step may go on, not that a waveform was cached: no master, a cancel and a
// failed cache write all return it.
bool ScanSampleProbe::cacheMaster (TonvikDatabase& connection, const juce::File& projectFile, const std::string& uid, const Hooks& hooks)
{
    if (hooks.shouldExit())
        return true;
    const auto master = masterOf (connection, projectFile, uid);
    if (master == juce::File() || ! master.existsAsFile() || hooks.shouldExit())
        return true;

    tonvik::WaveformProbe::Request request;
    request.project = projectFile;
    // The key comes from the master's path alone, for example "ext:/m/song.wav", so projects that
    // share a master share one cache entry.
    request.cacheKey = "ext:" + master.getFullPathName().toStdString();
    request.path = master.getFullPathName().toStdString();
    request.onDisk = true;
    // Null for both values asks for the waveform only, and no archive is needed because the master
    // lies on disk.
    const auto result = tonvik::WaveformProbe::computeWave (request, nullptr, waves, formats, hooks.shouldExit, {}, nullptr, nullptr);
    if (hooks.stopping())
        return false;
    if (result.cacheWriteFailed)
        juce::Logger::writeToLog ("Scan | wave cache write failed | " + master.getFullPathName());
    return true;
}
