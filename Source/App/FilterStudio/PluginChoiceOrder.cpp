/*
 * Orders the plugin filter choices in place, comparing names only when two choices have equal
 * project counts.
 */
#include "App/FilterStudio/PluginChoiceOrder.h"

#include <algorithm>

void sortPluginChoices (std::vector<PluginFilterChoice>& choices)
{
    std::stable_sort (choices.begin(), choices.end(), [] (const PluginFilterChoice& a, const PluginFilterChoice& b)
    {
        if (a.projects != b.projects)
            return a.projects > b.projects;
        return a.name.compare (b.name) < 0;
    });
}
