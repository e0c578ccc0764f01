#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/*  The small JSON texts in which the import records a sample reference inside a finding. */
namespace tonvik::ableton
{
/** The text escaped for use between the quotes of a JSON string; bytes from 0x80 on pass
    unchanged, so UTF-8 stays as it is. */
std::string jsonEscaped (std::string_view text);

/** One (key, value) pair of a JSON object; an absent value is written as null. */
using JsonPair = std::pair<std::string_view, std::optional<std::string>>;

/** A JSON object of the pairs in the given order, without blanks; keys are neither sorted nor
    merged. "{}" for no pairs. */
std::string jsonObject (const std::vector<JsonPair>& pairs);
} // namespace tonvik::ableton
