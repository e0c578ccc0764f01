#include "UI/Widgets/CellOrder.h"

#include "ViewModel/NaturalOrder.h"

namespace
{
int sign (int value)
{
    return (value > 0) - (value < 0);
}
} // namespace

int compareTextOrder (const juce::String& a, const juce::String& b, bool ascending)
{
    const int order = sign (compareNaturalIgnoringCase (a, b));
    return ascending ? order : -order;
}

int compareCellOrder (const CellView& a, const CellView& b, bool ascending)
{
    // A reason is no value: it sorts last whichever way the column is turned.
    if (a.known != b.known)
        return a.known ? -1 : 1;

    if (a.number.has_value() && b.number.has_value())
    {
        const double x = *a.number, y = *b.number;
        const int order = x < y ? -1 : (y < x ? 1 : 0);
        return ascending ? order : -order;
    }
    return compareTextOrder (a.text, b.text, ascending);
}
