/*
 * Fetches a page into a buffer as soon as it is constructed and shows it once it has arrived
 * whole. Clicked links are resolved against the page's final address and handed to the desktop.
 */
#include "update/release_notes_view.h"

#include "update/web_addresses.h"

#include <QImage>
#include <QStringDecoder>

namespace tovicut {

ReleaseNotesView::ReleaseNotesView(const QUrl& address, Desktop& desktop, QWidget* parent) : QTextBrowser(parent)
{
    setOpenLinks(false);
    document()->setDocumentMargin(10);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this, &desktop](const QUrl& link) { openWebPage(desktop, m_address.resolved(link)); });

    connect(&m_downloader, &Downloader::completed, this, &ReleaseNotesView::showPage);
    m_page.open(QIODevice::WriteOnly);
    // The buffer is declared before the downloader and so destroyed after it, which keeps the
    // target alive for the whole request.
    m_downloader.get(address, m_page);
}

QVariant ReleaseNotesView::loadResource(int type, const QUrl& /*name*/)
{
    // Given no answer, Qt would go and look for a local file by itself.
    if (type != QTextDocument::ImageResource)
        return QString("");
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

void ReleaseNotesView::showPage(const QUrl& address)
{
    m_address = address;
    // An encoding that Qt does not support is read as UTF-8.
    QStringDecoder decoder(QStringDecoder::encodingForHtml(m_page.data()).value_or(QStringDecoder::Utf8));
    setHtml(decoder(m_page.data()));
}

} // namespace tovicut
