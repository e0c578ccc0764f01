#pragma once

#include "Plugins/Vst3/Vst3VendorCache.h"

#include <atomic>
#include <functional>
#include <memory>

namespace tonvik
{
/** A Vst3VendorCache that learns what it lacks: one background thread, "VST3 vendors", asks a
    "--vst3-vendor" and a "--vst3-kind" child of the program about each plugin without a
    complete valid entry, one child at a time, each within 10 seconds; it saves the file and
    calls back on the message thread after every eighth plugin and at the end.

    A child that fails, times out or prints nothing leaves an empty vendor and "?": the plugin
    then counts as known until its binary changes. Cancelling kills the running child, stores
    nothing more and calls nothing back any more, also for completions already posted. start,
    cancel and the destructor run on the message thread; the lookups may run on any thread. */
class Vst3VendorReader final : public Vst3VendorCache
{
public:
    /** `executable` is the program whose child modes are run: this program unless given. */
    explicit Vst3VendorReader (const juce::File& file, const juce::File& executable = {});
    /** Cancels as cancel() does and discards the table without saving it. */
    ~Vst3VendorReader() override;

    /** The vendor of a valid entry, else an empty text. */
    juce::String known (const juce::String& path) const;
    /** A valid entry with a kind and a class id (either may be "?"). */
    bool isKnown (const juce::String& path) const;
    /** The class id of a valid entry unless it is "?", else an empty text. */
    juce::String classId (const juce::String& path) const;
    /** The kind of a valid entry (possibly "?"), else an empty text. */
    juce::String kind (const juce::String& path) const;

    /** Cancels a running job and starts one for the given paths that are not known, in their
        order. Without such paths nothing runs and `onDone` is never called. */
    void start (const juce::StringArray& paths, std::function<void()> onDone);

    /** Stops and discards the job, if any: its running child is killed, and it is waited for up
        to 2 seconds (a job that takes longer ends on its own and touches nothing of the reader). */
    void cancel();

    static constexpr int probeTimeLimitMs = 10000;
    static constexpr int cancelWaitMs = 2000;
    /** A report (save and completion) follows every this many plugins. */
    static constexpr int pluginsPerReport = 8;

private:
    class Job;

    const juce::File executable;
    std::unique_ptr<Job> job;
};

/** Asks a "--vst3-vendor" child of `program` about the plugin at `path`, within
    Vst3VendorReader::probeTimeLimitMs, and stores its vendor, class id and audio classes in
    `cache`; a child that fails or tells none of them leaves an empty vendor and "?" for the
    others. Stores nothing and answers false once `cancelled` answers true; the running child is
    killed then. Blocks; never on the message thread. */
bool askVst3Factory (Vst3VendorCache& cache, const juce::File& program, const juce::String& path,
                     const std::function<bool()>& cancelled);
} // namespace tonvik
