// TonvikLook: loads one plugin with the given settings, pictures its editor and writes the
// picture as PNG. Its exit code is its only answer (see LookExitCodes.h); it prints nothing.
#include "Look/LookArguments.h"
#include "Look/LookAuLoad.h"
#include "Look/LookCapture.h"
#include "Look/LookClapLoad.h"
#include "Look/LookEditor.h"
#include "Look/LookVst3Load.h"
#include "Look/LookWindow.h"

#include <juce_gui_basics/juce_gui_basics.h>

int main (int argc, char** argv)
{
    using namespace tonvik;

    prepareLookDisplay();
    const juce::ScopedJuceInitialiser_GUI framework;
    const auto arguments = lookArguments (argc, argv);
    if (arguments.size() != 4)
        return lookWrongArguments;
    prepareLookProcess();

    const auto settingsFile = lookSettingsFile (arguments[2]);
    const juce::File output (juce::File::isAbsolutePath (arguments[3]) ? juce::File (arguments[3]) : juce::File());

    LookSubject subject;
    switch (lookPluginKind (arguments[1]))
    {
        case LookPluginKind::audioUnit:
            subject.plugin = loadAuLookPlugin (arguments[1], settingsFile);
            break;
        case LookPluginKind::clap:
            subject.plugin = loadClapLookPlugin (juce::File (arguments[1]), settingsFile);
            subject.clap = true;
            break;
        case LookPluginKind::vst3:
            subject.plugin = loadVst3LookPlugin (juce::File (arguments[1]), settingsFile);
            break;
        case LookPluginKind::missing:
        case LookPluginKind::unknown:
            return lookWrongArguments;
    }
    if (subject.plugin == nullptr)
        return lookFailed;

    // Asked only once: the framework's VST3 host makes an editor to answer it.
    if ((! subject.clap && ! subject.plugin->hasEditor()) || ! openLookEditor (subject, false))
    {
        closeLookSubject (subject);
        return lookFailed;
    }
    runLookCapture (subject, output);
    closeLookSubject (subject);
    return lookFailed;
}
