#pragma once

#include "Core/Formats/Mpc/MpcInput.h"
#include "MpcWriter.h"

#include <gtest/gtest.h>

#include <set>

namespace tonvik::test::mpc
{
/** The input the scan gathers for a project in the folder "/music". */
inline MpcInput inputOf (const Project& p, const std::string& folder = "/music")
{
    MpcInput input;
    const auto xpj = p.xpj();
    auto project = readMpcProject (xpj.data(), xpj.size());
    EXPECT_EQ (project.error, "");
    const auto xal = p.xal();
    auto list = readMpcSequencesAndSongs (xal.data(), xal.size());
    EXPECT_EQ (list.error, "");
    input.project = project.file.value_or (MpcProjectFile {});
    input.list = list.file.value_or (MpcSequencesAndSongs {});
    input.folder = folder;
    for (const auto& [name, bytes] : p.data)
    {
        if (const auto number = mpcSequenceFileNumber (name))
            input.sequences[*number] = bytes;
        else if (name.ends_with (".xpm"))
            input.programs[name] = bytes;
    }
    return input;
}

/** A lookup for which the given paths exist as WAV files of one second, 2 channels at 48 kHz;
    it counts its questions. */
struct Disk
{
    std::set<std::string> present;
    std::map<std::string, int> asked;

    SampleLookup lookup()
    {
        return [this] (const std::string& path)
        {
            ++asked[path];
            SampleFile file;
            file.exists = present.contains (path);
            if (file.exists)
                file.header = AudioHeader { "wav", "pcm", 48000, 2, 48000, 16 };
            return file;
        };
    }
};
} // namespace tonvik::test::mpc
