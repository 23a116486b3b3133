/*
 * Builds a frameless modal dialog of fixed size that explains in three steps how to get an ffmpeg
 * binary into the application. The constructor puts it together from the helpers above it: two
 * title lines, then a left column of pictures with the closing button beneath, and the steps
 * beside it. Both buttons end it through accept(), and since there is no title bar, a mouse press
 * on the dialog itself starts moving it.
 */
#include "tools/installation_guide.h"

#include "base/build_settings.h"
#include "controls/link_label.h"
#include "controls/picture_button.h"
#include "controls/picture_view.h"
#include "controls/theme.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace tovicut {
namespace {

constexpr QSize guideSize(850, 520);
// How far the top edge lies above the middle of the screen. On a screen 1080 high it comes to 540
// - 340 = 200; on one 600 high, 300 - 340 would be -40, and the constructor's max() keeps it at 0.
constexpr int topAboveScreenMiddle = 340;
constexpr int stepTextHeight = 14;

QLabel* makeLabel(const QString& text, int height)
{
    auto* label = new QLabel(text);
    label->setFont(fontOfSize(height));
    return label;
}

QLayout* makeFirstStep(Desktop& desktop)
{
    const QUrl page(BuildSettings::makerFFmpegUrl);
    auto* row = new QHBoxLayout;
    // The step is a row of separate labels, since two of its words are links. A gap as wide as one
    // space in the same font makes them read as one sentence.
    row->setSpacing(QFontMetrics(fontOfSize(stepTextHeight)).horizontalAdvance(' '));
    for (QLabel* words : std::initializer_list<QLabel*>{new QLabel("-  First"), new LinkLabel("Compile", page, desktop),
                                                        new QLabel("or"), new LinkLabel("Download", page, desktop),
                                                        new QLabel("a FFmpeg binary")}) {
        words->setFont(fontOfSize(stepTextHeight));
        row->addWidget(words);
    }
    row->addStretch();
    return row;
}

QLayout* makeSteps(Desktop& desktop)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(5);
    column->addWidget(makeLabel("How to install the FFmpeg binary ?", 18));
    column->addSpacing(2);
    column->addLayout(makeFirstStep(desktop));
    column->addWidget(makeLabel("-  Drag'n'drop the FFmpeg binary icon into Tovicut", stepTextHeight));
    column->addWidget(makeLabel("-  You're ready to go !", stepTextHeight));
    column->addStretch();
    column->addWidget(new PictureView(Picture::HowToInstallScrnsht1));
    return column;
}

// The button comes from the caller, which connects it and gives it the focus; here it is only
// placed. The stretch above it keeps it at the bottom.
QLayout* makeLeftColumn(QWidget* button)
{
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addSpacing(80);
    column->addWidget(new PictureView(Picture::ExecIcon, {90, 84}), 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(new PictureView(Picture::arrowrightyellowmd, {150, 130}), 0, Qt::AlignRight);
    column->addStretch();
    column->addWidget(button, 0, Qt::AlignLeft);
    return column;
}

} // namespace

WindowHowToInstall::WindowHowToInstall(Desktop& desktop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
    applyDarkLook(this);
    setFixedSize(guideSize);
    // Only a compositor heeds this. Without one the panel is simply opaque.
    setWindowOpacity(0.96);

    auto* closeButton = new PictureButton(Picture::closebuttonHUD, "Close", this);
    closeButton->setIconSize({19, 19});
    // Outside a layout nobody else sizes it, and at Qt's default size its picture would lie beyond the edge.
    closeButton->resize(closeButton->sizeHint());
    // Counted from the right edge, so the width has to be final by now: a button 23 wide would
    // stand at 850 - 23 - 8 = 819.
    closeButton->move(guideSize.width() - closeButton->width() - 8, 8);
    connect(closeButton, &QAbstractButton::clicked, this, &QDialog::accept);

    auto* gotIt = new QPushButton("Got It !");
    // Keeps QDialog from making this its default button, although it gets the focus below.
    gotIt->setAutoDefault(false);
    gotIt->setMinimumWidth(176);
    connect(gotIt, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->setSpacing(10);
    body->addLayout(makeLeftColumn(gotIt), 1);
    body->addLayout(makeSteps(desktop));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(37, 18, 56, 24);
    layout->setSpacing(0);
    layout->addWidget(makeLabel("Welcome to  Tovicut 5", 32));
    layout->addWidget(makeLabel("A Powerful Professional front-end for FFmpeg", 18));
    layout->addSpacing(20);
    layout->addLayout(body, 1);
    gotIt->setFocus();

    // The screen's origin is added because a second screen need not begin at 0, 0.
    const QRect area = screen()->geometry();
    move(area.x() + (area.width() - guideSize.width()) / 2,
         area.y() + std::max(0, area.height() / 2 - topAboveScreenMiddle));
}

void WindowHowToInstall::mousePressEvent(QMouseEvent*)
{
    // There is no handle before the native window exists. The window system carries out the rest
    // of the drag, so no move events are handled here.
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

} // namespace tovicut
