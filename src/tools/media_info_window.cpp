/*
 * Shows what readMediaInfo() finds out about one file as a two-column list in a tool window. The
 * constructor sets up both the list and a hidden message, and starts the reading last; the
 * callback then either fills the list or puts the message in its place.
 */
#include "tools/media_info_window.h"

#include "controls/theme.h"
#include "media/media_info.h"
#include "platform/name_bytes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTreeWidget>

namespace tovicut {
namespace {

constexpr QSize windowSize(794, 458);
// Each further window of the same parent opens this far from the one before it: beside one at 100,
// 80 it stands at 124, 104.
constexpr QPoint stagger(24, 24);

// A value that begins with a colon marks an ordinary row, so ": 25" is shown as it is, colon
// included. A row with any other value, an empty one too, becomes a bold heading and its value is
// dropped.
void addRows(QTreeWidget& list, const MediaInfoRows& rows)
{
    for (const MediaInfoRow& row : rows) {
        const bool isHeading = !row.value.startsWith(':');
        auto* item = new QTreeWidgetItem(&list, {row.key, isHeading ? QString() : row.value});
        if (isHeading)
            item->setFont(0, fontOfSize(13, QFont::Bold));
    }
}

} // namespace

WindowMediaInfo::WindowMediaInfo(const QString& path, QWidget* parent) : QWidget(parent, Qt::Tool)
{
    // A name that is not UTF-8 is held as a stand-in, which the user never named.
    setWindowTitle(readablePath(path));
    setAttribute(Qt::WA_DeleteOnClose);
    applyDarkLook(this);

    auto* list = new QTreeWidget;
    list->setObjectName("dtListBox1");
    list->setColumnCount(2);
    list->setColumnWidth(0, windowSize.width() / 3);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->viewport()->setBackgroundRole(QPalette::Window);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 2, 6);
    layout->addWidget(list);
    resize(windowSize);

    // This window is the last of its parent's.
    if (const auto windows = parent ? parent->findChildren<WindowMediaInfo*>() : QList<WindowMediaInfo*>();
        windows.size() > 1)
        move(windows[windows.size() - 2]->pos() + stagger);

    auto* missingTool = new QLabel("No mediainfo binary found.\n\nInstall mediainfo to see the details of a file.");
    missingTool->setAlignment(Qt::AlignCenter);
    // Hidden explicitly, or it would appear together with the window, below the list.
    missingTool->hide();
    layout->addWidget(missingTool);

    readMediaInfo(path, this, [list, missingTool](const std::optional<MediaInfoRows>& rows) {
        if (rows) {
            addRows(*list, *rows);
        } else {
            list->hide();
            missingTool->show();
        }
    });
}

} // namespace tovicut
