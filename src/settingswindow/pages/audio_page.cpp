/*
 * Describes the page of one audio stream: its external file, source stream, codec, rate, bitrate,
 * channels and language, and below them settings that hold for the whole job. The rows are bound
 * to fields of the stream or the job, while the functions above the page supply menu rows, handle
 * the external file and find the sound that the job would write. An external file is stored at
 * once, but its streams and length follow only when the probe answers. The menus then judge their
 * rows against the job as it stands.
 */
#include "base/text.h"
#include "base/time_text.h"
#include "base/translations.h"
#include "commandline/streams/audio_encoder.h"
#include "commandline/streams/format_fit.h"
#include "media/input_file_types.h"
#include "media/probe.h"
#include "media/stream_line.h"
#include "model/stored_text.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/long_menus.h"
#include "settingswindow/pages/main_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using A = AudioObject;

// False for a stream that is passed through. The rows for rate, bitrate, channels, language, sync,
// normalisation and splitting are enabled by this one test.
bool isEncoded(const A& audio)
{
    return !sameText(audio.codec, Stored::PassThru);
}

/// What the line writes the page's sound in. "Original" leaves the rate and the channels to the source, and the
/// refusal of a stored bitrate holds the encoder to them: sixteen channels of Vorbis take 512 kbit/s, two take less.
WrittenSound writtenSoundOf(const Subject& subject)
{
    const std::vector<WrittenSound> written = askedPlan(subject).writtenSounds;
    // As an unsigned number a negative index becomes huge, so the one comparison below catches it
    // as well as an index past the end. Either gives an empty `WrittenSound`.
    const auto index = static_cast<std::size_t>(subject.index);
    return index < written.size() ? written[index] : WrittenSound{};
}

QStringList streamRows(const Subject& subject)
{
    const A& audio = subject;
    // Once a path is set, the external file's streams replace the job's own. Between the choice of
    // a file and the probe's answer, that list is empty.
    return streamsShownOf(audio.ExternalFile.isEmpty() ? subject.job.AudioStreams : audio.ExternalaudioStreams);
}

void addExternalFile(const Editor& editor, const QString& path)
{
    // The old file's streams and length must not outlive its path, and its stream number could lie
    // past the end of the new file's list. The path is stored before the probe starts, because the
    // answer is matched by it.
    editor.edit([&](A& audio) {
        audio.ExternalFile = path;
        audio.ExternalaudioStreams.clear();
        audio.ExternalSeconds = 0;
        audio.streamID = 0;
    });

    // By the time of the answer the stream may have another file, or another place in the job.
    ProbeMediaFile(
        editor.preferences().SelectedFFmpegBinary, path, editor.page(), [editor, path](const SourceInfo& found) {
            // This edit takes the whole job instead of the stream, since the stream is searched
            // for by path. It does nothing if the job or the editor's entry has gone by then.
            editor.edit([&](JobSettings& job) {
                for (A& audio : job.EncodeAudioStreamsObjects) {
                    // Every stream with this file gets the answer, not just the first. One that
                    // has been given another file in the meantime keeps what it has.
                    if (audio.ExternalFile != path)
                        continue;
                    // Where the probe gives no length for the streams, the file's play time serves
                    // as the length.
                    audio.ExternalaudioStreams = found.AudioStreams;
                    // A sound that DV or MXF holds the last picture beside is padded to its end.
                    audio.ExternalSeconds = found.StreamsSeconds > 0 ? found.StreamsSeconds : secondsOf(found.PlayTime);
                }
            });
        });
}

void removeExternalFile(const Subject& subject)
{
    // A reference into the job, so the changes below reach it without being written back.
    A& audio = subject;
    audio.ExternalFile.clear();
    audio.AudioExternalFileDisplay.clear();
    // Must follow the clearing of the path, since `streamRows` then counts the job's own streams.
    // With two of them, a chosen stream 3 goes back to 0, while stream 1 stays.
    if (audio.streamID >= streamRows(subject).size())
        audio.streamID = 0;
}

} // namespace

Page audioPage()
{
    return {
        sideBySide({
            fileChooser("Convert_AudioExternalFileDisplay", "PushButton4", "Add External File", &A::ExternalFile)
                .dialog("Select audio file.", AllInputFileTypes())
                .keepsNameIn(&A::AudioExternalFileDisplay)
                .handledBy(addExternalFile),
            button("PushButton7", "C", removeExternalFile).width(2),
        }),
        textField("Convert_Audioitoffset", "Time Offset (seconds)", &A::AudioItOffset)
            .reads(typed::offset)
            .width(7)
            .unavailableWhen([](const A& sound) {
                // The offset belongs to the external file, so the reason is given while none is
                // set.
                return sound.ExternalFile.isEmpty() ? "Only an external sound file is offset." : "";
            }),
        separator(),
        menu("Convert_AudioStream", "Stream", &A::streamID, streamRows),
        separator(),
        textMenu("Convert_AudioCodec", "Codec", &A::codec, catalogRows(&Menus::audioCodecs))
            .rowUnavailableWhen([](const Subject& subject, int row) {
                // A copy keeps the source's codec, which the container may not hold.
                A copied = subject;
                // The row's codec is put into a copy of the stream, so that asking about a row
                // leaves the job as it is.
                copied.codec = menusFor(subject.job).audioCodecs.value(row);
                // Rows that encode are not judged here. Only a copy is tested for whether it can
                // be held.
                if (!sameText(copied.codec, Stored::PassThru))
                    return QString();
                const auto refusal = unheldCopyOf(subject.job, copied, subject.ffmpeg);
                return refusal ? refusal->text : QString();
            }),
        // The sound that the line writes takes a whole build of the job, so each of these menus asks for it once and
        // not for each of its rows: the page shows again after every edit.
        textMenu("Convert_AudioSampleRate", "Samplerate", &A::sampelrate, catalogRows(&Menus::sampleRates))
            .enabledWhen(isEncoded)
            .rowsUnavailableWhen([](const Subject& subject) {
                // The outer function runs the costly part and the inner one answers for each row.
                // The rows and the written sound are captured by value, but the subject by
                // reference, so the inner function must not outlive it.
                return
                    [&subject, rows = menusFor(subject.job).sampleRates, written = writtenSoundOf(subject)](int row) {
                        return sampleRateRowUnfit(subject.job, subject, rows.value(row), subject.ffmpeg, written);
                    };
            }),
        textMenu("Convert_AudioBitrate", "Bitrate", &A::bitrate, catalogRows(&Menus::audioBitrates))
            .enabledWhen(isEncoded)
            .unavailableWhen([](const Subject& subject) {
                const A& sound = subject;
                // A sound saved to a file of its own does not go into the job's container, so that
                // container's name is not passed for it.
                return bitrateUnreachedBecause(sound.EncodeAudioSaveSeperate ? QString() : subject.job.EncodeContainer,
                                               soundDestinationOf(subject.job, sound, subject.ffmpeg).encoder);
            })
            .rowsUnavailableWhen([](const Subject& subject) {
                // The reason above concerns the whole menu, while these concern single rows.
                return
                    [&subject, rows = menusFor(subject.job).audioBitrates, written = writtenSoundOf(subject)](int row) {
                        return bitrateRowUnfit(subject.job, subject, rows.value(row), subject.ffmpeg, written);
                    };
            }),
        textMenu("Convert_AudioChannels", "Channels", &A::channels, catalogRows(&Menus::channels))
            .enabledWhen(isEncoded)
            .rowsUnavailableWhen([](const Subject& subject) {
                // As for the samplerate, the job is planned once here, before any row is asked
                // about.
                return [&subject, rows = menusFor(subject.job).channels, written = writtenSoundOf(subject)](int row) {
                    return channelsRowUnfit(subject.job, subject, rows.value(row), subject.ffmpeg, written);
                };
            }),
        textMenu("Convert_AudioLanguage", "Language", &A::language, languageRows()).enabledWhen(isEncoded),
        check("Convert_AudioSaveSeperate", "Save Audio to seperate file.", &A::EncodeAudioSaveSeperate).indented(),
        heading("General Audio Settings"),
        menu("Convert_AudioSync", "Audio Sync", &JobSettings::EncodeAudioSyncType,
             {Translations::Option_Disable, "Only on start", "Only on first timestamp", "Match every timestamp"})
            .enabledWhen(isEncoded)
            .rowUnavailableWhen([](const Subject&, int row) {
                // Rows count from 0, so this is the third one. It stays in the menu as
                // unavailable, since taking it out would turn "Match every timestamp" from row 3
                // into row 2.
                constexpr int onFirstTimestamp = 2;
                return row == onFirstTimestamp ? "The same as Disable: the sound keeps its first timestamp." : "";
            })
            .help("FFmpeg command: -async\n\nEnabling this can resolve audio sync issues."),
        check("Convert_AudioNormalisation", "Perform Audio Peak Normalisation.", &JobSettings::EncodeAudioNormalisation)
            .indented()
            .enabledWhen(isEncoded),
        check("Convert_AudioSplitChannels", "Split Audio Channels into seperate files.",
              &JobSettings::EncodeAudioSplitChannels)
            .indented()
            .enabledWhen(isEncoded)
            .help("Enable this for saving every audio channel into seperate files.\n\n"
                  "For example : A movie with 5.1 audio results in 1 video file, and 6 audio files "
                  "(left,mid,right,sideleft,sideright and sub."),
    };
}

} // namespace tovicut
