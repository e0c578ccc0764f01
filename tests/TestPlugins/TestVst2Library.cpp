// The shared libraries a Linux VST2 folder holds, told apart by what they export: the entry
// point hosts call (TONVIK_VST2_ENTRY), the one older hosts call (TONVIK_VST2_OLD_ENTRY), or
// neither, as the library a package's plugins share, which may still take the entry point
// from elsewhere.
extern "C"
{
#if defined(TONVIK_VST2_ENTRY)
__attribute__ ((visibility ("default"))) void* VSTPluginMain (void*)
{
    return nullptr;
}
#elif defined(TONVIK_VST2_OLD_ENTRY)
__attribute__ ((visibility ("default"))) void* oldEntry (void*) asm ("main");
void* oldEntry (void*)
{
    return nullptr;
}
#else
void* VSTPluginMain (void*);
#endif

__attribute__ ((visibility ("default"))) void* tonvikSharedCode()
{
#if ! defined(TONVIK_VST2_ENTRY) && ! defined(TONVIK_VST2_OLD_ENTRY)
    return VSTPluginMain (nullptr);
#else
    return nullptr;
#endif
}
}
