// Reads a media file back as a player does and prints what it holds, stream by stream, as JSON: the judge that the
// script sweeps hold their rows to.
//   build/bench/read_back FILE [--tones HZ,HZ,...] [--ffmpeg PATH]
// Exit status 1 where the file cannot be read at all, 2 on a wrong call.

#include "support/read_back.h"
#include "support/read_back_json.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace tovicut;

int main(int argc, char* argv[])
{
    const QCoreApplication application(argc, argv);
    const QStringList words = QCoreApplication::arguments().mid(1);
    if (words.isEmpty() || words.front() == "-h" || words.front() == "--help") {
        std::fputs("read_back FILE [--tones HZ,HZ,...] [--ffmpeg PATH]\n", stderr);
        return 2;
    }
    QList<double> tones;
    QString ffmpeg; // the one under test
    for (qsizetype n = 1; n + 1 < words.size(); ++n) {
        if (words[n] == "--tones") {
            for (const QString& tone : words[n + 1].split(',', Qt::SkipEmptyParts))
                tones << tone.toDouble();
        } else if (words[n] == "--ffmpeg") {
            ffmpeg = words[n + 1];
        }
    }
    // This is the reader that a second opinion would be asked of.
    qunsetenv("TOVICUT_READBACK");
    const ReadBack file = readBack(words.front(), tones, ffmpeg);
    const QByteArray text = readBackJson(words.front(), file);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return file.readable ? 0 : 1;
}
