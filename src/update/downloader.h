#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace tovicut {

/// Fetches one address at a time. It and every redirect on the way must pass `isSecureAddress`.
class Downloader : public QObject {
    Q_OBJECT

public:
    ~Downloader() override;

    /// Abandons the earlier request. The body goes into `target`, which is open and outlives the request. An address
    /// that is refused fails from within this call.
    void get(const QUrl& address, QIODevice& target);

    /// Stops the request, of which nothing more is heard.
    void close();

signals:
    /// `total` is not positive when the server has announced no length.
    void progressed(qint64 received, qint64 total);
    /// The whole body has arrived from `address`, where the redirects led. It may well be an error page.
    void completed(const QUrl& address);
    void failed(const QString& problem);

private:
    void send(const QUrl& address);
    void store();
    void finish();
    void fail(QNetworkReply::NetworkError error);

    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    QIODevice* m_target = nullptr;
    int m_redirects = 0;
};

} // namespace tovicut
