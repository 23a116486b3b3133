/*
 * Shows the output folder and lets the user replace it through a folder dialog. The button runs
 * askForFolder, the dialog's choice comes back to take through a queued signal, and take writes
 * both the bound string and the field once the folder proves writable. The string is held by
 * reference and must outlive the row.
 */
#include "preferences/output_folder_row.h"

#include "base/translations.h"
#include "controls/messages.h"
#include "platform/special_folders.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace tovicut {

OutputFolderRow::OutputFolderRow(QString& folder, QWidget* parent)
    : QWidget(parent), m_folder(folder), m_field(new QLineEdit(folder))
{
    auto* button = new QPushButton("Destination Folder");
    connect(button, &QPushButton::clicked, this, &OutputFolderRow::askForFolder);

    m_field->setObjectName("PrefOutputFolder");
    // What is typed here does not count, and must not look as if it did.
    connect(m_field, &QLineEdit::editingFinished, m_field, [field = m_field, &folder] { field->setText(folder); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(10);
    layout->addWidget(button);
    layout->addWidget(m_field, 1);
}

void OutputFolderRow::askForFolder()
{
    const QString first = QFileInfo(moviesFolder()).isDir() ? moviesFolder() : QDir::homePath();
    auto* dialog = new QFileDialog(this, "Destination Folder", first);
    // Each click makes a new dialog with this row as its parent, so without this closed dialogs
    // would pile up until the row itself is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setLabelText(QFileDialog::Accept, Translations::Warning_Select);
    dialog->setLabelText(QFileDialog::FileName, Translations::Warning_SelectFolder);
    // Queued, so that a refusal is shown after the dialog has gone.
    connect(dialog, &QFileDialog::fileSelected, this, &OutputFolderRow::take, Qt::QueuedConnection);
    openInFront(*dialog);
}

void OutputFolderRow::take(const QString& folder)
{
    // A refused folder leaves the stored path and the field as they were.
    if (!QFileInfo(folder).isWritable()) {
        showMessage(this, {folder + '/', "you do not have writing permission for this folder"});
        return;
    }
    m_folder = folder;
    m_field->setText(folder);
}

} // namespace tovicut
