/*
 * Loads a VST3 module directly with `dlopen` and reads identifiers, kinds and vendor from its
 * plugin factory. The functions that take a bundle go through `loadFactory`, which keeps one
 * factory in a process-wide cache; those that take a factory work on one already loaded.
 * `classesOfFactory` does the enumeration, and the choice of a single identifier is made on its
 * result. Returned factory pointers stay usable because the library is never closed.
 */
#include "Plugins/Vst3/Vst3FactoryClassId.h"

#include "Plugins/Vst3/Vst3BinaryPath.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string_view>

namespace tonvik
{
namespace
{
using Steinberg::IPluginFactory;
using Steinberg::IPluginFactory2;
using Steinberg::PClassInfo;
using Steinberg::PClassInfo2;
using Steinberg::PFactoryInfo;

constexpr const char* audioModuleClass = "Audio Module Class";

// Holds a single entry; `path` means something only while `factory` is not null. Both are read and
// written under `lock`.
struct FactoryCache
{
    std::mutex lock;
    juce::String path;
    IPluginFactory* factory = nullptr;
};

FactoryCache& factoryCache()
{
    static FactoryCache cache;
    return cache;
}

/** A fixed-size text field of the factory's records, up to its first zero byte. */
template <std::size_t N>
juce::String fieldText (const char (&field)[N])
{
    // The length is capped at N because a field filled to its end has no zero byte.
    return juce::String::fromUTF8 (field, (int) strnlen (field, N));
}

std::array<std::uint8_t, 16> identifierBytes (const Steinberg::TUID& cid)
{
    std::array<std::uint8_t, 16> bytes {};
    std::memcpy (bytes.data(), cid, bytes.size());
    return bytes;
}

// Compares whole tokens, with case: "Instrument|Synth" matches, while "Instruments" or
// "instrument" does not.
bool namesInstrument (const juce::String& subCategories)
{
    return juce::StringArray::fromTokens (subCategories, "|", "").contains ("Instrument", false);
}

IPluginFactory* openFactory (const juce::File& bundle)
{
    if (! bundle.isDirectory() || bundle.getFileExtension() != ".vst3")
        return nullptr;

    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // this module's symbols from resolving those of libraries loaded later.
    auto* library = ::dlopen (vst3LinuxBinaryOf (bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;

    // The module's entry takes its own handle on this system; it is never paired with its exit.
    using ModuleEntry = bool (*) (void*);
    // Runs before the factory is requested, so the module can initialise itself first. A module
    // that does not export the entry is still accepted.
    if (auto entry = reinterpret_cast<ModuleEntry> (::dlsym (library, "ModuleEntry")))
        if (! entry (library))
            return nullptr;

    using GetFactory = IPluginFactory* (*) ();
    auto get = reinterpret_cast<GetFactory> (::dlsym (library, "GetPluginFactory"));
    if (get == nullptr)
        return nullptr;
    auto* factory = get();
    // The first word of the object is its virtual table pointer; if that were null, the first
    // method call would crash.
    if (factory == nullptr || *reinterpret_cast<void* const*> (factory) == nullptr)
        return nullptr;
    return factory;
}
} // namespace

IPluginFactory* loadFactory (const juce::File& bundle)
{
    auto& cache = factoryCache();
    // Held through the load as well, so two threads cannot open bundles at the same time through
    // this function.
    const std::lock_guard held (cache.lock);
    if (cache.factory != nullptr && cache.path == bundle.getFullPathName())
        return cache.factory;
    // A failure stores null over the previous entry, so the next call opens its bundle again,
    // whichever it asks for.
    cache.factory = openFactory (bundle);
    cache.path = bundle.getFullPathName();
    return cache.factory;
}

juce::String classIdText (const std::array<std::uint8_t, 16>& identifier)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    juce::String text;
    // Room for 32 digits and the terminating zero.
    text.preallocateBytes (33);
    for (const auto byte : identifier)
    {
        // The high half comes first: 0xA7 adds "A", then "7".
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

juce::String readVst3FactoryClassId (const juce::File& bundle)
{
    auto* factory = loadFactory (bundle);
    return factory == nullptr ? juce::String() : classIdOfFactory (*factory);
}

juce::String classIdOfFactory (IPluginFactory& factory)
{
    // The first instrument, else the first audio module.
    const auto classes = classesOfFactory (factory);
    if (classes.empty())
        return {};
    const auto instrument = std::find_if (classes.begin(), classes.end(),
                                          [] (const Vst3ModuleClass& one) { return one.kind == PluginKind::instrument; });
    const auto& id = (instrument != classes.end() ? *instrument : classes.front()).id;
    // Cuts off the five characters that `classesOfFactory` put in front, leaving the 32 digits.
    return juce::String (id.substr (std::string_view ("vst3:").size()));
}

std::vector<Vst3ModuleClass> readVst3FactoryClasses (const juce::File& bundle)
{
    auto* factory = loadFactory (bundle);
    return factory == nullptr ? std::vector<Vst3ModuleClass>() : classesOfFactory (*factory);
}

std::vector<Vst3ModuleClass> classesOfFactory (IPluginFactory& factory)
{
    IPluginFactory2* second = nullptr;
    // The second interface is optional; without it the classes are still listed, but their kind
    // keeps its default.
    if (factory.queryInterface (Steinberg::IPluginFactory2_iid, reinterpret_cast<void**> (&second)) != Steinberg::kResultOk)
        second = nullptr;

    std::vector<Vst3ModuleClass> classes;
    const auto count = factory.countClasses();
    for (Steinberg::int32 index = 0; index < count; ++index)
    {
        PClassInfo info {};
        // Other categories, such as edit controllers, are skipped, so the result can be shorter
        // than `count`.
        if (factory.getClassInfo (index, &info) != Steinberg::kResultOk || fieldText (info.category) != audioModuleClass)
            continue;
        Vst3ModuleClass one;
        one.id = "vst3:" + classIdText (identifierBytes (info.cid)).toStdString();
        PClassInfo2 extended {};
        // Empty sub-categories also leave the kind at its default, so "effect" is set only when
        // there is text that does not name an instrument.
        if (second != nullptr && second->getClassInfo2 (index, &extended) == Steinberg::kResultOk)
            if (const auto subCategories = fieldText (extended.subCategories); subCategories.isNotEmpty())
                one.kind = namesInstrument (subCategories) ? PluginKind::instrument : PluginKind::effect;
        classes.push_back (std::move (one));
    }
    // Gives back the reference that `queryInterface` added; the cached factory keeps its own.
    if (second != nullptr)
        second->release();
    return classes;
}

juce::String readVst3FactoryVendor (const juce::File& bundle)
{
    auto* factory = loadFactory (bundle);
    if (factory == nullptr)
        return {};
    PFactoryInfo info {};
    if (factory->getFactoryInfo (&info) != Steinberg::kResultOk)
        return {};
    return fieldText (info.vendor);
}
} // namespace tonvik
