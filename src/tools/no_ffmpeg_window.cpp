/*
 * Builds the dialog that says ffmpeg is missing, names the folder where it belongs, and offers
 * links and the help book. makeExplanation() makes the column of texts, and the constructor sets
 * it beside a picture and above the buttons. The links and the help button work through the
 * Desktop passed in; the help button keeps a reference to it, so it must outlive the window.
 */
#include "tools/no_ffmpeg_window.h"

#include "base/build_settings.h"
#include "controls/help_book.h"
#include "controls/link_label.h"
#include "controls/picture_view.h"
#include "controls/theme.h"
#include "platform/special_folders.h"

#include <QBoxLayout>
#include <QDir>
#include <QPushButton>

namespace tovicut {
namespace {

constexpr int textWidth = 330;

// With one value given, the link opens what it shows. `shown` has to be declared first, because
// the default of `opened` copies it.
struct Link {
    QString shown;
    QString opened = shown;
};

QLayout* makeExplanation(Desktop& desktop)
{
    auto* heading = new QLabel("No FFmpeg binary found!");
    heading->setFont(fontOfSize(13, QFont::Bold));

    // The folder that a first start searches, and into which a dropped executable is copied.
    auto* advice = new QLabel(
        QString("Make sure you have the latest FFmpeg binary in the Tovicut folder, as %1.\n"
                "You can drag a valid FFmpeg binary into Tovicut. Tovicut will then use this FFmpeg binary.\n\n\n"
                "For more information:")
            .arg(QDir::toNativeSeparators(applicationFolder() + "/FFmpeg")));
    advice->setWordWrap(true);
    // The height of a wrapped text depends on its width, so it is computed for the fixed width,
    // after the text and wrapping are set.
    advice->setFixedSize(textWidth, advice->heightForWidth(textWidth));

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(heading);
    column->addSpacing(6);
    column->addWidget(advice);

    using namespace BuildSettings;
    for (const Link& link : {Link{makerUrl, makerFFmpegUrl}, {ffmpegBuildsUrl}, {productUrl}, {ffmpegProjectUrl}}) {
        // An address left empty in the build settings gets no row.
        if (!link.shown.isEmpty() && !link.opened.isEmpty())
            column->addWidget(new LinkLabel(link.shown, link.opened, desktop));
    }
    return column;
}

} // namespace

NoFFmpegWindow::NoFFmpegWindow(Desktop& desktop, QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    // OK merely calls close(); this attribute makes that delete the window.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    top->addWidget(new PictureView(Picture::flatVersion9128, {96, 96}), 0, Qt::AlignTop);
    top->addLayout(makeExplanation(desktop));

    auto* help = new QPushButton("Show Help");
    connect(help, &QPushButton::clicked, this,
            [this, &desktop] { OpenHelpBook(this, desktop, HelpPage::GettingStarted); });
    auto* ok = new QPushButton("OK");
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 16, 14);
    layout->setSpacing(18);
    // The window always has the size that its contents ask for, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

} // namespace tovicut
