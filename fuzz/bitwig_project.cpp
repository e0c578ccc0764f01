// Any bytes as a Bitwig project: the reader gives a document or an error, never both; every run
// and id of a document lies inside its tables, so that consumers may follow them; the track
// curves of every object read as "Points" elements that begin with their target; the conversion
// (with a lookup that finds every other path) gives a project or an error, never both, and asks
// no path twice; and the plugin states read without failing.
#include "Core/Formats/Bitwig/BitwigConversion.h"
#include "Core/Formats/Bitwig/BitwigReader.h"
#include "Core/Formats/Bitwig/PluginStates.h"
#include "Core/Formats/Bitwig/TrackCurves.h"
#include "ModelChain.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace
{
void check (bool holds)
{
    if (! holds)
        std::abort();
}

bool runFits (std::uint64_t first, std::uint64_t count, std::size_t tableSize)
{
    return first + count <= tableSize;
}

void checkValue (const tonvik::BwDocument& d, const tonvik::BwValue& v)
{
    using tonvik::BwKind;

    switch (v.kind)
    {
        case BwKind::object:
        case BwKind::namedObject:
            check (v.integer() == 0 || d.object (v.integer()) != nullptr);
            break;
        case BwKind::text:
            check (v.count() == 1 && runFits (v.first(), 1, d.strings.size()));
            break;
        case BwKind::textList:
            check (runFits (v.first(), v.count(), d.strings.size()));
            break;
        case BwKind::objectList:
            check (runFits (v.first(), v.count(), d.objectIds.size()));
            for (auto i = v.first(); i < v.first() + v.count(); ++i)
                check (d.object (d.objectIds[i]) != nullptr);
            break;
        case BwKind::map:
            check (runFits (v.first(), v.count(), d.mapEntries.size()));
            for (auto i = v.first(); i < v.first() + v.count(); ++i)
                check (d.mapEntries[i].key < d.strings.size()
                       && (d.mapEntries[i].object == 0 || d.object (d.mapEntries[i].object) != nullptr));
            break;
        case BwKind::bytes:
            check (runFits (v.first(), v.count(), d.bytes.size()));
            break;
        case BwKind::integerList:
            check (runFits (v.first(), v.count(), d.integers.size()));
            break;
        case BwKind::numberList:
            check (runFits (v.first(), v.count(), d.numbers.size()));
            break;
        case BwKind::none:
        case BwKind::integer:
        case BwKind::number:
        case BwKind::boolean:
            break;
        default:
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = tonvik::readBitwig (data, size);
    check (result.document.has_value() == result.error.empty());
    check (result.objectEnd <= size && result.dataEnd <= size);

    if (! result.document)
        return 0;

    const auto& d = *result.document;
    check (! d.objects.empty() && d.objects[0].classId == 0 && d.objects[0].fieldCount == 0);
    check (d.object (d.root) != nullptr);

    for (const auto& object : d.objects)
    {
        check (runFits (object.firstField, object.fieldCount, d.fields.size()));

        for (const auto& field : d.fieldsOf (object))
            checkValue (d, field.value);
    }

    for (const auto& entry : d.meta)
        checkValue (d, entry.second);

    for (const auto& object : d.objects)
    {
        std::int32_t leftOut = 0;

        for (const auto& points : tonvik::bitwig::readTrackCurves (d, object, leftOut))
            check (points.name == "Points" && ! points.children.empty() && points.children.front().name == "Target");

        check (leftOut >= 0);
    }

    std::set<std::string> asked;
    const auto lookup = [&asked] (const std::string& path)
    {
        check (asked.insert (path).second);
        return tonvik::SampleFile { asked.size() % 2 == 0, std::nullopt };
    };
    const auto conversion = tonvik::convertBitwig (d, "/project", lookup, { "/packages" });
    check (conversion.project.has_value() == conversion.error.empty());
    if (conversion.project)
        fuzzing::checkAndModel (*conversion.project, "bitwig");

    for (const auto& state : tonvik::readBitwigPluginStates (data, size))
        check (state.stateBytes.empty() || state.reason.empty());

    return 0;
}
