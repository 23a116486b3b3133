#pragma once

#include <QWidget>

class QLineEdit;

namespace tovicut {

/// Shows the output folder, beside the button that is the only way to change it.
class OutputFolderRow : public QWidget {
    Q_OBJECT

public:
    explicit OutputFolderRow(QString& folder, QWidget* parent = nullptr);

private:
    void askForFolder();
    void take(const QString& folder);

    QString& m_folder;
    QLineEdit* m_field;
};

} // namespace tovicut
