#pragma once

#include <QRect>

namespace tovicut {

inline constexpr int jobRowHeight = 150;

/// How far down the lower edge of the progress box has come when it is fully shown. At 0 the box is hidden.
inline constexpr int progressBoxShown = 60;

/// What the pointer can be over.
enum class RowPart { Body, PresetBox, ProgressBox, SummaryButton, StateButton };

struct RowHit {
    int row = -1;
    RowPart part = RowPart::Body;

    bool operator==(const RowHit&) const = default;
};

/// The rectangles of one job row, from its own corner. Painting and hit tests both go by these.
struct JobRowGeometry {
    JobRowGeometry(int rowWidth, int progressBoxPosition);

    [[nodiscard]] RowPart partAt(const QPoint& point) const;

    int width;
    QRect presetBox;
    QRect progressBox;
    QRect summaryButton;
    QRect stateButton;
};

} // namespace tovicut
