#pragma once

#include "Scan/Walk/ImportProgress.h"

#include <juce_core/juce_core.h>

#include <vector>

/** The report of failed imports that the user can send to the maker by mail: a mailto link
    with the program's version, system and language, the project counts of the runs and every
    failed folder and file. Pure and without state; any thread. */
namespace ImportMail
{
/** The whole link, subject and body encoded, is kept within this many characters: longer
    links are cut short by some mail programs and desktop openers. */
constexpr int maxLinkLength = 1800;

/** The mailto link to the support address with the parameters "subject" and "body". Failure
    lines that do not fit within maxLinkLength are summed up in one closing line; the home
    folder `home` is shown as "~". */
juce::URL build (const std::vector<ImportRunView>& runs, const juce::String& version,
                 const juce::String& system, const juce::String& language, const juce::String& home);

/** The text with every place where the home folder's path stands as a whole folder (followed
    by the end, "/" or "\") replaced by "~". Letter case does not matter and backslashes count
    as slashes; a home of one character or none changes nothing. */
juce::String withoutHome (const juce::String& text, const juce::String& home);
} // namespace ImportMail
