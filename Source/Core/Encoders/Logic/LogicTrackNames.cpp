/*
 * Renames environment objects by rewriting their padded name field, pairing instrument tracks with
 * names by position.
 */
#include "Core/Encoders/Logic/LogicTrackNames.h"

#include "Core/Formats/Logic/LogicObjects.h"

namespace tonvik
{
bool setLogicObjectName (LogicBlock& object, std::string_view name)
{
    if (object.payload.size() <= 45 || ! logic::replacePaddedName (object.payload, 158, name))
        return false;
    object.payload[45] |= 1;
    logic::refreshLength (object);
    return true;
}

void setLogicInstrumentTrackNames (LogicFile& file, const std::vector<std::string>& names)
{
    // The indexes stay valid through the loop because a rename resizes a payload, not the block
    // list.
    const auto objects = logic::instrumentTrackObjects (file.blocks);
    for (std::size_t i = 0; i < names.size() && i < objects.size(); ++i)
        setLogicObjectName (file.blocks[objects[i]], names[i]);
}
} // namespace tonvik
