#pragma once

#include <juce_core/juce_core.h>

/** What the choice bar tells the user once the projects a sample choice affects were read
    again: the facts the controller gathered, and the translated headline and details. */
struct SampleChoiceOutcome
{
    /** The sample the user located, and the file name of the file chosen for it. */
    juce::String sampleName, chosenFileName;
    /** The other missing samples were not all looked for in the chosen folder. */
    bool folderIncomplete = false;
    /** The open project was among the projects read again. */
    bool projectRead = false;
    /** The samples of the open project placed by finds in the chosen folder, in row order. */
    juce::StringArray sameFolderNames;
    int stillMissing = 0;
    /** Other projects read again that now use the chosen file. */
    int otherProjects = 0;
    /** Projects asked for that were not read. */
    int unchecked = 0;
};

struct SampleChoiceMessage
{
    juce::String headline;
    /** Each a sentence; the bar shows them joined by single spaces. */
    juce::StringArray details;
};

SampleChoiceMessage sampleChoiceMessage (const SampleChoiceOutcome&);

/** Fills a template of two placeholders, each once at its first place, the later one first,
    so that a value holding a placeholder's word is never filled again. A template that lacks
    either placeholder is given back unchanged. */
juce::String fillTwoPlaceholders (const juce::String& text, const juce::String& first, const juce::String& firstValue,
                                  const juce::String& second, const juce::String& secondValue);
