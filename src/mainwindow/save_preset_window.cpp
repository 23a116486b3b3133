/*
 * Lays out the sheet and passes the typed name on by a signal, while Cancel just closes it.
 */
#include "mainwindow/save_preset_window.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tovicut {

WindowSaveUserPreset::WindowSaveUserPreset(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle("Save Preset");
    resize(423, 123);

    auto* name = new QLineEdit;
    name->setObjectName("TextFieldUserPresetName");
    auto* label = new QLabel("Preset Name");
    label->setBuddy(name);

    auto* cancel = new QPushButton("Cancel");
    // Otherwise Cancel would become the default button while it has the focus, and Enter would
    // press it instead of Save.
    cancel->setAutoDefault(false);
    auto* save = new QPushButton("Save");
    save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this, name] {
        // Closing only schedules the deletion, so the field can still be read for the signal. The
        // name goes out as typed, even if empty.
        accept();
        emit named(name->text());
    });

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(label, 0, 0);
    layout->addWidget(name, 0, 1, 1, 3);
    layout->addWidget(cancel, 2, 2);
    layout->addWidget(save, 2, 3);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);
}

void WindowSaveUserPreset::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close the sheet on the cancel key, usually Escape. Other keys keep their usual
    // effect.
    if (!event->matches(QKeySequence::Cancel))
        QDialog::keyPressEvent(event);
}

} // namespace tovicut
