/*
 * Keeps a list of text lines that tell which plugins each CLAP file holds, and fills its gaps by
 * running child processes. A lookup filters the lines by path and current fingerprint; a path
 * without a match is described either on the calling thread or by a job thread. Both ways run a
 * child, read the file it wrote, store its lines and save. The lines sit behind a shared pointer
 * and a lock, so a job that was left behind can end without the reader.
 */
#include "Plugins/Clap/ClapDescriptorReader.h"

#include "Core/Bytes/ThreadName.h"
#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/Hosting/PluginFiles.h"
#include "Plugins/Hosting/PluginFingerprint.h"
#include "Plugins/Hosting/PluginJobThreads.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <set>

namespace tonvik
{
namespace
{
// Empty pieces are kept and quotes have no special meaning: "a", TAB, TAB, "b" gives three pieces,
// so an empty field does not shift the ones after it.
juce::StringArray fieldsOf (const juce::String& line)
{
    juce::StringArray pieces;
    pieces.addTokens (line, "\t", "");
    return pieces;
}

/** Both taken as file paths, without regard to letter case. */
bool sameFile (const juce::String& a, const juce::String& b)
{
    // A relative path is compared as text, because juce::File expects an absolute one.
    const auto full = [] (const juce::String& path)
    { return juce::File::isAbsolutePath (path) ? juce::File (path).getFullPathName() : path; };
    return full (a).equalsIgnoreCase (full (b));
}

juce::String fingerprintOf (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? clapFingerprint (juce::File (path)) : juce::String();
}

/** A folder only this user can enter, made fresh for one description: nobody can plant a link
    or race for the name of the file the child writes. */
juce::File privateFolder()
{
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string; it makes the
    // folder with access for its owner alone.
    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("tonvik-clap-XXXXXX").getFullPathName().toStdString();
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (pattern.c_str()));
}

constexpr int pollMs = 30;

/** The lines a "--clap-describe" child of `program` writes for the CLAP file at `path`; none
    when it fails, writes nothing, runs past the limit or `cancelled` answers true meanwhile (a
    child still running then is killed). */
juce::StringArray describedLines (const juce::File& program, const juce::String& path, const std::function<bool()>& cancelled)
{
    const auto folder = privateFolder();
    if (folder == juce::File())
        return {};
    const auto description = folder.getChildFile (juce::String ("description") + ClapDescriptorReader::descriptionExtension);
    juce::StringArray lines;
    {
        // The child lives only in this block, so it is gone before its folder is deleted below.
        PluginChildProcess child ({ program.getFullPathName().toStdString(), "--clap-describe", path.toStdString(),
                                    description.getFullPathName().toStdString() },
                                  PluginChildProcess::Output::discarded);
        const auto start = juce::Time::getMillisecondCounter();
        bool stopped = false;
        while (child.started() && ! child.waitForEnd (pollMs))
        {
            // The unsigned difference stays right when the millisecond counter wraps: from
            // 4294967290 to 10 it gives 16.
            stopped = (cancelled && cancelled())
                   || juce::Time::getMillisecondCounter() - start > (juce::uint32) ClapDescriptorReader::describeTimeLimitMs;
            if (stopped)
                break;
        }
        // A child still running is killed as the object goes.
        if (! stopped && child.ended() && child.exited() && child.exitCode() == 0)
            lines = nonEmptyLines (description.loadFileAsString());
    }
    folder.deleteRecursively();
    return lines;
}
} // namespace

// Describes its paths one after the other on its own thread. It holds copies and shared pointers,
// nothing that belongs to the reader alone, so it can outlive the reader.
class ClapDescriptorReader::Job final : public juce::Thread
{
public:
    Job (std::shared_ptr<Lines> lines, juce::File program, juce::StringArray pathsToDescribe, std::function<void()> done)
        : juce::Thread ("CLAP descriptors"), shared (std::move (lines)), executable (std::move (program)),
          paths (std::move (pathsToDescribe)), onDone (std::move (done))
    {
    }

    /** From the owner that stopped waiting: nothing more is stored, saved or posted. */
    void leave() { left.store (true); }

    // Completions run in the order of the paths, so the count is also the index of the first
    // unread one: with three paths and a count of 1, the second and third are compared.
    bool toRead (const juce::String& path) const
    {
        for (auto i = applied->load(); i < paths.size(); ++i)
            if (sameFile (paths[i], path))
                return true;
        return false;
    }

    void run() override
    {
        tonvik::nameThisThread (getThreadName().toStdString());
        for (const auto& path : paths)
        {
            if (threadShouldExit())
                return;
            // The owner may leave while the child runs, so the flag is looked at again before
            // storing and before saving.
            describe (path);
            if (left.load())
                return;
            saveLines (*shared);
            // A file counts as read once its completion runs, when the owner has seen its lines.
            juce::MessageManager::callAsync ([count = applied, done = onDone]
            {
                // The count goes up before the callback, so a toRead call made inside the callback
                // already answers false for this path, unless it is listed again.
                ++*count;
                if (done)
                    done();
            });
        }
    }

private:
    void describe (const juce::String& path)
    {
        const auto lines = describedLines (executable, path, {});
        if (! left.load())
            addDescriptionTo (*shared, path, lines);
    }

    const std::shared_ptr<Lines> shared;
    const juce::File executable;
    const juce::StringArray paths;
    const std::function<void()> onDone;
    std::atomic<bool> left { false };
    /** How many of `paths` are read, counted by their completions; shared with the posted ones. */
    const std::shared_ptr<std::atomic<int>> applied = std::make_shared<std::atomic<int>> (0);
};

ClapDescriptorReader::ClapDescriptorReader (const juce::File& file, const juce::File& program)
    : shared (std::make_shared<Lines>()),
      executable (program != juce::File() ? program : juce::File::getSpecialLocation (juce::File::currentExecutableFile))
{
    shared->file = file;
    if (file.existsAsFile())
        shared->lines = nonEmptyLines (file.loadFileAsString());
}

ClapDescriptorReader::~ClapDescriptorReader()
{
    cancel();
}

std::vector<ClapDescriptor> ClapDescriptorReader::descriptorsIn (const Lines& lines, const juce::String& path)
{
    // Worked out before the lock is taken, so other threads do not wait for it.
    const auto fingerprint = fingerprintOf (path);
    std::vector<ClapDescriptor> found;
    const std::lock_guard held (lines.lock);
    for (const auto& line : lines.lines)
    {
        const auto pieces = fieldsOf (line);
        if (pieces.size() != 6 || pieces[1] != fingerprint || ! sameFile (pieces[0], path))
            continue;
        found.push_back ({ pieces[2], pieces[3], pieces[4] == "-" ? juce::String() : pieces[4], pieces[5] == "1" });
    }
    return found;
}

std::vector<ClapDescriptor> ClapDescriptorReader::descriptors (const juce::String& path) const
{
    return descriptorsIn (*shared, path);
}

// Works with three growing prefixes. For a new line with path P, fingerprint F2 and id x, a stored
// P F1 y goes because its fingerprint differs, P F2 x goes because it is replaced, and P F2 y
// stays. The closing TAB in each prefix keeps P from matching P2.
void ClapDescriptorReader::addLineTo (Lines& lines, const juce::String& line)
{
    const auto pieces = fieldsOf (line);
    if (pieces.size() != 6)
        return;
    const auto bundle = pieces[0] + "\t";
    const auto current = bundle + pieces[1] + "\t";
    const auto same = current + pieces[2] + "\t";
    const std::lock_guard held (lines.lock);
    // Backwards, so that a removal does not shift the lines still to be looked at.
    for (int i = lines.lines.size(); --i >= 0;)
    {
        const auto& stored = lines.lines[i];
        if ((stored.startsWith (bundle) && ! stored.startsWith (current)) || stored.startsWith (same))
            lines.lines.remove (i);
    }
    lines.lines.add (line);
}

// Puts path and fingerprint in front of the child's four fields, which makes the six that
// addLineTo demands. An empty description returns early and so keeps the lines stored before.
void ClapDescriptorReader::addDescriptionTo (Lines& lines, const juce::String& path, const juce::StringArray& description)
{
    if (description.isEmpty())
        return;
    const auto fingerprint = fingerprintOf (path);
    for (const auto& line : description)
        addLineTo (lines, path + "\t" + fingerprint + "\t" + line);
}

void ClapDescriptorReader::addLine (const juce::String& line)
{
    addLineTo (*shared, line);
}

// Merges before it writes: lines of the saved file whose path has none here are taken into memory
// as well, then the whole list is written.
void ClapDescriptorReader::saveLines (Lines& lines)
{
    if (lines.file == juce::File() || ! lines.file.getParentDirectory().createDirectory())
        return;
    // The export window's reader and the plugin scan each keep the lines of the same file.
    const auto saved = lines.file.existsAsFile() ? nonEmptyLines (lines.file.loadFileAsString()) : juce::StringArray();
    juce::String text;
    {
        const std::lock_guard held (lines.lock);
        // Filled before any saved line is added, so a CLAP file found only on disk brings in all
        // its lines, not just the first.
        std::set<juce::String> described;
        for (const auto& line : lines.lines)
            described.insert (line.upToFirstOccurrenceOf ("\t", false, false));
        for (const auto& line : saved)
            if (fieldsOf (line).size() == 6 && described.count (line.upToFirstOccurrenceOf ("\t", false, false)) == 0)
                lines.lines.add (line);
        for (const auto& line : lines.lines)
            text << line << "\n";
    }
    const auto bytes = withCrLf (text.toStdString());
    replaceFileBeside (lines.file, bytes.data(), bytes.size());
}

void ClapDescriptorReader::save()
{
    saveLines (*shared);
}

juce::StringArray ClapDescriptorReader::describeNow (const juce::StringArray& paths, const std::function<bool()>& cancelled)
{
    juce::StringArray failed;
    for (const auto& path : paths)
    {
        if (cancelled && cancelled())
            break;
        if (! descriptors (path).empty())
            continue;
        const auto lines = describedLines (executable, path, cancelled);
        // A cancelled child may have no lines for that reason alone, so its path is not reported
        // as failed.
        if (cancelled && cancelled())
            break;
        if (lines.isEmpty())
            failed.add (path);
        addDescriptionTo (*shared, path, lines);
        saveLines (*shared);
    }
    return failed;
}

void ClapDescriptorReader::start (const juce::StringArray& paths, std::function<void()> onDone)
{
    // The old job goes first, so that the lookup below can use what it stored.
    cancel();
    juce::StringArray missing;
    for (const auto& path : paths)
        if (descriptors (path).empty())
            missing.add (path);
    if (missing.isEmpty())
        return;
    job = std::make_unique<Job> (shared, executable, std::move (missing), std::move (onDone));
    job->startThread();
}

bool ClapDescriptorReader::toRead (const juce::String& path) const
{
    return job != nullptr && job->toRead (path);
}

void ClapDescriptorReader::cancel()
{
    retireJob (job, cancelWaitMs);
}
} // namespace tonvik
