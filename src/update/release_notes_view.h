#pragma once

#include "update/downloader.h"

#include <QBuffer>
#include <QTextBrowser>

namespace tovicut {

class Desktop;

/// Shows one page from the web. It loads nothing that the page refers to, and leaves the links to the browser.
class ReleaseNotesView : public QTextBrowser {
    Q_OBJECT

public:
    ReleaseNotesView(const QUrl& address, Desktop& desktop, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void showPage(const QUrl& address);

    QUrl m_address;
    QBuffer m_page;
    Downloader m_downloader;
};

} // namespace tovicut
