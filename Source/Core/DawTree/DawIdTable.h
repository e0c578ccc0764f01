#pragma once

// Internal to the DAWproject check: which element used each id first.

#include "Core/DawTree/DawCheckTexts.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tonvik::dawcheck
{
/** The ids met in one check, each with the name of the element that used it first. Kept in one
    open-addressed table rather than a node per id: a project holds an id on most elements. */
class IdTable
{
public:
    /** The name of the element that used `id` first; nullptr when `id` is new, which is then
        kept with `elementName`. `elementName` must outlive the table. */
    const std::string_view* firstUse (std::string_view id, std::string_view elementName)
    {
        if ((used + 1) * 2 > slots.size())
            grow();

        const auto hash = std::hash<std::string_view>() (id);
        auto i = hash & (slots.size() - 1);
        for (; slots[i].taken; i = (i + 1) & (slots.size() - 1))
            if (slots[i].hash == hash && slots[i].id == id)
                return &slots[i].elementName;

        auto& slot = slots[i];
        slot.id = texts.keep (id);
        slot.elementName = elementName;
        slot.hash = hash;
        slot.taken = true;
        ++used;
        return nullptr;
    }

private:
    struct Slot
    {
        std::string_view id;
        std::string_view elementName;
        std::size_t hash = 0;
        bool taken = false;
    };

    void grow()
    {
        std::vector<Slot> old (slots.empty() ? 64 : slots.size() * 2);
        old.swap (slots);
        for (auto& slot : old)
        {
            if (! slot.taken)
                continue;

            auto i = slot.hash & (slots.size() - 1);
            while (slots[i].taken)
                i = (i + 1) & (slots.size() - 1);
            slots[i] = slot;
        }
    }

    std::vector<Slot> slots;
    std::size_t used = 0;

    /** The ids' own bytes: the element that held one may be dropped or give its values away. */
    TextStore texts;
};
} // namespace tonvik::dawcheck
