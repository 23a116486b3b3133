#include "controls/help_book.h"

#include "platform/desktop.h"
#include "platform/files.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace tovicut {
namespace {

// The pages are compiled in, where no browser can read them. They link to each other, so all are written out.
bool writeBook(const QDir& folder)
{
    return std::ranges::all_of(QDir(":/help").entryInfoList(QDir::Files), [&](const QFileInfo& page) {
        const std::optional<QByteArray> bytes = readSmallFile(page.filePath());
        return bytes && writeFileSafely(folder.filePath(page.fileName()), *bytes);
    });
}

} // namespace

void OpenHelpBook(Desktop& desktop, HelpPage page)
{
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Tovicut/help");
    const char* name = page == HelpPage::UserGuide ? "tovicuthelp.html" : "gettingstarted.html";
    if (writeBook(folder))
        desktop.open(QUrl::fromLocalFile(folder.filePath(name)));
}

} // namespace tovicut
