#include "UI/Theme/TonvikLookAndFeel.h"

#include <cmath>

void TonvikLookAndFeel::layoutFileBrowserComponent (juce::FileBrowserComponent& browser,
                                                    juce::DirectoryContentsDisplayComponent* list,
                                                    juce::FilePreviewComponent* preview, juce::ComboBox* currentPathBox,
                                                    juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    LookAndFeel_V4::layoutFileBrowserComponent (browser, list, preview, currentPathBox, filenameBox, goUpButton);
    if (filenameBox == nullptr)
        return;

    for (auto* child : browser.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getAttachedComponent() == filenameBox)
        {
            label->setText (TRANS ("Name:"), juce::dontSendNotification);
            // Measured as the label measures itself; it takes no more than the room left of the box.
            const auto font = getLabelFont (*label);
            const int needed = juce::roundToInt (font.getStringWidthFloat (label->getText()) + 0.5f)
                             + getLabelBorderSize (*label).getLeftAndRight();
            const auto box = filenameBox->getBounds();
            // The list and the path box start at the framework's margin of 8 px.
            const int left = (currentPathBox != nullptr ? currentPathBox->getX() : 8) + needed;
            if (left > box.getX())
                filenameBox->setBounds (box.withLeft (juce::jmin (left, box.getRight())));
            break;
        }
}
