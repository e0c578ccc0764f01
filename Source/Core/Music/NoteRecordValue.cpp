#include "Core/Music/NoteRecordValue.h"

#include <array>
#include <functional>
#include <string_view>

namespace tonvik
{
namespace
{
NoteValue sharedText (std::string_view text)
{
    // Number texts are short; a longer text is rare and not worth holding on to.
    constexpr std::size_t longestShared = 64;
    if (text.size() <= NoteValue::insideRoom || text.size() > longestShared)
        return NoteValue (text);

    // Room for every velocity text of a project with few clashes; the copies hold a few hundred
    // small blocks per thread at most.
    constexpr int recentBits = 8;
    thread_local std::array<NoteValue, std::size_t (1) << recentBits> recent;

    auto& entry = recent[(std::hash<std::string_view> {} (text) * 0x9E3779B97F4A7C15ull) >> (64 - recentBits)];
    if (entry.keptText() != text)
        entry = NoteValue (text);
    return entry;
}
} // namespace

namespace detail
{
NoteValue storedNoteValue (const NoteRecords& list, const NoteRecord& note, NoteField field)
{
    return sharedText (list.storedText (note, field));
}
} // namespace detail
} // namespace tonvik
