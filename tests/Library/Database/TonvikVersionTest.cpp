#include "Library/Database/TonvikVersion.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

namespace
{
juce::String checkoutRevision()
{
    juce::ChildProcess git;
    if (! git.start (juce::StringArray { "git", "-C", TONVIK_SOURCE_DIR, "rev-parse", "--short=8", "HEAD" }))
        return {};
    const auto output = git.readAllProcessOutput().trim();
    return git.getExitCode() == 0 ? output : juce::String();
}
} // namespace

// The version text goes into reports and the log; a commit made after the build tree was
// configured must still show as itself.
TEST (TonvikVersion, NamesTheRevisionTheBuildWasMadeFrom)
{
    const auto expected = checkoutRevision();
    if (expected.isEmpty())
        GTEST_SKIP() << "no git checkout to compare with";
    EXPECT_EQ (TonvikVersion::revision(), expected.toStdString());
    EXPECT_EQ (TonvikVersion::full(), TonvikVersion::number() + " (" + expected.toStdString() + ", " + TonvikVersion::buildDate() + ")");
}
