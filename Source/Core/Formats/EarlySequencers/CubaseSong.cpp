/*
 * Both readers share one refusal with no song set, while the conversion yields a tree that names
 * only the application and carries no findings.
 */
#include "Core/Formats/EarlySequencers/CubaseSong.h"

#include "Core/Music/ProjectTree.h"

namespace tonvik
{
namespace
{
CubaseSongRead notReadYet()
{
    return { std::nullopt, "Leser fuer Cubase-Songs fehlt noch" };
}
} // namespace

CubaseSongRead readCubaseSong (const std::uint8_t*, std::size_t)
{
    return notReadYet();
}

CubaseSongRead readCubaseArrangement (const std::uint8_t*, std::size_t)
{
    return notReadYet();
}

CubaseSongConversion convertCubaseSong (const CubaseSong&)
{
    return { projectTree ("Cubase", "", {}, {}, {}, {}), {} };
}
} // namespace tonvik
