#include "controls/popup_menu_adv.h"

#include "base/text.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <algorithm>

namespace tovicut {

PopupMenuAdv::PopupMenuAdv(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(10);
    setMaxVisibleItems(20);
    setFocusPolicy(Qt::StrongFocus);
}

QStringList PopupMenuAdv::rows() const
{
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts << itemText(row);
    return texts;
}

void PopupMenuAdv::setRows(const QStringList& rows)
{
    if (rows == this->rows())
        return;
    clear();
    addItems(rows);
}

void PopupMenuAdv::setRowUnavailable(int row, const QString& reason)
{
    QStandardItem* item = qobject_cast<QStandardItemModel*>(model())->item(row);
    if (!item)
        return;
    item->setEnabled(reason.isEmpty());
    item->setToolTip(reason);
}

void PopupMenuAdv::setString(const QString& text)
{
    setCurrentIndex(std::max(indexOfText(rows(), text), 0));
}

void PopupMenuAdv::showPopup()
{
    // The open list is the one place where a long row can be read whole.
    const int wanted = view()->sizeHintForColumn(0) + 2 * view()->verticalScrollBar()->sizeHint().width();
    view()->setMinimumWidth(std::min(wanted, screen()->availableGeometry().width()));
    QComboBox::showPopup();
}

void PopupMenuAdv::wheelEvent(QWheelEvent* event)
{
    // Scrolling a page must not change the menus that pass under the pointer.
    event->ignore();
}

} // namespace tovicut
