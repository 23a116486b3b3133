/*
 * Shows the selected job's name, a list supplied from outside and a bar of buttons, or a
 * placeholder when no job is selected. Both are pages of this stack, and showSelectedJob picks the
 * page, sets the name and enables the buttons. It runs once at construction, then whenever the
 * selection or the state of the selected job changes.
 */
#include "mainwindow/settings_column.h"

#include "controls/eliding_label.h"
#include "controls/picture_button.h"
#include "controls/theme.h"
#include "mainwindow/painting.h"

#include <QBoxLayout>
#include <QFileInfo>
#include <QPainter>

namespace tovicut {
namespace {

struct ButtonRow {
    JobButton button;
    Picture picture;
    const char* name;
};

// The buttons stand in the bar in this order. Eight of them, each 30 wide, take 240 of the
// column's 243, so a ninth would not fit.
constexpr ButtonRow buttonRows[] = {
    {JobButton::AddStream, Picture::LayerAdd, "Add Stream"},
    {JobButton::RemoveStream, Picture::LayerRemove, "Remove Stream"},
    {JobButton::SavePreset, Picture::save_24, "Save Preset"},
    {JobButton::Terminal, Picture::monitor_icon48, "Show Terminal"},
    {JobButton::Preview, Picture::eye_inv_icon48, "Preview"},
    {JobButton::MediaInfo, Picture::info_icon48, "Media Information"},
    {JobButton::Reveal, Picture::zoom_icon48, "Show Source File"},
    {JobButton::SaveAs, Picture::doc_empty_icon48, "Save As"},
};

void fillWith(QWidget* widget, const QColor& colour)
{
    // Changes one colour in a copy of the widget's palette and keeps the rest. A plain child
    // widget paints that colour only with the automatic fill switched on.
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

QWidget* makeSeparator()
{
    auto* line = new QWidget;
    line->setFixedHeight(1);
    fillWith(line, grey(132));
    return line;
}

class Placeholder : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QPoint centre = rect().center();
        TextPen(painter, 12, grey(187)).drawCentred(centre.x(), centre.y() + 40, "Select Batch to Edit");
        // Set after the text, so only the picture is faint. It reaches from 120 above the centre
        // to 20 below it, clear of the text, whose baseline is 40 below.
        painter.setOpacity(0.2);
        drawPicture(painter, {centre.x() - 70, centre.y() - 120, 140, 140}, Picture::EditMovie);
    }
};

} // namespace

SettingsColumn::SettingsColumn(const Batch& batch, QWidget* parent)
    : QStackedWidget(parent),
      m_batch(batch),
      m_placeholder(new Placeholder),
      m_jobPage(new QWidget),
      m_name(new ElidingLabel),
      m_listRoom(new QVBoxLayout)
{
    setFixedWidth(243);
    applyDarkLook(this);
    fillWith(this, grey(59));

    m_name->setFixedHeight(49);
    m_name->setElideMode(Qt::ElideMiddle);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setContentsMargins(10, 0, 10, 0);
    // Holds the room until setList puts a list above it.
    m_listRoom->addStretch(0);

    auto* layout = new QVBoxLayout(m_jobPage);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    layout->addWidget(m_name);
    layout->addWidget(makeSeparator());
    layout->addLayout(m_listRoom, 1);
    layout->addWidget(makeButtonBar());
    addWidget(m_placeholder);
    addWidget(m_jobPage);

    connect(&batch, &Batch::selectionChanged, this, &SettingsColumn::showSelectedJob);
    connect(&batch, &Batch::jobStateChanged, this, [this](const JobPtr& job) {
        // Another job's change of state does not concern the column.
        if (job == m_batch.selectedJob())
            showSelectedJob();
    });
    showSelectedJob();
}

void SettingsColumn::setList(QWidget* list)
{
    // A factor of 1 against the stretch's 0 gives the list the whole height. A further call would
    // add a list beside the first, not replace it.
    m_listRoom->insertWidget(0, list, 1);
}

QWidget* SettingsColumn::makeButtonBar()
{
    auto* bar = new QWidget;
    fillWith(bar, grey(68));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    for (const ButtonRow& row : buttonRows) {
        auto* button = new PictureButton(row.picture, row.name);
        button->setFixedSize(30, 30);
        layout->addWidget(button);
        // Kept by its role, so that showSelectedJob can tell the terminal's button from the
        // others.
        m_buttons[row.button] = button;
    }
    return bar;
}

void SettingsColumn::showSelectedJob()
{
    const JobPtr job = m_batch.selectedJob();
    setCurrentWidget(job ? m_jobPage : m_placeholder);
    m_name->setText(job ? QFileInfo(job->sourcePath).fileName() : QString());
    // Without a job every button is off, and the test for one comes first because IsConverting
    // cannot be read from a null job. While the job converts, only the terminal's button stays on.
    for (const auto& [which, button] : m_buttons)
        button->setEnabled(job && (!job->IsConverting || which == JobButton::Terminal));
}

} // namespace tovicut
