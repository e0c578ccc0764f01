#pragma once

#include <cstddef>
#include <vector>

namespace tonvik
{
/** The most items a thread's working list keeps room for between uses: one huge clip should
    not hold its memory for the rest of the thread's life. */
inline constexpr std::size_t workingListRoom = 65536;

/** Empties a working list that is used again and again, keeping its room unless that grew past
    workingListRoom. */
template <typename T>
void keepWorkingListSmall (std::vector<T>& list)
{
    if (list.capacity() > workingListRoom)
        std::vector<T>().swap (list);
    else
        list.clear();
}
} // namespace tonvik
