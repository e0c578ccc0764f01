/*
 * Turns the counted outcome of a sample choice into a translated headline and a list of detail
 * sentences. The headline names the sample and tells how the look in its folder went; counts of
 * zero add no detail. Templates with two names go through fillTwoPlaceholders, because a file name
 * may itself contain a placeholder's word.
 */
#include "App/Project/SampleChoiceMessage.h"

#include "ViewModel/CountedText.h"

namespace
{
juce::String replacedAt (const juce::String& text, int at, int length, const juce::String& value)
{
    return text.substring (0, at) + value + text.substring (at + length);
}
} // namespace

juce::String fillTwoPlaceholders (const juce::String& text, const juce::String& first, const juce::String& firstValue,
                                  const juce::String& second, const juce::String& secondValue)
{
    const auto firstAt = text.indexOf (first);
    const auto secondAt = text.indexOf (second);
    if (firstAt < 0 || secondAt < 0)
        return text;
    // Filling the later place first keeps the earlier index valid. In "You chose FILE for SAMPLE."
    // the places are 10 and 19; filling FILE first would shift SAMPLE away from 19. A translation
    // may have them the other way round, hence the two branches.
    if (firstAt > secondAt)
        return replacedAt (replacedAt (text, firstAt, first.length(), firstValue), secondAt, second.length(), secondValue);
    return replacedAt (replacedAt (text, secondAt, second.length(), secondValue), firstAt, first.length(), firstValue);
}

SampleChoiceMessage sampleChoiceMessage (const SampleChoiceOutcome& outcome)
{
    SampleChoiceMessage message;
    // The file is named only when that adds something, so an empty or identical name gets the
    // shorter sentence.
    if (outcome.chosenFileName.isEmpty() || outcome.chosenFileName == outcome.sampleName)
        message.headline = TRANS ("You chose SAMPLE.").replace ("SAMPLE", outcome.sampleName);
    else
        message.headline = fillTwoPlaceholders (TRANS ("You chose FILE for SAMPLE."), "FILE", outcome.chosenFileName, "SAMPLE",
                                                outcome.sampleName);

    // An incomplete look takes precedence over the finds. If the folder was searched but the
    // project was not read, the headline says nothing about the folder.
    if (outcome.folderIncomplete)
    {
        message.headline << " " << TRANS ("Could not search the whole folder.");
    }
    else if (outcome.projectRead)
    {
        const auto found = outcome.sameFolderNames.size();
        juce::String sentence;
        if (found >= 1)
            sentence = countedText (found, "In the same folder Tonvik found 1 more missing sample: NAMES.",
                                    "In the same folder Tonvik found COUNT more missing samples: NAMES.",
                                    { { "NAMES", outcome.sameFolderNames.joinIntoString (", ") } });
        else
            sentence = TRANS ("No other missing samples of this project are in that folder.");
        message.headline << " " << sentence;
    }

    // Without a new reading of the open project its rows may date from before the choice, so their
    // count is left out.
    if (outcome.projectRead && outcome.stillMissing > 0)
        message.details.add (countedText (outcome.stillMissing, "1 sample is still missing.", "COUNT samples are still missing."));
    if (outcome.otherProjects > 0)
        message.details.add (countedText (outcome.otherProjects, "Your choice also applies to 1 other project that uses the same file.",
                                          "Your choice also applies to COUNT other projects that use the same file."));
    if (outcome.unchecked > 0)
        message.details.add (countedText (outcome.unchecked, "1 project could not be checked.", "COUNT projects could not be checked."));
    return message;
}
