#pragma once

#include <QComboBox>

namespace tovicut {

/// A pop-up menu that can be set by the text of a row. However long its rows are, it does not widen its window.
class PopupMenuAdv : public QComboBox {
    Q_OBJECT

public:
    explicit PopupMenuAdv(QWidget* parent = nullptr);

    [[nodiscard]] QStringList rows() const;
    /// Leaves the menu alone, open or not, when it has these rows already.
    void setRows(const QStringList& rows);

    /// Greys a row out, with a tool tip that says why it cannot be chosen. An empty reason makes it choosable again.
    void setRowUnavailable(int row, const QString& reason);

    /// Selects the first row with this text, whatever its case, or else row 0.
    void setString(const QString& text);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace tovicut
