#include "mainwindow/joblist/job_row_geometry.h"

#include <algorithm>

namespace tovicut {
namespace {

constexpr QSize progressBoxSize{390, 65};
constexpr int gap = 8;

/// Near the middle of the row, but clear of the preset box where the row has room for both.
int progressBoxLeft(int rowWidth, const QRect& presetBox, const QRect& stateButton)
{
    const int besidePresetBox = presetBox.x() + presetBox.width() + gap;
    const bool bothFit = besidePresetBox + progressBoxSize.width() <= stateButton.x();
    return bothFit ? std::max(rowWidth / 2 - 100, besidePresetBox) : presetBox.x() - gap;
}

} // namespace

JobRowGeometry::JobRowGeometry(int rowWidth, int progressBoxPosition)
    : width(rowWidth), presetBox(240, 12, 200, 26), stateButton(rowWidth - 65, 52, 42, 42)
{
    const int left = progressBoxLeft(rowWidth, presetBox, stateButton);
    progressBox = QRect(QPoint(left, progressBoxPosition - progressBoxSize.height()), progressBoxSize);
    summaryButton = QRect(left + 16, progressBoxPosition - 37, 18, 15);
}

RowPart JobRowGeometry::partAt(const QPoint& point) const
{
    // From the top down: the progress box slides in over the rest.
    if (summaryButton.adjusted(-4, -4, 4, 4).contains(point))
        return RowPart::SummaryButton;
    if (progressBox.contains(point))
        return RowPart::ProgressBox;
    if (presetBox.contains(point))
        return RowPart::PresetBox;
    return stateButton.contains(point) ? RowPart::StateButton : RowPart::Body;
}

} // namespace tovicut
