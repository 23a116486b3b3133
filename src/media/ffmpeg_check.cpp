#include "media/ffmpeg_check.h"

#include "base/text.h"
#include "catalog/format_limits.h"
#include "platform/child_process.h"

#include <QRegularExpression>
#include <QTimer>

#include <array>
#include <memory>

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

constexpr auto notAnFFmpeg = "The found binary is not an FFmpeg binary";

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

using NameList = std::optional<QSet<QString>> FFmpegCapabilities::*;

struct Listing {
    const char* option;
    NameList list;
};

constexpr std::array listings{
    Listing{"-encoders", &FFmpegCapabilities::encoders},
    Listing{"-muxers", &FFmpegCapabilities::muxers},
    Listing{"-filters", &FFmpegCapabilities::filters},
};

/// The answers of an executable to the version, its lists and the encoders asked beside them, as they come.
struct CheckAnswers {
    bool hasStarted = false;
    QString versionText;
    std::array<std::optional<QString>, listings.size()> lists; ///< None for a list that could not be read
    QHash<QString, EncoderFormats> encoderFormats;
    std::size_t left = 0;
};

/// A usable executable's capabilities come from its version text and its lists.
FFmpegCheck checkOf(const QString& path, CheckAnswers& answers)
{
    // As in IsFFmpegBinary: a script that fails names itself, and its name holds "ffmpeg".
    FFmpegCheck check = answers.hasStarted ? judgeVersionText(answers.versionText.remove(path)) : notFound();
    if (check.capabilities.TooOld || check.text == notAnFFmpeg)
        return check;
    for (std::size_t i = 0; i < listings.size(); ++i) {
        if (answers.lists[i])
            check.capabilities.*listings[i].list = namesListedIn(*answers.lists[i]);
    }
    // What an encoder takes counts only for one that the list names.
    for (const auto& [name, formats] : answers.encoderFormats.asKeyValueRange()) {
        if (check.capabilities.hasEncoder(name))
            check.capabilities.encoderFormats.insert(name, formats);
    }
    check.encodersToAsk = unaskedEncoders(check.capabilities);
    return check;
}

} // namespace

void IsFFmpegBinary(const QString& path, QObject* owner, std::function<void(bool)> done)
{
    runProgram({.program = path}, owner, [path, done = std::move(done)](const ProcessResult&, QString text) {
        // The complaints of a loader or an interpreter hold the path, and so the very word that we look for.
        done(containsText(text.remove(path), "ffmpeg"));
    });
}

QStringList unaskedEncoders(const FFmpegCapabilities& capabilities)
{
    QStringList names;
    for (const QString& name : catalog::encodersOfFormats()) {
        if (capabilities.hasEncoder(name) && !capabilities.encoderFormats.contains(name))
            names << name;
    }
    return names;
}

void AskEncoderFormats(const QString& path, const QString& encoder, bool yieldsToOthers, QObject* owner,
                       std::function<void(const std::optional<EncoderFormats>&)> done)
{
    runProgram(
        {.program = path, .arguments = {"-hide_banner", "-h", "encoder=" + encoder}, .yieldsToOthers = yieldsToOthers},
        owner, [done = std::move(done)](const ProcessResult& result, const QString& text) {
            done(result.succeeded() ? std::optional(encoderFormatsIn(text)) : std::nullopt);
        });
}

void CheckFFmpegBinary(const QString& path, QObject* owner, std::function<void(const FFmpegCheck&)> done,
                       const QStringList& encoders)
{
    if (path.isEmpty()) {
        QTimer::singleShot(0, owner, [done = std::move(done)] { done({}); });
        return;
    }
    // The lists and the encoders are asked beside the version, whose answer decides whether they count: each start of
    // ffmpeg takes a while, and a first conversion waits for all of them.
    auto answers = std::make_shared<CheckAnswers>();
    answers->left = 1 + listings.size() + encoders.size();
    const auto answered = [path, answers, done = std::move(done)] {
        if (--answers->left == 0)
            done(checkOf(path, *answers));
    };
    runProgram({.program = path, .arguments = {"-version"}}, owner,
               [answers, answered](const ProcessResult& result, const QString& text) {
                   answers->hasStarted = result.started();
                   answers->versionText = text;
                   answered();
               });
    for (std::size_t i = 0; i < listings.size(); ++i) {
        runProgram({.program = path, .arguments = {"-hide_banner", listings[i].option}}, owner,
                   [answers, answered, i](const ProcessResult& result, const QString& text) {
                       if (result.succeeded())
                           answers->lists[i] = text;
                       answered();
                   });
    }
    for (const QString& encoder : encoders) {
        AskEncoderFormats(path, encoder, false, owner,
                          [answers, answered, encoder](const std::optional<EncoderFormats>& formats) {
                              if (formats)
                                  answers->encoderFormats.insert(encoder, *formats);
                              answered();
                          });
    }
}

FFmpegCheck judgeVersionText(const QString& text)
{
    if (!containsText(text, "ffmpeg"))
        return {.text = notAnFFmpeg};
    if (containsAnyOf(text, {"enable-mp3lame", "enable-x264"}))
        return {"This FFmpeg binary is too old and not supported by Tovicut.", {.TooOld = true}};
    if (containsText(text, "No such file"))
        return notFound();

    FFmpegCapabilities capabilities{.majorVersion = majorVersionIn(text)};
    for (const Library& library : libraries)
        capabilities.*library.flag = containsText(text, library.buildSwitch);
    return {text, capabilities};
}

std::optional<QSet<QString>> namesListedIn(const QString& text)
{
    // The names follow a legend of "X = meaning" lines, which the encoders and the muxers close with a row of dashes.
    static const QRegularExpression legend(R"(^\s*(\S+ = .*|-+)\s*$)");
    static const QRegularExpression row(R"(^\s*[A-Z.|]+d?\s+(\S+))");
    const QStringList lines = text.split('\n');
    qsizetype first = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (legend.match(lines[i]).hasMatch())
            first = i + 1;
    }
    if (first < 0)
        return std::nullopt;

    // ffmpeg takes a codec's name for its encoder: "speex" for "libspeex (codec speex)".
    static const QRegularExpression codec(R"(\(codec (\w+)\)\s*$)");
    QSet<QString> names;
    for (qsizetype i = first; i < lines.size(); ++i) {
        // A muxer may have several names: "sdl,sdl2".
        if (const auto match = row.match(lines[i]); match.hasMatch()) {
            for (const QString& name : match.captured(1).split(','))
                names.insert(name);
        }
        if (const auto match = codec.match(lines[i]); match.hasMatch())
            names.insert(match.captured(1));
    }
    return names;
}

int channelsOfLayout(const QString& layout)
{
    const QString name = layout.trimmed().toLower();
    static const QHash<QString, int> named{
        {"mono", 1},
        {"stereo", 2},
        {"downmix", 2},
        {"2.1", 3},
        {"3.0", 3},
        {"3.0(back)", 3},
        {"4.0", 4},
        {"quad", 4},
        {"quad(side)", 4},
        {"3.1", 4},
        {"5.0", 5},
        {"5.0(side)", 5},
        {"4.1", 5},
        {"5.1", 6},
        {"5.1(side)", 6},
        {"6.0", 6},
        {"6.0(front)", 6},
        {"hexagonal", 6},
        {"3.1.2", 6},
        {"6.1", 7},
        {"6.1(back)", 7},
        {"6.1(front)", 7},
        {"7.0", 7},
        {"7.0(front)", 7},
        {"7.1", 8},
        {"7.1(wide)", 8},
        {"7.1(wide-side)", 8},
        {"7.1(top)", 8},
        {"5.1.2", 8},
        {"octagonal", 8},
        {"cube", 8},
        {"5.1.4", 10},
        {"7.1.2", 10},
        {"7.1.4", 12},
        {"7.2.3", 12},
        {"9.1.4", 14},
        {"hexadecagonal", 16},
        {"22.2", 24},
    };
    static const QRegularExpression counted(R"(^(\d+) channels)");
    if (const auto match = counted.match(name); match.hasMatch())
        return match.captured(1).toInt();
    // A layout without a name, as its speakers: "FL+FR+TFL+TFR".
    if (name.contains('+'))
        return static_cast<int>(name.count('+')) + 1;
    return named.value(name);
}

EncoderFormats encoderFormatsIn(const QString& text)
{
    static const QRegularExpression line(
        R"(^\s*Supported (sample rates|channel layouts|pixel formats|framerates):(.*)$)",
        QRegularExpression::MultilineOption);
    // A layout's name may hold blanks, but then within its parentheses.
    static const QRegularExpression layout(R"(\d+ channels \([^)]*\)|\S+)");
    EncoderFormats formats;
    for (auto lines = line.globalMatch(text); lines.hasNext();) {
        const auto match = lines.next();
        const QString kind = match.captured(1);
        const QString values = match.captured(2);
        if (kind == "sample rates") {
            for (const QString& rate : values.split(' ', Qt::SkipEmptyParts))
                formats.sampleRates << rate.toInt();
        } else if (kind == "pixel formats") {
            formats.pixelFormats = values.split(' ', Qt::SkipEmptyParts);
        } else if (kind == "framerates") {
            // MPEG-1 lists its unofficial 15 twice.
            formats.frameRates = values.split(' ', Qt::SkipEmptyParts);
            formats.frameRates.removeDuplicates();
        } else {
            for (auto names = layout.globalMatch(values); names.hasNext();) {
                const QString name = names.next().captured();
                formats.channelLayouts << name;
                const int count = channelsOfLayout(name);
                if (count > 0 && !formats.channelCounts.contains(count))
                    formats.channelCounts << count;
            }
        }
    }
    return formats;
}

} // namespace tovicut
