/*
 * Turns sound features into comma-separated text and back. Encoding appends number after number to
 * one string, while decoding first splits the whole text into a temporary vector and touches the
 * record only once the count and each number have passed. Image and shape share one text, so they
 * are written, read and cleared together.
 */
#include "Core/Analysis/Sound/SoundFeatureText.h"

#include "Core/Bytes/NumberText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace tonvik
{
namespace
{
    void appendNumber (std::string& text, float value)
    {
        // The comma depends only on the text so far, which lets encodeImage append the shape to
        // the finished image text.
        if (! text.empty())
            text += ',';
        if (const auto shortest = shortestNumberText (static_cast<double> (value), false))
        {
            text += *shortest;
            return;
        }
        // to_chars ignores the locale, so a German one cannot put a comma in the text.
        char buffer[400];
        // The largest float has 39 digits before the point, so with sign, point and six decimals
        // it stays far below 400 characters and the error code needs no check.
        const auto written = std::to_chars (buffer, buffer + sizeof (buffer), static_cast<double> (value),
                                            std::chars_format::fixed, 6);
        text.append (buffer, written.ptr);
    }

    std::string joined (const float* values, std::size_t count)
    {
        std::string text;
        for (std::size_t i = 0; i < count; ++i)
            appendNumber (text, values[i]);
        return text;
    }

    std::optional<std::vector<float>> splitNumbers (std::string_view text, std::size_t count)
    {
        std::vector<float> numbers;
        numbers.reserve (count);
        std::size_t from = 0;
        while (true)
        {
            // Checked before reading the next piece, so "1,2," with a count of 2 is refused at its
            // trailing comma, and an overlong text is not read to its end.
            if (numbers.size() == count)
                return std::nullopt; // more pieces than expected
            const auto comma = text.find (',', from);
            const auto piece = text.substr (from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            const auto value = readFiniteDouble (piece);
            if (! value)
                return std::nullopt;
            const auto f = static_cast<float> (*value);
            // A number such as 1e39 is finite as a double but becomes infinite as a float.
            if (std::isinf (f))
                return std::nullopt;
            numbers.push_back (f);
            if (comma == std::string_view::npos)
                break;
            // `from` is at most the text's length, which substr still accepts, giving an empty
            // piece.
            from = comma + 1;
        }
        // Catches texts with too few pieces, such as "1,2" for a count of 3.
        if (numbers.size() != count)
            return std::nullopt;
        return numbers;
    }
} // namespace

std::string encodeTimbre (const SoundFeatures& features)
{
    return joined (features.timbre.data(), features.timbre.size());
}

bool decodeTimbre (std::string_view text, SoundFeatures& features)
{
    const auto numbers = splitNumbers (text, SoundFeatures::timbreCount);
    if (! numbers)
        return false;
    std::copy (numbers->begin(), numbers->end(), features.timbre.begin());
    return true;
}

std::string encodeImage (const SoundFeatures& features)
{
    // Only the image decides here; a shape without an image is not written.
    if (features.image.empty())
        return {};
    auto text = joined (features.image.data(), features.image.size());
    for (float v : features.shape)
        appendNumber (text, v);
    return text;
}

bool decodeImage (std::string_view text, SoundFeatures& features)
{
    if (text.empty())
    {
        features.image.clear();
        features.shape.clear();
        return true;
    }
    const auto numbers = splitNumbers (text, SoundFeatures::imageCount + SoundFeatures::shapeCount);
    if (! numbers)
        return false;
    // Numbers 0 to 639 are the image and 640 to 644 the shape; both are replaced in the same call
    // so that neither is present without the other.
    features.image.assign (numbers->begin(), numbers->begin() + SoundFeatures::imageCount);
    features.shape.assign (numbers->begin() + SoundFeatures::imageCount, numbers->end());
    return true;
}
} // namespace tonvik
