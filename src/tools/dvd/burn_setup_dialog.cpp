/*
 * Collects the drive and the options for one burn and hands them over in a single `confirmed`
 * signal. The constructor starts a listing of the drives and leaves the drive field and Burn
 * disabled; when the listing ends, `showDrives` fills and enables the field. From then on
 * `followDrive` runs at each change of the text and decides whether Burn can be pressed. The
 * address is read from the text of the field, not from the chosen row, so a typed address counts
 * as much as a listed one.
 */
#include "tools/dvd/burn_setup_dialog.h"

#include "controls/eliding_label.h"
#include "controls/theme.h"
#include "tools/replace_question.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace tovicut {

BurnSetupDialog::BurnSetupDialog(QString image, QWidget* parent)
    : QDialog(parent),
      m_image(std::move(image)),
      m_drive(new QComboBox),
      m_status(new QLabel),
      m_testOnly(new QCheckBox("Test burn (nothing is written)")),
      m_keepAppendable(new QCheckBox("Keep the disc appendable")),
      m_burn(new QPushButton("Burn"))
{
    setWindowTitle("Burn DVD");
    setAttribute(Qt::WA_DeleteOnClose);
    arrange();

    // A drive that is plugged in only now is not in the list.
    m_drive->setEditable(true);
    // An address that is typed and ended with Enter stays text in the field and does not become a
    // row of the list.
    m_drive->setInsertPolicy(QComboBox::NoInsert);
    m_drive->setEnabled(false);
    m_burn->setDefault(true);
    m_burn->setEnabled(false);

    connect(m_drive, &QComboBox::currentTextChanged, this, &BurnSetupDialog::followDrive);
    connect(m_burn, &QPushButton::clicked, this, &BurnSetupDialog::confirm);
    lookForDrives();
}

void BurnSetupDialog::arrange()
{
    auto* heading = new ElidingLabel("Burn \"" + QFileInfo(m_image).fileName() + "\" to a disc");
    heading->setElideMode(Qt::ElideMiddle);
    heading->setFont(fontOfSize(13, QFont::Bold));

    m_status->setObjectName("BurnStatus");
    // The model comes from the drive's own description, and a label left to guess could take it
    // for markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignTop);
    // Room for two lines is held from the start, so that a longer message does not push the boxes
    // below it down.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow("Drive :", m_drive);
    for (QWidget* row : std::initializer_list<QWidget*>{m_status, m_testOnly, m_keepAppendable})
        form->addRow(QString(), row);

    auto* cancel = new QPushButton("Cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_burn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(new QLabel("Insert an empty disc. What a rewritable disc holds may be lost."));
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedWidth(460);
}

void BurnSetupDialog::lookForDrives()
{
    const Command command = driveListCommand();
    // This leaves before anything is enabled, so without xorriso the dialog can only be cancelled.
    if (command.program.isEmpty()) {
        m_status->setText("No xorriso binary found. Discs cannot be burnt without it. The image has been kept.");
        return;
    }
    m_status->setText("Looking for drives...");
    // The result is not looked at: a listing that fails counts as the drives that its text names,
    // which may be none, and an address can still be typed.
    runProgram(command, this, [this](const ProcessResult&, const QString& text) { showDrives(drivesIn(text)); });
}

void BurnSetupDialog::showDrives(const std::vector<Drive>& drives)
{
    // The list has to be in place before the rows are: the first row added to an empty menu
    // becomes the current one, which already runs `followDrive`.
    m_drives = drives;
    for (const Drive& drive : drives)
        m_drive->addItem(drive.address);
    m_drive->setEnabled(true);
    // With no drives the text never changes and no signal comes, so "Looking for drives..." would
    // stay without this call.
    followDrive();
}

void BurnSetupDialog::followDrive()
{
    const QString address = m_drive->currentText().trimmed();
    m_burn->setEnabled(!address.isEmpty());

    // A listed "/dev/sr0" shows its model. A typed "stdio:/tmp/a.iso" is not in the list, so the
    // status is cleared, yet Burn stays enabled.
    if (const auto listed = std::ranges::find(m_drives, address, &Drive::address); listed != m_drives.end())
        m_status->setText(listed->model);
    else if (m_drives.empty() && address.isEmpty())
        m_status->setText("xorriso found no drive. The image has been kept.");
    else
        m_status->clear();
}

void BurnSetupDialog::confirm()
{
    const BurnRequest request{.image = m_image,
                              .drive = m_drive->currentText().trimmed(),
                              .testOnly = m_testOnly->isChecked(),
                              .keepAppendable = m_keepAppendable->isChecked()};
    // The request is captured as a copy, since the answer may come after this method has returned.
    // Accepting first is possible because a dialog that deletes itself on closing does so from the
    // event loop, after the signal has gone out.
    askBeforeReplacing(this, fileBehind(request.drive), [this, request] {
        accept();
        emit confirmed(request);
    });
}

} // namespace tovicut
