#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tonvik
{
/** One plugin inside a CLAP file. */
struct ClapDescriptor
{
    juce::String id, name;
    /** Empty when the plugin names none. */
    juce::String vendor;
    bool instrument = false;
};

/** The plugins inside installed CLAP files, kept in "clap_descriptors.tsv" of the data folder
    and learned by one background thread, "CLAP descriptors", that runs a "--clap-describe"
    child of the program for each file without current lines, one at a time, each within 15
    seconds.

    The file, in UTF-8 without byte-order mark, one line per plugin, each ended by CR LF (LF,
    CR LF and a lone CR all end a line when reading; empty lines are dropped), no header:
        path TAB fingerprint TAB id TAB name TAB vendor or "-" TAB "1" for an instrument else "0"
    path: the CLAP file as the caller gave it; fingerprint: clapFingerprint when the line was
    stored. Lines keep the order in which they were read and then stored. A line counts only
    while its fingerprint is the file's current one; storing a line of a newer fingerprint drops
    the file's older lines.

    A child that fails or runs too long stores nothing, so that file is asked again at the next
    start. Each file, described or not, causes one save and one completion call. Completions are
    posted copies of `onDone` and may run after cancel() or after the reader is gone: the owner
    gives one that is safe then. start, cancel and the destructor of a reader that starts jobs
    run on the message thread; a reader that only describes with describeNow lives on the thread
    that calls it. */
class ClapDescriptorReader
{
public:
    /** Reads the file's lines. `executable` is the program whose child modes are run: this
        program unless given. */
    explicit ClapDescriptorReader (const juce::File& file, const juce::File& executable = {});
    /** Cancels as cancel() does and discards the lines without saving them. */
    ~ClapDescriptorReader();

    ClapDescriptorReader (const ClapDescriptorReader&) = delete;
    ClapDescriptorReader& operator= (const ClapDescriptorReader&) = delete;

    /** The current descriptors of one CLAP file, in line order; the path's letter case does not
        matter. */
    std::vector<ClapDescriptor> descriptors (const juce::String& path) const;

    /** Stores one line of six fields, dropping the file's lines of another fingerprint and an
        earlier line of the same descriptor; any other line is ignored. */
    void addLine (const juce::String& line);

    /** Writes all lines to the file (its folder is made when missing) through a file beside it.
        The file's lines of CLAP files that have no line here are kept, so that what another
        reader of the same file saved meanwhile stays. A failure is not reported. */
    void save();

    /** Cancels a running job and starts one for the given files that have no current lines, in
        their order. Without such files nothing runs and `onDone` is never called. */
    void start (const juce::StringArray& paths, std::function<void()> onDone);

    /** Describes the given files that have no current lines on the calling thread, one child at
        a time, and saves the file after each, as a job does. Ends as soon as `cancelled` answers
        true (it is asked every 30 ms), killing the running child. Returns the files whose child
        gave no lines. Blocks for as long as the children take; never on the message thread. */
    juce::StringArray describeNow (const juce::StringArray& paths, const std::function<bool()>& cancelled);

    /** Whether the running job has yet to describe the file, or describes it now; false from the
        file's completion on (its lines are in by then), whether or not it could be described.
        The path's letter case does not matter. */
    bool toRead (const juce::String& path) const;

    /** Stops and discards the job, if any, waiting up to 2 seconds. The running child is not
        stopped: the job notices before its next file. A job that takes longer ends on its own and
        touches nothing of the reader. */
    void cancel();

    static constexpr int describeTimeLimitMs = 15000;
    static constexpr int cancelWaitMs = 2000;

    /** The extension of the description file a child writes into the job's private folder. */
    static constexpr const char* descriptionExtension = ".tonvik-clap-description";

private:
    struct Lines
    {
        juce::File file;
        mutable std::mutex lock;
        juce::StringArray lines;
    };
    class Job;

    static std::vector<ClapDescriptor> descriptorsIn (const Lines& lines, const juce::String& path);
    /** Stores the lines a child wrote for the file at `path`. */
    static void addDescriptionTo (Lines& lines, const juce::String& path, const juce::StringArray& description);
    static void addLineTo (Lines& lines, const juce::String& line);
    static void saveLines (Lines& lines);

    std::shared_ptr<Lines> shared;
    const juce::File executable;
    std::unique_ptr<Job> job;
};
} // namespace tonvik
