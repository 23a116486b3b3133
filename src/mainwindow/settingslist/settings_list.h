#pragma once

#include "mainwindow/settingslist/settings_rows.h"
#include "model/batch.h"

#include <QListWidget>

namespace tovicut {

/// The rows of the selected job, each with a link to its editor. It follows the batch by itself.
class SettingsList : public QListWidget {
    Q_OBJECT

public:
    explicit SettingsList(const Batch& batch, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<SettingsRow> selectedRow() const;

signals:
    /// Never comes while the job converts.
    void editClicked(const tovicut::SettingsRow& row);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    class RowPainter;

    void RefreshSettingsList();
    [[nodiscard]] bool hasLink(int row) const;
    /// The row that has this point of the viewport within `area`, which is measured from the row's corner; else -1.
    [[nodiscard]] int linkAt(const QPoint& point, const QRect& area) const;
    void setHoveredLink(int row);

    const Batch& m_batch;
    std::vector<SettingsRow> m_rows;
    int m_hoveredLink = -1;
};

} // namespace tovicut
