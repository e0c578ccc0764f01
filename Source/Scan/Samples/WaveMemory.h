#pragma once

#include "Scan/Road/SourceStamp.h"
#include "Scan/Samples/WaveCache.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tonvik
{
/** Waveforms that were read from cache files, kept decoded so that reading one again costs a
    look-up and a `stat` of its source instead of a file read and a decode. Each kept entry
    carries the source stamp its file carried, and a reader serves it only while the source
    still has that stamp, so memory never answers where the file would not.

    Entries are named by their cache folder and sample key, plus the source's name as the
    reader gave it: a different source under the same key is a miss. The least recently used
    entries go first once `budgetBytes` would be exceeded. Every member may be called from any
    thread at once. */
class WaveMemory
{
public:
    /** About 1,600 waveforms of 1024 points: more samples than any view shows at once. */
    static constexpr std::size_t sharedBudgetBytes = 32u * 1024u * 1024u;

    /** What is kept of one entry file. */
    struct Kept
    {
        /** The source as the reader named it, and the path its stamp is taken from. */
        std::string sourceName;
        std::string stampPath;
        SourceStamp stamp;
        WaveEntry entry;
    };

    explicit WaveMemory (std::size_t budgetBytes);

    /** The one store that every waveform cache of this process shares. */
    static WaveMemory& shared();

    /** The entry kept for the key in `folder` when it was read for the same source name;
        it makes the entry the most recently used. Its stamp is not checked here. */
    std::shared_ptr<const Kept> find (std::string_view folder, std::string_view key, std::string_view sourceName);

    /** A count that moves on with every `forget`: taken before an entry file is read, it lets
        `keep` refuse what a write may have replaced meanwhile. */
    std::uint64_t writes() const;

    /** Keeps what was read from the key's file, unless something was forgotten since
        `writesBefore` was taken or the entry alone exceeds the budget. */
    void keep (std::string_view folder, std::string_view key, Kept kept, std::uint64_t writesBefore);

    /** Drops the key's entry; called for every write of its file. */
    void forget (std::string_view folder, std::string_view key);

    /** Drops the key's entry only while it is still `stale` (a newer one stays). */
    void forgetIfStill (std::string_view folder, std::string_view key, const Kept* stale);

    /** Drops every entry of the folder: for whoever deletes the folder's files. */
    void forgetFolder (std::string_view folder);

    /** What the kept entries count against the budget, and how many there are. */
    std::size_t bytesHeld() const;
    std::size_t entriesHeld() const;

    /** What one entry counts against the budget. */
    static std::size_t bytesOf (std::string_view folder, std::string_view key, const Kept& kept);

private:
    struct Node
    {
        std::string folder;
        std::string key;
        std::shared_ptr<const Kept> kept;
        std::size_t bytes = 0;
    };

    /** Views into a node's own strings, or into a caller's while looking up. */
    struct Name
    {
        std::string_view folder;
        std::string_view key;

        bool operator== (const Name&) const = default;
    };

    struct NameHash
    {
        std::size_t operator() (const Name& name) const noexcept;
    };

    using Order = std::list<Node>;

    void dropLocked (std::unordered_map<Name, Order::iterator, NameHash>::iterator at);

    const std::size_t budget;
    mutable std::mutex lock;
    Order order; // most recently used first
    std::unordered_map<Name, Order::iterator, NameHash> byName;
    std::size_t heldBytes = 0;
    std::uint64_t writeCount = 0;
};
} // namespace tonvik
