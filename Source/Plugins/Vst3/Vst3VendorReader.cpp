/*
 * Fills the vendor cache by asking child processes about plugins on a background thread. start()
 * filters out the known paths and hands the rest to a job, which asks about vendor and classes
 * first and the kind second, storing each answer through its own view of the shared table. Saves
 * happen on the job's thread, completions on the message thread. Because the table is shared, the
 * job can outlast the reader.
 */
#include "Plugins/Vst3/Vst3VendorReader.h"

#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/Hosting/PluginJobThreads.h"
#include "Plugins/Vst3/Vst3VendorProbe.h"

#include <juce_events/juce_events.h>

namespace tonvik
{
namespace
{
std::vector<std::string> childArguments (const juce::File& program, const juce::String& path, const char* option)
{
    // The prefix, if any, must come first, because the first element is the executable to run;
    // without one that is the program itself. The path is an element of its own, so blanks in it
    // need no quoting.
    auto list = rosettaPrefixFor (juce::File (path));
    list.push_back (program.getFullPathName().toStdString());
    list.push_back (option);
    list.push_back (path.toStdString());
    return list;
}
} // namespace

bool askVst3Factory (Vst3VendorCache& cache, const juce::File& program, const juce::String& path,
                     const std::function<bool()>& cancelled)
{
    const auto output = probeVst3Output (childArguments (program, path, "--vst3-vendor"), Vst3VendorReader::probeTimeLimitMs, cancelled);
    // A killed child gives the same empty output as a failed one. Without this check a cancelled
    // question would be stored as "?" and not asked again until the binary changes.
    if (cancelled && cancelled())
        return false;
    const auto orNone = [] (const juce::String& text) { return text.isEmpty() ? juce::String ("?") : text; };
    cache.set (path, valueFromProbeOutput (output, "VENDOR:"), orNone (valueFromProbeOutput (output, "CLASSID:")),
               orNone (valueFromProbeOutput (output, "CLASSES:")));
    return true;
}

// Holds its own copies of the program, paths and callback and a share of the table, so it needs
// nothing of the reader while it runs.
class Vst3VendorReader::Job final : public juce::Thread
{
public:
    Job (std::shared_ptr<Table> shared, juce::File program, juce::StringArray pathsToAsk, std::function<void()> done)
        : juce::Thread ("VST3 vendors"), cache (std::move (shared)), executable (std::move (program)),
          paths (std::move (pathsToAsk)), onDone (std::move (done))
    {
    }

    /** From the owner: no completion calls back any more, and the running child is killed. */
    void cancel()
    {
        // Completions test this flag on the message thread, which is also where the reader
        // cancels, so none can slip in after this call. The second flag is what the running probe
        // polls.
        alive->store (false);
        cancelled.store (true);
    }

    /** From the owner that stopped waiting: the table is not even saved any more. */
    void leave() { left.store (true); }

    void run() override
    {
        int counter = 0;
        for (const auto& path : paths)
        {
            if (threadShouldExit() || ! ask (path))
                break;
            // The counter stands at 7 when the eighth plugin is done, which triggers the report.
            // Sixteen plugins thus give three reports: after the 8th, after the 16th and at the
            // end.
            if (counter >= pluginsPerReport - 1)
            {
                report();
                counter = 0;
            }
            else
            {
                ++counter;
            }
        }
        report();
    }

private:
    /** A view on the reader's table that lives as long as the job. */
    struct Cache final : Vst3VendorCache
    {
        explicit Cache (std::shared_ptr<Table> shared) : Vst3VendorCache (std::move (shared)) {}
    };

    /** False when the job was cancelled meanwhile. */
    bool ask (const juce::String& path)
    {
        juce::String value;
        // `value` is a throwaway here. An entry that lacks its class id is asked again in full,
        // and set() keeps the kind it already has.
        if (! (cache.find (path, value) && cache.findClassId (path, value))
            && ! askVst3Factory (cache, executable, path, [this] { return cancelled.load(); }))
            return false;
        if (! cache.findKind (path, value))
        {
            const auto answer = probeVst3Value (childArguments (executable, path, "--vst3-kind"), "KIND:", probeTimeLimitMs, &cancelled);
            if (cancelled.load())
                return false;
            // This relies on the entry that the factory question stored or found above. An empty
            // answer is stored as "?", so it counts as asked.
            cache.setKind (path, answer);
        }
        return true;
    }

    void report()
    {
        if (left.load())
            return;
        cache.save();
        // The message captures copies of the flag and the callback instead of `this`, since the
        // job may be gone when it is delivered.
        juce::MessageManager::callAsync ([flag = alive, done = onDone]
        {
            if (flag->load() && done)
                done();
        });
    }

    Cache cache;
    const juce::File executable;
    const juce::StringArray paths;
    const std::function<void()> onDone;
    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> cancelled { false };
    std::atomic<bool> left { false };
};

Vst3VendorReader::Vst3VendorReader (const juce::File& file, const juce::File& program)
    : Vst3VendorCache (file),
      executable (program != juce::File() ? program : juce::File::getSpecialLocation (juce::File::currentExecutableFile))
{
}

Vst3VendorReader::~Vst3VendorReader()
{
    cancel();
}

juce::String Vst3VendorReader::known (const juce::String& path) const
{
    juce::String vendor;
    return find (path, vendor) ? vendor : juce::String();
}

bool Vst3VendorReader::isKnown (const juce::String& path) const
{
    juce::String value;
    // The class list is not required, so an entry read from a line with five fields can still
    // count as known.
    return find (path, value) && findKind (path, value) && findClassId (path, value);
}

juce::String Vst3VendorReader::classId (const juce::String& path) const
{
    juce::String value;
    return findClassId (path, value) && value != "?" ? value : juce::String();
}

juce::String Vst3VendorReader::kind (const juce::String& path) const
{
    juce::String value;
    return findKind (path, value) ? value : juce::String();
}

void Vst3VendorReader::start (const juce::StringArray& paths, std::function<void()> onDone)
{
    // Stopping the old job before filtering means that plugins it has already answered are not
    // asked again.
    cancel();
    juce::StringArray missing;
    for (const auto& path : paths)
        if (! isKnown (path))
            missing.add (path);
    if (missing.isEmpty())
        return;
    job = std::make_unique<Job> (table, executable, std::move (missing), std::move (onDone));
    job->startThread();
}

void Vst3VendorReader::cancel()
{
    // The flags are set before the wait, so that the probe can notice within about 30 ms and kill
    // its child instead of using up its 10 second limit.
    if (job != nullptr)
        job->cancel();
    retireJob (job, cancelWaitMs);
}
} // namespace tonvik
