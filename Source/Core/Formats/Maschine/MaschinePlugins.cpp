/*
 * Lists the plugins found in the sounds' byte spans, with their slot, identity, enabled state and
 * the position of their saved state. The host class number is learned once, where its name is
 * written out. After that, a format marker such as ":VST3:" leads back to the host's head and the
 * identifier text, and forward to the display name and state. Markers without a head or a valid
 * identifier are dropped.
 */
#include "Core/Formats/Maschine/MaschinePlugins.h"

#include "Core/Bytes/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace tonvik::maschine
{
namespace
{
const std::string hostName = "NI::MASCHINE::DATA::PluginHost";
// How many bytes before a marker the host's class number and the identifier's start may lie.
constexpr std::uint64_t reach = 128;

struct Identifier
{
    std::string vendor, format, kind, id;
};

bool allOf (const std::string& text, bool hex)
{
    if (text.empty())
        return false;
    for (const auto c : text)
        if (! ((c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))))
            return false;
    return true;
}

// Accepts exactly four parts, as in "Name:VST:FX:1234"; a colon in the vendor makes five and is
// refused. A VST3 id has 32 hex digits, a VST or AU id one or more decimal digits.
std::optional<Identifier> splitIdentifier (std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;)
    {
        const auto colon = text.find (':', from);
        parts.emplace_back (text.substr (from, colon == std::string_view::npos ? std::string_view::npos : colon - from));
        if (colon == std::string_view::npos)
            break;
        from = colon + 1;
    }
    if (parts.size() != 4 || parts[0].empty())
        return std::nullopt;
    const Identifier id { parts[0], parts[1], parts[2], parts[3] };
    if (id.format != "VST3" && id.format != "VST" && id.format != "AU")
        return std::nullopt;
    if (id.kind != "FX" && id.kind != "INSTR")
        return std::nullopt;
    if (id.format == "VST3" ? ! (id.id.size() == 32 && allOf (id.id, true)) : ! allOf (id.id, false))
        return std::nullopt;
    return id;
}

// Six numbers before the head hold the state; where the host class is introduced, 0 and 1 must
// complete them to eight. Other combinations give an empty result, so that unknown is not taken
// for off.
std::optional<bool> enabledBefore (Bytes bytes, std::uint64_t head, bool first)
{
    const auto v = numbersBefore (bytes, head, first ? 8 : 6);
    if (! v)
        return std::nullopt;
    if (first && ((*v)[6] != 0 || (*v)[7] != 1))
        return std::nullopt;
    const std::vector<std::int64_t> six (v->begin(), v->begin() + 6);
    if (six == std::vector<std::int64_t> { 0, 1, 1, 0, 0, 0 })
        return true;
    if (six == std::vector<std::int64_t> { 0, 0, 0, 1, 0, 0 })
        return false;
    return std::nullopt;
}
} // namespace

std::vector<MaschinePlugin> readPlugins (Bytes bytes, const SoundRead& soundRead)
{
    std::vector<MaschinePlugin> plugins;
    const auto hosts = findAll (bytes, hostName, 0, bytes.size);
    if (hosts.empty())
        return plugins;
    const auto p = hosts.front();
    // The introduction is the class number, then the class name as text. q looks for the start of
    // that text up to 10 bytes before the name, and s for a number ending exactly at q. Without
    // the number no plugin can be located.
    std::optional<std::int64_t> hostClass;
    std::uint64_t hostClassAt = 0;
    for (auto q = p == 0 ? 0 : p - 1; q + 1 > 0 && q + 10 >= p && ! hostClass; --q)
    {
        std::uint64_t next = 0;
        const auto text = plainTextAt (bytes, q, 128, next);
        if (text && *text == hostName && next == p + hostName.size())
            for (auto s = q == 0 ? 0 : q - 1; s + 9 >= q; --s)
            {
                std::uint64_t at = s;
                const auto number = numberAt (bytes, at, at);
                if (number && at == q && s < q)
                {
                    hostClass = *number;
                    hostClassAt = s;
                    break;
                }
                if (s == 0)
                    break;
            }
        if (q == 0)
            break;
    }
    if (! hostClass)
        return plugins;
    const auto hostKey = encoded (*hostClass);
    const std::vector<std::string> markers { ":VST3:", ":VST:", ":AU:" };

    for (const auto& [reference, span] : soundRead.soundSpans)
    {
        const auto [s, e] = span;
        for (const auto& marker : markers)
            for (const auto m : findAll (bytes, marker, s, e))
            {
                bytes.spend (1);
                if (m == 0)
                    continue;
                MaschinePlugin plugin;
                plugin.owner = reference;
                std::optional<std::uint64_t> head;
                bool first = false;
                // Takes a class number within reach that has a readable slot behind it. Hits up to
                // the introduction at p are passed over, as that case is handled below.
                for (const auto f : findAll (bytes, hostKey, std::max (s, m < reach ? 0 : m - reach), m))
                {
                    std::uint64_t at = f + hostKey.size();
                    if (f <= p)
                        continue;
                    if (const auto slot = numberAt (bytes, at, at))
                    {
                        plugin.slot = *slot;
                        head = f;
                        break;
                    }
                }
                // Without such a number, this may be the plugin that introduces the class: the
                // name must then lie in this sound before the marker. The slot follows 1 and 1,
                // and stays empty if they do not match.
                if (! head)
                {
                    if (p < s || p >= m)
                        continue;
                    std::uint64_t at = p + hostName.size();
                    const auto a = numberAt (bytes, at, at);
                    const auto b = a ? numberAt (bytes, at, at) : std::nullopt;
                    if (b && *a == 1 && *b == 1)
                        plugin.slot = numberAt (bytes, at, at);
                    head = hostClassAt;
                    first = true;
                }
                std::optional<Identifier> identifier;
                std::string displayName;
                std::uint64_t nameEnd = 0;
                // Walks back from the marker to a text that reaches past it, splits into a valid
                // identifier and is followed by a non-empty display name. Together these tests
                // weed out chance length bytes.
                for (auto q = m - 1; q + reach >= m; --q)
                {
                    std::uint64_t next = 0;
                    const auto text = plainTextAt (bytes, q, 256, next);
                    if (text && next > m && next <= e)
                        if (auto split = splitIdentifier (*text))
                        {
                            std::uint64_t after = 0;
                            const auto name = plainTextAt (bytes, next, 4096, after);
                            if (name && ! name->empty() && after <= e)
                            {
                                identifier = split;
                                displayName = std::string (*name);
                                nameEnd = after;
                                break;
                            }
                        }
                    if (q == 0)
                        break;
                }
                if (! identifier)
                    continue;
                auto& device = plugin.device;
                device.format = identifier->format == "VST3" ? "vst3" : identifier->format == "VST" ? "vst2" : "au";
                device.role = identifier->kind == "INSTR" ? "instrument" : "audioFX";
                device.name = displayName;
                device.vendor = identifier->vendor;
                // An AU device gets no pluginId; the others get one such as vst2:1234.
                if (identifier->format != "AU")
                    device.pluginId = device.format + ":" + identifier->id;
                device.enabled = enabledBefore (bytes, *head, first);

                if (identifier->format == "VST3")
                {
                    // The search ends at the next marker, so a plugin without a state does not
                    // take that of the one behind it.
                    auto limit = e;
                    for (const auto& other : markers)
                        if (const auto next = findAll (bytes, other, nameEnd, e); ! next.empty())
                            limit = std::min (limit, next.front());
                    std::string header = "VST3";
                    // The length is given because the literal's zero bytes would otherwise end the
                    // string early.
                    header += std::string ("\x01\x00\x00\x00", 4);
                    header += identifier->id;
                    const auto found = findAll (bytes, header, nameEnd, limit);
                    if (! found.empty())
                    {
                        const auto o = found.front();
                        if (o + 48 <= limit)
                        {
                            // Behind the 40 header bytes stands the offset of "List", which is
                            // followed by a count and 20 bytes per entry: l = 1000 and c = 2 give
                            // 1048 bytes. Comparing l with limit - o first keeps a huge value from
                            // overflowing the sums after it.
                            const auto l = readLe64 (bytes.data + o + 40);
                            if (l >= 48 && l <= limit - o && o + l + 8 <= limit && std::memcmp (bytes.data + o + l, "List", 4) == 0)
                            {
                                const auto c = readLe32 (bytes.data + o + l + 4);
                                if (c <= 64 && o + l + 8 + 20 * c <= limit)
                                {
                                    plugin.stateStart = o;
                                    plugin.stateLength = l + 8 + 20 * c;
                                }
                            }
                        }
                    }
                }
                else if (identifier->format == "VST")
                    for (auto j = nameEnd; j <= nameEnd + 8 && j < e; ++j)
                    {
                        // Looks for a number n, then 1, 1 and the size as 32-bit values. n
                        // includes these 12 bytes, so 500 bytes of state go with n = 512. The
                        // stored range begins behind them, whereas a VST3 range includes its
                        // header.
                        std::uint64_t v = j;
                        const auto n = numberAt (bytes, j, v);
                        if (! n || *n < 13 || v + 12 > e)
                            continue;
                        const auto size = readLe32 (bytes.data + v + 8);
                        if (readLe32 (bytes.data + v) == 1 && readLe32 (bytes.data + v + 4) == 1 && v + 12 + size <= e
                            && *n == static_cast<std::int64_t> (size) + 12)
                        {
                            plugin.stateStart = v + 12;
                            plugin.stateLength = size;
                            break;
                        }
                    }
                // A plugin whose state was not found is still listed, without a state range.
                plugins.push_back (std::move (plugin));
            }
    }
    // Being stable, the sort keeps the order of collection within a sound: VST3, then VST, then
    // AU, whatever their order in the file.
    std::stable_sort (plugins.begin(), plugins.end(), [] (const auto& a, const auto& b) { return a.owner < b.owner; });
    return plugins;
}
} // namespace tonvik::maschine
