#include <cstdio>

// The picture helper: exactly three arguments (plugin, settings file or "-", PNG file).
int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: TonvikLook <plugin> <settings|-> <picture.png>\n");
        return 2;
    }
    return 2;
}
