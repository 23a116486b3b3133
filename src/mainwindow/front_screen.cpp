/*
 * Draws two pages for an empty list, both with a faint film strip on a backdrop: one offers three
 * links, the other explains three steps in writing. Both place their content through
 * leftBesidePicture, which builds on pictureArea, so picture and content follow the window's size
 * together. The links are child widgets that are moved on each resize, while the steps are painted
 * anew over what the base class has painted.
 */
#include "mainwindow/front_screen.h"

#include "base/translations.h"
#include "controls/pictures.h"
#include "controls/theme.h"
#include "mainwindow/painting.h"

#include <QAbstractButton>
#include <QPainter>

#include <algorithm>

namespace tovicut {
namespace {

constexpr QColor ink = grey(0, 150);
constexpr int linkDistance = 75;

class Link : public QAbstractButton {
public:
    // The width comes from the metrics of the font just set, so setFont has to come before resize.
    Link(Picture picture, const QString& caption, QWidget* parent) : QAbstractButton(parent), m_picture(picture)
    {
        setText(caption);
        setFont(fontOfSize(28));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        resize(captionLeft + fontMetrics().horizontalAdvance(caption) + 2, 52);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont captionFont = font();
        // Focus alone underlines the caption only after the keyboard has moved the focus in this
        // window.
        captionFont.setUnderline(underMouse() || (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)));
        painter.setFont(captionFont);
        TextPen(painter, 28, ink).draw(captionLeft, 35, text());
        painter.setPen(Qt::black);
        // The picture gets the same transparency as the caption, which has it from its colour.
        painter.setOpacity(ink.alphaF());
        drawPicture(painter, {0, 0, 48, 48}, m_picture);
    }

private:
    static constexpr int captionLeft = 75;

    Picture m_picture;
};

struct Step {
    const char* title;
    const char* explanation;
};

constexpr Step firstSteps[] = {
    {"1. A working FFmpeg binary", "Compile or download a pre-compiled binary."},
    {"2. Installing the binary.", "Drag'n'drop the ffmpeg binary icon into the Tovicut window."},
    {"3. You're ready to go", "Have fun using Tovicut."},
};

} // namespace

QRect WelcomePage::pictureArea() const
{
    // In a window 800 high with a page 1000 wide, the side is min(400, 300) = 300 and the picture
    // starts at x = 166.
    const int side = std::min(window()->height() / 2, width() * 3 / 10);
    return {width() / 6, (height() - side) / 2, side, side};
}

int WelcomePage::leftBesidePicture(int gap, int blockWidth) const
{
    // With that picture, which ends at x = 465, a gap of 160 gives 625 for a block 300 wide. A
    // block 400 wide would run out of the page there and starts at 1000 - 400 - 20 = 580 instead.
    return std::min(pictureArea().right() + gap, width() - blockWidth - 20);
}

void WelcomePage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBackdrop(painter, rect());
    painter.setOpacity(0.35);
    drawPicture(painter, pictureArea(), Picture::FilmStrip);
}

FrontScreen::FrontScreen(QWidget* parent) : WelcomePage(parent)
{
    const auto addLink = [this](Picture picture, const QString& caption, void (FrontScreen::*clicked)()) {
        auto* link = new Link(picture, caption, this);
        connect(link, &Link::clicked, this, clicked);
        m_links << link;
    };
    addLink(Picture::homeDownloadRetina, Translations::AddFiles, &FrontScreen::addFilesClicked);
    addLink(Picture::homeSettingsRetina, Translations::Toolbar_Preferences, &FrontScreen::preferencesClicked);
    addLink(Picture::homeGuideRetina, Translations::UserGuide, &FrontScreen::userGuideClicked);
}

void FrontScreen::resizeEvent(QResizeEvent*)
{
    // The widest link decides, so that all share one left edge and none is cut off. The maximum is
    // dereferenced, which needs at least one link; the constructor adds three.
    const int left = leftBesidePicture(160, std::ranges::max(m_links, {}, &QWidget::width)->width());
    // Centres the middle of three links: 24 is half the height of its picture. On a page 600 high
    // the tops are 201, 276 and 351, and the middle picture spans 276 to 324.
    int top = height() / 2 - 24 - linkDistance;
    for (QWidget* link : std::as_const(m_links)) {
        link->move(left, top);
        top += linkDistance;
    }
}

void GettingStartedScreen::paintEvent(QPaintEvent* event)
{
    // The base class paints first, or the backdrop would cover the text. Its painter has ended by
    // the time the next one begins on this widget.
    WelcomePage::paintEvent(event);

    QPainter painter(this);
    const QString question = "What do I need to get going?";
    const TextPen heading(painter, 28, ink, QFont::Bold);
    const TextPen title(painter, 20, ink);
    const TextPen explanation(painter, 14, grey(0, 180));

    const int left = leftBesidePicture(110, heading.widthOf(question));
    // On a page 600 high the heading stands at 184, the titles at 238, 318 and 398, and each
    // explanation 30 below its title.
    int baseline = height() / 2 - 116;
    heading.draw(left, baseline, question);
    baseline += 54;
    for (const Step& step : firstSteps) {
        title.draw(left, baseline, step.title);
        explanation.draw(left, baseline + 30, step.explanation);
        baseline += 80;
    }
}

} // namespace tovicut
