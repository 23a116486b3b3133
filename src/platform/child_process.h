#pragma once

#include <QMap>
#include <QObject>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QSocketNotifier;

namespace tovicut {

class PinnedInputs;

struct Command {
    QString program; ///< An absolute path: see `findProgram`.
    QStringList arguments;
    QMap<QString, QString> environment; ///< Added to our own.
    QString workingFolder;
    bool outputIsData = false;   ///< Keeps standard output out of the text; it arrives in `ProcessResult::data`.
    bool yieldsToOthers = false; ///< Runs at a low priority, for work that must not slow down the conversions.
    bool keepsInputOpen = false; ///< For `runProgram`: the child reads what `write` gives it until `closeInput`.
    /// Open files that the child reads and writes in place of its standard input and output, where they are not -1:
    /// it is handed the files themselves, by no name that anyone could change. They need be open only until `start`.
    int inputDescriptor = -1;
    int outputDescriptor = -1;
    /// The files that the child, an ffmpeg, opens by name as its inputs (see `ffmpegInputsOf`). Others may put a link
    /// to a file of this user's, a pipe or a device at a name in a folder that they can write, or at the folder's name:
    /// each is held open as it is looked at when the child starts, and the child is handed it, in its arguments, by a
    /// stand-in of the same name that leads to what is held (see `PinnedInputs`). A source beyond someone else's link,
    /// or one that is no regular file, is not read: the child does not start, and `problem` says why. What the child
    /// tells names the files as they are given here. One that cannot be held, as a name that is not there yet, is
    /// looked at until ffmpeg has told of all its inputs, and the child is killed where it is no longer a regular file.
    QStringList inputs;
    /// The same for the files that it opens only as it reaches them, as the sources of a list that it joins, which is
    /// handed to it with each held source named by its stand-in.
    QStringList laterInputs;
    /// The same for the files that its filters open by name, as a picture to lay over or subtitles to burn, which are
    /// named in its graphs by their stand-ins.
    QStringList filterInputs;
    /// The child writes a second stream of data, beside its standard output, where an argument is `secondDataOutput`:
    /// that argument becomes "pipe:N" for a pipe of its own, as ffmpeg names an output there. What it writes arrives in
    /// `ProcessResult::secondData`, within `ChildProcess::largestData` too.
    bool hasSecondData = false;
};

/// The argument that names the pipe of a child's second stream of data: see `Command::hasSecondData`.
inline constexpr char secondDataOutput[] = "pipe:second";

/// What ffmpeg opens by name, of its arguments: what follows each -i. A filter's source, a pattern of pictures or a
/// pipe of ours names no file, and is never taken for something that is not one.
[[nodiscard]] QStringList ffmpegInputsOf(const QStringList& arguments);

struct ProcessResult {
    enum class Ending { Exited, Crashed, NotStarted };

    Ending ending = Ending::Exited;
    int exitCode = 0;       ///< The number of the signal, when it crashed
    QString problem;        ///< For the user: why the program did not start, or that it crashed.
    QString stoppedBecause; ///< For the user, where this program killed the child for a reason of its own: why
    QByteArray data;        ///< Standard output, where it is data: at most `ChildProcess::largestData` of it
    QByteArray secondData;  ///< What it wrote to its second pipe of data, where it had one

    [[nodiscard]] bool started() const { return ending != Ending::NotStarted; }
    [[nodiscard]] bool succeeded() const { return ending == Ending::Exited && exitCode == 0; }
};

/// One run of one program, without a shell. The child never outlives this object, nor the program if that is killed.
class ChildProcess : public QObject {
    Q_OBJECT

public:
    /// Longer than any line of ffmpeg's that tells something, its list of build options included.
    static constexpr qsizetype longestLine = 16 << 10;
    /// Far more than a picture or a list that a program writes as its data. A program that writes more is killed.
    static constexpr qsizetype largestData = 64 << 20;

    explicit ChildProcess(Command command, QObject* parent = nullptr);
    ~ChildProcess() override;

    /// `finished` follows exactly once, and never from within this call.
    void start();

    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] qint64 processId() const;

    void write(const QByteArray& input);
    void closeInput();

    void pause();
    void resume();

    /// Asks the child to end, by `request` on its input or else by SIGTERM, and kills it when `patience` has run out.
    void stop(const QByteArray& request = {}, std::chrono::milliseconds patience = std::chrono::seconds(5));
    void kill();

signals:
    /// Both output channels, as the text comes. A line longer than `longestLine` is cut there, and says so.
    void textReceived(const QString& text);
    /// The same text by lines, which CR or LF ends. Empty lines are left out, and so is a line that a CR ends where the
    /// next has come with it and ends so too: a terminal shows such a line only until the next overwrites it, as
    /// ffmpeg's progress, which may come many times faster than it can tell anything. A line is a view of the text
    /// that was read, valid during the call alone: a flood of lines costs no text of its own for each, and a receiver
    /// makes a QString only of what it keeps.
    void lineReceived(QStringView line);
    /// All output has been delivered by now. A receiver may `deleteLater` this object, but not delete it.
    void finished(const tovicut::ProcessResult& result);

private:
    void sendSignal(int number);
    void readText();
    void take(QString text);
    void readData();
    /// The end of the pipe that only the child writes, or -1.
    int openSecondData(QStringList& arguments);
    void readSecondData();
    void finish(const ProcessResult& result);
    void lookAtInputs();

    Command m_command;
    std::unique_ptr<QProcess> m_process;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_unfinishedLine;
    bool m_isCuttingLine = false;
    QByteArray m_data;
    int m_secondDataPipe = -1; ///< Where we read the second stream of data, without waiting
    std::unique_ptr<QSocketNotifier> m_secondDataNotifier;
    QByteArray m_secondData;
    bool m_hasTooMuchData = false;
    bool m_readsSoon = false;
    QTimer m_killTimer;
    qsizetype m_toldInputs = 0; ///< How many of its inputs ffmpeg has told of
    QTimer m_inputWatch;
    QString m_inputProblem; ///< Why the child was killed, where one of its inputs was no file
    std::unique_ptr<PinnedInputs> m_pinned;
    std::vector<int> m_inherited; ///< What the child keeps open across its exec
    QString m_heldBack;           ///< The start of a stand-in, named as its source once it is whole
};

using ProgramCallback = std::function<void(const ProcessResult& result, const QString& text)>;

/// What `runProgram` keeps of a program's text: the head, where a program answers what it is asked and ffmpeg tells
/// what it found, and the tail, where it tells how it ended. What lies between is left out, with a line that says so.
inline constexpr qsizetype keptHead = 1 << 20;
inline constexpr qsizetype keptTail = 256 << 10;

/// Runs a program that needs no input, unless `keepsInputOpen` says so, and hands its text to `done`, whole where it is
/// no longer than `keptHead` and `keptTail` together. A caller that reads more than that connects to `lineReceived` of
/// the returned object, before the event loop runs again. When `owner` is destroyed first, the child is killed and
/// `done` is not called. The returned object deletes itself at the end; hold it by QPointer.
ChildProcess* runProgram(Command command, QObject* owner, ProgramCallback done);

} // namespace tovicut
