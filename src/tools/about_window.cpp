/*
 * Lays out a fixed-size dialog with a picture, the program's name and its version, held in the
 * middle by a stretch above and below. The maker and trademark lines are added only where their
 * build settings are not empty, so no blank row is left.
 */
#include "tools/about_window.h"

#include "base/build_settings.h"
#include "controls/picture_view.h"
#include "controls/theme.h"

#include <QBoxLayout>
#include <QLabel>

namespace tovicut {

WindowAbout::WindowAbout(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setFixedSize(329, 228);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    const auto addLine = [layout](const QString& text, const QFont& font = fontOfSize(11)) {
        auto* label = new QLabel(text);
        // QLabel otherwise detects rich text by itself and would render a text that looks like
        // markup.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(font);
        layout->addWidget(label);
    };

    layout->addStretch();
    layout->addWidget(new PictureView(Picture::flatVersion9128, {64, 64}), 0, Qt::AlignHCenter);
    addLine("Tovicut", fontOfSize(15, QFont::Bold));
    addLine(QString("Version ") + BuildSettings::version);
    if (const QString maker = BuildSettings::makerName; !maker.isEmpty())
        addLine(maker);
    if (const QString holder = BuildSettings::trademarkHolder; !holder.isEmpty())
        addLine("FFmpeg is a trademark of " + holder);
    layout->addStretch();
}

} // namespace tovicut
