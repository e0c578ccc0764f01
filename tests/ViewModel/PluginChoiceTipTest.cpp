/*
 * Checks that the tip ends in a count line, matches first and total second, with thousands grouped
 * by the active language: 1,501 at first, 1.501 under German.
 */
#include "ViewModel/PluginChoiceTip.h"

#include "ShippedLanguage.h"

#include <gtest/gtest.h>

TEST (PluginChoiceTip, CountsTakeTheLanguagesGrouping)
{
    EXPECT_EQ (tonvik::pluginChoiceTip ("Plain\nRole: unknown", 12, 3), "Plain\nRole: unknown\n3 of 12 projects match your filters");
    EXPECT_EQ (tonvik::pluginChoiceTip ("Diva", 6268, 1501), "Diva\n1,501 of 6,268 projects match your filters");

    const ShippedLanguage german ("de");
    const auto tip = tonvik::pluginChoiceTip ("Diva", 6268, 1501);
    EXPECT_TRUE (tip.contains ("1.501")) << tip;
    EXPECT_TRUE (tip.contains ("6.268")) << tip;
}
