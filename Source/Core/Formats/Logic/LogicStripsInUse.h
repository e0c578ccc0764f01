#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/*  GarageBand 10.0 numbers its channel strips apart from the numbers its objects name: there an
    object's number names a strip that is not in use, while the strips of its tracks lie further
    on. A strip keeps its kind at payload byte 4 (0x40 audio, 0x43 instrument), its place among
    the strips of that kind at 6 (0 for "Inst 1") and 01 01 at 24 while it is in use. */
namespace tonvik::logic
{
/** A track's strip as chosen by its object's number. */
struct StripChoice
{
    std::uint16_t number = 0;
    std::size_t strip = 0;
};

/** For each kind of strip of which a chosen strip is out of use, where the numbers map one to
    one, by one offset, onto places of the strips in use of that kind (the last place, which the
    prelisten keeps, left aside), the lowest number onto the first place and the highest onto
    the last, each choice takes the strip in use of its place instead; otherwise the choices
    stay. A place between them that no number names is a strip in use that no track shows. */
void chooseStripsInUse (const std::vector<LogicBlock>& blocks, std::vector<StripChoice>& choices);
} // namespace tonvik::logic
