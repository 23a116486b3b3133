#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace tovicut {

struct SaveRequest {
    QString title;
    QString folder;
    QString proposal;            ///< The name that the dialog shows first
    QString extension;           ///< ".mp4". It takes the place of an extension that the user types.
    QStringList typedExtensions; ///< Those that count as typed besides `extension`: "mov", without dots
    QString prompt;              ///< The caption of the name field; empty for the dialog's own
};

/// Asks for the name of a file to write, and hands it on with the request's extension. The dialog asks nothing about
/// replacing a file: it would ask about the typed name, and the callers take a free name or ask themselves.
void askWhereToSave(QWidget* parent, const SaveRequest& request, std::function<void(const QString& path)> chosen);

} // namespace tovicut
