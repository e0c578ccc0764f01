/*
 * Builds a minimal project from the text properties of a song whose content is encrypted, and
 * checks what is kept of tempo, time signature and length. Usable values go into the transport,
 * unusable ones are replaced by a finding, and the length appears only as the detail of the
 * finding about the encryption. That finding comes first, followed by the tempo and then the time
 * signature if they are missing.
 */
#include "Core/Formats/Reason/ReasonProperties.h"
#include "Core/Data/XmlNode.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Each transport element as "name attribute=value ...", in tree order.
std::vector<std::string> transportOf (const tonvik::XmlNode& project)
{
    std::vector<std::string> parts;
    // A project without a Transport gives the same empty list as one whose Transport has no
    // children.
    if (const auto* transport = tonvik::firstChild (project, "Transport"))
    {
        for (const auto& element : transport->children)
        {
            auto text = element.name;
            for (const auto& [name, value] : element.attributes)
                text += " " + name + "=" + value;
            parts.push_back (text);
        }
    }
    return parts;
}

TEST (ReasonProperties, AnEncryptedSongAsItsPropertiesTellIt)
{
    // SONGTEMPO appears twice and the first value is used: 88000 thousandths become 88, and the
    // later "1" has no effect.
    const tonvik::ReasonProperties properties { { "WINDOWTITLE", "" },         { "SONGTEMPO", "88000" },   { "SONGSIGNATURE", "4/4" },
                                                { "SONGLENGTHMS", "492954" },   { "PROGRAMVERSION", "10.4.0" }, { "SONGTEMPO", "1" } };
    const auto conversion = tonvik::convertReasonProperties (properties);
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (conversion.error, "");
    const auto* application = tonvik::firstChild (*conversion.project, "Application");
    ASSERT_NE (application, nullptr);
    EXPECT_EQ (application->attributes, (tonvik::AttributeList { { "name", "Reason" }, { "version", "10.4.0" } }));
    EXPECT_EQ (transportOf (*conversion.project),
               (std::vector<std::string> { "Tempo unit=bpm value=88", "TimeSignature numerator=4 denominator=4" }));
    EXPECT_TRUE (tonvik::firstChild (*conversion.project, "Structure")->children.empty());
    EXPECT_EQ (tonvik::firstChild (*conversion.project, "Arrangement"), nullptr);
    ASSERT_EQ (conversion.findings.size(), 1u);
    EXPECT_EQ (conversion.findings[0].code, "reason_inhalt_verschluesselt");
    // 492954 ms are 8 full minutes, or 480000 ms, and a rest of 12954 ms, which is written as
    // 12.954 seconds.
    EXPECT_EQ (conversion.findings[0].detail, "8:12.954");
    EXPECT_FALSE (conversion.findings[0].count);
    EXPECT_TRUE (conversion.devices.empty());
}

TEST (ReasonProperties, UnusableValuesAreLeftOut)
{
    // A number has to fill the whole text, so "6 min", "120.5" and a leading minus are refused
    // rather than read in part. The limits are tested just past the edge: 4294967296 is one more
    // than 32 bits hold, and 256 one more than a byte holds.
    const struct
    {
        const char* what;
        tonvik::ReasonProperties properties;
        std::vector<std::string> transport;
        // An unusable or absent length gives an empty text, while a length of 0 is a valid value
        // and gives "0:00". Hours are not split off: 7384010 ms are 123 minutes and 4.01 seconds.
        const char* length;
    } cases[] = {
        { "none", {}, {}, "" },
        { "fractional tempo", { { "SONGTEMPO", "123456" } }, { "Tempo unit=bpm value=123.456" }, "" },
        { "tempo 0", { { "SONGTEMPO", "0" } }, {}, "" },
        { "tempo with a sign", { { "SONGTEMPO", "-120000" } }, {}, "" },
        { "tempo beyond 32 bits", { { "SONGTEMPO", "4294967296" } }, {}, "" },
        { "tempo as a decimal", { { "SONGTEMPO", "120.5" } }, {}, "" },
        { "7/8", { { "SONGSIGNATURE", "7/8" } }, { "TimeSignature numerator=7 denominator=8" }, "" },
        { "denominator not a power of two", { { "SONGSIGNATURE", "3/6" } }, {}, "" },
        { "numerator 0", { { "SONGSIGNATURE", "0/4" } }, {}, "" },
        { "numerator beyond a byte", { { "SONGSIGNATURE", "256/4" } }, {}, "" },
        { "no slash", { { "SONGSIGNATURE", "44" } }, {}, "" },
        { "empty denominator", { { "SONGSIGNATURE", "4/" } }, {}, "" },
        { "length not a number", { { "SONGLENGTHMS", "6 min" } }, {}, "" },
        { "length 0", { { "SONGLENGTHMS", "0" } }, {}, "0:00" },
        { "length of hours", { { "SONGLENGTHMS", "7384010" } }, {}, "123:04.01" },
    };
    for (const auto& c : cases)
    {
        const auto conversion = tonvik::convertReasonProperties (c.properties);
        ASSERT_TRUE (conversion.project) << c.what;
        EXPECT_EQ (transportOf (*conversion.project), c.transport) << c.what;
        // The first finding is read by index below, so the test must stop here if there is none.
        ASSERT_FALSE (conversion.findings.empty()) << c.what;
        EXPECT_EQ (conversion.findings[0].detail, c.length) << c.what;

        // What the transport lacks, a finding names.
        std::vector<std::string> expected { "reason_inhalt_verschluesselt" };
        // The names are passed with a trailing space so that the whole element name has to match,
        // not just its beginning.
        const auto has = [&c] (const char* element)
        { return std::any_of (c.transport.begin(), c.transport.end(), [element] (const std::string& part) { return part.starts_with (element); }); };
        if (! has ("Tempo "))
            expected.push_back ("tempo_nicht_lesbar");
        if (! has ("TimeSignature "))
            expected.push_back ("taktart_nicht_lesbar");
        std::vector<std::string> found;
        for (const auto& finding : conversion.findings)
            found.push_back (finding.code);
        EXPECT_EQ (found, expected) << c.what;
    }
}

TEST (ReasonProperties, LengthsAsMinutesAndSeconds)
{
    // Seconds have two digits before the point, and trailing zeros after it are dropped: 361500 ms
    // leave 1500 ms after 6 minutes, written as "01.5". 59999 stays "0:59.999" and is not rounded
    // up to a minute. The last case is the largest 64-bit value, which must not overflow on the
    // way.
    const struct
    {
        std::uint64_t milliseconds;
        const char* text;
    } cases[] = { { 361500, "6:01.5" }, { 200000, "3:20" }, { 59999, "0:59.999" }, { 60000, "1:00" }, { 1, "0:00.001" },
                  { 18446744073709551615u, "307445734561825:51.615" } };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::minutesAndSeconds (c.milliseconds), c.text) << c.milliseconds;
}
} // namespace
