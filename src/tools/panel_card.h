#pragma once

#include <QWidget>

class QFormLayout;
class QPushButton;

namespace tovicut {

/// The look that all tool panels share: a dark card with a form, a progress display under it, and a row of buttons.
class PanelCard : public QWidget {
protected:
    explicit PanelCard(QWidget* parent);

    /// Call it once. The card takes the widgets as its children.
    void arrange(QWidget* progress, const QList<QPushButton*>& buttons);
    [[nodiscard]] QFormLayout& form() const { return *m_form; }

    void paintEvent(QPaintEvent* event) override;

private:
    QFormLayout* m_form;
};

} // namespace tovicut
