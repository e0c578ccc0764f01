/*
 * Reads a binary property list into a tree of PlistObject values. BinaryPlistFrame opens the bytes
 * and answers questions about offsets, markers and payloads, while Reader follows the object
 * references recursively from the top object. Errors travel back as texts, with an empty text
 * meaning success, and the first one stops the reading. Limits on depth, object visits and content
 * bytes, along with a check for cycles, bound the work a file can cause.
 */
#include "Core/Data/BinaryPlist.h"

#include <algorithm>
#include <limits>

namespace tonvik
{
PlistObject::PlistObject() noexcept = default;

// A linear search in stored order; when a key occurs twice, the first entry wins.
const PlistObject* PlistObject::find (const std::string& key) const noexcept
{
    for (const auto& [name, value] : entries)
        if (name == key)
            return &value;
    return nullptr;
}

namespace
{
constexpr auto unlimitedText = std::numeric_limits<std::uint64_t>::max();

// Serves one read: the budget and the content count are used up and not reset. It keeps a
// reference to the frame, which must outlive it.
class Reader
{
public:
    explicit Reader (const BinaryPlistFrame& f) : frame (f)
    {
        // Counts visits, not distinct objects, since a shared object is read anew for each
        // reference to it. A file with 10 objects allows 36 visits, unless the fixed maximum is
        // lower.
        budget = std::min (frame.objectCount() * 2 + 16, maxBinaryPlistObjects);
        open.assign (static_cast<std::size_t> (frame.objectCount()), false);
    }

    std::string read (PlistObject& root) { return readObject (frame.topObject(), 0, root); }

private:
    const BinaryPlistFrame& frame;
    std::uint64_t budget = 0;
    std::size_t contentBytes = 0;
    // One flag per object index, set while that container is being read, so the set flags mark the
    // path from the root to the current object.
    std::vector<bool> open;

    std::string takeContent (std::uint64_t amount)
    {
        // Comparing with what is left avoids an overflowing sum. The subtraction cannot wrap,
        // because contentBytes never passes the maximum.
        if (amount > maxBinaryPlistContentBytes - contentBytes)
            return "property list: too large";
        contentBytes += static_cast<std::size_t> (amount);
        return {};
    }

    std::string readString (std::uint64_t offset, std::string& text)
    {
        std::uint64_t payload = 0, count = 0;
        if (auto error = frame.stringAt (offset, payload, count); ! error.empty())
            return error;
        // Each UTF-16 unit becomes at most three UTF-8 bytes.
        const bool ascii = (frame.markerAt (offset) >> 4) == 0x5;
        // Charged before decoding, so an oversized string fails before its text is built. Ten
        // ASCII characters cost 10 bytes, ten UTF-16 units cost 30 whatever they decode to.
        if (auto error = takeContent (ascii ? count : count * 3); ! error.empty())
            return error;
        return frame.decodeString (offset, payload, count, text, unlimitedText);
    }

    // Keys are read apart from readObject: they take nothing from the visit budget, but their text
    // counts towards the content limit.
    std::string readKey (std::uint64_t index, std::string& key)
    {
        std::uint64_t offset = 0;
        if (auto error = frame.offsetOf (index, offset); ! error.empty())
            return error;
        const auto kind = frame.markerAt (offset) >> 4;
        if (kind != 0x5 && kind != 0x6)
            return "property list: dictionary key is not a string";
        return readString (offset, key);
    }

    std::string readObject (std::uint64_t index, int depth, PlistObject& object)
    {
        if (depth > maxBinaryPlistDepth)
            return "property list: nested too deeply";
        std::uint64_t offset = 0;
        if (auto error = frame.offsetOf (index, offset); ! error.empty())
            return error;
        if (budget == 0)
            return "property list: too many objects";
        --budget;

        const auto marker = frame.markerAt (offset);
        const auto kind = marker >> 4;

        if (marker == 0x08 || marker == 0x09)
        {
            object.kind = PlistObject::Kind::boolean;
            object.boolean = marker == 0x09;
            return {};
        }

        // The low four bits give the length as a power of two, so 0 to 3 stand for 1, 2, 4 and 8
        // bytes; longer integers end up as unsupported.
        if (kind == 0x1 && (marker & 0x0f) <= 3)
        {
            object.kind = PlistObject::Kind::integer;
            return frame.integerAt (offset, object.integer);
        }

        if (marker == 0x22 || marker == 0x23)
        {
            object.kind = PlistObject::Kind::real;
            return frame.realAt (offset, object.real);
        }

        if (kind == 0x4)
        {
            std::uint64_t payload = 0, count = 0;
            if (auto error = frame.dataAt (offset, payload, count); ! error.empty())
                return error;
            if (auto error = takeContent (count); ! error.empty())
                return error;
            object.kind = PlistObject::Kind::data;
            object.bytes.assign (reinterpret_cast<const char*> (frame.at (payload)), static_cast<std::size_t> (count));
            return {};
        }

        if (kind == 0x5 || kind == 0x6)
        {
            object.kind = PlistObject::Kind::string;
            return readString (offset, object.bytes);
        }

        // The high four bits hold the type: a marker of 0xD3 gives 0xD, a dictionary, and 0xA is
        // an array.
        if (kind == 0xA || kind == 0xD)
            return readContainer (index, offset, depth, kind == 0xD, object);

        return "property list: unsupported object";
    }

    std::string readContainer (std::uint64_t index, std::uint64_t offset, int depth, bool dictionary, PlistObject& object)
    {
        std::uint64_t payload = 0, count = 0;
        if (auto error = frame.containerAt (offset, dictionary, payload, count); ! error.empty())
            return error;
        // An index past the stored count can still name an entry inside the file; such objects
        // carry no mark and are bounded by the depth limit instead.
        const auto mark = index < open.size() ? static_cast<std::size_t> (index) : open.size();
        // The container is already being read further up, so following it again would not end.
        if (mark < open.size() && open[mark])
            return "property list: reference cycle";
        if (mark < open.size())
            open[mark] = true;

        std::string error;
        if (dictionary)
        {
            object.kind = PlistObject::Kind::dictionary;
            // The count comes from the file, so the reservation is capped by the visits left; each
            // entry needs at least one for its value.
            object.entries.reserve (static_cast<std::size_t> (std::min<std::uint64_t> (count, budget)));
            for (std::uint64_t i = 0; i < count && error.empty(); ++i)
            {
                std::pair<std::string, PlistObject> entry;
                error = readKey (frame.referenceAt (payload, i), entry.first);
                // All key references come first, then all value references: with a count of 3,
                // entry 1 takes its key from reference 1 and its value from reference 4.
                if (error.empty())
                    error = readObject (frame.referenceAt (payload, count + i), depth + 1, entry.second);
                if (error.empty())
                    object.entries.push_back (std::move (entry));
            }
        }
        else
        {
            object.kind = PlistObject::Kind::array;
            object.items.reserve (static_cast<std::size_t> (std::min<std::uint64_t> (count, budget)));
            for (std::uint64_t i = 0; i < count && error.empty(); ++i)
            {
                PlistObject item;
                error = readObject (frame.referenceAt (payload, i), depth + 1, item);
                if (error.empty())
                    object.items.push_back (std::move (item));
            }
        }

        // Cleared on failure too. Without this, a container referenced twice side by side would be
        // mistaken for a cycle.
        if (mark < open.size())
            open[mark] = false;
        return error;
    }
};
} // namespace

BinaryPlistRead readBinaryPlist (const std::uint8_t* bytes, std::size_t size)
{
    BinaryPlistRead result;
    BinaryPlistFrame frame;
    result.error = frame.open (bytes, size);
    if (! result.error.empty())
        return result;

    PlistObject root;
    Reader reader (frame);
    result.error = reader.read (root);
    // On failure the partly filled tree is discarded and the caller gets the error text alone.
    if (result.error.empty())
        result.root = std::move (root);
    return result;
}
} // namespace tonvik
