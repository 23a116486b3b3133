#include "media/ffmpeg_check.h"

#include "base/text.h"
#include "platform/child_process.h"

#include <QRegularExpression>
#include <QTimer>

#include <array>

namespace tovicut {
namespace {

struct Library {
    const char* buildSwitch;
    bool FFmpegCapabilities::*flag;
};

constexpr std::array libraries{
    Library{"enable-libxvid", &FFmpegCapabilities::LibXvid},
    Library{"enable-libvorbis", &FFmpegCapabilities::LibVorbis},
    Library{"enable-libtheora", &FFmpegCapabilities::LibTheora},
    Library{"enable-libmp3lame", &FFmpegCapabilities::LibMp3Lame},
    Library{"enable-libvpx", &FFmpegCapabilities::LibVpx},
    Library{"enable-libfaac", &FFmpegCapabilities::LibFaac},
    Library{"enable-libvo-aacenc", &FFmpegCapabilities::LibVoAacEnc},
    Library{"enable-libfdk-aac", &FFmpegCapabilities::LibFdkAac},
    Library{"enable-libass", &FFmpegCapabilities::LibAss},
};

FFmpegCheck notFound()
{
    return {"No FFmpeg binary found.", {.TooOld = true}};
}

int majorVersionIn(const QString& text)
{
    static const QRegularExpression release(R"(ffmpeg version n?(\d+)\.)");
    if (const auto match = release.match(text); match.hasMatch())
        return match.captured(1).toInt();

    // A nightly build names no release, but libavcodec counts in step: 59 came with 5, and 61 with 7.
    constexpr int libraryLead = 54;
    static const QRegularExpression library(R"(libavcodec\s+(\d+)\.)");
    const auto match = library.match(text);
    return match.hasMatch() ? match.captured(1).toInt() - libraryLead : 0;
}

} // namespace

void IsFFmpegBinary(const QString& path, QObject* owner, std::function<void(bool)> done)
{
    runProgram({.program = path}, owner, [path, done = std::move(done)](const ProcessResult&, QString text) {
        // The complaints of a loader or an interpreter hold the path, and so the very word that we look for.
        done(containsText(text.remove(path), "ffmpeg"));
    });
}

void CheckFFmpegBinary(const QString& path, QObject* owner, std::function<void(const FFmpegCheck&)> done)
{
    if (path.isEmpty()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }
    runProgram({.program = path, .arguments = {"-version"}}, owner,
               [path, done = std::move(done)](const ProcessResult& result, QString text) {
                   // As in IsFFmpegBinary: a script that fails names itself, and its name holds "ffmpeg".
                   done(result.started() ? judgeVersionText(text.remove(path)) : notFound());
               });
}

FFmpegCheck judgeVersionText(const QString& text)
{
    if (!containsText(text, "ffmpeg"))
        return {.text = "The found binary is not an FFmpeg binary"};
    if (containsAnyOf(text, {"enable-mp3lame", "enable-x264"}))
        return {"This FFmpeg binary is too old and not supported by Tovicut.", {.TooOld = true}};
    if (containsText(text, "No such file"))
        return notFound();

    FFmpegCapabilities capabilities{.majorVersion = majorVersionIn(text)};
    for (const Library& library : libraries)
        capabilities.*library.flag = containsText(text, library.buildSwitch);
    return {text, capabilities};
}

} // namespace tovicut
