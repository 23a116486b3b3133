#pragma once

#include <QDialog>

namespace tovicut {

/// A sheet that asks for the name of a new user preset. It deletes itself when it is closed.
class WindowSaveUserPreset : public QDialog {
    Q_OBJECT

public:
    explicit WindowSaveUserPreset(QWidget* parent);

signals:
    /// The sheet has closed by now.
    void named(const QString& name);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tovicut
