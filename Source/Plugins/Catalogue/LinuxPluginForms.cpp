#include "Plugins/Catalogue/LinuxPluginForms.h"

#include "Core/PluginIds/PluginNameKey.h"

#include <algorithm>

namespace tonvik
{
namespace
{
/** The key without one trailing word of `words`, joined by a blank, "-" or "_". */
std::string withoutWord (std::string key, std::initializer_list<std::string_view> words)
{
    for (const auto word : words)
    {
        if (key.size() <= word.size() + 1 || ! std::string_view (key).ends_with (word))
            continue;
        const char joint = key[key.size() - word.size() - 1];
        if (joint == ' ' || joint == '-' || joint == '_')
        {
            key.resize (key.size() - word.size() - 1);
            break;
        }
    }
    return key;
}

/** The key without the "lib" that a shared library's file name begins with, when more follows. */
std::string withoutLib (std::string key)
{
    if (key.size() > 3 && key.starts_with ("lib"))
        key.erase (0, 3);
    return key;
}

void addForm (std::vector<std::string>& forms, std::string form)
{
    if (! form.empty() && std::find (forms.begin(), forms.end(), form) == forms.end())
        forms.push_back (std::move (form));
}
} // namespace

std::string linuxVst2BareKey (std::string_view fileName)
{
    return withoutLib (withoutWord (pluginNameKey (fileName), { "vst" }));
}

std::vector<std::string> linuxVst2Forms (std::string_view fileName, std::string_view packageFolder)
{
    const auto key = pluginNameKey (fileName);
    const auto bare = withoutWord (key, { "vst" });

    // Builds that make their plugins as ordinary libraries name them "libFdnReverb.so".
    const auto bareForm = withoutLib (pluginCompactKey (bare));

    std::vector<std::string> forms;
    addForm (forms, pluginCompactKey (key));
    addForm (forms, pluginCompactKey (bare));
    addForm (forms, bareForm);
    // "lsp-plugins" holds the plugins of LSP, whose names begin with that word.
    const auto folderWord = pluginCompactKey (withoutWord (withoutWord (pluginNameKey (packageFolder), { "vst" }), { "plugins" }));
    if (! folderWord.empty() && ! bareForm.starts_with (folderWord))
        addForm (forms, folderWord + bareForm);
    return forms;
}
} // namespace tonvik
