#pragma once

// Builds a read Bitwig document's tables directly, for the conversion's tests: objects get the
// ids the test asks for or the next free one, may refer to objects added later, and hold any
// value in any field, wrong kinds included.

#include "Core/Formats/Bitwig/BwDocument.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tonvik::test::bitwig
{
/** A value to be stored in the document's tables. */
using Val = std::function<BwValue (BwDocument&)>;

inline Val integer (std::int64_t v)
{
    return [v] (BwDocument&) { return BwValue::ofInteger (BwKind::integer, v); };
}

inline Val boolean (bool v)
{
    return [v] (BwDocument&) { return BwValue::ofInteger (BwKind::boolean, v ? 1 : 0); };
}

inline Val number (double v)
{
    return [v] (BwDocument&) { return BwValue::ofNumber (v); };
}

inline Val text (std::string v)
{
    return [v] (BwDocument& d)
    {
        d.strings.push_back (v);
        return BwValue::ofRun (BwKind::text, static_cast<std::uint32_t> (d.strings.size() - 1), 1);
    };
}

inline Val object (std::int32_t id)
{
    return [id] (BwDocument&) { return BwValue::ofInteger (BwKind::object, id); };
}

inline Val named (std::int32_t id)
{
    return [id] (BwDocument&) { return BwValue::ofInteger (BwKind::namedObject, id); };
}

inline Val list (std::vector<std::int32_t> ids)
{
    return [ids] (BwDocument& d)
    {
        const auto first = static_cast<std::uint32_t> (d.objectIds.size());
        d.objectIds.insert (d.objectIds.end(), ids.begin(), ids.end());
        return BwValue::ofRun (BwKind::objectList, first, static_cast<std::uint32_t> (ids.size()));
    };
}

/** A map whose values are these objects (0 for an entry without one), under the keys "0", "1", ... */
inline Val map (std::vector<std::int32_t> ids)
{
    return [ids] (BwDocument& d)
    {
        const auto first = static_cast<std::uint32_t> (d.mapEntries.size());
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            d.mapEntries.push_back ({ static_cast<std::uint32_t> (d.strings.size()), ids[i] });
            d.strings.push_back (std::to_string (i));
        }
        return BwValue::ofRun (BwKind::map, first, static_cast<std::uint32_t> (ids.size()));
    };
}

inline Val numbers (std::vector<double> values)
{
    return [values] (BwDocument& d)
    {
        const auto first = static_cast<std::uint32_t> (d.numbers.size());
        d.numbers.insert (d.numbers.end(), values.begin(), values.end());
        return BwValue::ofRun (BwKind::numberList, first, static_cast<std::uint32_t> (values.size()));
    };
}

inline Val rawBytes (std::vector<std::uint8_t> data)
{
    return [data] (BwDocument& d)
    {
        const auto first = static_cast<std::uint32_t> (d.bytes.size());
        d.bytes.insert (d.bytes.end(), data.begin(), data.end());
        return BwValue::ofRun (BwKind::bytes, first, static_cast<std::uint32_t> (data.size()));
    };
}

inline Val colour (double r, double g, double b, double a = 1.0) { return numbers ({ r, g, b, a }); }

using Fields = std::vector<std::pair<std::int32_t, Val>>;

struct DocumentBuilder
{
    BwDocument document;

    DocumentBuilder() { document.objects.resize (1); }

    /** A new id whose object is filled later; until then it is an object of class 0 without fields. */
    std::int32_t reserve()
    {
        document.objects.emplace_back();
        return static_cast<std::int32_t> (document.objects.size() - 1);
    }

    void fill (std::int32_t id, std::int32_t classId, const Fields& fields)
    {
        if (static_cast<std::size_t> (id) >= document.objects.size())
            document.objects.resize (static_cast<std::size_t> (id) + 1);

        std::vector<BwField> stored;

        for (const auto& [key, value] : fields)
            stored.push_back ({ key, value (document) });

        auto& object = document.objects[static_cast<std::size_t> (id)];
        object.classId = classId;
        object.firstField = static_cast<std::uint32_t> (document.fields.size());
        object.fieldCount = static_cast<std::uint32_t> (stored.size());
        document.fields.insert (document.fields.end(), stored.begin(), stored.end());
    }

    std::int32_t add (std::int32_t classId, const Fields& fields = {})
    {
        const auto id = reserve();
        fill (id, classId, fields);
        return id;
    }

    const BwObject& operator[] (std::int32_t id) const { return document.objects[static_cast<std::size_t> (id)]; }

    void meta (const std::string& key, Val value) { document.meta.emplace_back (key, value (document)); }
};
} // namespace tonvik::test::bitwig
