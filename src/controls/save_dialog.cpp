/*
 * Shows a save dialog and hands the accepted path to a callback, after withExtension has worked on
 * its extension. The answer comes through the accepted signal, so a cancelled dialog calls
 * nothing.
 */
#include "controls/save_dialog.h"

#include "controls/messages.h"
#include "platform/files.h"

#include <QFileDialog>

namespace tovicut {

void askWhereToSave(QWidget* parent, const SaveRequest& request, std::function<void(const QString& path)> chosen)
{
    auto* dialog = new QFileDialog(parent, request.title, request.folder, "*" + request.extension);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::FileName, request.prompt);
    dialog->selectFile(request.proposal);
    // The parent is the context of the connection: once it is destroyed, the callback no longer
    // runs. The lambda copies the request, as the caller's own may be gone by then.
    QObject::connect(dialog, &QDialog::accepted, parent ? static_cast<QObject*>(parent) : dialog,
                     [dialog, request, chosen = std::move(chosen)] {
                         if (const QString path = dialog->selectedFiles().value(0); !path.isEmpty())
                             chosen(withExtension(path, request.extension, request.typedExtensions));
                     });
    openInFront(*dialog);
}

} // namespace tovicut
