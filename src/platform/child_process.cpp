#include "platform/child_process.h"

#include "base/text.h"
#include "platform/pinned_inputs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovicut {
namespace {

using Ending = ProcessResult::Ending;

QProcessEnvironment environmentFor(const Command& command)
{
    auto environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : command.environment.asKeyValueRange())
        environment.insert(name, value);
    return environment;
}

QString crashText(const QString& program, int signal)
{
    const QString name = signal > 0 ? QString::fromLocal8Bit(::strsignal(signal)) : QString();
    return name.isEmpty()
               ? program + " was killed or has crashed."
               : QString("%1 was killed or has crashed, by signal %2 (%3).").arg(program).arg(signal).arg(name);
}

/// Runs in the child, between fork and exec.
void dieWithParent(pid_t parent)
{
    // Ctrl+C in a terminal reaches its whole process group, and how a child ends is for us to decide, as Stop does.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(EXIT_FAILURE);
    // A program that prints fast would otherwise wake us for every 64 KB, and wait for us each time.
    constexpr int pipeSize = 1 << 20;
    for (const int channel : {STDOUT_FILENO, STDERR_FILENO})
        ::fcntl(channel, F_SETPIPE_SZ, pipeSize);
}

/// A tenth of a processor's share beside a program of ordinary priority, but all of one that nobody else wants.
constexpr int yieldingNiceness = 10;

/// How often the inputs of an ffmpeg that has not yet told of them all are looked at. ffmpeg tells of a local file in
/// far less, so that the look is seldom made at all.
constexpr std::chrono::seconds inputWatchInterval(1);

QString noFileText(const QString& input, const QString& program)
{
    return QString("\"%1\" is no longer a file, and %2 was stopped: something that is no file, as a pipe, was put at "
                   "its name.")
        .arg(QDir::toNativeSeparators(input), QFileInfo(program).fileName());
}

/// Why the child is not started, where its sources cannot be read safely.
QString pinningProblem(const PinnedInputs& inputs, const QString& program)
{
    switch (inputs.problem()) {
    case PinnedInputs::Problem::None: return {};
    case PinnedInputs::Problem::NoFile: return noFileText(inputs.problemPath(), program);
    case PinnedInputs::Problem::TooManyPictures:
        return QString("Tovicut does not read the %1 pictures of \"%2\": it can hold at most %3 open at once, and "
                       "someone else could put another file at the name of one that is read later. Make the movie of "
                       "fewer pictures at a time, or of pictures in a folder that only you can change.")
            .arg(inputs.pictureCount())
            .arg(QDir::toNativeSeparators(inputs.problemPath()))
            .arg(inputs.mostHeld());
    case PinnedInputs::Problem::OthersLink: break;
    }
    return QString("Tovicut does not read \"%1\": someone else has put a link on the way to it.")
        .arg(QDir::toNativeSeparators(inputs.problemPath()));
}

/// Whether something that is no regular file, nor a link to one, has the name `path`.
bool isNoFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

} // namespace

ChildProcess::ChildProcess(Command command, QObject* parent)
    : QObject(parent), m_command(std::move(command)), m_process(std::make_unique<QProcess>())
{
    m_process->setProcessEnvironment(environmentFor(m_command));
    m_process->setWorkingDirectory(m_command.workingFolder);
    m_process->setChildProcessModifier([self = ::getpid(), input = m_command.inputDescriptor,
                                        output = m_command.outputDescriptor, inherited = &m_inherited] {
        dieWithParent(self);
        // Only this child keeps what it reads its sources through, not every child that starts while it is held.
        for (const int descriptor : *inherited)
            ::fcntl(descriptor, F_SETFD, 0);
        // A copy by dup2 stays open across exec, as the descriptor itself need not.
        if ((input >= 0 && ::dup2(input, STDIN_FILENO) < 0) || (output >= 0 && ::dup2(output, STDOUT_FILENO) < 0))
            ::_exit(EXIT_FAILURE);
    });
    if (m_command.outputIsData) {
        m_process->setReadChannel(QProcess::StandardError);
        connect(m_process.get(), &QProcess::readyReadStandardOutput, this, &ChildProcess::readData);
    } else {
        m_process->setProcessChannelMode(QProcess::MergedChannels);
    }

    connect(m_process.get(), &QProcess::readyRead, this, &ChildProcess::readText);
    connect(m_process.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        while (m_process->bytesAvailable() > 0)
            readText();
        if (!m_heldBack.isEmpty())
            take(m_pinned->named(std::exchange(m_heldBack, {})));
        if (m_command.outputIsData)
            readData();
        readSecondData();
        // After a crash, QProcess keeps the number of the signal in place of an exit status.
        if (!m_inputProblem.isEmpty())
            finish({.ending = Ending::Crashed,
                    .exitCode = SIGKILL,
                    .problem = m_inputProblem,
                    .stoppedBecause = m_inputProblem});
        else if (m_hasTooMuchData)
            finish({.ending = Ending::Crashed,
                    .exitCode = SIGKILL,
                    .problem = QString("%1 wrote more than %2 MB and was stopped.")
                                   .arg(m_command.program)
                                   .arg(largestData >> 20)});
        else if (status == QProcess::CrashExit)
            finish(
                {.ending = Ending::Crashed, .exitCode = exitCode, .problem = crashText(m_command.program, exitCode)});
        else
            finish({.exitCode = exitCode,
                    .data = std::exchange(m_data, {}),
                    .secondData = std::exchange(m_secondData, {})});
    });
    // Queued, because QProcess reports some of these failures from within start().
    const auto reportFailedStart = [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            finish({.ending = Ending::NotStarted,
                    .problem = QString("Could not start %1: %2").arg(m_command.program, m_process->errorString())});
        }
    };
    connect(m_process.get(), &QProcess::errorOccurred, this, reportFailedStart, Qt::QueuedConnection);

    m_killTimer.setSingleShot(true);
    connect(&m_killTimer, &QTimer::timeout, this, &ChildProcess::kill);
    m_inputWatch.setInterval(inputWatchInterval);
    connect(&m_inputWatch, &QTimer::timeout, this, &ChildProcess::lookAtInputs);
}

ChildProcess::~ChildProcess()
{
    m_process->disconnect(this);
    if (isRunning()) {
        kill();
        m_process->waitForFinished();
    }
    m_secondDataNotifier.reset();
    if (m_secondDataPipe >= 0)
        ::close(m_secondDataPipe);
}

void ChildProcess::start()
{
    // Each source is held as it is looked at now, and the child is handed what was held, by stand-ins.
    QStringList arguments = m_command.arguments;
    if (!m_command.inputs.isEmpty() || !m_command.laterInputs.isEmpty() || !m_command.filterInputs.isEmpty()) {
        m_pinned = std::make_unique<PinnedInputs>(m_command.inputs + m_command.laterInputs + m_command.filterInputs,
                                                  m_command.arguments);
        if (const QString problem = pinningProblem(*m_pinned, m_command.program); !problem.isEmpty()) {
            // Told as a child stopped for what was put at an input's name is, though none was started.
            QMetaObject::invokeMethod(
                this,
                [this, problem] {
                    finish({.ending = Ending::Crashed,
                            .exitCode = SIGKILL,
                            .problem = problem,
                            .stoppedBecause = problem});
                },
                Qt::QueuedConnection);
            return;
        }
        arguments = withStandIns(arguments, *m_pinned, m_command.filterInputs);
        m_inherited = m_pinned->descriptors();
    }
    // The window waits in start() until the child has begun its program. A child that lowered its own priority
    // before that kept the window waiting for as long as the busy machine made it wait, up to half a second at a time
    // while a thousand files were imported: `nice` begins at our priority, and lowers its own as it becomes the
    // program. A program that cannot be run is started as it is, so that its failure is told as any other start's.
    const int secondDataEnd = m_command.hasSecondData ? openSecondData(arguments) : -1;
    static const QString nice = "/usr/bin/nice";
    if (m_command.yieldsToOthers && QFileInfo(m_command.program).isExecutable() && QFileInfo(nice).isExecutable())
        m_process->start(nice,
                         QStringList{"-n", QString::number(yieldingNiceness), "--", m_command.program} + arguments);
    else
        m_process->start(m_command.program, arguments);
    // Only the child writes into the second pipe, so that its end is the end of the data.
    if (secondDataEnd >= 0) {
        std::erase(m_inherited, secondDataEnd);
        ::close(secondDataEnd);
    }
    if (!m_command.inputs.isEmpty() || !m_command.laterInputs.isEmpty())
        m_inputWatch.start();
}

int ChildProcess::openSecondData(QStringList& arguments)
{
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0)
        return -1; // The child is then told of a pipe that it cannot open, and says so.
    m_secondDataPipe = ends[0];
    ::fcntl(m_secondDataPipe, F_SETFL, ::fcntl(m_secondDataPipe, F_GETFL) | O_NONBLOCK);
    m_inherited.push_back(ends[1]);
    std::ranges::replace(arguments, QString(secondDataOutput), QString("pipe:%1").arg(ends[1]));
    m_secondDataNotifier = std::make_unique<QSocketNotifier>(m_secondDataPipe, QSocketNotifier::Read);
    connect(m_secondDataNotifier.get(), &QSocketNotifier::activated, this, &ChildProcess::readSecondData);
    return ends[1];
}

void ChildProcess::readSecondData()
{
    if (m_secondDataPipe < 0)
        return;
    constexpr qsizetype piece = 64 << 10;
    for (;;) {
        char bytes[piece];
        const ssize_t read = ::read(m_secondDataPipe, bytes, sizeof bytes);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0) {
            // At its end, or for as long as nothing more is written: a child that has ended has written all.
            if (read == 0 || errno != EAGAIN)
                m_secondDataNotifier->setEnabled(false);
            return;
        }
        if (m_hasTooMuchData)
            continue;
        if (m_secondData.size() + read > largestData) {
            m_hasTooMuchData = true;
            m_secondData.clear();
            kill();
            continue;
        }
        m_secondData.append(bytes, read);
    }
}

void ChildProcess::lookAtInputs()
{
    const bool hasToldAll = m_toldInputs >= m_command.arguments.count("-i");
    if (!isRunning() || (hasToldAll && m_command.laterInputs.isEmpty())) {
        m_inputWatch.stop();
        return;
    }
    for (const QString& input : (hasToldAll ? QStringList() : m_command.inputs) + m_command.laterInputs) {
        // What is held is read as it was looked at, whatever now has its name.
        if (!(m_pinned && m_pinned->holds(input)) && isNoFile(input)) {
            m_inputWatch.stop();
            m_inputProblem = noFileText(input, m_command.program);
            kill();
            return;
        }
    }
}

bool ChildProcess::isRunning() const
{
    return m_process->state() != QProcess::NotRunning;
}

qint64 ChildProcess::processId() const
{
    return m_process->processId();
}

void ChildProcess::write(const QByteArray& input)
{
    if (isRunning())
        m_process->write(input);
}

void ChildProcess::closeInput()
{
    m_process->closeWriteChannel();
}

void ChildProcess::pause()
{
    sendSignal(SIGSTOP);
}

void ChildProcess::resume()
{
    sendSignal(SIGCONT);
}

void ChildProcess::stop(const QByteArray& request, std::chrono::milliseconds patience)
{
    if (!isRunning() || m_killTimer.isActive())
        return;

    resume(); // A paused child would hear neither request.
    if (request.isEmpty())
        sendSignal(SIGTERM);
    else
        write(request);
    m_killTimer.start(patience);
}

void ChildProcess::kill()
{
    sendSignal(SIGKILL);
}

void ChildProcess::sendSignal(int number)
{
    // The id is 0 when there is no child, and a signal to 0 would reach our whole process group.
    if (const qint64 id = processId(); id > 0)
        ::kill(static_cast<pid_t>(id), number);
}

void ChildProcess::readText()
{
    // A program may write faster than the text can be shown, and the window waits while it is read: it is read in
    // slices, each in a turn of the event loop of its own.
    constexpr qint64 slice = 1 << 20;
    QString text = m_decoder(m_process->read(slice));
    if (m_process->bytesAvailable() > 0 && !std::exchange(m_readsSoon, true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_readsSoon = false;
                readText();
            },
            Qt::QueuedConnection);
    }
    if (m_pinned) {
        // A stand-in is named as its source only where it is whole: the start of one waits for the next read, however
        // long its line.
        text = m_pinned->named(std::exchange(m_heldBack, {}) + text);
        m_heldBack = m_pinned->partOfStandInAtEnd(text).toString();
        text.chop(m_heldBack.size());
    }
    take(std::move(text));
}

void ChildProcess::take(QString text)
{
    if (text.isEmpty())
        return;

    // The lines are views of `text`, but for the first, where it began in an earlier read.
    QString first;
    std::vector<QStringView> lines;
    bool endsInReturn = false; ///< The last of `lines` is one that the next overwrites
    // Where a line is cut, the text leaves out what the line does: `kept` is made only then.
    QString kept;
    qsizetype keptUpTo = 0;
    bool leavesOut = false;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEndIn(text, start);
        const qsizetype room = longestLine - m_unfinishedLine.size();
        const qsizetype taken = std::min(room, end - start);
        if (taken < end - start) {
            kept += QStringView(text).sliced(keptUpTo, start + taken - keptUpTo);
            if (!std::exchange(m_isCuttingLine, true))
                kept += u" [...]";
            keptUpTo = end;
            leavesOut = true;
        }
        const QStringView piece = QStringView(text).sliced(start, taken);
        if (end == text.size()) {
            m_unfinishedLine += piece;
            break;
        }
        m_isCuttingLine = false;
        QStringView line = piece;
        if (!m_unfinishedLine.isEmpty()) {
            first = std::exchange(m_unfinishedLine, {});
            first += piece;
            line = first;
        }
        if (line.isEmpty() && text[end] == '\n')
            endsInReturn = false;
        if (!line.isEmpty()) {
            // Only the last of the lines that overwrite one another tells anything.
            // A CR LF ends a line as an LF does.
            const bool overwrites = text[end] == '\r' && (end + 1 == text.size() || text[end + 1] != '\n');
            if (endsInReturn && overwrites)
                lines.pop_back();
            lines.push_back(line);
            endsInReturn = overwrites;
        }
        start = end + 1;
    }
    if (leavesOut)
        kept += QStringView(text).sliced(keptUpTo);
    if (const QString& shown = leavesOut ? kept : text; !shown.isEmpty())
        emit textReceived(shown);
    for (const QStringView line : lines) {
        // "[info] " is the level that "-v level+..." writes.
        if (m_inputWatch.isActive() && (line.startsWith(u"Input #") || line.startsWith(u"[info] Input #")))
            ++m_toldInputs;
        emit lineReceived(line);
    }
}

void ChildProcess::readData()
{
    const QByteArray more = m_process->readAllStandardOutput();
    if (m_hasTooMuchData)
        return;
    if (m_data.size() + more.size() > largestData) {
        m_hasTooMuchData = true;
        m_data.clear();
        kill();
        return;
    }
    m_data += more;
}

void ChildProcess::finish(const ProcessResult& result)
{
    m_killTimer.stop();
    m_inputWatch.stop();
    m_pinned.reset();
    if (!m_unfinishedLine.isEmpty()) {
        const QString last = std::exchange(m_unfinishedLine, {});
        emit lineReceived(last);
    }
    emit finished(result);
}

namespace {

/// The whole lines at the end of `text` that fit in `size`.
QStringView linesWithin(const QString& text, qsizetype size)
{
    if (text.size() <= size)
        return text;
    const QStringView end = QStringView(text).last(size);
    const auto lineEnd = std::find_if(end.begin(), end.end(), [](QChar c) { return c == '\n' || c == '\r'; });
    return lineEnd == end.end() ? QStringView() : end.sliced(lineEnd - end.begin() + 1);
}

/// A text that keeps its head and its tail within their bounds.
class BoundedText {
public:
    void add(const QString& more)
    {
        const qsizetype room = m_isCut ? 0 : keptHead - m_head.size();
        if (more.size() <= room) {
            m_head += more;
            return;
        }
        if (!m_isCut) {
            // The head ends at the end of a line, so that no half line follows it.
            m_head += more.first(room);
            const qsizetype lineEnd = std::max(m_head.lastIndexOf('\n'), m_head.lastIndexOf('\r'));
            m_tail = m_head.sliced(lineEnd + 1) + more.sliced(room);
            m_head.truncate(lineEnd + 1);
            m_isCut = true;
        } else {
            m_tail += more;
        }
        // Half of it goes at once, so that the text is moved seldom however fast it grows. The tail begins with a line.
        if (m_tail.size() > 2 * keptTail)
            m_tail = linesWithin(m_tail, keptTail).toString();
    }

    [[nodiscard]] QString text() const
    {
        return m_isCut ? m_head + "[...]\n" + linesWithin(m_tail, keptTail).toString() : m_head;
    }

private:
    QString m_head;
    QString m_tail;
    bool m_isCut = false;
};

} // namespace

QStringList ffmpegInputsOf(const QStringList& arguments)
{
    QStringList inputs;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-i")
            inputs << arguments[i + 1];
    }
    return inputs;
}

ChildProcess* runProgram(Command command, QObject* owner, ProgramCallback done)
{
    const bool closesInput = !command.keepsInputOpen;
    auto* child = new ChildProcess(std::move(command), owner);
    auto text = std::make_shared<BoundedText>();
    QObject::connect(child, &ChildProcess::textReceived, child, [text](const QString& more) { text->add(more); });
    // Queued, so that `done` is free to destroy the owner, and the child with it.
    const auto report = [child, text, done = std::move(done)](const ProcessResult& result) {
        child->deleteLater();
        done(result, text->text());
    };
    QObject::connect(child, &ChildProcess::finished, child, report, Qt::QueuedConnection);
    child->start();
    if (closesInput)
        child->closeInput();
    return child;
}

} // namespace tovicut
