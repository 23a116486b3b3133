/*
 * Builds the shared frame of the manager pages: a list above two buttons, with striped rows and
 * removal by button or by key. Both ways of removal end in removeSelectedRow, which turns the
 * selected item into a row index and hands it to the subclass's remove. A subclass fills the list
 * through addRow and has to keep its own records in the order of the rows, since the index is all
 * that remove receives.
 */
#include "preferences/manager_page.h"

#include "controls/theme.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/special_folders.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <tuple>

namespace tovicut {
namespace {

constexpr int rowHeight = 24;
constexpr QColor stripe{242, 242, 242};

} // namespace

ManagerPage::ManagerPage(const Texts& texts, Desktop& desktop) : m_list(new QTreeWidget)
{
    m_list->setObjectName(texts.listName);
    m_list->setHeaderLabels(texts.headings);
    m_list->setFont(fontOfSize(11));
    m_list->setRootIsDecorated(false);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);

    auto* openFolder = new QPushButton(texts.openFolder);
    connect(openFolder, &QPushButton::clicked, this, [&desktop] {
        std::ignore = makePrivatePath(applicationFolder());
        desktop.open(QUrl::fromLocalFile(applicationFolder()));
    });
    auto* removeRow = new QPushButton(texts.remove);
    connect(removeRow, &QPushButton::clicked, this, &ManagerPage::removeSelectedRow);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    layout->addWidget(m_list, 0, 0, 1, 2);
    layout->addWidget(openFolder, 1, 0, Qt::AlignLeft);
    layout->addWidget(removeRow, 1, 1, Qt::AlignRight);
}

QTreeWidgetItem* ManagerPage::addRow(const QStringList& cells)
{
    // Counted before the new item joins the list, so rows 0, 2 and 4 are striped and rows 1 and 3
    // stay plain.
    const bool striped = m_list->topLevelItemCount() % 2 == 0;
    auto* item = new QTreeWidgetItem(m_list, cells);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setSizeHint(0, {0, rowHeight});
    for (int column = 0; striped && column < cells.size(); ++column)
        item->setBackground(column, stripe);
    return item;
}

bool ManagerPage::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
        return false;
    // The key counts as handled even when no row is selected, so the list itself does not get to
    // see it.
    removeSelectedRow();
    return true;
}

void ManagerPage::removeSelectedRow()
{
    // For an empty selection value(0) gives null, and nothing is removed.
    if (QTreeWidgetItem* item = m_list->selectedItems().value(0))
        remove(m_list->indexOfTopLevelItem(item));
}

} // namespace tovicut
