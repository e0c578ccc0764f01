/*
 * Checks the text shown after a sample has been chosen: a headline about the choice and its
 * folder, and detail lines with counts. The tests start from one basic outcome, change a few
 * fields and compare the whole text. The last two cover the filling of the FILE and SAMPLE
 * placeholders, in translated texts and directly.
 */
#include "App/Project/SampleChoiceMessage.h"

#include <gtest/gtest.h>

namespace
{
// A project that was read, with nothing else found in the folder. The cases below state just what
// differs from this.
SampleChoiceOutcome kickOutcome()
{
    SampleChoiceOutcome outcome;
    outcome.sampleName = "Kick";
    outcome.chosenFileName = "kick_v2.wav";
    outcome.projectRead = true;
    return outcome;
}

TEST (SampleChoiceMessage, TheHeadlineNamesTheChoiceAndWhatTheFolderHeld)
{
    struct Case
    {
        const char* what;
        std::function<void (SampleChoiceOutcome&)> change;
        juce::String headline;
    };
    // The fields have a rank. If the project was not read, nothing is said about the folder, even
    // with "Snare" in the list. If the folder was not searched to the end, that is said instead of
    // the names found. The names with FILE and SAMPLE in them guard against filling twice:
    // replacing one word after the other could turn "FILE loop" into "kick_v2.wav loop".
    const Case cases[] = {
        { "one find", [] (SampleChoiceOutcome& o) { o.sameFolderNames = { "Snare" }; },
          "You chose kick_v2.wav for Kick. In the same folder Tonvik found 1 more missing sample: Snare." },
        { "two finds", [] (SampleChoiceOutcome& o) { o.sameFolderNames = { "Snare", "Hat" }; },
          "You chose kick_v2.wav for Kick. In the same folder Tonvik found 2 more missing samples: Snare, Hat." },
        { "no find", [] (SampleChoiceOutcome&) {},
          "You chose kick_v2.wav for Kick. No other missing samples of this project are in that folder." },
        { "the file is named like the sample", [] (SampleChoiceOutcome& o) { o.sampleName = "kick.wav"; o.chosenFileName = "kick.wav"; o.projectRead = false; },
          "You chose kick.wav." },
        { "no chosen file", [] (SampleChoiceOutcome& o) { o.chosenFileName = {}; o.projectRead = false; }, "You chose Kick." },
        { "a placeholder word in the name", [] (SampleChoiceOutcome& o) { o.sampleName = "FILE loop"; o.projectRead = false; },
          "You chose kick_v2.wav for FILE loop." },
        { "a placeholder word in the file", [] (SampleChoiceOutcome& o) { o.chosenFileName = "SAMPLE.wav"; o.projectRead = false; },
          "You chose SAMPLE.wav for Kick." },
        { "the folder was not all searched", [] (SampleChoiceOutcome& o) { o.folderIncomplete = true; o.sameFolderNames = { "Snare" }; },
          "You chose kick_v2.wav for Kick. Could not search the whole folder." },
        { "the project was not read", [] (SampleChoiceOutcome& o) { o.projectRead = false; o.sameFolderNames = { "Snare" }; },
          "You chose kick_v2.wav for Kick." },
    };
    for (const auto& c : cases)
    {
        // Made anew for each case, so that a change does not reach the next one.
        auto outcome = kickOutcome();
        c.change (outcome);
        EXPECT_EQ (sampleChoiceMessage (outcome).headline, c.headline) << c.what;
    }
}

// A count of 0 gives no line, and 1 and more have their own wording, verb included: "1 sample is",
// "3 samples are". The order is fixed: missing, other projects, unchecked.
TEST (SampleChoiceMessage, DetailsCountWhatIsMissingWhatElseUsesTheFileAndWhatWasNotChecked)
{
    auto outcome = kickOutcome();
    outcome.stillMissing = 1;
    outcome.otherProjects = 1;
    EXPECT_EQ (sampleChoiceMessage (outcome).details,
               juce::StringArray ({ "1 sample is still missing.", "Your choice also applies to 1 other project that uses the same file." }));

    outcome.stillMissing = 3;
    outcome.otherProjects = 2;
    outcome.unchecked = 2;
    EXPECT_EQ (sampleChoiceMessage (outcome).details,
               juce::StringArray ({ "3 samples are still missing.", "Your choice also applies to 2 other projects that use the same file.",
                                    "2 projects could not be checked." }));

    // stillMissing is still 3 from above, and its line has to vanish all the same.
    outcome.projectRead = false;
    outcome.otherProjects = 0;
    outcome.unchecked = 1;
    EXPECT_EQ (sampleChoiceMessage (outcome).details, juce::StringArray ({ "1 project could not be checked." }))
        << "what is missing is only known of a project that was read";
}

TEST (SampleChoiceMessage, ATranslationWithoutBothPlaceholdersIsShownAsItStands)
{
    // The mappings apply to the whole process, and JUCE takes ownership of the object. The first
    // translation lacks FILE, so its SAMPLE is not filled either.
    juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (
        "language: Test\n\"You chose FILE for SAMPLE.\" = \"Chosen for SAMPLE.\"\n\"You chose SAMPLE.\" = \"SAMPLE and SAMPLE.\"", false));
    auto outcome = kickOutcome();
    outcome.projectRead = false;
    EXPECT_EQ (sampleChoiceMessage (outcome).headline, "Chosen for SAMPLE.");
    // Without a file name the text with one placeholder is used, and there both places are filled.
    outcome.chosenFileName = {};
    EXPECT_EQ (sampleChoiceMessage (outcome).headline, "Kick and Kick.") << "one placeholder is filled wherever it stands";
    // Puts the untranslated texts back for later tests. The checks above are EXPECTs, which carry
    // on after a failure, so this line is reached.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (SampleChoiceMessage, TwoPlaceholdersAreFilledOnceEachInEitherOrder)
{
    // Both places are found in the original text, so the words inside the inserted values stay:
    // SAMPLE becomes "the FILE", and that FILE is not filled again.
    EXPECT_EQ (fillTwoPlaceholders ("SAMPLE gets FILE", "FILE", "a SAMPLE", "SAMPLE", "the FILE"), "the FILE gets a SAMPLE");
    // The first FILE becomes x and the second stays. In the next line SAMPLE is absent, so the
    // text comes back unchanged, its FILE included.
    EXPECT_EQ (fillTwoPlaceholders ("FILE FILE SAMPLE", "FILE", "x", "SAMPLE", "y"), "x FILE y");
    EXPECT_EQ (fillTwoPlaceholders ("only FILE", "FILE", "x", "SAMPLE", "y"), "only FILE");
}
} // namespace
