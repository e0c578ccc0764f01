#include "App/FilterStudio/PluginChoiceOrder.h"

#include <algorithm>

void sortPluginChoices (std::vector<PluginFilterChoice>& choices)
{
    std::stable_sort (choices.begin(), choices.end(), [] (const PluginFilterChoice& a, const PluginFilterChoice& b)
    {
        const auto countA = a.count.getIntValue(), countB = b.count.getIntValue();
        if (countA != countB)
            return countA > countB;
        return a.name.compare (b.name) < 0;
    });
}
