#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ProjectPageModel.h"

void ProjectViewModel::setInstruments()
{
    // The groups come with the Instruments tab's builder; until then the tab is not offered.
    instrumentsData = {};
}

TabCountView ProjectViewModel::instrumentsTab() const
{
    return { withPlaceholders (TRANS ("Instruments (COUNT)"), { { "COUNT", juce::String ((int) instrumentsData.groups.size()) } }),
             ProjectTabKind::Instruments };
}
