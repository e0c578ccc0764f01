/*
 * Makes a single pass over a Note element's attributes and hands back pointers into them, so no
 * text is copied and a missing attribute shows as nullptr.
 */
#include "Core/DawTree/NoteAttributes.h"

#include <string_view>

namespace tonvik
{
NoteAttributes noteAttributes (const DawNode& note) noexcept
{
    NoteAttributes found;

    for (const auto& [name, value] : note.attributes)
    {
        const std::string_view n = name;
        if (n.empty())
            continue;

        // The first byte and the length pick the one name it can be.
        const std::string** slot = nullptr;
        switch (n[0])
        {
            case 't': slot = n == "time" ? &found.time : nullptr; break;
            case 'd': slot = n == "duration" ? &found.duration : nullptr; break;
            case 'k': slot = n == "key" ? &found.key : nullptr; break;
            case 'c': slot = n == "channel" ? &found.channel : nullptr; break;
            case 'v': slot = n == "vel" ? &found.vel : nullptr; break;
            case 'r': slot = n == "rel" ? &found.rel : nullptr; break;
            default: break;
        }

        // A repeated name keeps its first value: with two "key" attributes, the second finds the
        // slot filled and is dropped.
        if (slot != nullptr && *slot == nullptr)
            *slot = &value;
    }

    return found;
}
} // namespace tonvik
