#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/** The index of every regular file below the user's sample folders, by file name, through
    which a sample that is not where its project says is found again.

    The folders are walked once, lazily, by the first call that needs the index, on that
    caller's thread; afterwards the index never changes (a changed list of folders needs a new
    object). Not locked: one thread at a time builds and reads it. Names compare in
    precomposed Unicode without regard to letter case. Symbolic links are neither indexed
    nor followed; nothing is opened but folder listings.

    An index that could not see everything (a root not reachable, a folder not listable, a
    cancelled walk) is not `complete`: `find` then answers "not searched" for every name,
    so an incomplete index never claims a find. */
class SampleFolders
{
public:
    /** One indexed file. */
    struct Entry
    {
        /** Full path with "/" separators. */
        std::string path;

        /** Name of the folder that holds the file, precomposed and in lower case. */
        std::string parentName;

        std::int64_t size = 0;

        /** Position in the list of roots of the root under which the walk met the file. */
        std::size_t rootIndex = 0;
    };

    /** A file offered for a stored path, as the sample locator lists it. */
    struct Candidate
    {
        /** Precomposed UTF-8. */
        std::string path;
        /** The path as the file system spells it, which opens the file where names are bytes. */
        std::string diskPath;
        std::int64_t size = 0;

        /** Milliseconds since 1970. */
        std::int64_t modified = 0;
    };

    /** Every file of a name, in walk order, and whether the index saw everything. */
    struct Candidates
    {
        std::vector<Candidate> files;
        bool complete = true;
    };

    enum class Kind
    {
        found = 0,
        several = 1,
        none = 2,
        notSearched = 3
    };

    /** Which single file a stored path most likely means. */
    struct Answer
    {
        Kind kind = Kind::notSearched;

        /** A find only: the file (precomposed), the root that holds it as the user gave it
            (with "/" separators, precomposed), and the rule: "name", "name_groesse" (name
            and size) or "pfadende" (name and the folder around it). */
        std::string path;
        std::string folder;
        std::string rule;
        /** A find only: the file's path as the file system spells it. */
        std::string diskPath;

        /** Files of that name (and size) that were considered; 0 for a find. */
        std::int32_t count = 0;

        /** True for `several` and `none`. */
        bool searched = false;
    };

    /** Only stores the arguments. `cancelled` is asked during the walk; null means never. */
    SampleFolders (std::vector<juce::File> roots, std::function<bool()> cancelled = {});

    /** Number of indexed files. */
    std::int64_t fileCount();

    /** False when the walk could not see everything. */
    bool complete();

    /** The files whose name equals `name` (precomposed, any letter case); with a size only
        those of exactly that size; in walk order. */
    std::vector<Entry> sameName (const std::string& name, std::optional<std::int64_t> size);

    /** The files of the stored path's file name, unranked, in walk order; empty for a path
        without a file name. */
    Candidates candidates (const std::string& storedPath, std::optional<std::int64_t> size);

    /** The single file the stored path most likely means: one file of that name (and size);
        or, of several, the one whose folder has the stored path's folder name. */
    Answer find (const std::string& storedPath, std::optional<std::int64_t> size);

    /** The file name and the folder name of a stored path: "/" and "\" both separate, empty
        pieces are dropped, and a "file:" URL (any letter case) is unescaped first, with a
        literal "+" kept. Both empty for an empty text. */
    static std::pair<std::string, std::string> nameAndParent (const std::string& storedPath);

private:
    void build();
    void walk (const std::string& folder, std::size_t rootIndex, const std::vector<std::string>& walkedRoots);
    bool isCancelled() const;

    std::vector<juce::File> roots;
    std::function<bool()> cancelled;
    bool built = false;
    bool whole = true;
    std::int64_t count = 0;
    std::map<std::string, std::vector<Entry>> byName;
};
