#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Model/Project.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** The project's creation date from event 237: a little-endian double of days since
    1899-12-30, as Unix seconds rounded half away from zero, with kind 0 ("angelegt"). A date
    later than `latestSeconds` is refused, since no file is created after it was saved; the
    caller passes the file's modification time plus a day. The reasons: "kein Ereignis 0xED",
    "Ereignis 0xED zu kurz" (under 16 bytes, or not inside `bytes`), "Anlegedatum leer" (not a
    positive finite number) and "Anlegedatum nach dem Dateidatum". */
Value<FileDate> flCreatedDate (const FlDocument& document, const std::uint8_t* bytes, std::size_t length,
                               std::int64_t latestSeconds);
} // namespace tonvik
