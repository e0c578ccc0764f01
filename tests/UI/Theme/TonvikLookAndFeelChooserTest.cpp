/*
 * Checks that TonvikLookAndFeel gives the label before the chooser's name box enough room for its
 * whole text. For a short and a long translation, the test builds a browser in open and in save
 * mode and measures the label against its text. A second browser under the plain framework look
 * gives the right edge that the box must keep.
 */
#include "UI/Theme/TonvikLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Finds the label by its attachment to another component, since its text changes with the
// language. Returns null when no direct child qualifies.
juce::Label* nameBoxLabel (juce::FileBrowserComponent& browser)
{
    for (auto* child : browser.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child); label != nullptr && label->getAttachedComponent() != nullptr)
            return label;
    return nullptr;
}
} // namespace

// The box at the chooser's foot holds a file's or a folder's name, so it says "Name:", and its
// label shows whole however long the language makes it (the framework leaves it 50 px).
TEST (TonvikLookAndFeelChooser, TheNameBoxIsLabelledWholeInEveryLanguage)
{
    TonvikLookAndFeel lookAndFeel;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
    for (const char* translation : { "Name:", "Nom du fichier ou du dossier :" })
    {
        // The framework takes ownership of the mappings and deletes the earlier ones. They are set
        // before the browser is built, so that its label can pick up the translation.
        juce::LocalisedStrings::setCurrentMappings (
            new juce::LocalisedStrings (juce::String ("language: Test\n\"Name:\" = \"") + translation + "\"\n", false));
        for (const int flags : { juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                 juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles })
        {
            juce::FileBrowserComponent browser (flags, folder, nullptr, nullptr);
            browser.setLookAndFeel (&lookAndFeel);
            // Sizing comes after the look and feel is set, so the resize lays the browser out with
            // it.
            browser.setSize (600, 400);
            auto* label = nameBoxLabel (browser);
            ASSERT_NE (label, nullptr);
            EXPECT_EQ (label->getText(), translation);
            // Adding 0.5 before rounding keeps a fraction from being lost: a text 41.2 px wide
            // gives 41.7 and so 42. The label's border takes space on both sides of the text and
            // is added on top.
            const int needed = juce::roundToInt (lookAndFeel.getLabelFont (*label).getStringWidthFloat (label->getText()) + 0.5f)
                             + lookAndFeel.getLabelBorderSize (*label).getLeftAndRight();
            EXPECT_GE (label->getWidth(), needed) << translation;
            const auto* box = label->getAttachedComponent();
            EXPECT_LE (label->getRight(), box->getX());
            juce::LookAndFeel_V4 framework;
            juce::FileBrowserComponent plain (flags, folder, nullptr, nullptr);
            plain.setLookAndFeel (&framework);
            plain.setSize (600, 400);
            EXPECT_EQ (box->getRight(), nameBoxLabel (plain)->getAttachedComponent()->getRight()) << "the box keeps its right edge";
            plain.setLookAndFeel (nullptr);
            browser.setLookAndFeel (nullptr);
        }
    }
    // Null removes the test's translations, which would otherwise stay in force for later tests.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}
