#include "UI/Project/PluginsTabView.h"

#include "UI/Look/Palette.h"
#include "UI/Look/TonvikLookAndFeel.h"

namespace
{
constexpr int lineHeight = 32;
}

PluginsTabView::PluginsTabView()
{
    setTitle (TRANS ("Plugins"));
}

void PluginsTabView::setData (const PluginsTabData& data)
{
    shown = data;
    repaint();
}

void PluginsTabView::setProjectInfo (const juce::String& projectName, const juce::String& dawName)
{
    name = projectName;
    daw = dawName;
}

void PluginsTabView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
    g.setFont (TonvikLookAndFeel::font (11.0f, false));
    int y = 0;
    for (const auto& row : shown.rows)
    {
        if (y >= getHeight())
            break;
        g.setColour (Palette::text);
        g.drawFittedText (row.name, 12, y, getWidth() / 2 - 12, lineHeight, juce::Justification::centredLeft, 1);
        g.setColour (Palette::textMuted);
        g.drawFittedText (row.status, getWidth() / 2, y, getWidth() / 2 - 12, lineHeight, juce::Justification::centredLeft, 1);
        g.setColour (Palette::outline);
        g.fillRect (0, y + lineHeight - 1, getWidth(), 1);
        y += lineHeight;
    }
}
