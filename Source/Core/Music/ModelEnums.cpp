/*
 * Turns enum values into fixed texts, one switch for each type, with the same fallback text after
 * each.
 */
#include "Core/Music/ModelEnums.h"

namespace tonvik
{
const char* originName (Origin origin) noexcept
{
    switch (origin)
    {
        case Origin::file:       return "file";
        case Origin::computed:   return "computed";
        case Origin::filename:   return "filename";
        case Origin::filesystem: return "filesystem";
    }
    // An enum with a fixed underlying type can hold a number that has no enumerator, such as 7; it
    // matches no case and ends here.
    return "unknown";
}

const char* placementName (Placement placement) noexcept
{
    switch (placement)
    {
        case Placement::arrangement: return "arrangement";
        case Placement::scene:       return "scene";
        case Placement::inner:       return "inner";
    }
    return "unknown";
}

const char* contentKindName (ContentKind kind) noexcept
{
    switch (kind)
    {
        case ContentKind::notes: return "notes";
        case ContentKind::audio: return "audio";
    }
    return "unknown";
}
} // namespace tonvik
