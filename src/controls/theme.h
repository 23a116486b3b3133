#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace tovicut {

/// Gives the whole program its style and its light palette. Call it once, before the first widget is made.
void applyTheme();

/// White on dark grey, for a window or a panel and all that it holds or will hold. It paints no background of its own
/// on a panel, so it also suits controls that stand on the main window's backdrop.
void applyDarkLook(QWidget* widget);

/// The program's font at a height in pixels.
[[nodiscard]] QFont fontOfSize(int pixels, QFont::Weight weight = QFont::Normal);

/// Colours that more than one window paints with. Ordinary controls take theirs from the palette.
namespace Colours {

inline constexpr QColor accent{47, 124, 224};
inline constexpr QColor backdrop{124, 124, 124}; ///< Behind the front screen, the job list and the tool panels
inline constexpr QColor darkWindow{45, 46, 49};
inline constexpr QColor shadow{55, 55, 55};

} // namespace Colours
} // namespace tovicut
