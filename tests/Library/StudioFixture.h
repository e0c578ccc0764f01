#pragma once

#include "QueryFixture.h"

#include <string>
#include <vector>

/** Clips and library changes that the tests of the library-wide queries share. */
namespace tonvik::test
{
/** An arrangement clip on "t1" with one audio content of a file outside the project, whose
    sample key is "ext:" and the path. */
Clip externalAudio (std::string path);

Clip innerOf (Clip clip);

/** An arrangement clip on "t1" that holds the clips given, as inner clips, and no contents of
    its own. */
Clip holding (std::vector<Clip> inner);

class StudioFixture : public QueryFixture
{
protected:
    /** Marks the stored project removed, as the user's removal does. */
    void removeProject (std::int64_t projectId);
};
} // namespace tonvik::test
