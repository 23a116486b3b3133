#include "tools/images_to_movie_panel.h"

#include "base/numbers.h"
#include "commandline/state/output_names.h"
#include "controls/messages.h"
#include "controls/save_dialog.h"
#include "engine/scheduler.h"
#include "media/input_file_types.h"
#include "model/batch.h"
#include "model/typed_fields.h"
#include "platform/special_folders.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace tovicut {
namespace {

constexpr int widestListedCounter = 20;

/// The digits at the end of a file's name, before its extension.
QString counterOf(const QString& path)
{
    static const QRegularExpression counter(R"([0-9]+\z)");
    return counter.match(stemOf(path)).captured();
}

QString withoutLeadingZeros(QString digits)
{
    static const QRegularExpression zeros(R"(\A0+)");
    digits.remove(zeros);
    return digits.isEmpty() ? "0" : digits;
}

QString counterFormatOf(qsizetype width)
{
    return '%' + QString::number(width).rightJustified(2, '0') + 'd';
}

QStringList counterFormats()
{
    QStringList formats;
    for (int width = 1; width <= widestListedCounter; ++width)
        formats << counterFormatOf(width);
    return formats;
}

QStringList imageTimes()
{
    return {"Disabled", "0.5 seconds", "1 second", "2 seconds", "3 seconds", "4 seconds", "5 seconds"};
}

QStringList movieLengths()
{
    return imageTimes() + QStringList{"10 seconds", "20 seconds", "30 seconds", "60 seconds"};
}

QString proposedMovieName(const QString& firstImage)
{
    const QFileInfo image(firstImage);
    return image.fileName().contains('.') ? image.completeBaseName() + "-movie" : image.fileName();
}

QString unnumberedFirstImage(const QString& path)
{
    return QString("\"%1\" ends in no number: the name of the first image has to end in its number.")
        .arg(QFileInfo(path).fileName());
}

QComboBox* makeComboBox(const char* name, const QStringList& rows)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // It would complete a typed "6" to "60 seconds".
    box->setCompleter(nullptr);
    box->addItems(rows);
    return box;
}

QLineEdit* makeField(const char* name)
{
    auto* field = new QLineEdit;
    field->setObjectName(name);
    return field;
}

/// The panel keeps its size when the bar comes and goes.
QWidget* makeRoomFor(QWidget* bar)
{
    auto* room = new QWidget;
    room->setFixedHeight(32);
    auto* layout = new QVBoxLayout(room);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(bar);
    return room;
}

} // namespace

ContainerControlIMT::ContainerControlIMT(const Workspace& workspace, QWidget* parent)
    : PanelCard(parent),
      m_workspace(workspace),
      m_counterFormat(makeComboBox("ImageSourceCounterFormat", counterFormats())),
      m_start(makeField("ImageSourceStart")),
      m_end(makeField("ImageSourceEnd")),
      m_loop(new QCheckBox("Loop Images")),
      m_frameDuration(makeComboBox("ImageSourceFrameDuration", imageTimes())),
      m_length(makeComboBox("ImageSourceLength", movieLengths())),
      m_note(new QLabel),
      m_progress(new QProgressBar),
      m_create(new QPushButton("Create"))
{
    auto* close = new QPushButton("Close");
    m_create->setDefault(true);
    m_note->setObjectName("ImageSourceNote");
    m_note->setWordWrap(true);
    m_progress->setObjectName("ITMProgressBar");
    m_progress->setTextVisible(false);
    addChoices();
    arrange(makeRoomFor(m_progress), {close, m_create});
    setFocusProxy(m_start);
    setRunning(false);

    connect(close, &QPushButton::clicked, this, &ContainerControlIMT::finished);
    connect(m_create, &QPushButton::clicked, this, &ContainerControlIMT::askForMovieName);
    connect(&workspace.batch, &Batch::jobStateChanged, this, &ContainerControlIMT::showProgressOf);
    connect(&workspace.scheduler, &Scheduler::runEnded, this, [this](const RunEnd& end) {
        if (end.kind == RunKind::ImagesToMovie) {
            setRunning(false);
            emit finished();
        }
    });
}

void ContainerControlIMT::addChoices()
{
    form().addRow("Count format :", m_counterFormat);
    form().addRow("Start Image :", m_start);
    form().addRow("End Image :", m_end);
    form().addRow(QString(), m_loop);
    form().addRow("Image Time :", m_frameDuration);
    form().addRow("Movie Length :", m_length);
    form().addRow(QString(), m_note);
}

void ContainerControlIMT::initialise()
{
    const JobPtr first = m_workspace.batch.jobAt(0);
    const JobPtr last = m_workspace.batch.jobAt(1);
    m_firstImage = first;
    m_lastImage = last;

    // The first name tells the width: a counter without leading zeros has grown by the last.
    const QString stem = stemOf(first->sourcePath);
    const QString counter = counterOf(first->sourcePath);
    m_series = {.pathBeforeCounter = stem.chopped(counter.size()),
                .counterFormat = counter.isEmpty() ? QString() : counterFormatOf(counter.size()),
                .extension = first->sourcePath.mid(stem.size())};

    // A name without a number has no width to tell: the box then offers the narrowest, as it does at first.
    m_counterFormat->setCurrentIndex(std::max(m_counterFormat->findText(m_series.counterFormat), 0));
    if (!m_series.counterFormat.isEmpty())
        m_counterFormat->setEditText(m_series.counterFormat);
    m_start->setText(withoutLeadingZeros(counter));
    m_end->setText(withoutLeadingZeros(counterOf(last->sourcePath)));
    showNote();
}

void ContainerControlIMT::showNote()
{
    const QString first = m_firstImage.lock()->sourcePath;
    const QString last = m_lastImage.lock()->sourcePath;
    const QString lastExtension = last.mid(stemOf(last).size());
    QString note;
    if (counterOf(first).isEmpty()) {
        note = unnumberedFirstImage(first);
    } else if (QString::compare(m_series.extension, lastExtension, Qt::CaseInsensitive) != 0) {
        // The series is read by the first image's pattern, so a name of another extension is never found.
        note = QString("Only the %1 images are taken, as the first one is: \"%2\" is left out.")
                   .arg(m_series.extension, QFileInfo(last).fileName());
    }
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void ContainerControlIMT::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel))
        emit finished();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_create->click();
    else
        PanelCard::keyPressEvent(event);
}

/// The toolbar stays usable beside the panel, so the jobs may have been removed or started since it opened.
bool ContainerControlIMT::canCreate() const
{
    const Batch& batch = m_workspace.batch;
    const JobPtr first = m_firstImage.lock();
    return batch.rowOf(first) == 0 && batch.rowOf(m_lastImage.lock()) > 0 && !first->IsConverting
           && first->status != JobStatus::Queued;
}

void ContainerControlIMT::askForMovieName()
{
    if (!canCreate())
        return;
    const JobPtr first = m_firstImage.lock();
    if (counterOf(first->sourcePath).isEmpty()) {
        showMessage(window(), {"The count format is not valid.", unnumberedFirstImage(first->sourcePath)});
        return;
    }

    // "1_000" would begin the movie at the first image, and "abc" at image 0. An empty field and a start below the
    // first image are no such texts: the range takes the images that are there.
    for (const auto& [field, what] : {std::pair{m_start, "start image"}, {m_end, "end image"}}) {
        if (!isTyped(typed::imageNumber, field->text())) {
            showMessage(window(), {QString("The %1 \"%2\" is no number of an image.").arg(what, field->text()),
                                   howToType(typed::imageNumber)});
            return;
        }
    }

    // An output never replaces a file: it takes the next free name.
    askWhereToSave(window(),
                   {.title = "Image to Movie",
                    .folder = desktopFolder(),
                    .proposal = proposedMovieName(first->sourcePath),
                    .extension = outputExtensionOf(*first),
                    .typedExtensions = knownFileExtensions()},
                   [this](const QString& path) { createMovie(path); });
}

void ContainerControlIMT::createMovie(const QString& chosenPath)
{
    if (!canCreate())
        return;

    const JobPtr job = m_firstImage.lock();
    ImagesRequest request = m_series;
    request.counterFormat = m_counterFormat->currentText().trimmed();
    // An empty start is the first image of the folder and an empty end its last, as one who clears the field expects;
    // where none is left there, those that the panel was opened on.
    ImagesRequest wholeFolder = request;
    wholeFolder.firstNumber = INT_MIN;
    wholeFolder.lastNumber = INT_MAX;
    const std::vector<qint64> inFolder = imageNumbers(wholeFolder);
    const auto numberIn = [&](const QLineEdit& field, const QString& ofName, bool isFirst) {
        if (const std::optional<double> number = typedNumberOf(typed::imageNumber, field.text()))
            return truncatedInt(*number);
        if (inFolder.empty())
            return truncatedInt(ofName.toDouble());
        return static_cast<int>(isFirst ? inFolder.front() : inFolder.back());
    };
    request.firstNumber = numberIn(*m_start, counterOf(job->sourcePath), true);
    request.lastNumber = numberIn(*m_end, counterOf(m_lastImage.lock()->sourcePath), false);
    request.loop = m_loop->isChecked();
    request.frameDuration = m_frameDuration->currentText();
    request.loopLength = m_length->currentText();

    job->outputFile = chosenPath;
    setRunning(true);
    m_workspace.scheduler.StartITMJob(request);
}

void ContainerControlIMT::setRunning(bool running)
{
    m_create->setEnabled(!running);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setVisible(running);
}

void ContainerControlIMT::showProgressOf(const JobPtr& job)
{
    if (!job->plan || job->plan->kind != RunKind::ImagesToMovie)
        return;

    // An endless loop expects no frames, and the bar then only shows that work goes on.
    m_progress->setMaximum(job->plan->expectedFrames);
    m_progress->setValue(std::min(truncatedInt(job->Encoding_Progress), m_progress->maximum()));
}

} // namespace tovicut
