/*
 * Looks a format key up in the program's format table for its display name.
 */
#include "ViewModel/DawNames.h"

#include "Scan/Road/FormatTable.h"

juce::String dawDisplayName (const juce::String& key)
{
    if (const auto* family = ProjectScan::FormatTable::program().ofKey (key.toStdString()))
        return family->displayName();
    return key;
}
