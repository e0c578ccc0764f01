#include <juce_gui_basics/juce_gui_basics.h>

// The windowed application comes with the application shell; until then the program
// opens an empty window so that the build and the run script have something to start.
class TonvikApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Tonvik"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    void initialise (const juce::String&) override
    {
        window = std::make_unique<juce::DocumentWindow> ("Tonvik", juce::Colour (0xff17191c),
                                                          juce::DocumentWindow::allButtons);
        window->setUsingNativeTitleBar (true);
        window->centreWithSize (1200, 760);
        window->setVisible (true);
    }
    void shutdown() override { window = nullptr; }
    void systemRequestedQuit() override { quit(); }

private:
    std::unique_ptr<juce::DocumentWindow> window;
};

START_JUCE_APPLICATION (TonvikApplication)
