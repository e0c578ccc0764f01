#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The compact keys (pluginCompactKey) under which a VST2 plugin that a Linux package installs
    as a ".so" file is found by the name a project gives it: the file's own name, that name
    without the "-vst" or "_vst" packages add to it, then also without a leading "lib"
    ("libFdnReverb.so" gives "fdnreverb"), and that last form after the word of the package
    folder holding the file ("lsp" of "lsp-plugins/compressor-stereo.so"). `packageFolder` is
    empty for a file that lies directly in a plugin folder. Distinct, in this order, none empty.

    Pure; cannot fail; callable from any thread. */
std::vector<std::string> linuxVst2Forms (std::string_view fileName, std::string_view packageFolder);

/** The name key of such a file as its plugin is called: without the "-vst" or "_vst" and
    without a leading "lib" ("Nekobi-vst.so" gives "nekobi", "libFdnReverb.so" "fdnreverb"),
    blanks and hyphens kept. Pure; cannot fail; callable from any thread. */
std::string linuxVst2BareKey (std::string_view fileName);
} // namespace tonvik
