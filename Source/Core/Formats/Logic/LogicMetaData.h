#pragma once

#include "Core/Formats/Logic/LogicDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>

/*  An alternative's "MetaData.plist" repeats the song's signature and key for the browser of
    projects. The project data is what counts; these stand in only where it names none. */
namespace tonvik::logic
{
struct MetaData
{
    std::optional<Signature> signature;
    std::optional<Key> key;
};

/** The key of Logic's key code: 7 plus the sharps (minus the flats), 16 added for minor; nothing
    for a code outside that. */
std::optional<Key> keyFromCode (std::int64_t code);

/** "SongSignatureNumerator", "SongSignatureDenominator" and "SignatureKey" of a binary property
    list; what is missing, out of range or unreadable stays empty. Pure. */
MetaData readMetaData (const std::uint8_t* bytes, std::size_t size);

/** Puts the metadata's signature and key into a document that has none of its own. */
void fillFromMetaData (Document& document, const MetaData& meta);
} // namespace tonvik::logic
