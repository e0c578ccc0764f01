/*
 * Keeps decoded waveforms in a recency list and finds them through a hash map whose keys are views
 * into the list nodes' own strings. Look-ups move a node to the front, and `keep` makes room from
 * the back. One mutex guards list, map, byte total and write count together. A count taken from
 * `writes` before a file is read lets `keep` turn down data that a forget has overtaken.
 */
#include "Scan/Samples/WaveMemory.h"

#include <functional>

namespace tonvik
{
namespace
{
/** Bookkeeping of one entry beyond its bytes: the node, the map slot, the shared block. */
constexpr std::size_t overheadBytes = 256;
} // namespace

std::size_t WaveMemory::NameHash::operator() (const Name& name) const noexcept
{
    // The folder's hash is multiplied first, since a plain XOR would give 0 whenever folder and
    // key are the same text.
    const std::hash<std::string_view> hash;
    return hash (name.key) ^ (hash (name.folder) * 0x9e3779b97f4a7c15ull);
}

WaveMemory::WaveMemory (std::size_t budgetBytes) : budget (budgetBytes) {}

WaveMemory& WaveMemory::shared()
{
    // Never destroyed: a scan thread left running at quit may still read a waveform while
    // the process's statics are torn down.
    static auto* memory = new WaveMemory (sharedBudgetBytes);
    return *memory;
}

std::size_t WaveMemory::bytesOf (std::string_view folder, std::string_view key, const Kept& kept)
{
    return overheadBytes + folder.size() + key.size() + kept.sourceName.size() + kept.stampPath.size()
           + kept.entry.envelope.points().capacity() * sizeof (EnvelopePair) + kept.entry.bands.points().capacity() * sizeof (BandShares);
}

std::shared_ptr<const WaveMemory::Kept> WaveMemory::find (std::string_view folder, std::string_view key, std::string_view sourceName)
{
    const std::lock_guard guard (lock);
    const auto found = byName.find ({ folder, key });
    // Another source name is a miss that leaves the entry and its place in the order alone. A
    // returned pointer keeps the data alive even if the entry is dropped later.
    if (found == byName.end() || found->second->kept->sourceName != sourceName)
        return nullptr;
    order.splice (order.begin(), order, found->second);
    return found->second->kept;
}

std::uint64_t WaveMemory::writes() const
{
    const std::lock_guard guard (lock);
    return writeCount;
}

void WaveMemory::keep (std::string_view folder, std::string_view key, Kept kept, std::uint64_t writesBefore)
{
    const auto bytes = bytesOf (folder, key, kept);
    if (bytes > budget)
        return;
    auto shared = std::make_shared<const Kept> (std::move (kept));

    const std::lock_guard guard (lock);
    if (writeCount != writesBefore)
        return;
    if (const auto found = byName.find ({ folder, key }); found != byName.end())
        dropLocked (found);
    // Ends at the latest with an empty list, where `heldBytes` is 0 and `bytes` alone fits the
    // budget, so `back` always has a node here.
    while (heldBytes + bytes > budget)
        dropLocked (byName.find ({ order.back().folder, order.back().key }));

    // The node goes in before the map slot because the slot's views must point at the node's
    // strings, which stay put while the list changes.
    order.push_front ({ std::string (folder), std::string (key), std::move (shared), bytes });
    byName.emplace (Name { order.front().folder, order.front().key }, order.begin());
    heldBytes += bytes;
}

void WaveMemory::forget (std::string_view folder, std::string_view key)
{
    const std::lock_guard guard (lock);
    ++writeCount;
    if (const auto found = byName.find ({ folder, key }); found != byName.end())
        dropLocked (found);
}

void WaveMemory::forgetIfStill (std::string_view folder, std::string_view key, const Kept* stale)
{
    // `writeCount` stays as it is, so a `keep` under way for a fresh read is not refused.
    const std::lock_guard guard (lock);
    if (const auto found = byName.find ({ folder, key }); found != byName.end() && found->second->kept.get() == stale)
        dropLocked (found);
}

void WaveMemory::forgetFolder (std::string_view folder)
{
    const std::lock_guard guard (lock);
    ++writeCount;
    for (auto at = byName.begin(); at != byName.end();)
    {
        const auto next = std::next (at);
        if (at->first.folder == folder)
            dropLocked (at);
        at = next;
    }
}

std::size_t WaveMemory::bytesHeld() const
{
    const std::lock_guard guard (lock);
    return heldBytes;
}

std::size_t WaveMemory::entriesHeld() const
{
    const std::lock_guard guard (lock);
    return byName.size();
}

void WaveMemory::dropLocked (std::unordered_map<Name, Order::iterator, NameHash>::iterator at)
{
    const auto node = at->second;
    heldBytes -= node->bytes;
    // The map slot goes first: its key views strings that die with the node.
    byName.erase (at);
    order.erase (node);
}
} // namespace tonvik
