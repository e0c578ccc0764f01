/*
 * Indexes the files below a set of root folders and looks up stored sample paths in that index by
 * file name. The first query runs build, which resolves the roots and has walk list each one into
 * byName; later queries use the same snapshot. find and candidates cut a stored path down to its
 * name, and find also uses the parent folder to settle ties. The flag whole turns false when a
 * root or folder could not be read or the walk was cancelled, and find then gives no match.
 */
#include "Scan/Samples/SampleFolders.h"

#include "Scan/Road/PrecomposedText.h"
#include "Scan/Samples/SampleHead.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
/** Folders of these names may be closed to us on any volume; not seeing them is no gap. */
bool isQuietlySkipped (const std::string& name)
{
    // This matters only for a folder that fails to open: it then leaves the index complete. A dot
    // folder that does open is indexed like any other.
    if (! name.empty() && name.front() == '.')
        return true;
    const auto upper = juce::String::fromUTF8 (name.c_str()).toUpperCase();
    return upper == "$RECYCLE.BIN" || upper == "SYSTEM VOLUME INFORMATION";
}

std::string lastName (const std::string& path)
{
    const auto cut = path.find_last_of ('/');
    return cut == std::string::npos ? path : path.substr (cut + 1);
}

std::string joined (const std::string& folder, const std::string& name)
{
    // After build has trimmed the roots, "/" is the one folder that still ends in a slash. Joining
    // it plainly would give "//kick.wav".
    return (! folder.empty() && folder.back() == '/') ? folder + name : folder + "/" + name;
}

// Carries the file's age from one clock to the other: for a file written 5 seconds ago the
// difference to the file clock's now is -5 s, which is then added to the system clock's now.
std::int64_t millisecondsOf (fs::file_time_type time)
{
    // The file clock of libstdc++ is the system clock shifted; convert through both.
    const auto system = std::chrono::time_point_cast<std::chrono::milliseconds> (
        time - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
    return static_cast<std::int64_t> (system.time_since_epoch().count());
}
} // namespace

SampleFolders::SampleFolders (std::vector<juce::File> folderRoots, std::function<bool()> cancelTest)
    : roots (std::move (folderRoots)), cancelled (std::move (cancelTest))
{
}

bool SampleFolders::isCancelled() const
{
    return cancelled && cancelled();
}

std::int64_t SampleFolders::fileCount()
{
    build();
    return count;
}

bool SampleFolders::complete()
{
    build();
    return whole;
}

void SampleFolders::build()
{
    if (built)
        return;
    // Set whatever the outcome, so a cancelled or incomplete index is kept as it is and later
    // calls do not walk the folders again.
    built = true;
    const auto started = juce::Time::getMillisecondCounterHiRes();

    struct Root
    {
        // Position in roots, kept because this list gets sorted; find uses it to name the folder
        // as it was handed in.
        std::size_t index = 0;
        std::string canonical;
        // Characters in the canonical path. It can stand for depth because a nested root's path is
        // longer than that of the root around it.
        int length = 0;
    };
    std::vector<Root> ordered;
    for (std::size_t i = 0; i < roots.size(); ++i)
    {
        Root root { i, {}, 0 };
        std::error_code error;
        // Resolves links and dot segments, so two spellings of one folder become equal text. The
        // comparisons with walked roots rely on this.
        const auto canonical = fs::canonical (fs::path (roots[i].getFullPathName().toStdString()), error);
        if (! error && fs::is_directory (canonical, error) && ! error)
        {
            root.canonical = canonical.string();
            while (root.canonical.size() > 1 && root.canonical.back() == '/')
                root.canonical.pop_back();
            root.length = juce::String::fromUTF8 (root.canonical.c_str()).length();
        }
        else
        {
            juce::Logger::writeToLog ("Sample folders | not reachable | " + roots[i].getFullPathName());
        }
        // An unreachable root is added too, with an empty canonical path, so that the loop below
        // can mark the index incomplete.
        ordered.push_back (std::move (root));
    }

    // Deeper roots first, so a file inside two nested roots is indexed once, under the deeper.
    std::stable_sort (ordered.begin(), ordered.end(), [] (const Root& a, const Root& b) { return a.length > b.length; });

    std::vector<std::string> walked;
    for (const auto& root : ordered)
    {
        if (root.canonical.empty())
        {
            whole = false;
            continue;
        }
        // Two roots can resolve to the same folder. The stable sort kept their given order, so the
        // first one owns the files and the second adds nothing.
        if (std::find (walked.begin(), walked.end(), root.canonical) != walked.end())
            continue;
        walk (root.canonical, root.index, walked);
        walked.push_back (root.canonical);
    }

    juce::Logger::writeToLog ("Sample folders | index | roots " + juce::String (static_cast<int> (roots.size()))
                              + " | files " + juce::String (count) + " | complete " + (whole ? "yes" : "no")
                              + " | ms " + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)));
}

void SampleFolders::walk (const std::string& rootFolder, std::size_t rootIndex, const std::vector<std::string>& walkedRoots)
{
    // One listing per open folder on an explicit stack: depth first, in listing order, without
    // recursion, so no depth of folders can exhaust the thread's stack.
    struct Open
    {
        fs::directory_iterator entries;
        std::string display;
        std::string parentName;
    };
    std::vector<Open> open;

    // Opens a folder and puts its listing on the stack. A folder that cannot be opened or comes
    // after a cancel is left out, and the walk goes on with what is already open.
    const auto enter = [&] (const std::string& folder) -> bool
    {
        std::error_code error;
        fs::directory_iterator entries (fs::path (folder), error);
        if (error)
        {
            if (! isQuietlySkipped (lastName (folder)))
                whole = false;
            return false;
        }
        if (isCancelled())
        {
            whole = false;
            return false;
        }
        // The folder's own name is brought into comparable form once here and copied to each of
        // its files, where find compares it with the parent in a stored path.
        open.push_back ({ std::move (entries), folder, ProjectScan::precomposedLower (lastName (folder)) });
        return true;
    };

    enter (rootFolder);
    while (! open.empty())
    {
        auto& top = open.back();
        // A default-constructed directory_iterator is the end of any listing, so this folder is
        // done. The error paths below assign the same value to finish a folder early.
        if (top.entries == fs::directory_iterator())
        {
            open.pop_back();
            continue;
        }
        if (isCancelled())
        {
            whole = false;
            open.pop_back();
            continue;
        }

        // Copied before the increment, which would change what the iterator refers to. The entry
        // is therefore still indexed when the step to the next one fails.
        const auto entry = *top.entries;
        std::error_code error;
        top.entries.increment (error);
        if (error)
        {
            // The listing broke off: what was met so far stays, the rest of this folder is lost.
            whole = false;
            top.entries = fs::directory_iterator();
        }

        std::error_code typeError;
        // Does not follow links: a linked file or folder is neither a regular file nor a directory
        // here and is passed over, so a link back to a parent cannot make the walk endless.
        const auto status = entry.symlink_status (typeError);
        if (typeError)
            continue;
        const auto name = entry.path().filename().string();
        if (fs::is_regular_file (status))
        {
            std::error_code sizeError;
            const auto size = entry.file_size (sizeError);
            if (sizeError)
            {
                whole = false;
                top.entries = fs::directory_iterator();
                continue;
            }
            // Only the map key is normalised. The path keeps the spelling found on disk, which is
            // needed to open the file.
            byName[ProjectScan::precomposedLower (name)].push_back (
                { joined (top.display, name), top.parentName, static_cast<std::int64_t> (size), rootIndex });
            ++count;
        }
        else if (fs::is_directory (status))
        {
            const auto display = joined (top.display, name);
            // With roots "/s" and "/s/drums" the deeper one was walked first, so the walk of "/s"
            // stops at "/s/drums" and its files are counted once. enter may move the elements of
            // open, so top must not be used after this call.
            if (std::find (walkedRoots.begin(), walkedRoots.end(), display) == walkedRoots.end())
                enter (display);
        }
    }
}

std::vector<SampleFolders::Entry> SampleFolders::sameName (const std::string& name, std::optional<std::int64_t> size)
{
    build();
    std::vector<Entry> result;
    const auto found = byName.find (ProjectScan::precomposedLower (name));
    if (found == byName.end())
        return result;
    for (const auto& entry : found->second)
        if (! size || entry.size == *size)
            result.push_back (entry);
    return result;
}

std::pair<std::string, std::string> SampleFolders::nameAndParent (const std::string& storedPath)
{
    auto text = juce::String::fromUTF8 (storedPath.data(), static_cast<int> (storedPath.size()));
    // Unescaping would also turn a plus sign into a space, so each plus is first written as its
    // own escape: "a+b%20c.wav" becomes "a+b c.wav".
    if (text.startsWithIgnoreCase ("file:"))
        text = juce::URL::removeEscapeChars (text.replace ("+", "%2B"));

    juce::StringArray pieces;
    // Splits at both kinds of slash, so paths stored on Windows work anywhere: "D:\Drums\kick.wav"
    // gives the name "kick.wav" and the parent "Drums". Empty pieces from doubled slashes are
    // dropped.
    pieces.addTokens (text, "/\\", {});
    pieces.removeEmptyStrings (false);
    if (pieces.isEmpty())
        return {};
    const auto name = pieces[pieces.size() - 1].toStdString();
    const auto parent = pieces.size() > 1 ? pieces[pieces.size() - 2].toStdString() : std::string();
    return { name, parent };
}

SampleFolders::Candidates SampleFolders::candidates (const std::string& storedPath, std::optional<std::int64_t> size)
{
    Candidates result;
    const auto name = nameAndParent (storedPath).first;
    // Unlike find, this lists what an incomplete index holds and leaves it to the caller to judge
    // by this flag. The call also builds the index.
    result.complete = complete();
    if (name.empty())
        return result;
    for (const auto& entry : sameName (name, size))
    {
        std::error_code error;
        const auto written = fs::last_write_time (fs::path (entry.path), error);
        // The size comes from the index, but the time is read now. A file whose time cannot be
        // read stays in the list with 0.
        result.files.push_back ({ ProjectScan::precomposed (entry.path), entry.path, entry.size, error ? 0 : millisecondsOf (written) });
    }
    return result;
}

SampleFolders::Answer SampleFolders::find (const std::string& storedPath, std::optional<std::int64_t> size)
{
    build();
    Answer answer;
    const auto [name, parent] = nameAndParent (storedPath);
    // In an incomplete index a second file of the same name may have gone unseen, so even a single
    // match would prove nothing.
    if (name.empty() || ! whole)
        return answer;

    // Must outlive chosen and inParent, which point into this copy.
    const auto entries = sameName (name, size);
    const Entry* chosen = nullptr;
    // A single hit is taken without looking at its folder; the parent's name only decides between
    // several.
    if (entries.size() == 1)
    {
        chosen = &entries.front();
        answer.rule = size ? "name_groesse" : "name";
    }
    else if (entries.size() > 1 && ! parent.empty())
    {
        const auto parentKey = ProjectScan::precomposedLower (parent);
        const Entry* inParent = nullptr;
        int inParentCount = 0;
        for (const auto& entry : entries)
            if (entry.parentName == parentKey)
            {
                inParent = &entry;
                ++inParentCount;
            }
        // For "Drums/kick.wav", hits in "/s/Drums" and "/s/Old" leave one in the right parent,
        // which is chosen. Hits in "/a/Drums" and "/b/Drums" leave two, and the question stays
        // open.
        if (inParentCount == 1)
        {
            chosen = inParent;
            answer.rule = "pfadende";
        }
    }

    if (chosen == nullptr)
    {
        answer.rule.clear();
        answer.kind = entries.empty() ? Kind::none : Kind::several;
        // Counts every file that fitted name and size, not just those in the right parent, and is
        // capped to fit 32 bits.
        answer.count = static_cast<std::int32_t> (std::min<std::size_t> (entries.size(), INT32_MAX));
        answer.searched = true;
        return answer;
    }

    answer.kind = Kind::found;
    // path is passed through precomposed, while diskPath keeps the name as the folder listing gave
    // it.
    answer.path = ProjectScan::precomposed (chosen->path);
    answer.diskPath = chosen->path;
    answer.folder = ProjectScan::precomposed (ProjectScan::slashPath (roots[chosen->rootIndex]));
    return answer;
}
