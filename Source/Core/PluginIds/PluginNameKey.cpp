#include "Core/PluginIds/PluginNameKey.h"

namespace tonvik
{
namespace
{
// ".so" is how Linux keeps a VST2 plugin, and how REAPER on Linux names it in a project.
constexpr std::string_view endings[] = { ".component", ".vst3", ".vst", ".dll", ".so", ".clap", "(x64)", "_x64", " x64" };

bool isWhiteSpace (char c)
{
    // Vertical tab and form feed are kept on purpose: names that hold them stay apart.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char lowered (char c)
{
    return c >= 'A' && c <= 'Z' ? char (c - 'A' + 'a') : c;
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator (char c)
{
    return c == ' ' || c == '-' || c == '_';
}

std::string withoutBlanks (std::string_view text)
{
    std::string result;
    result.reserve (text.size());
    for (const char c : text)
        if (c != ' ')
            result += c;
    return result;
}
} // namespace

std::string pluginNameKey (std::string_view name)
{
    std::string key;
    key.reserve (name.size());
    bool pendingSpace = false;

    for (const char c : name)
    {
        if (isWhiteSpace (c))
        {
            pendingSpace = ! key.empty();
            continue;
        }
        if (pendingSpace)
            key += ' ';
        key += lowered (c);
        pendingSpace = false;
    }

    for (bool cut = true; cut;)
    {
        cut = false;
        for (const auto ending : endings)
        {
            if (key.size() > ending.size() && std::string_view (key).ends_with (ending))
            {
                key.resize (key.size() - ending.size());
                while (! key.empty() && key.back() == ' ')
                    key.pop_back();
                cut = true;
            }
        }
    }
    return key;
}

std::string pluginCompactKey (std::string_view name)
{
    auto key = pluginNameKey (name);
    std::erase_if (key, [] (char c) { return c == ' ' || c == '-' || c == '_'; });
    return key;
}

std::string pluginVersionBase (std::string_view name)
{
    const auto key = pluginNameKey (name);
    if (key.empty() || ! isDigit (key.back()))
        return withoutBlanks (key);

    // Walk back over the trailing number; dots join digit runs ("1.1"), but a dot at the start
    // or after a letter means the name carries no version ("abc.5").
    std::size_t start = key.size();
    for (;;)
    {
        while (start > 0 && isDigit (key[start - 1]))
            --start;
        if (start == 0 || key[start - 1] != '.')
            break;
        if (start - 1 == 0 || ! isDigit (key[start - 2]))
            return withoutBlanks (key);
        --start;
    }
    if (start == 0)
        return {};

    std::size_t cut = start;
    const char before = key[start - 1];
    if (before == 'v')
    {
        if (start - 1 == 0)
            return {};
        cut = start - 1;
        if (isSeparator (key[cut - 1]))
            --cut;
    }
    else if (isSeparator (before))
        cut = start - 1;

    std::string_view kept (key.data(), cut);
    while (! kept.empty() && kept.back() == ' ')
        kept.remove_suffix (1);
    return withoutBlanks (kept);
}
} // namespace tonvik
