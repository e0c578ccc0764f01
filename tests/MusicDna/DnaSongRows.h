#pragma once

#include "MusicDna/Reading/DnaProjectRead.h"
#include "MusicDna/DnaSongs.h"

#include <cstdint>
#include <string>
#include <vector>

/** Projects and songs in memory for the pure Music DNA rules. The tests of this folder run in
    UTC, so local years are UTC years. */
namespace tonvik::test
{
/** Milliseconds of midnight UTC at the start of the day. */
std::int64_t msOf (int year, int month = 6, int day = 1);

/** A project row with the path and format, saved at `modified`. */
DnaProject dnaRow (std::int64_t id, std::string path, std::string format = "ableton", std::int64_t modified = 0);

/** A song of the versions (indexes), standing version `representative`. */
DnaSong songOf (std::vector<std::size_t> versions, std::size_t representative, std::string name = "song");

/** Sets Music DNA's clock to 1 June of the year for the life of the object. */
class FixedNow
{
public:
    explicit FixedNow (int year);
    ~FixedNow();
};
} // namespace tonvik::test
