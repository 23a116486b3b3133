#pragma once

#include "support/message_boxes.h"
#include "support/testing.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace tovicut {

/// A web server on the loopback address. A path that it does not know gets no answer, ever.
class UpdateServer {
public:
    explicit UpdateServer(std::unique_ptr<QTcpServer> server = std::make_unique<QTcpServer>())
        : m_server(std::move(server))
    {
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            QTcpSocket* socket = m_server->nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(*socket); });
        });
    }

    [[nodiscard]] QString address(const QString& path, const QString& origin = "http://127.0.0.1") const
    {
        return QString("%1:%2%3").arg(origin).arg(m_server->serverPort()).arg(path);
    }

    void serve(const QString& path, const QByteArray& body, const QByteArray& status = "200 OK")
    {
        answers[path] = "HTTP/1.1 " + status + "\r\nConnection: close\r\nContent-Length: "
                        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    void redirect(const QString& path, const QString& target)
    {
        serve(path, "Moved", "302 Found\r\nLocation: " + target.toUtf8());
    }

    /// Serves "/feed" with these fields, named without their family's prefix.
    void serveFeed(const QMap<QString, QString>& fields)
    {
        QString feed = "<sparkplug><application><name>Tovicut</name>";
        for (const auto& [name, value] : fields.asKeyValueRange())
            feed += QString("<ub_%1>%2</ub_%1>").arg(name, value);
        serve("/feed", feed.toUtf8());
    }

    /// Serves an archive behind two redirects, and returns the fields that offer it as version 5.1.0.
    QMap<QString, QString> serveArchive(const QByteArray& archive)
    {
        serve("/archive", archive);
        redirect("/latest", "/mirror");
        redirect("/mirror", "archive");
        return {{"version", "5.1.0"},
                {"download", address("/latest")},
                {"signature", QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex()}};
    }

    QMap<QString, QByteArray> answers;
    QStringList requests;

private:
    void answer(QTcpSocket& socket)
    {
        if (!socket.peek(socket.bytesAvailable()).endsWith("\r\n\r\n"))
            return;
        requests << socket.readAll().split(' ').value(1);
        if (answers.contains(requests.last())) {
            socket.write(answers[requests.last()]);
            socket.disconnectFromHost();
        }
    }

    std::unique_ptr<QTcpServer> m_server;
};

/// The window on screen in which a label says this, or null.
inline QWidget* windowSaying(const QString& text)
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (const auto* label = qobject_cast<QLabel*>(widget); label && label->isVisible() && label->text() == text)
            return label->window();
    }
    return nullptr;
}

/// Waits for such a window, and clicks one of its buttons.
[[nodiscard]] inline bool clickWhenSaid(const QString& text, const QString& button)
{
    return waitUntil([&] { return windowSaying(text) != nullptr; }) && clickButton(windowSaying(text), button);
}

inline constexpr const char* offerHeadline = "A new version of Tovicut is available!";

} // namespace tovicut
