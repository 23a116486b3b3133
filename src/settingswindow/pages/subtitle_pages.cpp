/*
 * Builds the two subtitle pages, one for subtitles written as a stream and one for subtitles burnt
 * into the picture. Each page is split between an external file and a stream of the source, and a
 * pair of radio rows sets two flags in the subtitle record. Rows that belong to one source then
 * test the external flag, never the embedded one, to tell whether they can be used.
 */
#include "base/text.h"
#include "base/translations.h"
#include "commandline/streams/burnt_subtitles.h"
#include "media/input_file_types.h"
#include "media/stream_line.h"
#include "model/stored_text.h"
#include "settingswindow/pages/long_menus.h"
#include "settingswindow/pages/main_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using S = SubtitleObject;

enum class Source { Embedded, External };

/// A record has a flag for each source. Only the external one is read, and a new record may have neither set.
struct SourceFlags {
    // Pointers to members, so the same radio code serves the soft and the burnt pair of flags.
    bool S::*external;
    bool S::*embedded;
};

Row sourceRadio(const QString& name, const QString& caption, SourceFlags flags, Source source)
{
    const bool external = source == Source::External;
    // With neither flag set, the external one reads false and the embedded radio shows as chosen.
    // Both lambdas copy what they need, as they outlive this call.
    return radio(
        name, caption, [=](const S& subtitle) { return subtitle.*flags.external == external; },
        [=](S& subtitle) {
            // Both flags are written together, so that a record edited here has exactly one of
            // them set.
            subtitle.*flags.external = external;
            subtitle.*flags.embedded = !external;
        });
}

Row subtitleFile(const QString& name, const QString& buttonName, QString S::*path)
{
    return fileChooser(name, buttonName, "Set Subtitle", path)
        .dialog("Select an .ass or .srt file.", subtitleFileTypes());
}

QStringList streamRows(const batchObject& job)
{
    return streamsShownOf(job.SubtitlesStreams);
}

QStringList noneAndStreamRows(const batchObject& job)
{
    // The extra row shifts the streams by one: 0 copies nothing, 1 is the first stream and 2 the
    // second. The burning menu uses streamRows() as it is, where 0 is already the first stream.
    return QStringList{Translations::Option_None} + streamRows(job);
}

QString unlessSoftFile(const S& subtitle)
{
    // Tests the flag and not the path, so the language can be chosen before a file is.
    return subtitle.SoftUseExternalFile ? "" : "Only an added subtitle file takes this; a copied stream keeps its own.";
}

QString unlessBurntFile(const S& subtitle)
{
    return subtitle.HardburningUseExternalFile ? "" : "Only an external subtitle file has a charset to tell.";
}

} // namespace

Page softSubtitlePage()
{
    constexpr SourceFlags flags{&S::SoftUseExternalFile, &S::SoftCopyEmbededSubtitleStream};
    return {
        sourceRadio("Convert_SubtitleCopyEmbendedSubtitleFile", "Copy Embeded Subtitle stream", flags,
                    Source::Embedded),
        menu("Convert_SubtitleStreams", "Copy Subtitle", &S::StreamCopy, noneAndStreamRows)
            .blankWhenUnknown()
            .unavailableWhen([](const S& subtitle) {
                return subtitle.SoftUseExternalFile ? "The added subtitle file is written in its place." : "";
            }),
        separator(),
        sourceRadio("Convert_SubtitleAddExternalSubtitleFile", "Add External Subtile File", flags, Source::External),
        subtitleFile("Convert_SubtitleExternalFile", "PushButton1", &S::ExternalSoftSubtitleFile),
        textMenu("Convert_SubtitleLanguage", "Subtitle Language", &S::StreamLangauge, languageRows())
            .unavailableWhen(unlessSoftFile),
        check("Convert_SubtitleFixDuration", "Fix Subtitle Duration", &S::FixDuration)
            .indented()
            .unavailableWhen([](const S& subtitle) {
                // A StreamCopy of 0 is the none row, so with no external file there is nothing to
                // fix. An external file counts whatever StreamCopy holds, because it is written in
                // the stream's place.
                const bool isWritten = subtitle.SoftUseExternalFile || subtitle.StreamCopy > 0;
                return isWritten ? "" : "Only a copied stream or an added file has durations to fix.";
            })
            .help("Fix subtitles durations.\n\n"
                  "Each subtitle waits for the next packet of the same stream, and is shortened so that the two do not "
                  "overlap. Some subtitle codecs, such as DVB subtitles, need this: their packets carry only a rough "
                  "duration and mark the end with an empty subtitle frame."),
    };
}

Page hardSubtitlePage()
{
    constexpr SourceFlags flags{&S::HardburningUseExternalFile, &S::HardburningUseEmbededStream};
    // The charset rows are numbered Auto 0, UTF-8 1 and UTF-16 2, and the check for row 2 relies
    // on that order.
    return {
        sourceRadio("Convert_HardburningUseExternalFile", "Use External Subtitle file", flags, Source::External),
        subtitleFile("Convert_HardburningSubtitleExternalFile", "PushButton2", &S::ExternalHardburningSubtitleFile),
        textMenu("Convert_SubtitleCharsetEncoding", "Charset Encoding :", &S::CharsetEncoding,
                 {Stored::Auto, "UTF-8", "UTF-16"})
            .unavailableWhen(unlessBurntFile)
            // libass reads the byte order mark of UTF-16 by itself, and refuses it as a named charset.
            .rowUnavailableWhen([](const Subject&, int row) { return row == 2 ? "Auto finds UTF-16 by itself." : ""; }),
        separator(),
        sourceRadio("Convert_HardburningUseEmbedded", "Use Embedded Subtitle stream", flags, Source::Embedded),
        menu("Convert_HardburningSubtitleStream", "Subtitle Stream :", &S::StreamHardBurnStreamID, streamRows)
            .blankWhenUnknown()
            .unavailableWhen([](const S& subtitle) {
                return subtitle.HardburningUseExternalFile ? "The external subtitle file is burnt in its place." : "";
            }),
        check("Convert_HardburningScaler", "Scale dvd_ and dvb_subtitles", &S::HardburningScaler)
            .indented()
            .unavailableWhen([](const Subject& subject) { return subtitleScalingUnusedBecause(subject.job, subject); }),
    };
}

} // namespace tovicut
