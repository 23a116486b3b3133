/*
 * Carries one request at a time from its address through any redirects to a device that the caller
 * lends. A request starts in `send`, which runs again for each redirect, so that every hop meets
 * the same address check. `store` passes the body on as it arrives, and `finish` chooses between
 * failure, completion and the next hop. The reply is dropped before an outcome is signalled, so a
 * receiver may start the next request from its slot.
 */
#include "update/downloader.h"

#include "update/web_addresses.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <utility>

namespace tovicut {
namespace {

// Ten redirects are followed; the eleventh fails.
constexpr int mostRedirects = 10;

/// Qt counts a status such as 404 among its errors, after those of the connection.
bool isErrorPage(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400
           && reply.error() >= QNetworkReply::ContentAccessDenied;
}

QUrl redirectOf(const QNetworkReply& reply)
{
    return reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
}

} // namespace

Downloader::~Downloader()
{
    close();
}

void Downloader::get(const QUrl& address, QIODevice& target)
{
    m_target = &target;
    m_redirects = 0;
    send(address);
}

void Downloader::send(const QUrl& address)
{
    close();
    if (!isSecureAddress(address)) {
        fail(QNetworkReply::ProtocolUnknownError);
        return;
    }
    if (!m_network) {
        m_network = new QNetworkAccessManager(this);
        m_network->setProxy(QNetworkProxy::NoProxy);
    }

    // Left to follow redirects that we approve one by one, Qt 6.4 ends a circle of them as a success.
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::store);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &Downloader::progressed);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::finish);
}

void Downloader::close()
{
    // `abort` can emit `finished` at once, hence the disconnection first. Deletion is deferred
    // because this may run inside one of the reply's own signals.
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void Downloader::store()
{
    const QByteArray bytes = m_reply->readAll();
    // The body of a redirect is read but dropped, so the target holds only the final page.
    if (redirectOf(*m_reply).isEmpty() && m_target->write(bytes) != bytes.size()) {
        close();
        emit failed(m_target->errorString());
    }
}

void Downloader::finish()
{
    const QUrl address = m_reply->url();
    const QUrl next = redirectOf(*m_reply);
    if (m_reply->error() != QNetworkReply::NoError && !isErrorPage(*m_reply)) {
        fail(m_reply->error());
    } else if (next.isEmpty()) {
        close();
        emit completed(address);
    } else if (++m_redirects > mostRedirects) {
        fail(QNetworkReply::TooManyRedirectsError);
    } else {
        // A relative target is resolved against the current address: from /a/b, "c" leads to /a/c.
        send(address.resolved(next));
    }
}

void Downloader::fail(QNetworkReply::NetworkError error)
{
    close();
    emit failed(QString("Socket error code %1.").arg(static_cast<int>(error)));
}

} // namespace tovicut
