#pragma once

#include "Core/Formats/Sonar/SonarDocument.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** Reads a Sonar project, older or newer form, into its document: version, tick basis, tempo,
    meter and marker maps, tracks with their raw clip records, devices with where their states
    lie, mixer levels and the audio file tables. Fails only with "not a Cakewalk Sonar project"
    or "corrupt Sonar block tree", leaving no document; parts it cannot make sense of are left
    empty or counted for the conversion. Pure; never throws for bad input. */
SonarRead readSonar (const std::uint8_t* bytes, std::size_t length);

namespace sonar
{
/** Only the recognition, the skeleton and the index of a file, as readSonar checks them: the
    index entries sorted by offset (none in the older form), or the reader's error text. */
std::string readSkeleton (const std::uint8_t* bytes, std::size_t length, std::vector<SonarIndexEntry>& entries);

/** The tick basis and the tracks of the older form, from the body [from, end). */
void readEarlyObjects (SonarDocument& document, std::uint64_t from, std::uint64_t end);
} // namespace sonar
} // namespace tonvik
