// Every typed field of the settings window, of the trimming window and of the windows of image sequences, typed into
// the whole program on a display key by key, as a user types: xdotool clicks into the field, types the text and leaves
// it with Tab, and the X server hands the keys to the program. The fields come from the program's own pages, and each
// takes every class of what people type where a number is asked for. What a text means is the sweep's own table, never
// the program's reader. A text is read as meant (the job writes the plain ffmpeg line of the number that it means, or a
// file that is that line's to the packet, and the file reads back whole; an image sequence's field, where its run makes
// what the sweep reckons of that number), refused with its reason (the field stands in red and tells what to type, or
// the job is refused before the run), refused where the plain line of the number meant writes a whole file that the
// number reaches, noted (written as another, and the job says so), failed half-way, or changed without a word. The
// plain line is the sweep's: of the lines of two plain values typed, the number that they write apart, written as the
// sweep's table of units writes the number meant (kbit/s in bits, seconds as they are); a field whose plain value is
// written as no unit of its kind writes it is changed.
// Not part of the tests, since it needs a display and takes minutes; scripts/typing-sweep runs it under Xvfb:
// [TOVICUT_TEST_FFMPEG=PATH] build/bench/typing_sweep [SCREENSHOTS_FOLDER [--picture-only]] > ROWS.tsv

#include "typed_inputs.h"

#include "app/tovicut.h"
#include "base/command_words.h"
#include "base/numbers.h"
#include "catalog/choices.h"
#include "mainwindow/joblist/job_list.h"
#include "mainwindow/main_toolbar.h"
#include "mainwindow/main_window.h"
#include "mainwindow/settingslist/settings_list.h"
#include "mainwindow/status_line.h"
#include "media/ffmpeg_installation.h"
#include "model/stored_text.h"
#include "settingswindow/page_form.h"
#include "settingswindow/page_list.h"
#include "settingswindow/window_settings.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/message_boxes.h"
#include "support/programs.h"
#include "support/read_back.h"
#include "support/recording_desktop.h"
#include "support/scratch.h"
#include "support/testing.h"
#include "tools/error_log_window.h"
#include "tools/images_to_movie_panel.h"
#include "tools/movie_to_images_window.h"
#include "tools/range_frames.h"
#include "tools/trimming_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

using namespace tovicut;
using namespace std::chrono_literals;

namespace {

/// Runs xdotool with these commands, one after the other, as one user's hands.
void xdotool(const QStringList& commands)
{
    QProcess::execute("xdotool", commands);
}

/// Replaces the text of the field that has the focus and ends with `last`. xdotool types the rest of its arguments, so
/// each step is a run of its own; the server keeps their order. A keyboard has no key that types a tab or a newline
/// into a field, where Tab and Return leave it, nor one for digits of another script: such a text comes from a program
/// or another document, and is pasted.
void typeKeys(const QString& text, const QString& last)
{
    xdotool({"key", "--delay", "5", "ctrl+a", "BackSpace"});
    // A text of more than a line's worth is pasted too: no one types a hundred thousand digits.
    constexpr qsizetype typedAtMost = 80;
    const bool hasKeys = text.size() <= typedAtMost && std::ranges::all_of(text, [](QChar c) {
                             return c.unicode() >= 0x20 && c.unicode() < 0x7f;
                         });
    if (!text.isEmpty() && hasKeys)
        xdotool({"type", "--delay", "5", "--", text});
    else if (!text.isEmpty()) {
        QGuiApplication::clipboard()->setText(text);
        xdotool({"key", "ctrl+v"});
    }
    xdotool({"key", last});
}

QPoint middleOf(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

/// Sees each move of the pointer that reaches the program.
class PointerWatch : public QObject {
public:
    PointerWatch() { qApp->installEventFilter(this); }

    QPoint last;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        return QObject::eventFilter(watched, event);
    }
};

/// Waits until the program has taken every key that xdotool sent: the X server hands events over in their order, so
/// once a move of the pointer that came after them has arrived, so have they.
bool barrier(const QWidget& window)
{
    static PointerWatch watch;
    static int turn = 0;
    const QPoint at = window.mapToGlobal(QPoint(4 + (++turn % 2) * 3, 4));
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    return waitUntil([&] { return watch.last == at; }, 5s);
}

/// Keeps the job's first `length` ("00:00:02"), as the trimming window would write it.
void trimFromTheStart(JobSettings& job, const QString& length)
{
    job.EncodeTrimming = true;
    job.EncodeTrimmingStart = "00:00:00";
    job.EncodeTrimmingStartFrame = "0";
    job.EncodeTrimmingStop = length;
    job.EncodeTrimmingStopFrame = "0";
    job.EncodeTrimmingLength = length;
}

/// Brings the field's window to the front and clicks into the field, as a user would; tells whether it took the focus.
bool clickInto(QLineEdit& field)
{
    for (QWidget* parent = field.parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* scroller = qobject_cast<QScrollArea*>(parent))
            scroller->ensureWidgetVisible(&field);
    }
    QWidget* window = field.window();
    window->raise();
    window->activateWindow();
    std::ignore = waitUntil([&] { return window->isActiveWindow(); }, 3s);
    // A click sent together with the move fell now and then below the field, on the window's check box, as the window
    // came to the front: the pointer is moved and seen over the field before it clicks, as a user's hand is.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QPoint at = middleOf(field);
        // xdotool waits for a move that never comes where the pointer already rests there, for 15 s.
        if (QCursor::pos() != at)
            xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
        if (QCursor::pos() != at)
            continue;
        xdotool({"click", "1"});
        if (waitUntil([&] { return field.hasFocus(); }, 3s))
            return true;
    }
    return false;
}

/// Clicks into the field, replaces its text key by key and leaves it with Tab; a message that leaving opens is
/// answered with Return. Tells whether the keys arrived.
bool typeInto(QLineEdit& field, const QString& text)
{
    if (!clickInto(field))
        return false;
    typeKeys(text, "Tab");
    const bool left = waitUntil([&] { return !field.hasFocus() || QApplication::activeModalWidget(); }, 5s);
    while (QApplication::activeModalWidget()) {
        xdotool({"key", "Return"});
        std::ignore = waitUntil([] { return !QApplication::activeModalWidget(); }, 3s);
    }
    return left;
}

/// The tool tip that the field shows where the pointer rests on it.
QString toolTipOf(QLineEdit& field)
{
    QHelpEvent event(QEvent::ToolTip, field.rect().center(), middleOf(field));
    QToolTip::hideText();
    QApplication::sendEvent(&field, &event);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return shown;
}

/// The lines that write the output, without the names of the private folders, which each build makes anew.
QStringList linesOf(const RunPlan& plan)
{
    return {plan.encode_FFmpegCommandLinePass1, plan.encode_FFmpegCommandLinePass3, plan.encode_FFmpegCommandLine};
}

/// ffmpeg's picture of the movie at this moment, as wide as `width`.
QImage pictureAt(const QString& movie, double seconds, int width)
{
    const QString file = scratchPath("reference.png");
    runAndWait(testFFmpeg(), {"-hide_banner", "-y", "-ss", numberText(seconds), "-i", movie, "-vframes", "1", "-vf",
                              QString("scale=%1:ow/dar").arg(width), file});
    return QImage(file);
}

/// Whether two pictures show the same frame, by the mean of their pixels' differences on a small grid.
bool looksLike(const QImage& one, const QImage& other)
{
    if (one.isNull() || other.isNull())
        return false;
    const QImage a = one.scaled(16, 16).convertToFormat(QImage::Format_RGB32);
    const QImage b = other.scaled(16, 16).convertToFormat(QImage::Format_RGB32);
    long difference = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            difference += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return difference / 256 < 8;
}

/// The numbers in a word of a line, each with its place and what a "k" or an "M" after it multiplies it by.
struct WrittenNumber {
    qsizetype start = 0;
    qsizetype length = 0;
    double value = 0; ///< With its unit's factor
    QString unit;
};

std::vector<WrittenNumber> numbersIn(const QString& word)
{
    static const QRegularExpression number(R"((?<![\w.])(-?\d+(?:\.\d+)?)([kM]?)(?![\d.]))");
    std::vector<WrittenNumber> numbers;
    for (const auto& match : number.globalMatch(word)) {
        const double factor = match.captured(2) == "k" ? 1e3 : match.captured(2) == "M" ? 1e6 : 1;
        numbers.push_back(
            {match.capturedStart(), match.capturedLength(), match.captured(1).toDouble() * factor, match.captured(2)});
    }
    return numbers;
}

/// Where a field's number stands in its job's lines: the number of a word that two plain values of the field write
/// apart, and how it follows from the number meant; with the numbers that follow from it, as the buffer that a maximum
/// rate brings.
struct WrittenPlace {
    qsizetype word = -1; ///< Of the words of all the lines, a line's end among them
    std::size_t number = 0;
    QString unit;
    double factor = 1;
    double offset = 0;
    bool ownsFactor = true; ///< The factor is one of the sweep's table for the kind; else the two values alone tell it
    std::vector<WrittenPlace> follows; ///< Each in proportion to the field's, as the two values tell
};

QStringList wordsOf(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines)
        words << splitWords(line) << "\n";
    return words;
}

bool near(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

/// The place of the field's number in the lines that the plain values `a` and `b` give: the first number that a factor
/// of the kind's table writes of both, the others that change following it. Nothing where a word changes in more
/// than one of its numbers; a place that owns no factor where no number is written by one, as of a field whose plain
/// number reaches the line as another.
std::optional<WrittenPlace> placeOf(TypedKind kind, const QStringList& linesA, const QStringList& linesB, double a,
                                    double b)
{
    const QStringList wordsA = wordsOf(linesA);
    const QStringList wordsB = wordsOf(linesB);
    if (wordsA.size() != wordsB.size() || a == b)
        return std::nullopt;
    const std::vector<double> factors = writtenFactorsOf(kind);
    std::vector<WrittenPlace> changed;
    std::optional<std::size_t> owned;
    for (qsizetype i = 0; i < wordsA.size(); ++i) {
        if (wordsA[i] == wordsB[i])
            continue;
        const auto inA = numbersIn(wordsA[i]);
        const auto inB = numbersIn(wordsB[i]);
        if (inA.size() != inB.size())
            return std::nullopt;
        bool found = false;
        for (std::size_t n = 0; n < inA.size(); ++n) {
            if (wordsA[i].mid(inA[n].start, inA[n].length) == wordsB[i].mid(inB[n].start, inB[n].length))
                continue;
            if (std::exchange(found, true))
                return std::nullopt;
            WrittenPlace place{.word = i, .number = n, .unit = inA[n].unit};
            place.factor = (inB[n].value - inA[n].value) / (b - a);
            place.offset = inA[n].value - place.factor * a;
            // The number as written may carry a unit of its own, as a probe size of 0.4 is written 0.4M.
            const double unit = inA[n].unit == "k" ? 1e3 : inA[n].unit == "M" ? 1e6 : 1;
            const auto writes = [&](double f, double by) {
                return near(inA[n].value, a * f * by) && near(inB[n].value, b * f * by);
            };
            for (const double by : {1.0, unit}) {
                const auto factor = std::ranges::find_if(factors, [&](double f) { return writes(f, by); });
                if (factor != factors.end() && !owned) {
                    place.factor = *factor * by;
                    place.offset = 0;
                    owned = changed.size();
                }
            }
            changed.push_back(place);
        }
        if (!found)
            return std::nullopt;
    }
    if (changed.empty())
        return std::nullopt;
    // A size in MB has no factor of its own: its first number is its own, as the two values tell.
    const std::size_t first = owned.value_or(0);
    WrittenPlace place = changed[first];
    place.ownsFactor = owned || factors.empty();
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (i != first)
            place.follows.push_back(changed[i]);
    }
    return place;
}

/// The plain ffmpeg lines of the number `meant`: the lines of the plain value `a`, with the field's number written as
/// the kind's table writes `meant`, the numbers that follow it in their proportion, and nothing else of the program's.
QStringList plainLinesOf(const QStringList& linesA, const WrittenPlace& place, double meant)
{
    QStringList words = wordsOf(linesA);
    std::vector<const WrittenPlace*> places{&place};
    for (const WrittenPlace& each : place.follows)
        places.push_back(&each);
    for (const WrittenPlace* each : places) {
        QString& word = words[each->word];
        const WrittenNumber written = numbersIn(word)[each->number];
        const double value = meant * each->factor + each->offset;
        const double inUnit = written.unit == "k" ? value / 1e3 : written.unit == "M" ? value / 1e6 : value;
        word.replace(written.start, written.length, numberText(inUnit) + written.unit);
    }
    QStringList lines{QString()};
    QStringList line;
    for (const QString& each : words) {
        if (each != "\n") {
            line << each;
            continue;
        }
        lines.back() = joinWords(line);
        lines << QString();
        line.clear();
    }
    lines.removeLast();
    return lines;
}

/// The packets of every stream of a file, hashed: two files that a player plays alike to the bit.
QString packetsOf(const QString& file)
{
    const ProgramOutput hashed = runAndWait(testFFmpeg(), {"-hide_banner", "-v", "error", "-i", file, "-map", "0", "-c",
                                                           "copy", "-f", "streamhash", "-hash", "md5", "-"});
    return hashed.exitCode == 0 ? QString::fromUtf8(hashed.data) : QString();
}

/// The rows of a page, those of its groups among them.
void addRows(const std::vector<Row>& rows, std::vector<const Row*>& all)
{
    for (const Row& row : rows) {
        all.push_back(&row);
        if (const auto* group = std::get_if<RowKind::Group>(&row.kind))
            addRows(group->rows, all);
    }
}

/// What a typed field of a page reads, as its row says: its own rule, or a whole or plain number for a field that
/// holds one. Nothing for a field of free text.
std::optional<TypedRule> ruleOf(const Row& row)
{
    std::optional<TypedRule> rule;
    if (const auto* text = std::get_if<RowKind::Text>(&row.kind))
        rule = text->reads;
    if (const auto* combo = std::get_if<RowKind::Combo>(&row.kind))
        rule = combo->reads;
    if (!rule && row.field.is<int>())
        rule = TypedRule{.kind = TypedKind::Whole};
    if (!rule && row.field.is<double>())
        rule = TypedRule{.kind = TypedKind::Decimal};
    return rule;
}

/// The formats under which the fields are tried: each is tried under the first in which it is enabled.
struct Format {
    const char* container;
    const char* extension;
    const char* codec;
    bool atBitrate = false; ///< A bitrate of the user's in place of constant quality
};

const Format formats[] = {
    {"MPEG TS", ".ts", "H264"},
    {"MKV", ".mkv", "H265"},
    {"MOV", ".mov", "PRORES"},
    {"MP4", ".mp4", "H264", true},
};

class Sweep {
public:
    Sweep(QString screenshots, bool pictureOnly) : m_screenshots(std::move(screenshots)), m_pictureOnly(pictureOnly)
    {
        registerFFmpeg(m_preferences, testFFmpeg());
        m_preferences.OutputFolder = QFileInfo(scratchPath("out/x")).path();
        m_preferences.AutoCheckUpdate = false;
        m_preferences.mainWindowSize = {1100, 700};
        m_window.resize(m_preferences.mainWindowSize);
    }

    /// 1 where a row's outcome is wrong.
    int run()
    {
        m_app.start();
        m_window.activateWindow();
        std::ignore = waitUntil([&] { return m_window.isActiveWindow(); }, 10s);
        add(makeClip("source.mkv", {.seconds = 2, .size = "344x248", .rate = "25"}));
        m_external = makeClip("beep.wav", {.seconds = 1, .picture = ""});
        m_job = m_batch.jobAt(0);
        m_batch.select(m_job);
        m_original = m_job->settings();
        // TOVICUT_TYPING_SWEEP=trimming or =images tries the fields of the trimming window, or of the windows of image
        // sequences, alone.
        // =settings:PATTERN tries the fields of the settings window whose names the pattern finds, alone.
        const QString part = qEnvironmentVariable("TOVICUT_TYPING_SWEEP");
        if (part.startsWith("settings:")) {
            m_fieldPattern = QRegularExpression(part.mid(9));
            sweepSettingsWindow();
            return m_wrong == 0 ? 0 : 1;
        }
        if (!m_pictureOnly && part.isEmpty())
            sweepSettingsWindow();
        if (part != "images") {
            pictureOfARedField();
            sweepTrimmingWindow();
        }
        if (!m_pictureOnly && part != "trimming") {
            sweepMovieToImages();
            sweepImagesToMovie();
        }
        return m_wrong == 0 ? 0 : 1;
    }

private:
    void add(const QString& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&m_window, &enter);
        QDropEvent release({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&m_window, &release);
        std::ignore = waitUntil([&] { return m_batch.size() == 1 && !importing(); }, 60s);
    }

    bool importing() const { return m_window.statusLine().text().startsWith("Importing"); }

    /// Clicks the link of a row of the settings list, as the user opens its window.
    void openSetting(const QString& caption)
    {
        auto* settings = m_window.findChild<SettingsList*>();
        const QListWidgetItem* item = settings->findItems(' ' + caption, Qt::MatchStartsWith).value(0);
        if (!item)
            return;
        settings->scrollToItem(item);
        QTest::mouseClick(settings->viewport(), Qt::LeftButton, {},
                          settings->visualItemRect(item).topLeft() + QPoint(215, 25));
    }

    template <typename Window>
    Window* shown() const
    {
        for (Window* window : m_window.findChildren<Window*>()) {
            if (window->isVisible())
                return window;
        }
        return nullptr;
    }

    JobSettings startOf(const Format& format, const PageId& page)
    {
        JobSettings start = m_original;
        start.EncodeContainer = format.container;
        start.EncodeFileExtension = format.extension;
        static_cast<JobSettings&>(*m_job) = start;
        chooseVideoCodec(*m_job, format.codec);
        start = m_job->settings();
        start.EncodeFilterObjects.clear();
        // What enables the fields that wait for a choice: a size of the job's own, a timecode, a custom crop and pad,
        // and an external sound.
        if (const auto* kind = std::get_if<FilterKind>(&page)) {
            FilterObject filter = newFilter(*kind);
            filter.CropCustom = filter.PadCustom = true;
            start.EncodeFilterObjects = {filter};
        }
        if (start.EncodeVideoStreamsObjects && format.atBitrate) {
            start.EncodeVideoStreamsObjects->CRF = -1;
            start.EncodeVideoStreamsObjects->bitratePreset = 0;
            start.EncodeVideoStreamsObjects->bitrateManual = "800";
        }
        if (start.EncodeVideoStreamsObjects) {
            start.EncodeVideoStreamsObjects->resolution = Stored::Custom;
            start.EncodeVideoStreamsObjects->resolutionX = "320";
            start.EncodeVideoStreamsObjects->resolutionY = "240";
        }
        start.EncodeAdvancedObject.EncodeOption_WriteTimeCode = true;
        start.EncodeAdvancedObject.EncodeOption_GOPAutoSet = false;
        for (AudioObject& sound : start.EncodeAudioStreamsObjects) {
            sound.ExternalFile = m_external;
            sound.AudioExternalFileDisplay = "beep.wav";
        }
        return start;
    }

    SettingsEntry entryOf(const PageId& page) const
    {
        if (std::holds_alternative<AdvancedPage>(page))
            return {SettingsPage::Advanced};
        const auto* kind = std::get_if<FilterKind>(&page);
        return {kind ? SettingsPage::Filter : std::get<SettingsPage>(page), 0};
    }

    void openPage(WindowSettings& window, const PageId& page)
    {
        window.close();
        if (const auto* advanced = std::get_if<AdvancedPage>(&page))
            window.findChild<QComboBox*>("AdvancedPageSelector")->setCurrentIndex(static_cast<int>(*advanced));
        window.open(entryOf(page));
        std::ignore = waitUntil([&] { return window.isVisible(); }, 3s);
    }

    static QString nameOf(const QLineEdit& field)
    {
        return field.objectName().isEmpty() ? field.parent()->objectName() : field.objectName();
    }

    static std::vector<QLineEdit*> typedFieldsOf(const WindowSettings& window)
    {
        std::vector<QLineEdit*> fields;
        for (const PageForm* form : window.findChildren<PageForm*>()) {
            if (!form->isVisible())
                continue;
            for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
                if (field->isVisible() && field->isEnabled() && !field->isReadOnly())
                    fields.push_back(field);
            }
        }
        return fields;
    }

    /// The job's plan, as if no run had left its output yet: the name would go on to another.
    RunPlan freshPlan() const
    {
        QDir(m_preferences.OutputFolder).removeRecursively();
        QDir().mkpath(m_preferences.OutputFolder);
        return planOf(*m_job);
    }

    /// The plan's file read back as a player reads it; nothing where ffmpeg failed or wrote none.
    const std::optional<ReadBack>& readBackOf(const RunPlan& plan)
    {
        const QString line = plan.lines().join('\n');
        if (const auto found = m_runs.constFind(line); found != m_runs.constEnd())
            return *found;
        const Conversion conversion = runPlan(plan);
        std::optional<ReadBack> back;
        if (conversion.succeeded && QFile::exists(conversion.output)) {
            back = readBack(conversion.output);
            m_packets[line] = packetsOf(conversion.output);
        }
        return m_runs[line] = back;
    }

    /// The packets of the plan's file, hashed; empty where ffmpeg wrote none.
    QString packetsOfRun(const RunPlan& plan)
    {
        std::ignore = readBackOf(plan);
        return m_packets.value(plan.lines().join('\n'));
    }

    /// Whether ffmpeg wrote the job's file whole, judged by the file read back: every stream that the job as it was
    /// before the typing writes is there and decodes without a complaint that it lacks, for at least a third of its
    /// length there or of what the job says that it lasts now, as a trim or a sound's offset may shorten it, and sets
    /// in before the clip's end.
    bool ranWell(const RunPlan& plan, const std::optional<RunPlan>& before = std::nullopt)
    {
        const std::optional<ReadBack> back = readBackOf(plan);
        if (!back || !back->readable)
            return false;
        const std::optional<ReadBack> reference = before && !before->refusal ? readBackOf(*before) : std::nullopt;
        for (const QString kind : {"video", "audio"}) {
            const auto streams = back->ofKind(kind);
            const bool written =
                kind == "video" ? bool(m_job->EncodeVideoStreamsObjects) : !m_job->EncodeAudioStreamsObjects.empty();
            const auto meant = reference ? reference->ofKind(kind) : std::vector<const ReadStream*>();
            if ((written && streams.empty()) || streams.size() < meant.size())
                return false;
            for (std::size_t i = 0; i < streams.size(); ++i) {
                const ReadStream& stream = *streams[i];
                const bool hadErrors = i < meant.size() && meant[i]->errors > 0;
                double length = plan.expectedSeconds > 0 ? plan.expectedSeconds : 2;
                if (i < meant.size())
                    length = std::min(length, meant[i]->seconds);
                // A stream that sets in after the file's end, as a sound moved on past it, is never played.
                if ((stream.errors > 0 && !hadErrors) || stream.seconds < length / 3
                    || (kind == "video" && stream.frames == 0) || stream.start >= std::max(length, 2.0))
                    return false;
            }
        }
        return true;
    }

    /// The number that the subject's field holds, read as the line reads it.
    static std::optional<double> heldNumber(const Row& row, const TypedRule& rule, const Subject& subject)
    {
        const QVariant held = row.field.read(subject);
        if (row.field.is<QString>())
            return typedNumberOf(rule, held.toString());
        return held.toDouble();
    }

    void sweepSettingsWindow()
    {
        openSetting("Video");
        auto* window = shown<WindowSettings>();
        if (!window) {
            std::fprintf(stderr, "The settings window did not open.\n");
            return;
        }
        m_original = m_job->settings();
        std::set<QString> tried;
        for (const Format& format : formats) {
            for (const PageDefinition& page : allPages()) {
                const JobSettings start = startOf(format, page.id);
                static_cast<JobSettings&>(*m_job) = start;
                openPage(*window, page.id);
                const Page rows = page.rows();
                std::vector<const Row*> all;
                addRows(rows, all);
                QStringList names;
                for (QLineEdit* field : typedFieldsOf(*window)) {
                    if (!tried.contains(nameOf(*field)) && m_fieldPattern.match(nameOf(*field)).hasMatch())
                        names << nameOf(*field);
                }
                for (const QString& name : names) {
                    const auto row = std::ranges::find(all, name, &Row::name);
                    if (row == all.end())
                        continue;
                    const std::optional<TypedRule> rule = ruleOf(**row);
                    // A timecode and a drawn text's position are texts that the builder reads: each text is meant
                    // where the job holds it and the file is whole. Other free text takes no number.
                    const bool isPosition =
                        name == "Convert_FilterDrawTextPosX" || name == "Convert_FilterDrawTextPosY";
                    if (!rule && !isPosition)
                        continue;
                    tried.insert(name);
                    if (isPosition || rule->kind == TypedKind::Timecode)
                        sweepField(*window, page, format, start, **row, TypedRule{.kind = TypedKind::Tag},
                                   isPosition ? positionInputs() : timecodeInputs(),
                                   isPosition ? "position" : "timecode");
                    else
                        sweepField(*window, page, format, start, **row, *rule, inputsOf(*rule),
                                   tovicut::nameOf(rule->kind));
                }
            }
        }
        static_cast<JobSettings&>(*m_job) = m_original;
        window->close();
    }

    /// The job's row once a field of the settings window stands in red: it says why Start will refuse the job.
    void pictureOfARedField()
    {
        if (m_screenshots.isEmpty())
            return;
        openSetting("Video");
        auto* window = shown<WindowSettings>();
        if (!window)
            return;
        const PageId gop = AdvancedPage::GopAndTimestamps;
        static_cast<JobSettings&>(*m_job) = startOf(formats[0], gop);
        openPage(*window, gop);
        if (QLineEdit* field = fieldNamed(*window, "VideoGOPSize"); field && typeInto(*field, "1_000")) {
            const QString shown = field->text();
            // The window would cover the row: the picture is of the main window alone, as the user sees it once the
            // settings window is closed.
            window->close();
            std::ignore = waitUntil([&] { return !window->isVisible(); }, 3s);
            m_window.repaint();
            std::ignore = barrier(m_window);
            const QString file = m_screenshots + "/row-red-field-" + QString::number(testFFmpegMajorVersion()) + ".png";
            QProcess::execute("import", {"-window", QString::number(m_window.winId()), file});
            const RunPlan plan = freshPlan();
            print({"screenshot", "", "job row", "1_000", "", '"' + shown + '"', "picture",
                   (plan.refusal ? plan.refusal->text : QString("not refused")) + "; " + file, ""});
        }
        static_cast<JobSettings&>(*m_job) = m_original;
        m_batch.announceSettings(m_job);
        window->close();
    }

    QLineEdit* fieldNamed(const WindowSettings& window, const QString& name) const
    {
        for (QLineEdit* field : typedFieldsOf(window)) {
            if (nameOf(*field) == name)
                return field;
        }
        return nullptr;
    }

    static std::vector<Input> inputsOf(const TypedRule& rule)
    {
        if (rule.kind != TypedKind::Tag)
            return inputsFor(rule.kind,
                             std::clamp(typicalOf(rule.kind), std::max(rule.least, -1e12), std::min(rule.most, 1e12)));
        return {{"plain", "avc1", 0},
                {"spaces", " avc1 ", 0},
                {"short", "av1", std::nullopt},
                {"long", "toolong", std::nullopt},
                {"empty", "", std::nullopt, true}};
    }

    /// The job's plan once `text` has been typed into the row's field, as a plain number is typed; nothing where the
    /// keys did not arrive.
    const std::optional<RunPlan>& typedPlan(WindowSettings& window, const PageDefinition& page,
                                            const JobSettings& start, const Row& row, const QString& text)
    {
        const QString key = row.name + '\n' + text;
        if (const auto found = m_typedPlans.constFind(key); found != m_typedPlans.constEnd())
            return *found;
        static_cast<JobSettings&>(*m_job) = start;
        openPage(window, page.id);
        QLineEdit* field = fieldNamed(window, row.name);
        if (!field || !typeInto(*field, text))
            return m_typedPlans[key] = std::nullopt;
        return m_typedPlans[key] = freshPlan();
    }

    /// The lines of the job once `text` has been typed into the row's field, as a plain number is typed.
    QStringList typedLines(WindowSettings& window, const PageDefinition& page, const JobSettings& start, const Row& row,
                           const QString& text)
    {
        const std::optional<RunPlan>& plan = typedPlan(window, page, start, row, text);
        if (!plan)
            return {};
        return plan->refusal ? QStringList{"refused"} : linesOf(*plan);
    }

    /// What is typed where a timecode is asked for, on a picture of 25 frames a second: each text that is taken means
    /// itself.
    static std::vector<Input> timecodeInputs()
    {
        return {{"plain", "01:00:00:00", 0},
                {"spaces", " 01:00:00:00 ", 0},
                {"last frame", "00:00:00:24", 0},
                {"frames over", "00:00:00:25", std::nullopt},
                {"clock 99", "99:99:99:99", std::nullopt},
                {"dropped", "00:00:10;00", std::nullopt}, // Frames are dropped at 29.97 frames a second alone
                {"text", "abc", std::nullopt},
                {"empty", "", std::nullopt, true}};
    }

    /// A drawn text's position: pixels, or an expression of drawtext's own sizes.
    static std::vector<Input> positionInputs()
    {
        return {{"plain", "16", 0},
                {"fraction", "0.4", 0},
                {"negative", "-16", 0},
                {"expression", "(w-text_w)/2", 0},
                {"text", "abc", std::nullopt},
                {"underscore", "1_000", std::nullopt},
                {"exponent", "1e3", std::nullopt},
                {"nan", "nan", std::nullopt},
                {"2^31", "2147483648", std::nullopt},
                {"empty", "", std::nullopt, true}};
    }

    void sweepField(WindowSettings& window, const PageDefinition& page, const Format& format, const JobSettings& start,
                    const Row& row, const TypedRule& rule, const std::vector<Input>& inputs, const QString& kind)
    {
        static_cast<JobSettings&>(*m_job) = start;
        const RunPlan before = freshPlan();
        // Where the field's number stands in the line, from two plain values typed: each number that a text means is
        // held to the line of that number alone, written as the sweep's table writes it.
        std::optional<WrittenPlace> place;
        std::optional<RunPlan> plainA;
        double a = 0;
        if (rule.kind != TypedKind::Tag) {
            a = std::clamp(typicalOf(rule.kind), std::max(rule.least, -1e12), std::min(rule.most, 1e12));
            plainA = typedPlan(window, page, start, row, numberText(a));
            // A second value a step or two away, as a side that the encoder takes even alone comes out of 3 as 4.
            const double step = stepOf(rule.kind);
            for (const double b : {a + step, a + 2 * step, a - step}) {
                if (b > rule.most || b < rule.least || (place && place->ownsFactor))
                    continue;
                const std::optional<RunPlan> plainB = typedPlan(window, page, start, row, numberText(b));
                if (plainA && plainB && !plainA->refusal && !plainB->refusal)
                    place = placeOf(rule.kind, linesOf(*plainA), linesOf(*plainB), a, b);
            }
        }
        // The plan that writes the plain line of a number: the plan of the plain value, its lines those of the number.
        const auto plainPlanOf = [&](double meant) {
            RunPlan plain = *plainA;
            const QStringList lines = plainLinesOf(linesOf(*plainA), *place, meant);
            plain.encode_FFmpegCommandLinePass1 = lines.value(0);
            plain.encode_FFmpegCommandLinePass3 = lines.value(1);
            plain.encode_FFmpegCommandLine = lines.value(2);
            return plain;
        };
        // A number is one the field offers where it lies within its range, and a count, a size or a rate is none
        // below 0.
        const bool unsignedKind = rule.kind == TypedKind::Count || rule.kind == TypedKind::Side
                                  || rule.kind == TypedKind::Hertz || rule.kind == TypedKind::Kilobits
                                  || rule.kind == TypedKind::Megabytes;
        // A field of the job that holds an int holds no more.
        const double least = std::max(unsignedKind ? std::max(rule.least, 0.0) : rule.least,
                                      row.field.is<int>() ? double(INT_MIN) : -1e15);
        const double most = std::min(rule.most, row.field.is<int>() ? double(INT_MAX) : 1e15);
        const auto offered = [&](double meant) { return std::isfinite(meant) && meant >= least && meant <= most; };
        for (const Input& input : inputs) {
            static_cast<JobSettings&>(*m_job) = start;
            openPage(window, page.id);
            QLineEdit* field = fieldNamed(window, row.name);
            if (!field)
                continue;
            const bool arrived = typeInto(*field, input.text);
            field = fieldNamed(window, row.name);
            const QString shown = field ? field->text() : QString();
            const bool marked = field && field->property("untaken").toBool();
            const QString tip = marked ? toolTipOf(*field) : QString();
            const Subject subject{*m_job, entryOf(page.id).index};
            const RunPlan plan = freshPlan();
            QString outcome;
            QString detail;
            QStringList notes;
            for (const UserMessage& message : plan.messages)
                notes << message.text;
            // What the job says of the text in its notes, beyond what it said before: a value that it writes as
            // another and says so is noted.
            QStringList said;
            const QStringList saidBefore = before.StatusVideoNotes + before.StatusAudioNotes;
            for (const QString& note : plan.StatusVideoNotes + plan.StatusAudioNotes) {
                if (!saidBefore.contains(note))
                    said << note;
            }
            notes << said;
            std::optional<double> held;
            if (rule.kind == TypedKind::Tag)
                held = row.field.read(subject).toString().trimmed() == input.text.trimmed() ? std::optional(0.0)
                                                                                            : std::nullopt;
            else
                held = heldNumber(row, rule, subject);
            if (!arrived) {
                outcome = "untyped";
                detail = "the keys did not reach the field";
            } else if (marked || plan.refusal) {
                outcome = "refused";
                detail = marked ? "red: " + tip : QString();
                if (plan.refusal)
                    detail += (detail.isEmpty() ? "" : "; ") + plan.refusal->text + " " + plan.refusal->explanation;
                // A refusal is held to the plain line of the number that the text means, where that writes a whole
                // file that the number reaches: ffmpeg drops a sound's offset of 2^31 s, and writes the job's file.
                if (place && place->ownsFactor && input.meaning && offered(*input.meaning)
                    && ranWell(plainPlanOf(*input.meaning), before)
                    && packetsOfRun(plainPlanOf(*input.meaning)) != packetsOfRun(before)) {
                    outcome = "possible";
                    detail +=
                        "; the plain line writes it whole: " + plainPlanOf(*input.meaning).encode_FFmpegCommandLine;
                }
            } else if (!ranWell(plan, before)) {
                outcome = "failed";
                detail = plan.encode_FFmpegCommandLine;
            } else if (input.asAbsent) {
                outcome = "meant";
                detail = "held " + row.field.read(subject).toString();
            } else if (!input.meaning) {
                outcome = said.isEmpty() ? "changed" : "noted";
                detail = "held " + row.field.read(subject).toString() + ": " + plan.encode_FFmpegCommandLine;
            } else if (place && *input.meaning >= rule.leastAmount) {
                // The text means its number where the job writes the plain line of that number, or a file that is that
                // line's to the packet, as "1500.5k" is 1500500 bits.
                const RunPlan plain = plainPlanOf(*input.meaning);
                // A zero that the field shows as none, as a width of 0 that follows the source, means none; so does
                // one that writes what the field left empty writes, as a fade of no length.
                const bool zeroAsNone =
                    *input.meaning == 0
                    && ((!held && !marked) || linesOf(plan) == typedLines(window, page, start, row, QString()));
                bool same = zeroAsNone || (place->ownsFactor && wordsOf(linesOf(plan)) == wordsOf(linesOf(plain)));
                if (!same && place->ownsFactor)
                    same = ranWell(plain, before) && !packetsOfRun(plan).isEmpty()
                           && packetsOfRun(plan) == packetsOfRun(plain);
                outcome = same ? "meant" : said.isEmpty() ? "changed" : "noted";
                detail = "held " + row.field.read(subject).toString() + ", the plain line's "
                         + wordsOf(linesOf(plain)).value(place->word);
                if (!place->ownsFactor)
                    detail = QString("held %1: the plain %2 is written as %3")
                                 .arg(row.field.read(subject).toString(), numberText(a),
                                      wordsOf(linesOf(*plainA)).value(place->word));
                else if (!same)
                    detail += ": " + plan.encode_FFmpegCommandLine + " where the plain line is "
                              + plain.encode_FFmpegCommandLine;
            } else {
                // No two plain values write the field apart: the text means what the plain number means where the
                // line is that of the number typed plainly; the plain number itself must be held as it is.
                const bool heldAsTyped =
                    held && (rule.kind == TypedKind::Tag || std::abs(*held - *input.meaning) < 1e-9);
                const QString canonical =
                    rule.kind == TypedKind::Tag ? input.text.trimmed() : numberText(*input.meaning);
                // A zero that the field shows as none, as a target size of 0, means none.
                const bool zeroAsNone = *input.meaning == 0 && !held && !marked;
                const bool same = canonical == input.text
                                      ? heldAsTyped || zeroAsNone
                                      : linesOf(plan) == typedLines(window, page, start, row, canonical);
                outcome = same ? "meant" : said.isEmpty() ? "changed" : "noted";
                detail = "held " + row.field.read(subject).toString()
                         + (same ? QString() : ": " + plan.encode_FFmpegCommandLine);
            }
            m_wrong += isWrongOutcome(outcome) ? 1 : 0;
            print({row.name, kind, format.container, input.name, '"' + input.text + '"', '"' + shown + '"', outcome,
                   detail.left(300), notes.join(" ").left(300)});
        }
    }

    /// What a run of one of the windows of image sequences made: refused with its message, failed, or what it wrote.
    struct ToolRun {
        QString refusal;
        bool failed = false;
        QString made; ///< What a player finds in the output: the images' count and size, or the movie's length
    };

    /// Waits until the tool's run has ended, with its message or its output.
    ToolRun endOfToolRun(const std::function<bool()>& ended)
    {
        ToolRun run;
        std::ignore = waitUntil([&] { return ended() || shownMessageBox() || shown<WindowProtection>(); }, 120s);
        if (QMessageBox* box = shownMessageBox()) {
            run.refusal = box->text() + ' ' + box->informativeText();
            std::ignore = clickButton(box, "OK");
            std::ignore = waitUntil([] { return !shownMessageBox(); }, 5s);
            return run;
        }
        if (auto* log = shown<WindowProtection>()) {
            run.failed = true;
            log->close();
        }
        std::ignore = waitUntil(ended, 60s);
        return run;
    }

    /// What a run makes of the number meant, by the sweep's own reckoning: whether `made` is that.
    using Makes = std::function<bool(double meant, const QString& made)>;

    /// One field of a window of image sequences, typed key by key: a text is meant where the run makes what the number
    /// that it means makes by the sweep's own reckoning (or, for a field without one, what that number typed plainly
    /// makes), and the window shows what it read.
    void sweepToolField(const QString& name, TypedKind kind, double plain, const std::function<QLineEdit*()>& open,
                        const std::function<ToolRun()>& start, const Makes& makes = {})
    {
        QHash<QString, ToolRun> byText;
        const auto runWith = [&](const QString& text, QString* shown) {
            // The sheet is modal itself: nothing that leaving the field opens is to be answered here.
            QLineEdit* field = open();
            if (!field || !clickInto(*field))
                return std::optional<ToolRun>();
            typeKeys(text, "Tab");
            if (!waitUntil([&] { return !field->hasFocus(); }, 5s) || !barrier(*field->window()))
                return std::optional<ToolRun>();
            if (shown)
                *shown = field->text();
            return std::optional(start());
        };
        for (const Input& input : inputsFor(kind, plain)) {
            QString shown;
            const std::optional<ToolRun> run = runWith(input.text, &shown);
            QString outcome;
            QString detail;
            if (!run) {
                outcome = "untyped";
            } else if (!run->refusal.isEmpty()) {
                outcome = "refused";
                detail = run->refusal;
            } else if (run->failed || run->made.isEmpty()) {
                outcome = "failed";
                detail = run->made;
            } else if (shown != input.text) {
                // The sheet puts 1 in place of a text that does not begin with a number of at least 1, where it is
                // left, and runs with what it shows.
                outcome = "noted";
                detail = "shown " + shown + ": " + run->made;
            } else if (input.asAbsent || !input.meaning) {
                // An empty field is the window's own: none, or what it shows in its place.
                outcome = input.asAbsent ? "meant" : "changed";
                detail = run->made;
            } else if (*input.meaning == 0 && kind == TypedKind::Seconds) {
                // A time of none is none: what the field left empty makes. An image's number of 0 is a number.
                if (!byText.contains(QString()))
                    byText[QString()] = runWith(QString(), nullptr).value_or(ToolRun());
                const ToolRun& none = byText[QString()];
                outcome = none.refusal.isEmpty() && !none.failed && none.made == run->made ? "meant" : "changed";
                detail = run->made + (outcome == "meant" ? QString() : " where none makes " + none.made);
            } else if (makes) {
                outcome = makes(*input.meaning, run->made) ? "meant" : "changed";
                detail = run->made + (outcome == "meant" ? QString() : " for " + numberText(*input.meaning));
            } else {
                const QString canonical = numberText(*input.meaning);
                if (!byText.contains(canonical))
                    byText[canonical] =
                        canonical == input.text ? *run : runWith(canonical, nullptr).value_or(ToolRun());
                const ToolRun& meant = byText[canonical];
                outcome = meant.refusal.isEmpty() && !meant.failed && meant.made == run->made ? "meant" : "changed";
                detail = run->made + (outcome == "meant" ? QString() : " where " + canonical + " makes " + meant.made);
            }
            m_wrong += isWrongOutcome(outcome) ? 1 : 0;
            print({name, tovicut::nameOf(kind), "images", input.name, '"' + input.text + '"', '"' + shown + '"',
                   outcome, detail.left(300), ""});
        }
    }

    /// The sheet's fields, each under the choices that read it: the images' size and how many of them.
    void sweepMovieToImages()
    {
        static_cast<JobSettings&>(*m_job) = m_original;
        m_batch.announceSettings(m_job);
        m_batch.select(m_job);
        WindowMTI* sheet = nullptr;
        const auto chosen = [&](const char* resolution, const char* frames, const char* field) {
            return [=, this, &sheet]() -> QLineEdit* {
                QDir(m_preferences.OutputFolder).removeRecursively();
                QDir().mkpath(m_preferences.OutputFolder);
                if (!sheet) {
                    QTest::mouseClick(m_window.toolbar().button(ToolbarItem::MovieToImages), Qt::LeftButton);
                    std::ignore = waitUntil([&] { return (sheet = shown<WindowMTI>()) != nullptr; }, 10s);
                }
                if (!sheet)
                    return nullptr;
                sheet->findChild<QComboBox*>("imageResolution")->setCurrentText(resolution);
                sheet->findChild<QComboBox*>("imageFrames")->setCurrentText(frames);
                sheet->findChild<QLineEdit*>("imagesFramesSecs")->setText("2");
                return sheet->findChild<QLineEdit*>(field);
            };
        };
        const auto extract = [&] {
            const QPointer<WindowMTI> running = sheet;
            std::ignore = clickButton(sheet, "Extract");
            ToolRun run = endOfToolRun([&] { return !running || running->isHidden(); });
            // The end of a run hides the sheet with its choices: each row opens it anew, as after Close.
            if (running) {
                running->reject();
                std::ignore = waitUntil([&] { return !running; }, 10s);
            }
            sheet = nullptr;
            const QStringList images = QDir(m_preferences.OutputFolder).entryList(QDir::Files, QDir::Name);
            if (run.refusal.isEmpty() && !images.isEmpty()) {
                const QImage first(QDir(m_preferences.OutputFolder).filePath(images.first()));
                run.made = QString("%1 images of %2x%3, the first %4")
                               .arg(images.size())
                               .arg(first.width())
                               .arg(first.height())
                               .arg(images.first());
            }
            return run;
        };
        // "N images of WxH, the first NAME"
        static const QRegularExpression images(R"(^(\d+) images of (\d+)x(\d+))");
        const auto imagesOf = [](int part) {
            return [part](double meant, const QString& made) {
                const QRegularExpressionMatch match = images.match(made);
                return match.hasMatch() && match.captured(part).toDouble() == meant;
            };
        };
        sweepToolField("imagesWidth", TypedKind::Side, 160, chosen("320x240", "x Frames", "imagesWidth"), extract,
                       imagesOf(2));
        sweepToolField("imagesHeight", TypedKind::Side, 120, chosen("320x240", "x Frames", "imagesHeight"), extract,
                       imagesOf(3));
        // The clip holds 50 frames: no more images can be taken of it.
        const Makes count = [](double meant, const QString& made) {
            const QRegularExpressionMatch match = images.match(made);
            return match.hasMatch() && match.captured(1).toDouble() == std::min(meant, 50.0);
        };
        sweepToolField("imagesFramesSecs", TypedKind::Count, 3, chosen("Original", "x Frames", "imagesFramesSecs"),
                       extract, count);
        sweepToolField("imagesFramesSecs seconds", TypedKind::Seconds, 1.5,
                       chosen("Original", "Every x Seconds", "imagesFramesSecs"), extract);
        if (sheet) {
            std::ignore = clickButton(sheet, "Close");
            std::ignore = waitUntil([&] { return !shown<WindowMTI>(); }, 5s);
        }
    }

    /// The panel's fields, on a sequence of six pictures, each under the choices that read it: the range of the
    /// images, how long each shows, and how long a loop of them runs.
    void sweepImagesToMovie()
    {
        while (m_batch.size() > 0)
            m_batch.remove(m_batch.jobAt(0));
        QImage picture(32, 32, QImage::Format_RGB32);
        QStringList images;
        for (int number = 1; number <= 6; ++number) {
            images << scratchPath(QString("sequence/p%1.png").arg(number));
            picture.fill(QColor(40 * number, 0, 0));
            picture.save(images.last(), "PNG");
        }
        for (const QString& image : {images.first(), images.last()}) {
            const int before = m_batch.size();
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(image)});
            QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&m_window, &enter);
            QDropEvent release({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&m_window, &release);
            if (!waitUntil([&] { return m_batch.size() == before + 1 && !importing(); }, 60s))
                return;
        }
        ContainerControlIMT* panel = nullptr;
        int made = 0;
        const auto chosen = [&](bool loop, const char* field) {
            return [=, this, &panel]() -> QLineEdit* {
                QTest::mouseClick(m_window.toolbar().button(ToolbarItem::ImagesToMovie), Qt::LeftButton);
                if (!waitUntil([&] { return (panel = shown<ContainerControlIMT>()) != nullptr; }, 10s))
                    return nullptr;
                panel->findChild<QLineEdit*>("ImageSourceStart")->setText("1");
                panel->findChild<QLineEdit*>("ImageSourceEnd")->setText("6");
                panel->findChild<QComboBox*>("ImageSourceFrameDuration")->setEditText("1 second");
                panel->findChild<QComboBox*>("ImageSourceLength")->setEditText("3 seconds");
                panel->findChild<QCheckBox*>()->setChecked(loop);
                if (auto* box = panel->findChild<QComboBox*>(field))
                    return box->lineEdit();
                return panel->findChild<QLineEdit*>(field);
            };
        };
        const auto create = [&] {
            const QString movie = QDir(m_preferences.OutputFolder).filePath(QString("movie%1.mp4").arg(++made));
            std::ignore = clickButton(panel, "Create");
            if (waitUntil([&] { return shown<QFileDialog>() || shownMessageBox(); }, 10s)) {
                if (auto* dialog = shown<QFileDialog>()) {
                    dialog->findChild<QLineEdit*>()->setText(movie);
                    static_cast<QDialog*>(dialog)->accept();
                }
            }
            // A loop without a length runs until it is stopped, as Convert stops it. No other row lasts that long.
            const auto ended = [&] { return !shown<ContainerControlIMT>(); };
            const bool endless =
                !waitUntil([&] { return ended() || shownMessageBox() || shown<WindowProtection>(); }, 20s);
            if (endless)
                QTest::mouseClick(m_window.toolbar().button(ToolbarItem::Convert), Qt::LeftButton);
            ToolRun run = endOfToolRun(ended);
            if (endless && run.refusal.isEmpty() && !run.failed)
                run.made = "runs until it is stopped";
            else if (run.refusal.isEmpty() && QFile::exists(movie)) {
                const ReadBack back = readBack(movie);
                const auto video = back.ofKind("video");
                if (back.readable && !video.empty() && video.front()->errors == 0)
                    run.made = QString("%1 s, %2 pictures")
                                   .arg(numberText(std::round(video.front()->seconds * 10) / 10))
                                   .arg(video.front()->distinct);
            }
            return run;
        };
        // "S s, N pictures", of the six images numbered 1 to 6, each shown a second unless the row says otherwise.
        static const QRegularExpression movie(R"(^([\d.]+) s, (\d+) pictures$)");
        const auto movieOf = [](const std::function<std::pair<double, int>(double)>& meantMovie) {
            return [meantMovie](double meant, const QString& made) {
                const QRegularExpressionMatch match = movie.match(made);
                const auto [seconds, pictures] = meantMovie(meant);
                return match.hasMatch() && std::abs(match.captured(1).toDouble() - seconds) < 0.15
                       && match.captured(2).toInt() == pictures;
            };
        };
        sweepToolField("ImageSourceStart", TypedKind::Whole, 2, chosen(false, "ImageSourceStart"), create,
                       movieOf([](double start) {
                           // The first image is number 1: a start before it takes them all.
                           const double from = std::max(start, 1.0);
                           return std::pair(7 - from, int(7 - from));
                       }));
        sweepToolField("ImageSourceEnd", TypedKind::Whole, 4, chosen(false, "ImageSourceEnd"), create,
                       movieOf([](double end) {
                           // An end before the start takes the start's image alone, and one past the last the last.
                           const double to = std::clamp(end, 1.0, 6.0);
                           return std::pair(to, int(to));
                       }));
        sweepToolField("ImageSourceFrameDuration", TypedKind::Seconds, 0.5, chosen(false, "ImageSourceFrameDuration"),
                       create, movieOf([](double each) { return std::pair(6 * each, 6); }));
        // A loop of the six images, each a second, for as long as the field says: a length of none runs until it is
        // stopped.
        const Makes loop =
            movieOf([](double length) { return std::pair(length, int(std::min(std::ceil(length), 6.0))); });
        sweepToolField("ImageSourceLength", TypedKind::Seconds, 2, chosen(true, "ImageSourceLength"), create,
                       [loop](double length, const QString& made) {
                           // The sweep stops a run that lasts more than 20 s.
                           return length >= 20 ? made == "runs until it is stopped" : loop(length, made);
                       });
    }

    /// The fields of the two times of the trimming window, and the picture of the case that the issue names.
    void sweepTrimmingWindow()
    {
        static_cast<JobSettings&>(*m_job) = m_original;
        trimFromTheStart(*m_job, "00:00:02");
        const JobSettings trimmed = m_job->settings();
        struct Typing {
            const char* entry;
            const char* field;
            QString text;
            QString meant; ///< What the job then holds, start and its fraction, or empty for a refusal
        };
        const std::vector<Typing> typings{
            {"TextFieldStartTime", "Seconds", "1", "00:00:01 0"},
            {"TextFieldStartTime", "Seconds", "01", "00:00:01 0"},
            {"TextFieldStartTime", "Seconds", "1.5", "00:00:01 5"},
            {"TextFieldStartTime", "Seconds", "1,5", ""},
            {"TextFieldStartTime", "Seconds", "abc", ""},
            {"TextFieldStartTime", "Seconds", "-1", ""},
            {"TextFieldStartTime", "Seconds", "99", ""}, // Beyond the clip's two seconds
            {"TextFieldStartTime", "Seconds", "123", ""},
            {"TextFieldStartTime", "Seconds", "", "00:00:00 0"},
            {"TextFieldStartTime", "Frames", "5", "00:00:00 5"},
            {"TextFieldStartTime", "Frames", "05", "00:00:00 05"},
            {"TextFieldStartTime", "Frames", "50", "00:00:00 50"},
            {"TextFieldStartTime", "Frames", "abc", ""},
            {"TextFieldStartTime", "Frames", "-5", ""},
            {"TextFieldStartTime", "Frames", "", "00:00:00 0"},
            {"TextFieldStartTime", "Minutes", "1", ""},
            {"TextFieldStartTime", "Minutes", "0:1", "00:00:01 0"},
            {"TextFieldStartTime", "Hours", "abc", ""},
            {"TextFieldStopTime", "Seconds", "1", "00:00:00 0"},
            {"TextFieldStopTime", "Frames", "5", "00:00:00 0"},
        };
        WindowTrimming* window = nullptr;
        for (const Typing& typing : typings) {
            // Each row begins in a window opened anew on the job's own range, as a user opens it, so that no row
            // depends on what the rows before it left: a field's text, the field that had the focus, a tool tip.
            window = openTrimmingAnew(trimmed);
            if (!window) {
                std::fprintf(stderr, "The trimming window did not open.\n");
                return;
            }
            auto* entry = window->findChild<QWidget*>(typing.entry);
            auto* field = entry->findChild<QLineEdit*>(typing.field);
            const QString atStart = timeOf(*window->findChild<QWidget*>("TextFieldStartTime")) + " to "
                                    + timeOf(*window->findChild<QWidget*>("TextFieldStopTime"));
            if (atStart != "00:00:00.0 to 00:00:02.0") {
                print({QString(typing.entry) + '.' + typing.field, "time", "trimming", typing.text,
                       '"' + typing.text + '"', '"' + timeOf(*entry) + '"', "untyped",
                       "the window opened on " + atStart + ", not on the job's range", ""});
                continue;
            }
            QString lost;
            const bool arrived = typeIntoTimeField(*field, typing.text, &lost);
            const QString shown = timeOf(*entry);
            const QString held = m_job->EncodeTrimmingStart + ' ' + m_job->EncodeTrimmingStartFrame;
            const QString range = m_job->EncodeTrimmingStart + '.' + m_job->EncodeTrimmingStartFrame + " to "
                                  + m_job->EncodeTrimmingStop + '.' + m_job->EncodeTrimmingStopFrame;
            const RunPlan plan = freshPlan();
            QString told;
            for (const QLineEdit* each : entry->findChildren<QLineEdit*>())
                told += each->property("refusal").toString();
            QString outcome;
            if (!arrived)
                outcome = "untyped";
            else if (plan.refusal || !told.isEmpty())
                outcome = "refused";
            else if (!ranWell(plan))
                outcome = "failed";
            else if (typing.meant.isEmpty())
                outcome = "changed"; // Taken as another time, or dropped, and nothing said why
            else
                outcome = held == typing.meant ? "meant" : "changed";
            m_wrong += isWrongOutcome(outcome) ? 1 : 0;
            print({QString(typing.entry) + '.' + typing.field, "time", "trimming", typing.text, '"' + typing.text + '"',
                   '"' + shown + '"', outcome,
                   "range " + range + (plan.refusal ? "; " + plan.refusal->text : "")
                       + (told.isEmpty() ? "" : "; " + told) + (lost.isEmpty() ? "" : "; " + lost),
                   ""});
        }

        // The picture of the start after "07" and "5", on a clip long enough for it.
        static_cast<JobSettings&>(*m_job) = trimmed;
        m_job->EncodeTrimmingStop = "00:00:10";
        m_batch.announceSettings(m_job);
        if (!m_screenshots.isEmpty()) {
            add2(makeClip("ten.mkv", {.seconds = 10, .size = "344x248", .rate = "25"}));
        }
        window->close();
    }

    void add2(const QString& path)
    {
        // The first clip lasts two seconds: a second job of ten seconds is trimmed at 7.5 s.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDropEvent release({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&m_window, &enter);
        QApplication::sendEvent(&m_window, &release);
        if (!waitUntil([&] { return m_batch.size() == 2 && !importing(); }, 60s))
            return;
        const JobPtr ten = m_batch.jobAt(1);
        trimFromTheStart(*ten, "00:00:10");
        m_batch.select(ten);
        m_batch.announceSettings(ten);
        openSetting("Trimming");
        auto* window = shown<WindowTrimming>();
        if (!window)
            return;
        auto* entry = window->findChild<QWidget*>("TextFieldStartTime");
        // The start picture follows each step of the time once ffmpeg has read it, and the end picture comes once.
        const auto* picture = window->findChild<FrameView*>("StartFrame");
        const auto* end = window->findChild<FrameView*>("EndFrame");
        const auto typeAndWait = [&](const char* field, const char* digits) {
            const qint64 before = picture->frame().cacheKey();
            std::ignore = typeIntoTimeField(*entry->findChild<QLineEdit*>(field), digits);
            std::ignore =
                waitUntil([&] { return !picture->frame().isNull() && picture->frame().cacheKey() != before; }, 20s);
        };
        // A start past the end shows in red with its reason, in place of a black picture.
        typeAndWait("Seconds", "10");
        std::ignore = typeIntoTimeField(*entry->findChild<QLineEdit*>("Frames"), "5");
        window->repaint();
        std::ignore = barrier(*window);
        const QString past = m_screenshots + "/trimming-10-5-" + QString::number(testFFmpegMajorVersion()) + ".png";
        QProcess::execute("import", {"-window", QString::number(window->winId()), past});
        print({"screenshot", "", "trimming", "10 5", "", '"' + timeOf(*entry) + '"', "picture",
               "range " + ten->EncodeTrimmingStart + '.' + ten->EncodeTrimmingStartFrame + " to "
                   + ten->EncodeTrimmingStop + '.' + ten->EncodeTrimmingStopFrame + "; "
                   + window->findChild<FrameView*>("StartFrame")->reason() + "; " + past,
               ""});
        typeAndWait("Seconds", "07");
        typeAndWait("Frames", "5");
        // A picture that was asked for before the last key may come after it: the start picture is the frame at
        // 7.5 s once it looks as ffmpeg's own picture of that moment does.
        const QImage seven = pictureAt(ten->sourcePath, 7.5, picture->frame().width());
        std::ignore = waitUntil([&] { return !end->frame().isNull() && looksLike(picture->frame(), seven); }, 30s);
        // The picture is taken of the screen, which holds what the window has painted.
        window->repaint();
        std::ignore = barrier(*window);
        const QString file = m_screenshots + "/trimming-07-5-" + QString::number(testFFmpegMajorVersion()) + ".png";
        QProcess::execute("import", {"-window", QString::number(window->winId()), file});
        print({"screenshot", "", "trimming", "07 5", "", '"' + timeOf(*entry) + '"', "picture",
               "range " + ten->EncodeTrimmingStart + '.' + ten->EncodeTrimmingStartFrame + "; " + file, ""});
    }

    static QString timeOf(const QWidget& entry)
    {
        const auto textOf = [&entry](const char* field) { return entry.findChild<QLineEdit*>(field)->text(); };
        return textOf("Hours") + ':' + textOf("Minutes") + ':' + textOf("Seconds") + '.' + textOf("Frames");
    }

    /// The same as `typeInto`, but a time's field is left with Return, as its digits are taken. Where the keys did not
    /// arrive, `lost` says at which step.
    static bool typeIntoTimeField(QLineEdit& field, const QString& text, QString* lost = nullptr)
    {
        if (!clickInto(field)) {
            if (lost)
                *lost = "the click gave the field no focus";
            return false;
        }
        typeKeys(text, "Return");
        if (barrier(*field.window()))
            return true;
        if (lost)
            *lost = "the keys were not all taken within 5 s";
        return false;
    }

    /// Closes the trimming window, puts the job's range back and opens the window on it from the settings list.
    WindowTrimming* openTrimmingAnew(const JobSettings& trimmed)
    {
        if (auto* open = shown<WindowTrimming>()) {
            open->close();
            std::ignore = waitUntil([&] { return !open->isVisible(); }, 3s);
        }
        QToolTip::hideText();
        static_cast<JobSettings&>(*m_job) = trimmed;
        m_batch.announceSettings(m_job);
        openSetting("Trimming");
        WindowTrimming* window = nullptr;
        if (!waitUntil([&] { return (window = shown<WindowTrimming>()) != nullptr; }, 5s))
            return nullptr;
        // What a field told stands until it next takes the focus: the record of a row before is no word of this one.
        for (QLineEdit* field : window->findChildren<QLineEdit*>())
            field->setProperty("refusal", QVariant());
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            box->setChecked(false);
        return window;
    }

    QString m_screenshots;
    bool m_pictureOnly;
    int m_wrong = 0; ///< rows whose outcome is wrong
    RecordingDesktop m_desktop;
    Tovicut m_app{m_desktop};
    Batch& m_batch = m_app.workspace().batch;
    Preferences& m_preferences = m_app.workspace().preferences;
    MainWindow& m_window = m_app.window();
    JobPtr m_job;
    JobSettings m_original;
    QString m_external;
    QHash<QString, std::optional<ReadBack>> m_runs;
    QHash<QString, QString> m_packets;
    QHash<QString, std::optional<RunPlan>> m_typedPlans;
    QRegularExpression m_fieldPattern{".*"};
};

} // namespace

int main(int argc, char* argv[])
{
    const ScratchHome home;
    const QApplication application(argc, argv);
    Sweep sweep(argc > 1 ? QString(argv[1]) : QString(), argc > 2 && QString(argv[2]) == "--picture-only");
    return sweep.run();
}
