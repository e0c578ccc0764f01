#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tonvik::bitwig
{
// Look-ups over a read document. A key may repeat within an object: every look-up by key takes
// the first field with that key and ignores the later ones. An id that names no object counts
// as absent. Nothing here fails, throws or copies out of the document.

/** The value of the object's first field with this key, or nullptr. */
const BwValue* firstValue (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The entries of childList (object, key) that are objects of this class, in list order. */
std::vector<const BwObject*> listOfClass (const BwDocument& document, const BwObject& object, std::int32_t key,
                                          std::int32_t classId);

/** The object named by the first field of the object, whatever its key, that holds an object
    (kind object; lists are not looked into) of this class; nullptr when there is none or the
    object pointer is nullptr. */
const BwObject* childWithClass (const BwDocument& document, const BwObject* object, std::int32_t classId) noexcept;

/** The text of key K: present when the first field with the key holds one text that is not empty. */
std::optional<std::string_view> textOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The integer of key K: the first field with the key as an integer, or a boolean as 0 or 1. */
std::optional<std::int64_t> integerOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;

/** The number of key K: the first field with the key as a floating-point value, or an integer
    converted to double. */
std::optional<double> numberOf (const BwDocument& document, const BwObject& object, std::int32_t key) noexcept;
} // namespace tonvik::bitwig
