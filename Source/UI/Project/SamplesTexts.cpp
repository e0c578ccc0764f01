#include "UI/Project/SamplesTexts.h"

#include "ViewModel/PlaceholderText.h"

#include <map>

namespace SamplesTexts
{
juce::String linuxWording (const juce::String& translated)
{
    static const std::map<juce::String, const char*> english {
        { "Show in Finder", "Show in folder" },
        { "You can also drag a file from Finder onto the row.", "You can also drag a file from your file manager onto the row." },
        { "Choose the file, or drag it from Finder onto the row.",
          "Choose the file, or drag it from your file manager onto the row." },
    };
    const auto found = english.find (translated);
    return found != english.end() ? juce::String (found->second) : translated;
}

juce::String dropHint (const juce::String& fileName, const juce::String& sampleName)
{
    return withPlaceholders (TRANS ("Drop to use FILE for SAMPLE"), { { "FILE", fileName }, { "SAMPLE", sampleName } });
}
} // namespace SamplesTexts
