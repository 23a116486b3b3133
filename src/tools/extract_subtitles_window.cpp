/*
 * Saves one subtitle stream of a job to a file of its own. The stream menu carries each line of
 * the report as its data, and `offerWhatTheStreamCanBecome` keeps the format menu to what the
 * chosen stream allows. Extract leads through `askForFile` and `extractUnlessRefused` to
 * `extract`, each step going on only when the one before calls back. The window stays open
 * afterwards, so another stream can follow.
 */
#include "tools/extract_subtitles_window.h"

#include "base/text.h"
#include "controls/messages.h"
#include "controls/popup_menu_adv.h"
#include "controls/save_dialog.h"
#include "media/input_file_types.h"
#include "media/stream_line.h"
#include "model/preferences.h"
#include "platform/special_folders.h"
#include "tools/replace_question.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

namespace tovicut {
namespace {

// The text after the switch serves a stream that ffmpeg could not convert. `extract` does not ask
// for a reason when the file was written.
QString failureReason(ExportResult result, const QString& file)
{
    switch (result) {
    case ExportResult::NotWritable: return QString("\"%1\" could not be written.").arg(file);
    case ExportResult::NoProgram: return "No FFmpeg binary found.";
    case ExportResult::NotConverted:
    case ExportResult::Written: break;
    }
    return "Extracting the embedded subtitle format (probably image subtitles) is not supported by the current FFmpeg "
           "binary.";
}

} // namespace

WindowExtractSubtitles::WindowExtractSubtitles(const batchObject& job, const Preferences& preferences, QWidget* parent)
    : QDialog(parent),
      m_preferences(preferences),
      m_source(job.sourcePath),
      m_streams(new PopupMenuAdv),
      m_formats(new PopupMenuAdv),
      m_progress(new QProgressBar),
      m_cancel(new QPushButton("Cancel")),
      m_extract(new QPushButton("Extract Subtitles"))
{
    setWindowTitle("Extract Subtitles");
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the windows that this one belongs to are blocked, and the rest of the program goes on.
    setWindowModality(Qt::WindowModal);

    m_streams->setObjectName("ListSubtitlesStreams");
    // The export reads the report's own line, tag and all.
    for (const QString& line : linesOf(job.SubtitlesStreams))
        m_streams->addItem(shownWithoutTag(line), line.trimmed());
    m_formats->setObjectName("ExtractToFormat");
    // The rows have to be in the order of `SubtitleFormat`, since `format` and
    // `offerWhatTheStreamCanBecome` turn one into the other by number.
    m_formats->setRows({"ASS", "SRT", "DVD_SUBTITLE"});
    m_formats->setString(isPictureSubtitle(m_streams->currentData().toString()) ? "DVD_SUBTITLE" : "ASS");
    // Called by hand once, because the first stream became current while the rows were added,
    // before the signal was connected.
    offerWhatTheStreamCanBecome();
    connect(m_streams, &QComboBox::currentIndexChanged, this, &WindowExtractSubtitles::offerWhatTheStreamCanBecome);
    // An empty range makes the bar show activity without a percentage, as the export reports only
    // its end.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    arrange();
    // This hides the bar until there is something to wait for.
    setBusy(false);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_extract, &QPushButton::clicked, this, &WindowExtractSubtitles::askForFile);
}

void WindowExtractSubtitles::arrange()
{
    m_streams->setFixedWidth(380);
    m_formats->setFixedWidth(148);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setSpacing(12);
    form->addRow("Subtitles Stream :", m_streams);
    form->addRow("Subtitle Format :", m_formats);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(m_progress);
    buttons->addStretch();
    for (QPushButton* button : {m_cancel, m_extract}) {
        // In a dialog, buttons are otherwise pressed by Enter, which could start an extraction or
        // close the window from within a menu.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 24, 20, 16);
    layout->setSpacing(22);
    // The window follows its contents, and so makes room by itself if the bar needs it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

// Escape would close the dialog and with it end a running extraction, so that key is dropped here.
// All others go on to the dialog.
void WindowExtractSubtitles::keyPressEvent(QKeyEvent* event)
{
    if (!event->matches(QKeySequence::Cancel))
        QDialog::keyPressEvent(event);
}

// ffmpeg turns text into text and pictures into pictures, but never one into the other.
void WindowExtractSubtitles::offerWhatTheStreamCanBecome()
{
    const bool pictures = isPictureSubtitle(m_streams->currentData().toString());
    const QString reason = pictures ? "The stream holds pictures, which cannot become text."
                                    : "The stream holds text, which cannot become pictures.";
    // A row is available when being the picture format and having a picture stream are both true
    // or both false. For a text stream, ASS and SRT get an empty reason and stay open, while
    // DVD_SUBTITLE gets the reason and is closed.
    for (const SubtitleFormat each : {SubtitleFormat::Ass, SubtitleFormat::Srt, SubtitleFormat::DvdSubtitle})
        m_formats->setRowUnavailable(static_cast<int>(each),
                                     (each == SubtitleFormat::DvdSubtitle) == pictures ? "" : reason);
    // The choice moves only when it has become impossible. SRT stays SRT from one text stream to
    // the next; a picture stream turns it into DVD_SUBTITLE, and going back to text then gives
    // ASS.
    if ((format() == SubtitleFormat::DvdSubtitle) != pictures)
        m_formats->setCurrentIndex(static_cast<int>(pictures ? SubtitleFormat::DvdSubtitle : SubtitleFormat::Ass));
}

SubtitleFormat WindowExtractSubtitles::format() const
{
    return static_cast<SubtitleFormat>(m_formats->currentIndex());
}

void WindowExtractSubtitles::askForFile()
{
    // The extension follows the format that is chosen at this moment.
    askWhereToSave(this,
                   {.title = "Extract Subtitles",
                    .folder = desktopFolder(),
                    .proposal = "subtitles",
                    .extension = extensionOf(format()),
                    .typedExtensions = knownFileExtensions()},
                   [this](const QString& file) { extractUnlessRefused(file); });
}

void WindowExtractSubtitles::extractUnlessRefused(const QString& file)
{
    // The name is captured as a copy, because the answer may come when the caller's string is
    // gone.
    askBeforeReplacing(this, file, [this, file] { extract(file); });
}

void WindowExtractSubtitles::extract(const QString& file)
{
    // The stream goes in as the line of the report that was stored with its row, not as the text
    // shown in the menu, which lacks the tag.
    const SubtitleExport request{.ffmpeg = m_preferences.SelectedFFmpegBinary,
                                 .source = m_source,
                                 .streamLine = m_streams->currentData().toString(),
                                 .format = format(),
                                 .file = file};
    setBusy(true);
    exportSubtitles(request, this, [this, file](ExportResult result) {
        // The window is made usable again before any message, so that another format or name can
        // be tried after a failure. Success brings no message: the bar disappears and Extract can
        // be pressed again.
        setBusy(false);
        if (result != ExportResult::Written)
            showMessage(this, {"Error extracting subtitles.", failureReason(result, file)});
    });
}

// Cancel stays at hand: it closes the window, and so ends an extraction whose ffmpeg takes too long or never ends.
void WindowExtractSubtitles::setBusy(bool isBusy)
{
    m_progress->setVisible(isBusy);
    // With the button disabled, this window runs one extraction at a time.
    m_extract->setEnabled(!isBusy);
}

} // namespace tovicut
