#pragma once

#include <QLabel>
#include <QUrl>

namespace tovicut {

class Desktop;

/// A word that opens a web address when it is pressed. With an empty address it is an ordinary word.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    LinkLabel(const QString& text, QUrl address, Desktop& desktop, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QUrl m_address;
    Desktop& m_desktop;
};

} // namespace tovicut
