// Checks our spectrum and cepstrum against numpy and scipy on the same numbers. The
// test skips where python3 with numpy and scipy is not installed.

#include "Core/Analysis/Sound/MelCepstrum.h"
#include "Core/Analysis/Sound/RealFft.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

using namespace tonvik;

namespace
{
    // Prints one line per mismatch and exits with 1 if there is any. Spectrum bins arrive as
    // interleaved real and imaginary floats. Each may be off by 1e-4 of its own size, but a weak
    // bin is measured against at least a thousandth of the strongest one, so rounding noise from
    // strong bins does not fail it. scipy's type 2 DCT carries a factor of 2, hence the halving;
    // the slice drops coefficient 0 and keeps 1 to 19.
    const char* const oracleScript = R"PY(
import sys
import numpy as np
import scipy.fft

folder = sys.argv[1]
failures = []

for size in (2048, 16384):
    values = np.fromfile(f"{folder}/values{size}.f32", dtype=np.float32)
    ours = np.fromfile(f"{folder}/bins{size}.f32", dtype=np.float32).astype(np.float64)
    ours = ours[0::2] + 1j * ours[1::2]
    theirs = np.fft.rfft(values.astype(np.float64))
    if ours.shape != theirs.shape:
        failures.append(f"size {size}: {ours.shape} bins, numpy {theirs.shape}")
        continue
    error = np.abs(ours - theirs)
    allowed = 1e-4 * np.maximum(np.abs(theirs), 1e-3 * np.max(np.abs(theirs)))
    if np.any(error > allowed):
        k = int(np.argmax(error / allowed))
        failures.append(f"size {size}: bin {k} is {ours[k]}, numpy {theirs[k]}")

bands = np.fromfile(f"{folder}/bands.f32", dtype=np.float32).reshape(-1, 40).astype(np.float64)
floors = np.fromfile(f"{folder}/floors.f64", dtype=np.float64)
ours = np.fromfile(f"{folder}/cepstra.f64", dtype=np.float64).reshape(-1, 19)
for row in range(bands.shape[0]):
    theirs = scipy.fft.dct(np.log(bands[row] + floors[row]), type=2)[1:20] / 2
    if not np.allclose(ours[row], theirs, rtol=1e-9, atol=1e-9 * np.max(np.abs(theirs))):
        failures.append(f"cepstrum {row}: {ours[row][:3]} scipy {theirs[:3]}")

print("\n".join(failures))
sys.exit(1 if failures else 0)
)PY";

    // Writes the bare memory of the values with no header, which is what np.fromfile expects; the
    // dtype in the script must match T.
    template <typename T>
    void writeRaw (const std::filesystem::path& file, const T* data, std::size_t count)
    {
        std::ofstream out (file, std::ios::binary);
        out.write (reinterpret_cast<const char*> (data), static_cast<std::streamsize> (count * sizeof (T)));
    }

    /** Debian's python first: its numpy and scipy packages do not serve another python
        that may come first on PATH. */
    std::string oraclePython()
    {
        // The import itself is the probe: python exits with 0 only if both packages load.
        for (const char* python : { "/usr/bin/python3", "python3" })
            if (std::system ((std::string (python) + " -c 'import numpy, scipy.fft' >/dev/null 2>&1").c_str()) == 0)
                return python;
        // An empty result tells the test to skip.
        return {};
    }
} // namespace

TEST (SoundOracle, SpectrumAndCepstraMatchNumpyAndScipy)
{
    const auto python = oraclePython();
    if (python.empty())
        GTEST_SKIP() << "python3 with numpy and scipy is not installed";

    const auto folder = test::freshFolder ("oracle");
    // The paths go into a shell command inside single quotes, so a quote in the folder name would
    // end the quoting early.
    ASSERT_EQ (folder.string().find ('\''), std::string::npos);
    // The fixed seed makes the generator give the same sequence on each run.
    std::mt19937 random (11);

    for (std::size_t size : { 2048, 16384 })
    {
        // A chord in noise: strong bins next to weak ones, as in a real window.
        std::normal_distribution<float> noise (0.0f, 0.05f);
        std::vector<float> values (size);
        for (std::size_t i = 0; i < size; ++i)
            values[i] = noise (random) + 0.5f * static_cast<float> (std::sin (0.0731 * static_cast<double> (i)))
                      + 0.25f * static_cast<float> (std::sin (0.291 * static_cast<double> (i)));
        const auto bins = realFft (values.data(), size);
        writeRaw (folder / ("values" + std::to_string (size) + ".f32"), values.data(), values.size());
        // Each complex bin is stored as two floats, hence twice the count: 2048 values give numpy
        // 1025 bins, so 2050 floats are expected here.
        writeRaw (folder / ("bins" + std::to_string (size) + ".f32"), reinterpret_cast<const float*> (bins.data()),
                  bins.size() * 2);
    }

    // Band energies over many decades, some empty, with the floor the extractor uses.
    std::vector<float> bands;
    // Doubles, because the script compares cepstra to 1e-9, finer than a float can hold.
    std::vector<double> floors, cepstra;
    std::uniform_real_distribution<double> decades (-12.0, 3.0);
    for (int row = 0; row < 8; ++row)
    {
        std::array<float, melBandCount> b {};
        float largest = 0.0f;
        for (std::size_t n = 0; n < melBandCount; ++n)
        {
            // In row 0 the bands 0, 9, 18, 27 and 36 are empty; each further row shifts that
            // pattern down by one.
            b[n] = (row + static_cast<int> (n)) % 9 == 0 ? 0.0f : static_cast<float> (std::pow (10.0, decades (random)));
            largest = std::max (largest, b[n]);
        }
        // Without a positive floor the logarithm of an empty band would be minus infinity.
        const double floor = 1e-10 * static_cast<double> (largest);
        const auto c = melCepstrum (b, floor);
        // Rows are laid end to end; the script cuts them again into 40 bands and 19 coefficients,
        // so the order of rows must agree in all three lists.
        bands.insert (bands.end(), b.begin(), b.end());
        floors.push_back (floor);
        cepstra.insert (cepstra.end(), c.begin(), c.end());
    }
    writeRaw (folder / "bands.f32", bands.data(), bands.size());
    writeRaw (folder / "floors.f64", floors.data(), floors.size());
    writeRaw (folder / "cepstra.f64", cepstra.data(), cepstra.size());

    test::writeText (folder / "oracle.py", oracleScript);
    // Standard error goes to the report as well, so a python traceback shows up in the failure
    // message.
    const auto command = python + " '" + (folder / "oracle.py").string() + "' '" + folder.string() + "' > '"
                       + (folder / "report.txt").string() + "' 2>&1";
    const int status = std::system (command.c_str());
    std::ifstream report (folder / "report.txt");
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string failures ((std::istreambuf_iterator<char> (report)), std::istreambuf_iterator<char>());
    EXPECT_EQ (status, 0) << failures;
}
