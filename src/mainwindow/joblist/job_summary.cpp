/*
 * Builds a popover that lists a job's conversion settings and places it near a point of the
 * screen. The text is put together once, in the constructor, so later changes to the job do not
 * show in an open popover. The caller creates it with a parent and then calls popUp, which needs
 * that parent to find the screen.
 */
#include "mainwindow/joblist/job_summary.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace tovicut {
namespace {

constexpr int widestText = 720;

QString summaryOf(const batchObject& job)
{
    QStringList lines{"Preset : " + job.EncodePresetName, "Container/Format : " + job.EncodeContainer};
    const auto addLine = [&lines](const QString& label, const QString& text, const QString& after = {}) {
        if (!text.isEmpty())
            lines << label + text.trimmed() + after;
    };
    // The quality is passed as the tail of the line, so it goes away together with an empty video
    // text.
    addLine("Video : ", job.StatusVideoText, QString(" (q=%1)").arg(job.qValue));
    addLine("", job.StatusAudioText);
    addLine("Subtitle : ", job.StatusSubtitlesText);
    addLine("Filters : ", job.StatusFilterText);
    lines << ""
          << "Output File : " + job.StatusOutputFileText;
    return lines.join('\n');
}

} // namespace

JobSummary::JobSummary(const batchObject& job, QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Or the click on the row's button that closes the popover would open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    setStyleSheet("tovicut--JobSummary { background: #f2f2f2; border: 1px solid #5b5b5b } QLabel { color: black }");

    auto* heading = new QLabel("Encoding");
    heading->setAlignment(Qt::AlignHCenter);
    heading->setStyleSheet("font-weight: bold");

    auto* text = new QLabel;
    text->setObjectName("summary");
    text->setTextFormat(Qt::PlainText);
    text->setText(summaryOf(job));
    // The lines are terse; why their values differ from what the job asks is told on demand.
    QStringList notes;
    if (!job.StatusVideoNotes.isEmpty())
        notes << "Video : " + job.StatusVideoNotes.join("\n");
    if (!job.StatusAudioNotes.isEmpty())
        notes << "Audio : " + job.StatusAudioNotes.join("\n");
    text->setToolTip(notes.join("\n"));
    // Measured before word wrap is switched on, while the hint is still the width of the longest
    // line. Short texts get just that width, and longer ones wrap at widestText.
    text->setFixedWidth(std::min(text->sizeHint().width(), widestText));
    text->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(heading);
    layout->addWidget(text);
}

void JobSummary::popUp(const QPoint& anchor)
{
    // The size must be settled first, since the placing below reads width() and height() before
    // the popover is shown.
    adjustSize();
    const QRect room = parentWidget()->screen()->availableGeometry();
    // The left edge wins over the right one if the popover is wider than the screen. On a screen
    // from 0 to 1919, a popover 400 wide anchored at 1900 moves from 1700 to 1519.
    move(std::max(room.left(), std::min(anchor.x() - width() / 2, room.right() - width())),
         std::min(anchor.y(), room.bottom() - height()));
    show();
}

} // namespace tovicut
