#include "support/programs.h"

#include "base/command_words.h"
#include "base/numbers.h"
#include "base/text.h"
#include "platform/special_folders.h"
#include "support/scratch.h"

#include <QFileInfo>
#include <QProcess>

#include <stdexcept>

namespace tovicut {

QString testFFmpeg()
{
    static const QString path = qEnvironmentVariable("TOVICUT_TEST_FFMPEG", findProgram("ffmpeg"));
    return path;
}

int testFFmpegMajorVersion()
{
    static const int version = leadingInt(textBetween(runFFmpeg({"-version"}), "ffmpeg version ", "."));
    return version;
}

ProgramOutput runAndWait(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    const bool exited = process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit;
    return {exited ? process.exitCode() : -1, process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray runFFmpeg(const QStringList& arguments)
{
    const ProgramOutput output = runAndWait(testFFmpeg(), QStringList{"-v", "error", "-y"} + arguments);
    if (output.exitCode != 0)
        throw std::runtime_error(("ffmpeg " + joinWords(arguments) + '\n' + output.messages).toStdString());
    return output.data;
}

bool isProcessAlive(qint64 processId)
{
    // A process that has ended but has not been collected yet keeps its folder, without the link.
    return !QFileInfo(QString("/proc/%1/exe").arg(processId)).symLinkTarget().isEmpty();
}

QString ffmpegWithoutCounts()
{
    // The wrapper ends only once the filter has passed on all that ffmpeg said: a reader that is told that it has ended
    // has all that it will ever say.
    const QString path = makeFile("ffmpeg-without-counts",
                                  QString("#!/bin/bash\nexec 3>&1\n\"%1\" \"$@\" 2>&1 1>&3 3>&- | grep --line-buffered "
                                          "-v -E 'packets muxed|muxed \\(|bytes written|bytes read|frames decoded|"
                                          "samples decoded' >&2\nexit ${PIPESTATUS[0]}\n")
                                      .arg(testFFmpeg())
                                      .toUtf8());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

} // namespace tovicut
