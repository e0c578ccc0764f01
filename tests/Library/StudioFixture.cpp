/*
 * Builds external and nested clips out of the simpler builders and marks stored projects removed.
 */
#include "StudioFixture.h"

#include "Library/Writing/ProjectUserData.h"

namespace tonvik::test
{
Clip externalAudio (std::string path)
{
    auto clip = audioClip ("t1", std::nullopt, std::move (path));
    clip.contents[0].audioExternal = "true";
    return clip;
}

Clip innerOf (Clip clip)
{
    clip.placement = Placement::inner;
    return clip;
}

Clip holding (std::vector<Clip> inner)
{
    auto clip = notesClip ("t1", std::nullopt, {});
    // Drops whatever notesClip put in, so only the inner clips carry content.
    clip.contents.clear();
    for (auto& child : inner)
        clip.innerClips.push_back (innerOf (std::move (child)));
    return clip;
}

void StudioFixture::removeProject (std::int64_t projectId)
{
    const auto uid = text ("SELECT uid FROM projects WHERE id = " + std::to_string (projectId));
    // ASSERT leaves only this function: after an unknown id the test is marked failed, but the
    // caller goes on.
    ASSERT_TRUE (uid.has_value()) << projectId;
    ASSERT_EQ (ProjectUserData::remove (db, juce::String (*uid), 1700000000), "");
}
} // namespace tonvik::test
