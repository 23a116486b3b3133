#pragma once

#include <QDialog>

class QLabel;
class QVBoxLayout;

namespace tovicut {

/// What the update checker's two windows share: the icon beside a column that begins with a headline, no close button,
/// and an Escape key that does nothing. They have no parent, so that the main window can be put in front of them.
class UpdateWindow : public QDialog {
public:
    void present();

protected:
    explicit UpdateWindow(Qt::WindowFlags titleButtons = {});

    void setHeadline(const QString& text);
    [[nodiscard]] QVBoxLayout& column() const { return *m_column; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_headline;
    QVBoxLayout* m_column;
};

} // namespace tovicut
