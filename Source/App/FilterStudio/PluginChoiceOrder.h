#pragma once

#include "UI/Library/PluginFilterChoice.h"

#include <vector>

/** The Filter studio's plugin list order: more projects first (the count texts read as
    numbers, so 10 comes before 9), then by name in character order; ties keep their order. */
void sortPluginChoices (std::vector<PluginFilterChoice>& choices);
