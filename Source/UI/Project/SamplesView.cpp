#include "UI/Project/SamplesView.h"

#include "UI/Library/ProjectRowPainter.h"
#include "UI/Look/Palette.h"
#include "UI/Look/TonvikLookAndFeel.h"
#include "UI/Project/TableMoves.h"

class SamplesView::Model : public juce::ListBoxModel
{
public:
    explicit Model (SamplesView& v) : view (v) {}

    int getNumRows() override { return view.rowCount(); }

    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override
    {
        if (! juce::isPositiveAndBelow (row, view.rowCount()))
            return;
        const auto& shown = view.shownRows[(size_t) row];
        ProjectRowPainter::paintBackground (g, { 0, 0, width, height }, selected);
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (shown.missing ? Palette::warning : Palette::textMuted);
        g.drawFittedText (shown.name, 12, 0, width - 24, height, juce::Justification::centredLeft, 1, 0.85f);
    }

private:
    SamplesView& view;
};

SamplesView::SamplesView() : model (std::make_unique<Model> (*this))
{
    setTitle (TRANS ("Samples"));
    list.setRowHeight (rowHeight);
    list.setColour (juce::ListBox::backgroundColourId, Palette::background);
    list.setModel (model.get());
    addAndMakeVisible (list);
}

SamplesView::~SamplesView()
{
    list.setModel (nullptr);
}

void SamplesView::setRows (const std::vector<SampleRowView>& rows)
{
    list.deselectAllRows();
    shownRows = rows;
    list.updateContent();
    repaint();
}

std::vector<juce::String> SamplesView::missingFileNames() const
{
    std::vector<juce::String> names;
    for (const auto& row : shownRows)
        if (row.missing)
            names.push_back (row.name);
    return names;
}

void SamplesView::scrollToFirstMissing()
{
    for (int i = 0; i < rowCount(); ++i)
        if (shownRows[(size_t) i].missing)
        {
            list.scrollToEnsureRowIsOnscreen (i);
            return;
        }
}

std::int64_t SamplesView::selectedSampleId() const
{
    const int row = list.getSelectedRow();
    if (! juce::isPositiveAndBelow (row, rowCount()) || shownRows[(size_t) row].missing)
        return 0;
    return shownRows[(size_t) row].uid.getLargeIntValue();
}

bool SamplesView::moveSelection (int dy)
{
    return moveTableSelection (list, rowCount(), dy);
}

void SamplesView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);
}

void SamplesView::resized()
{
    list.setBounds (getLocalBounds());
}
