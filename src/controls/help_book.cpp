/*
 * Copies the help pages out of the program's resources into a folder under the cache folder, then
 * passes the wanted page to the desktop as a local file address. The copy is made anew on each
 * call and must succeed before the page is opened. Either failure ends in a message box that names
 * the path.
 */
#include "controls/help_book.h"

#include "controls/messages.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <QDir>

#include <algorithm>

namespace tovicut {
namespace {

// The pages are compiled in, where no browser can read them. They link to each other, so all are written out.
bool writeBook(const QDir& folder)
{
    // Stops at the first page that cannot be read or written, so a failure can leave some pages
    // behind.
    return std::ranges::all_of(QDir(":/help").entryInfoList(QDir::Files), [&](const QFileInfo& page) {
        const std::optional<QByteArray> bytes = readSmallFile(page.filePath());
        return bytes && writeFileSafely(folder.filePath(page.fileName()), *bytes);
    });
}

} // namespace

void OpenHelpBook(QWidget* parent, Desktop& desktop, HelpPage page)
{
    const QDir folder(cacheFolder() + "/help");
    const QString file = folder.filePath(page == HelpPage::UserGuide ? "tovicuthelp.html" : "gettingstarted.html");
    if (!writeBook(folder))
        showMessage(parent, {"The help pages could not be written.", folder.path()});
    else if (!desktop.open(QUrl::fromLocalFile(file)))
        showMessage(parent, {"No web browser found.",
                             "The help is a web page, and this desktop has no program to show it. Install a web "
                             "browser, or open this file in one:\n"
                                 + file});
}

} // namespace tovicut
