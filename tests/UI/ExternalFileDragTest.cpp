#include "UI/ExternalFileDrag.h"

#include <gtest/gtest.h>

TEST (ExternalFileDrag, AddressesEscapeEveryByteAFileManagerWouldMisread)
{
    struct Case
    {
        const char* path;
        const char* uri;
    };
    const Case cases[] = {
        { "/home/me/clips/Riff.mid", "file:///home/me/clips/Riff.mid" },
        { "/home/me/My Song.wav", "file:///home/me/My%20Song.wav" },
        { "/tmp/Take #2.mid", "file:///tmp/Take%20%232.mid" },
        { "/tmp/100% wet.wav", "file:///tmp/100%25%20wet.wav" },
        { "/tmp/Ärger ü.mid", "file:///tmp/%C3%84rger%20%C3%BC.mid" },
        { "/tmp/日本.wav", "file:///tmp/%E6%97%A5%E6%9C%AC.wav" },
        { "/tmp/a?b&c+d=e;f'g\"h\\i.mid", "file:///tmp/a%3Fb%26c%2Bd%3De%3Bf%27g%22h%5Ci.mid" },
        { "/tmp/x://y.mid", "file:///tmp/x%3A//y.mid" },
        { "/tmp/keep-these_.~", "file:///tmp/keep-these_.~" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ExternalFileDrag::fileUri (juce::String::fromUTF8 (c.path)), juce::String (c.uri)) << c.path;
}

TEST (ExternalFileDrag, AnAddressReadsBackAsThePath)
{
    // "#" and "%" are the risky characters: unescaped, one would start a fragment and the other an
    // escape sequence.
    const auto path = juce::String::fromUTF8 ("/tmp/Take #2 – 100% ü.mid");
    const juce::URL url (ExternalFileDrag::fileUri (path));
    EXPECT_EQ (url.getLocalFile().getFullPathName(), path);
}

#if JUCE_LINUX || JUCE_BSD
TEST (ExternalFileDrag, OnX11TheDragCarriesAddressesNotPaths)
{
    EXPECT_EQ (ExternalFileDrag::dragEntries ({ "/tmp/a b.mid", "/tmp/c.wav" }),
               juce::StringArray ({ "file:///tmp/a%20b.mid", "file:///tmp/c.wav" }));
}
#endif
