#pragma once

#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace tovicut {

class Desktop;

/// A striped list, with a button that opens the application's folder and one that removes the selected row.
class ManagerPage : public QWidget {
    Q_OBJECT

protected:
    struct Texts {
        const char* listName;
        QStringList headings;
        QString openFolder;
        QString remove;
    };

    ManagerPage(const Texts& texts, Desktop& desktop);

    [[nodiscard]] QTreeWidget& list() const { return *m_list; }
    QTreeWidgetItem* addRow(const QStringList& cells);
    virtual void remove(int row) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeSelectedRow();

    QTreeWidget* m_list;
};

} // namespace tovicut
