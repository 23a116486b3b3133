/*
 * Drives the main pages of the settings window and compares three things: what the controls show,
 * what the job's record holds, and what planOf or argumentsOf make of it. Picks, typing and drags
 * go through the controls and are checked in the record; other cases write the record first and
 * open the page afterwards, so that it shows the new values. Many tests switch between the
 * fixture's two jobs, job and other, to prove that a choice or a late answer stays with the job it
 * was made for. Tables of cases pair each greyed row or control with the exact text of its reason.
 */
#include "settings_fixture.h"

#include "catalog/choices.h"
#include "model/filter_kind.h"
#include "model/stored_text.h"
#include "support/clips.h"
#include "support/conversion.h"
#include "support/message_boxes.h"
#include "support/programs.h"

#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>

#include <tuple>

namespace tovicut {
namespace {

class MainPages : public SettingsFixture {
protected:
    GeneralObject& general() { return job->EncodeGeneralObject; }
    // Dereferences the job's optional video settings, so it must not be called once a test has
    // reset them. It returns the record itself, which lets a test write to it.
    VideoObject& video() { return *job->EncodeVideoStreamsObjects; }

    // Works on its own copy of the list and keeps the order of the names left in it, so the result
    // can be compared with the first few names of the list passed in.
    QStringList enabledAmong(QStringList names)
    {
        names.removeIf([this](const QString& name) { return !control(name).isEnabled(); });
        return names;
    }
};

TEST_F(MainPages, ATargetSizeEndsConstantQualityWithANoticeForEachJob)
{
    openPage(SettingsPage::General);
    // The second round shows that the notice belongs to the job: having closed it for one does not
    // silence it for the other.
    for (const JobPtr& each : {job, other}) {
        batch.select(each);
        pick("VideoFileSizePresets", "CD");
        EXPECT_EQ(shownMessage(), "Constant Quality (CRF) is now disabled.");
        ASSERT_TRUE(clickButton(shownMessageBox(), "OK"));
        EXPECT_EQ(each->EncodeGeneralObject.EncodeOption_TargetFileSize, "700");
        // A CRF of -1 means that constant quality is off.
        EXPECT_EQ(each->EncodeVideoStreamsObjects->CRF, -1);
    }

    // The job selected last already has its CRF at -1, so these picks end nothing, and the message
    // checked below stays empty.
    pick("VideoFileSizePresets", "DVD");
    EXPECT_EQ(shown("VideoFileSize"), "4700");
    pick("VideoFileSizePresets", "Same as original");
    EXPECT_EQ(shown("VideoFileSize"), "1536");
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(MainPages, TheSizePresetsFollowWhatIsTyped)
{
    openPage(SettingsPage::General);
    // While the field is being edited, a zero counts as a typed size and the preset reads Manual.
    // Leaving the field turns it into no size at all: the preset falls back to Disable, the field
    // empties, and the CRF keeps its 20.
    type("VideoFileSize", "0");
    EXPECT_EQ(shown("VideoFileSizePresets"), "Manual");
    leave("VideoFileSize");
    EXPECT_EQ(shown("VideoFileSizePresets"), "Disable");
    EXPECT_EQ(shown("VideoFileSize"), "");
    EXPECT_EQ(video().CRF, 20);

    type("VideoFileSize", "25");
    // The size is stored with each key, while the CRF gives way when the field is left.
    EXPECT_EQ(general().EncodeOption_TargetFileSize, "25");
    // The notice waits for the field to be left, or it would take the keys that follow the first.
    EXPECT_EQ(shownMessage(), "");
    leave("VideoFileSize");
    EXPECT_EQ(shownMessage(), "Constant Quality (CRF) is now disabled.");
    EXPECT_EQ(video().CRF, -1);
}

TEST_F(MainPages, SeveralPassesAskBeforeTheyEndConstantQuality)
{
    openPage(SettingsPage::General);
    pick("Convert_XPassEncodig", "2 Pass Encoding");
    EXPECT_EQ(shownMessage(), "2 pass encoding does not work when Constant Rate Factor is enabled.");
    // Cancel undoes the pick as well as closing the box: the menu returns to one pass and the CRF
    // is untouched.
    ASSERT_TRUE(clickButton(shownMessageBox(), "Cancel"));
    EXPECT_EQ(shown("Convert_XPassEncodig"), "1 Pass Encoding");
    EXPECT_EQ(video().CRF, 20);

    pick("Convert_XPassEncodig", "3 Pass Encoding");
    // Another job is selected while the question is still open. The answer must change the job
    // that was asked about, so the CRF of the other one is still 20 afterwards.
    batch.select(other);
    ASSERT_TRUE(clickButton(shownMessageBox(), "Disable CRF and use 3 pass encoding"));
    // The record counts from zero: 0 is one pass, 1 is two and 2 is three.
    EXPECT_EQ(general().EncodeOption_XPassEncoding, 2);
    EXPECT_EQ(video().CRF, -1);
    EXPECT_EQ(other->EncodeVideoStreamsObjects->CRF, 20);

    // Without video there is nothing to ask: the passes and the size are for the video alone.
    other->EncodeVideoStreamsObjects.reset();
    // The video settings were removed behind the page's back, so it is opened again to read the
    // job anew.
    openPage(SettingsPage::General);
    for (const char* name : {"Convert_XPassEncodig", "VideoFileSizePresets"}) {
        EXPECT_FALSE(control(name).isEnabled()) << name;
        EXPECT_EQ(control(name).toolTip(), "This job writes no video.") << name;
    }
}

TEST_F(MainPages, TurningConstantQualityOnUnderSeveralPassesAsksTheSame)
{
    // Two passes with the CRF off is a state that needs no question; the drag from off to 24 is
    // what brings the conflict.
    general().EncodeOption_XPassEncoding = 1;
    video().CRF = -1;
    openPage(SettingsPage::Video);
    drag("VideoCRF", 24);
    EXPECT_EQ(shownMessage(), "2 pass encoding does not work when Constant Rate Factor is enabled.");
    ASSERT_TRUE(clickButton(shownMessageBox(), "Use CRF and 1 pass encoding"));
    // Keeping the CRF takes the value just dragged to, and the passes drop to one, stored as 0.
    EXPECT_EQ(video().CRF, 24);
    EXPECT_EQ(general().EncodeOption_XPassEncoding, 0);

    general().EncodeOption_XPassEncoding = 2;
    video().CRF = -1;
    openPage(SettingsPage::Video);
    drag("VideoCRF", 30);
    ASSERT_TRUE(clickButton(shownMessageBox(), "Disable CRF and use 3 pass encoding"));
    // The opposite answer gives up the dragged 30: the record returns to -1, the slider reads Off,
    // and the three passes stay.
    EXPECT_EQ(video().CRF, -1);
    EXPECT_EQ(general().EncodeOption_XPassEncoding, 2);
    EXPECT_EQ(shown("VideoCRF"), "Off");

    // Moving a slider that is on already asks nothing more.
    general().EncodeOption_XPassEncoding = 0;
    openPage(SettingsPage::Video);
    drag("VideoCRF", 30);
    EXPECT_EQ(shownMessage(), "");
}

TEST_F(MainPages, ACodecWithoutConstantQualityAsksNothingOfSeveralPasses)
{
    // The stored CRF stays for a later change of codec, but MPEG-4 encodes at its bitrate in any case.
    chooseVideoCodec(*job, "MPEG4");
    video().CRF = 20;
    openPage(SettingsPage::General);
    pick("Convert_XPassEncodig", "2 Pass Encoding");
    EXPECT_EQ(shownMessage(), "");
    // With no question in the way the pick is stored at once, as 1 for two passes, and the CRF
    // beside it is left alone.
    EXPECT_EQ(general().EncodeOption_XPassEncoding, 1);
    EXPECT_EQ(video().CRF, 20);
}

TEST_F(MainPages, MenuRowsThatTheJobWouldBeRefusedForAreGreyedWithTheReason)
{
    // Each row names a job and the one menu row that must be greyed in it. The reason is compared
    // in full, and the same text must also come from the plan.
    const struct {
        const char* container;
        const char* extension;
        const char* videoCodec;
        const char* audioCodec; ///< Empty for a row of the video's codec menu
        const char* reason;
    } cases[] = {
        {"FLV", ".flv", "H264", "AC3", "FLV files cannot hold AC3 audio."},
        {"FLV", ".flv", "H264", "EAC3", "FLV files cannot hold EAC3 audio."},
        {"FLV", ".flv", "H264", "PCM_S24LE", "FLV files cannot hold PCM_S24LE audio."},
        {"FLV", ".flv", "H264", "DTS", "FLV files cannot hold DTS audio."},
        {"MPEG PS", ".ps", "MPEG2VIDEO", "AAC", "MPEG PS files cannot hold AAC audio."},
        {"MPEG PS", ".ps", "H264", "EAC3", "MPEG PS files cannot hold EAC3 audio."},
        {"MPEG PS", ".ps", "MPEG2VIDEO", "SMPTE 302M", "MPEG PS files cannot hold SMPTE 302M audio."},
        {"MXF", ".mxf", "MPEG2VIDEO", "AC3", "MXF files cannot hold AC3 audio."},
        // AVI stamps their frames as if each lasted many times as long: a second of sound spans a minute or more.
        {"AVI", ".avi", "H264", "EAC3", "AVI files cannot hold EAC3 audio."},
        {"AVI", ".avi", "H264", "DTS", "AVI files cannot hold DTS audio."},
        // RealMedia stamps every frame of it at the same time: a player hears its first frame alone.
        {"RealMedia", ".rm", "RV20", "RA_144", "RealMedia files cannot hold RA_144 audio."},
        {"OGG", ".ogg", "DIRAC", "", "OGG files cannot hold DIRAC video."},
        // No build of Debian's has libxavs.
        {"AVS", ".cavs", "AVS", "", "This FFmpeg cannot write AVS video."},
    };
    // Gives an empty text for an enabled row and the tooltip for a greyed one. If findText returns
    // -1 there is no item, and the fixed text makes an absent row fail rather than pass for an
    // enabled one.
    const auto reasonOfRow = [&](const QString& menu, const QString& row) {
        auto& popup = control<QComboBox>(menu);
        // A single row can be disabled through its item in a QStandardItemModel, so the state is
        // read there and not from the combo box.
        const auto* item = qobject_cast<const QStandardItemModel*>(popup.model())->item(popup.findText(row));
        if (!item)
            return QString("no such row");
        return item->isEnabled() ? QString() : item->toolTip();
    };
    job->VideoStreams = "Stream #0:0: Video: h264, yuv420p, 1280x720, 25 fps";
    for (const auto& [container, extension, videoCodec, audioCodec, reason] : cases) {
        job->EncodeContainer = container;
        job->EncodeFileExtension = extension;
        // For the two rows of the video menu the job holds PassThru while the page is looked at,
        // so the greyed row is a candidate and not the job's own codec. The codec itself is stored
        // further down, before the plan is made.
        chooseVideoCodec(*job,
                         QString(videoCodec) == "DIRAC" || QString(videoCodec) == "AVS" ? "PassThru" : videoCodec);
        // The empty audio codec of the last two cases sends the check to the video page and its
        // menu.
        const bool ofSound = *audioCodec != '\0';
        openPage(ofSound ? SettingsPage::Audio : SettingsPage::Video);
        EXPECT_EQ(reasonOfRow(ofSound ? "Convert_AudioCodec" : "Convert_VideoCodec", ofSound ? audioCodec : videoCodec),
                  reason)
            << container << ' ' << videoCodec << ' ' << audioCodec;

        // A stored choice is refused before the run, for the same reason.
        chooseVideoCodec(*job, videoCodec);
        if (ofSound)
            job->EncodeAudioStreamsObjects[0].codec = audioCodec;
        // A plan without a refusal would give an empty text and fail against the reason, so the
        // menu and the plan cannot drift apart unnoticed.
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal ? plan.refusal->text : QString(), reason) << container << ' ' << audioCodec;
    }
}

TEST_F(MainPages, ACopyOfSoundThatTheContainerCannotHoldIsGreyedWithTheReason)
{
    // An empty reason means that the copy is allowed: the row must be enabled and the plan must
    // stand.
    const struct {
        const char* container;
        const char* extension;
        const char* reason;
    } cases[] = {
        {"MPEG TS", ".ts", "MPEG TS files cannot hold the source's PCM_S16LE audio."},
        {"FLV", ".flv", "FLV files cannot hold the source's PCM_S16LE audio at 48000 Hz."},
        {"Matroska", ".mkv", ""},
    };
    // The rate in this line fits its format: 48000 samples of 16 bits in 2 channels make 1536
    // kb/s.
    job->AudioStreams = "Stream #0:1: Audio: pcm_s16le, 48000 Hz, stereo, s16, 1536 kb/s\n";
    // One sound and no filters leave the container as what differs from case to case.
    job->EncodeAudioStreamsObjects.resize(1);
    job->EncodeFilterObjects.clear();
    for (const auto& [container, extension, reason] : cases) {
        job->EncodeContainer = container;
        job->EncodeFileExtension = extension;
        // The job encodes while the menu is read, so PassThru is judged as a row that could be
        // chosen. It becomes the job's codec below, for the plan.
        job->EncodeAudioStreamsObjects[0].codec = "AAC";
        openPage(SettingsPage::Audio);
        auto& popup = control<QComboBox>("Convert_AudioCodec");
        const auto* item =
            qobject_cast<const QStandardItemModel*>(popup.model())->item(popup.findText(Stored::PassThru));
        // The next line dereferences the item, so a missing row must end the test here.
        ASSERT_TRUE(item) << container;
        EXPECT_EQ(item->isEnabled() ? QString() : item->toolTip(), reason) << container;

        job->EncodeAudioStreamsObjects[0].codec = Stored::PassThru;
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal ? plan.refusal->text : QString(), reason) << container;
    }

    // Beside a copied picture that is decoded ahead of its showing, AVI would play the first frame of a copy of FLAC
    // apart from the rest; ffmpeg 5 writes no such copy at all.
    job->AudioStreams = "Stream #0:1: Audio: flac, 48000 Hz, stereo, s16\n";
    // These fields are written directly, as if the source had been found to be such a file; no
    // file is opened for it.
    job->PictureDecodesAhead = true;
    job->EncodeContainer = "AVI";
    job->EncodeFileExtension = ".avi";
    chooseVideoCodec(*job, Stored::PassThru);
    job->EncodeAudioStreamsObjects[0].codec = "AAC";
    openPage(SettingsPage::Audio);
    auto& popup = control<QComboBox>("Convert_AudioCodec");
    const auto* item = qobject_cast<const QStandardItemModel*>(popup.model())->item(popup.findText(Stored::PassThru));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isEnabled());
    // The row is greyed with either ffmpeg, but the reason depends on its major version: from 7 on
    // it is the first frame, before that the container. Part of the text is enough for both.
    EXPECT_THAT(item->toolTip(),
                Holds(testFFmpegMajorVersion() >= 7 ? "would play the first frame of a copy of the source's FLAC audio"
                                                    : "AVI files cannot hold the source's FLAC audio"));
}

TEST_F(MainPages, ACopyOfAPictureThatTheContainerCannotHoldIsGreyedWithTheReason)
{
    // The source varies here as well as the container. Cases that leave out the two lengths get 0
    // for both, which gives no difference between picture and sound.
    const struct {
        const char* codec;
        const char* inputFormat;
        const char* container;
        const char* extension;
        const char* reason;
        double pictureSeconds = 0; ///< Of the source, beside its sound, by its index
        double streamsSeconds = 0;
    } cases[] = {
        {"THEORA", "ogg", "MP4", ".mp4", "MP4 files cannot hold the source's THEORA video."},
        {"THEORA", "ogg", "Matroska", ".mkv", ""},
        // A raw stream carries no times, which a transport stream needs; the same codec of an MP4 has them.
        {"H264", "h264", "MPEG TS", ".ts", "MPEG TS files cannot hold the source's H264 video."},
        {"H264", "mov,mp4,m4a,3gp,3g2,mj2", "MPEG TS", ".ts", ""},
        // RealMedia's own picture loses what its decoder needs of each frame, copied even into RealMedia.
        {"RV20", "rm", "RealMedia", ".rm", "RealMedia files cannot hold the source's RV20 video."},
        // FLV's reader finds nothing after a seek past the end of an H.264 picture.
        {"H264", "mov,mp4,m4a,3gp,3g2,mj2", "FLV", ".flv",
         "A player cannot seek past the end of a copied H264 picture in FLV, and the source's picture ends 9 s before "
         "its sound.",
         1, 10},
        {"H264", "mov,mp4,m4a,3gp,3g2,mj2", "FLV", ".flv", "", 10, 10},
    };
    job->EncodeFilterObjects.clear();
    job->EncodeSubtitleObjects.clear();
    // FLV holds one sound.
    job->EncodeAudioStreamsObjects.resize(1);
    for (const auto& [codec, inputFormat, container, extension, reason, pictureSeconds, streamsSeconds] : cases) {
        job->PictureSeconds = pictureSeconds;
        job->StreamsSeconds = streamsSeconds;
        // The source's codec is set twice, in lower case within the stream line, as ffmpeg prints
        // it, and as the job's own field below. The two must agree to describe one source.
        job->VideoStreams = QString("Stream #0:0: Video: %1, yuv420p, 1280x720, 25 fps").arg(QString(codec).toLower());
        job->VideoCodec = codec;
        job->InputFormat = inputFormat;
        job->EncodeContainer = container;
        job->EncodeFileExtension = extension;
        // Encoding to H264 while the menu is open keeps PassThru a mere candidate, even in the
        // cases whose source is H264 too.
        chooseVideoCodec(*job, "H264");
        openPage(SettingsPage::Video);
        auto& popup = control<QComboBox>("Convert_VideoCodec");
        const auto* item =
            qobject_cast<const QStandardItemModel*>(popup.model())->item(popup.findText(Stored::PassThru));
        ASSERT_TRUE(item) << container;
        EXPECT_EQ(item->isEnabled() ? QString() : item->toolTip(), reason) << codec << ' ' << container;

        chooseVideoCodec(*job, Stored::PassThru);
        // The stored copy must be refused in the same words as the menu's tooltip, or accepted
        // where the reason is empty.
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal ? plan.refusal->text : QString(), reason) << codec << ' ' << container;
    }
}

TEST_F(MainPages, TheAudioBitrateIsGreyedWhereItChangesNoPacket)
{
    // The last two cases share both codecs and differ in the container: in GXF the reason speaks
    // of the codec, in MXF of the container.
    const struct {
        const char* container;
        const char* videoCodec;
        const char* codec;
        const char* reason;
    } cases[] = {
        {"MOV", "H264", "AAC", ""},
        {"MOV", "H264", "PCM_S24LE", "PCM's bitrate follows from its sample rate and channels."},
        {"MOV", "PRORES", "ALAC", "ALAC is lossless, and takes no bitrate."},
        {"GXF", "MPEG2VIDEO", "PCM_S16LE", "PCM's bitrate follows from its sample rate and channels."},
        {"MXF", "MPEG2VIDEO", "PCM_S16LE", "MXF holds its sound as PCM, whose rate follows from its samples."},
    };
    for (const auto& [container, videoCodec, codec, reason] : cases) {
        job->EncodeContainer = container;
        chooseVideoCodec(*job, videoCodec);
        openPage(SettingsPage::Audio);
        // The codec is picked on the open page and not stored beforehand, so the bitrate control
        // has to follow the menu at once.
        pick("Convert_AudioCodec", codec);
        // An empty reason stands for an enabled control, which must then have no tooltip either.
        EXPECT_EQ(control("Convert_AudioBitrate").isEnabled(), *reason == '\0') << container << ' ' << codec;
        EXPECT_EQ(control("Convert_AudioBitrate").toolTip(), reason) << container << ' ' << codec;
    }
}

TEST_F(MainPages, TheAudioBitratesOfferedAreThoseThatTheSourcesChannelsTake)
{
    // libvorbis takes 512 kbit/s or more in sixteen channels at 48 kHz, and less in two: "Original" channels are the
    // source's, for the menu as for the refusal of the stored bitrate.
    const QString sixteen = "OGG takes 512 kbit/s at 48 kHz in 16 channels only.";
    // Sixteen channels leave 512kbit/s alone enabled among the four rows looked at, and two
    // channels grey just that one. The stored 192kbit/s is therefore refused in the first case and
    // accepted in the last.
    const struct {
        const char* layout;
        const char* stored;
        QString refusal;
        QStringList greyed;
    } cases[] = {
        {"hexadecagonal", "192kbit/s", sixteen, {"64kbit/s", "192kbit/s", "448kbit/s"}},
        {"hexadecagonal", "512kbit/s", "", {"64kbit/s", "192kbit/s", "448kbit/s"}},
        {"stereo", "192kbit/s", "", {"512kbit/s"}},
    };
    job->EncodeContainer = "OGG";
    job->EncodeFileExtension = ".ogg";
    // Without video, filters and subtitles the job is one sound, and no other part of it can cause
    // a refusal.
    job->EncodeVideoStreamsObjects.reset();
    job->EncodeFilterObjects.clear();
    job->EncodeSubtitleObjects.clear();
    job->EncodeAudioStreamsObjects.resize(1);
    // The reference is taken after the resize, which could have moved the elements, and stays
    // valid because the list is not resized again.
    AudioObject& sound = job->EncodeAudioStreamsObjects[0];
    // Assigning a whole new object also returns the fields not named here to their defaults; the
    // bitrate is filled in for each case.
    sound = {.codec = "OGG", .channels = Stored::Original, .sampelrate = "48000Hz"};
    for (const auto& [layout, stored, refusal, greyed] : cases) {
        SCOPED_TRACE(layout);
        // With the channels left at Original, the layout's name in this line is what tells the two
        // sources apart.
        job->AudioStreams = QString("Stream #0:0: Audio: pcm_s16le, 48000 Hz, %1, s16, 12288 kb/s\n").arg(layout);
        sound.bitrate = stored;
        const RunPlan plan = planOf(*job);
        EXPECT_EQ(plan.refusal ? plan.refusal->text : QString(), refusal);

        openPage(SettingsPage::Audio);
        auto& popup = control<QComboBox>("Convert_AudioBitrate");
        QStringList shownGreyed;
        // The rows are visited in the order in which the cases list them, since the two lists are
        // compared element by element.
        for (const QString& row : QStringList{"64kbit/s", "192kbit/s", "448kbit/s", "512kbit/s"}) {
            const auto* item = qobject_cast<const QStandardItemModel*>(popup.model())->item(popup.findText(row));
            ASSERT_TRUE(item) << row.toStdString();
            if (item->isEnabled())
                continue;
            shownGreyed << row;
            // The sixteen-channel sentence explains the low rates alone. The row greyed for stereo
            // is 512kbit/s, so its tooltip is not compared with it.
            if (layout == QString("hexadecagonal")) {
                EXPECT_EQ(item->toolTip(), sixteen);
            }
        }
        EXPECT_EQ(shownGreyed, greyed);
    }
}

TEST_F(MainPages, TheFourccSelectorFillsOrEmptiesItsField)
{
    openPage(SettingsPage::General);
    pick("VideofourccSelector", "DIVX");
    EXPECT_EQ(shown("VideoFOURCC"), "DIVX");
    // Manual clears the code that the selector filled in, in the record too, and leaves an empty
    // field to type into.
    pick("VideofourccSelector", "Manual");
    EXPECT_EQ(general().EncodeOption_FOURCC, "");
}

TEST_F(MainPages, AnotherCodecResetsTheAudioStreamShownLastAndTheSameCodecNothing)
{
    // Every sound starts as a copy, so a stream that no longer reads PassThru afterwards was reset
    // by the change of codec.
    for (AudioObject& audio : job->EncodeAudioStreamsObjects)
        audio.codec = "PassThru";
    // Opening this page is what makes a stream the one shown last. The checks below expect it to
    // be stream 1, with stream 0 left as it was.
    openPage(SettingsPage::Audio);
    EXPECT_FALSE(control("Convert_AudioSync").isEnabled());
    openPage(SettingsPage::Video);

    drag("VideoCRF", 33);
    // Picking the codec that the job already has must not count as a change, or the CRF of 33
    // would be lost.
    pick("Convert_VideoCodec", "H264");
    EXPECT_EQ(video().CRF, 33);

    pick("Convert_VideoCodec", "MPEG4");
    EXPECT_EQ(shown("VideoCRF"), "Off");
    EXPECT_EQ(job->EncodeAudioStreamsObjects[0].codec, "PassThru");
    EXPECT_NE(job->EncodeAudioStreamsObjects[1].codec, "PassThru");

    // No stream of this job has been shown.
    other->EncodeAudioStreamsObjects[0].codec = "PassThru";
    // The stream shown for the first job must not be carried over: here stream 0 is the one to be
    // reset.
    batch.select(other);
    pick("Convert_VideoCodec", "MPEG4");
    EXPECT_NE(other->EncodeAudioStreamsObjects[0].codec, "PassThru");
}

TEST_F(MainPages, TheVideoControlsAreOnOnlyWhereTheyCount)
{
    // The order matters: each step below enables one more control, so the expected result is the
    // first one, two, three or all four of these names.
    const QStringList names{"VideoFPS", "VideoResolutionX", "VideoBitRatePreset", "VideoBitrateManual"};
    // The page asks the job's build, which needs a source with a picture.
    job->VideoStreams = "Stream #0:0: Video: h264 (High), yuv420p(progressive), 1280x720, 25 fps, 25 tbr\n";
    // A Scale filter that names a size gives the picture that size, in place of the page's.
    FilterObject& scale = *std::ranges::find_if(
        job->EncodeFilterObjects, [](const FilterObject& filter) { return kindOf(filter) == FilterKind::Scale; });
    scale.ScaleWidth = 640;
    openPage(SettingsPage::Video);
    EXPECT_FALSE(control("VideoResolution").isEnabled());
    // A width of 0 names no size, which hands the choice back to the page.
    scale.ScaleWidth = 0;
    openPage(SettingsPage::Video);
    // The frame rate alone is on: the size is not Custom, and constant quality still rules the
    // bitrate.
    EXPECT_EQ(enabledAmong(names), names.first(1));
    pick("VideoResolution", "Custom");
    EXPECT_EQ(enabledAmong(names), names.first(2));
    // Dragging the slider to -1 turns constant quality off and frees the preset; the typed bitrate
    // still waits for Manual.
    drag("VideoCRF", -1);
    EXPECT_EQ(enabledAmong(names), names.first(3));
    pick("VideoBitRatePreset", "Manual");
    EXPECT_EQ(enabledAmong(names), names);
    // A copied picture is not encoded, so none of the four settings has anything to act on.
    pick("Convert_VideoCodec", "PassThru");
    EXPECT_EQ(enabledAmong(names), QStringList());
}

TEST_F(MainPages, ControlsAreGreyedOnlyForReasonsThatTravelWithTheSettings)
{
    // The rows of DNxHD's bitrate menu are its profiles for the size and the frame rate.
    job->EncodeContainer = "MOV";
    chooseVideoCodec(*job, "DNxHD");
    openPage(SettingsPage::Video);
    EXPECT_EQ(enabledAmong({"VideoBitRatePreset", "VideoBitrateManual"}), QStringList{"VideoBitrateManual"});
    // For this codec the bitrate field takes a pick like a menu, and the row's number is stored as
    // the manual bitrate.
    pick("VideoBitrateManual", "185000");
    EXPECT_EQ(video().bitrateManual, "185000");
}

TEST_F(MainPages, GxfShowsTheFrameRateThatItWrites)
{
    // Filters and subtitles are cleared, so that the frame size comes from the source or from the
    // page.
    job->EncodeFilterObjects.clear();
    job->EncodeSubtitleObjects.clear();
    job->EncodeContainer = "GXF";
    job->EncodeFileExtension = ".gxf";
    job->VideoStreams = "Stream #0:0: Video: h264, yuv420p, 720x480, 29.97 fps, 29.97 tbr";
    job->VideoResolution = "720X480";
    job->VideoFPS = "29.97 FPS";
    chooseVideoCodec(*job, "MPEG2VIDEO");
    chooseSize(*job, Stored::Original);
    openPage(SettingsPage::Video);
    // The control is greyed but not blank: it shows the rate that the format imposes, and the
    // arguments must say the same.
    EXPECT_FALSE(control("VideoFPS").isEnabled());
    EXPECT_EQ(shown("VideoFPS"), "29.97fps NTSC");
    // The exact fraction is passed on: 30000/1001 is 29.97003, which 29.97 only approximates.
    EXPECT_EQ(valueOf(argumentsOf(*job), "-r"), "30000/1001");

    pick("VideoResolution", "Custom");
    type("VideoResolutionX", "720");
    type("VideoResolutionY", "480");
    EXPECT_EQ(shown("VideoFPS"), "29.97fps NTSC");
    EXPECT_EQ(valueOf(argumentsOf(*job), "-r"), "30000/1001");
    // The height alone changes here, from 480 to 576, and the shown rate moves from 29.97 to 25
    // without the page being opened again.
    type("VideoResolutionY", "576");
    EXPECT_EQ(shown("VideoFPS"), "25fps PAL");
}

TEST_F(MainPages, AControlThatActsOnNothingIsGreyedWithTheReason)
{
    // Reads "enabled" or the tooltip that explains why not, so one comparison covers both the
    // state and its reason.
    const auto state = [&](const QString& name) {
        QWidget& widget = control(name);
        return widget.isEnabled() ? QString("enabled") : widget.toolTip();
    };
    chooseVideoCodec(*job, "H264");
    openPage(SettingsPage::Video);
    EXPECT_EQ(state("Convert_VideoDoNotScale"), "Only a size of its own can scale the picture up.");
    // The box keeps the picture no wider than the source, so it acts on a width above the source's alone, unless the
    // size would break the level of the job's H.264.
    job->VideoStreams = "Stream #0:0: Video: h264, yuv420p, 1280x720 [SAR 1:1 DAR 16:9], 25 fps, 25 tbr";
    job->VideoSARDAR = "SAR 1:1 DAR 16:9";
    job->EncodeFilterObjects.clear();
    pick("VideoResolution", "Custom");
    // The source is 1280 wide. Widths of 1280, 640 and 960 do not exceed it, even where the height
    // of 960 does exceed 720, so the box has nothing to hold back. At 1920 it has.
    for (const auto& [width, height, reason] : {
             std::tuple{"1280", "720", "The picture fits this size as it is, so the box changes nothing."},
             {"640", "360", "The picture fits this size as it is, so the box changes nothing."},
             {"960", "720", "The picture fits this size as it is, so the box changes nothing."},
             {"1280", "960", "The picture fits this size as it is, so the box changes nothing."},
             {"1920", "1080", "enabled"},
         }) {
        type("VideoResolutionX", width);
        type("VideoResolutionY", height);
        EXPECT_EQ(state("Convert_VideoDoNotScale"), reason) << width << 'x' << height;
    }

    // Under constant quality the bitrate follows from it.
    video().CRF = 23;
    // The CRF was written into the record, so the page is opened again to take it up. Both bitrate
    // controls then give the same reason.
    openPage(SettingsPage::Video);
    const QString underCrf =
        "The Constant Rate Factor sets the quality, and the bitrate follows: turn it off to choose a bitrate.";
    EXPECT_EQ(state("VideoBitRatePreset"), underCrf);
    EXPECT_EQ(state("VideoBitrateManual"), underCrf);
    video().CRF = -1;
    // With the CRF off, a preset other than Manual is in charge: the preset menu comes on, and the
    // typed field is still greyed, now for a different reason.
    video().bitratePreset = 4;
    openPage(SettingsPage::Video);
    EXPECT_EQ(state("VideoBitRatePreset"), "enabled");
    EXPECT_EQ(state("VideoBitrateManual"), "The Bitrate Preset chooses the bitrate: choose Manual to type one.");

    // libvpx has a constant quality of its own, which the program does not write.
    job->EncodeContainer = "WEBM";
    job->EncodeFileExtension = ".webm";
    chooseVideoCodec(*job, "VP8");
    openPage(SettingsPage::Video);
    EXPECT_EQ(state("VideoCRF"), "This program writes a constant rate factor for H264 and H265 alone.");

    // Text is drawn at the size of the video; only the pictures of a DVD or DVB stream have a size of their own.
    job->SubtitlesStreams += "Stream #0:5(eng): Subtitle: dvd_subtitle, 720x576\n";
    openPage(SettingsPage::HardSubtitle);
    EXPECT_EQ(state("Convert_HardburningScaler"),
              "A text stream is drawn at the size of the video, so it is not scaled.");
    pick("Convert_HardburningSubtitleStream", "Stream #0:5(eng): Subtitle: dvd_subtitle, 720x576");
    EXPECT_EQ(state("Convert_HardburningScaler"), "enabled");
    // The DVD stream is still the one picked, but an external file takes its place as the source,
    // and the scaler is greyed again.
    click("Convert_HardburningUseExternalFile");
    EXPECT_EQ(state("Convert_HardburningScaler"), "Only an embedded stream can be of pictures.");
}

TEST_F(MainPages, ATypedWidthBringsItsHeightAndBitrate)
{
    openPage(SettingsPage::Video);
    pick("VideoResolution", "Custom");
    // The ratio is picked before the width is typed, since the height is worked out from both:
    // 1920 * 9 / 16 = 1080. The bitrate then changes with the size, though nobody typed one.
    pick("Convert_ASpectratio", "16:9");
    type("VideoResolutionX", "1920");
    EXPECT_EQ(shown("VideoResolutionY"), "1080");
    EXPECT_EQ(shown("VideoBitrateManual"), "18144");
}

TEST_F(MainPages, AFieldKeepsWhatIsTypedAndFallsBackOnItsPlaceholder)
{
    video().Maxrate = "2000kb";
    openPage(SettingsPage::Video);
    // Backspace removes the character before the cursor, so End comes first: "2000kb" loses its
    // last letter and nothing else.
    QTest::keyClick(&control("VideoMaxrate"), Qt::Key_End);
    QTest::keyClick(&control("VideoMaxrate"), Qt::Key_Backspace);
    EXPECT_EQ(video().Maxrate, "2000k");

    // An emptied field does not store an empty text: it shows its placeholder and stores that.
    type("VideoMaxrate", "");
    EXPECT_EQ(shown("VideoMaxrate"), "Auto");
    EXPECT_EQ(video().Maxrate, "Auto");
    QTest::keyClick(&control("VideoMaxrate"), Qt::Key_End);
    // The keys are sent with the cursor behind "Auto", yet the field ends up as "x5y0" and not
    // "Autox5y0": the first key replaces the placeholder.
    QTest::keyClicks(&control("VideoMaxrate"), "x5y0");
    EXPECT_EQ(shown("VideoMaxrate"), "x5y0");
    EXPECT_EQ(video().Maxrate, "x5y0");
    // A text that cannot be read is marked but still stored as typed, and the mark goes as soon as
    // a readable one replaces it.
    EXPECT_TRUE(control("VideoMaxrate").property("untaken").toBool());
    type("VideoMaxrate", "3M");
    EXPECT_FALSE(control("VideoMaxrate").property("untaken").toBool());

    job->EncodeAudioStreamsObjects[1].ExternalFile = "/music/a.wav";
    openPage(SettingsPage::Audio);
    // A leading minus must survive the typing, and the text is stored in the record of stream 1,
    // the one that the page shows.
    type("Convert_Audioitoffset", "-3s");
    EXPECT_EQ(job->EncodeAudioStreamsObjects[1].AudioItOffset, "-3s");
}

TEST_F(MainPages, AFieldMarksWhatItsReaderDoesNotTake)
{
    // The size fields are for a custom size, so the record is set to one before the page opens.
    video().resolution = "Custom";
    openPage(SettingsPage::Video);
    // The type is spelled out because a list of plain braces gives the compiler nothing to deduce
    // it from. The cases pair a fraction with a whole number, and a number too large with a short
    // form such as 2M.
    for (const auto& [name, typed, untaken] : std::initializer_list<std::tuple<const char*, const char*, bool>>{
             {"VideoResolutionX", "1.5", true},
             {"VideoResolutionX", "641", false},
             {"VideoMaxrate", "99999999999", true},
             {"VideoMaxrate", "2M", false},
         }) {
        type(name, typed);
        EXPECT_EQ(control(name).property("untaken").toBool(), untaken) << name << ' ' << typed;
    }
    openPage(SettingsPage::General);
    // A FourCC has four characters: "toolong" has seven and is marked, "XVID" fits.
    type("VideoFOURCC", "toolong");
    EXPECT_TRUE(control("VideoFOURCC").property("untaken").toBool());
    type("VideoFOURCC", "XVID");
    EXPECT_FALSE(control("VideoFOURCC").property("untaken").toBool());
}

TEST_F(MainPages, ValuesThatNoControlCanShowStayInTheRecord)
{
    // Each value named here is one that the page cannot show as it stands; the fields left out
    // take their defaults.
    video() = {.codec = "h264", .aspectratio = 99, .PixelFormat = "nv12", .CRF = 60};
    // This copy is compared with the record after the page has been opened, to prove that showing
    // a value does not write it back.
    const VideoObject stored = video();
    openPage(SettingsPage::Video);
    // The codec is matched without regard to case. The other values fall back on a default row,
    // and the CRF of 60 shows as 50, while the record keeps them all.
    EXPECT_EQ(shown("Convert_VideoCodec"), "H264");
    EXPECT_EQ(shown("Convert_ASpectratio"), "Auto");
    EXPECT_EQ(shown("Convert_VideoPixFormat"), "Default");
    EXPECT_EQ(shown("VideoCRF"), "50");
    EXPECT_EQ(shown("VideoBufsize"), "Auto");
    EXPECT_TRUE(video() == stored);

    // The menu already reads Default, so picking it changes nothing on the screen. It is still a
    // choice by the user, and must now replace the stored nv12.
    pick("Convert_VideoPixFormat", "Default");
    EXPECT_EQ(video().PixelFormat, "Default");
}

TEST_F(MainPages, AnExternalFileListsItsOwnStreamsUntilItIsCleared)
{
    // The title contains "audio:" like a stream's line in ffmpeg's report, so the count of three
    // below also proves that it is not listed.
    const QString dub = makeClip(
        "Dub.mka",
        {.picture = {}, .sounds = {"sine", "sine", "sine"}, .options = {"-metadata", "title=Bonus audio: live"}});
    preferences.SelectedFFmpegBinary = testFFmpeg();
    // A snapshot taken before the file is chosen, against which the second job is compared once
    // the streams have arrived.
    const JobSettings untouched = other->settings();
    const AudioObject& audio = job->EncodeAudioStreamsObjects[1];

    openPage(SettingsPage::Audio);
    chooseFile("PushButton4", dub);
    // The selection moves on while the file is still being read. The result must go to the job
    // that asked for it and leave the one now on screen unchanged.
    batch.select(other);
    ASSERT_TRUE(waitUntil([&] { return !audio.ExternalaudioStreams.isEmpty(); }));
    // Its length, to which DV and MXF hold their last picture beside it.
    EXPECT_NEAR(audio.ExternalSeconds, 0.4, 0.05);
    EXPECT_TRUE(other->settings() == untouched);

    batch.select(job);
    const auto& streams = control<QComboBox>("Convert_AudioStream");
    ASSERT_EQ(streams.count(), 3);
    EXPECT_EQ(shown("Convert_AudioExternalFileDisplay"), "Dub.mka");
    // Row 2 exists in the external file alone. Once the file is cleared the job's own two streams
    // are back, so the stored index must return to 0 rather than point past their end.
    pick("Convert_AudioStream", streams.itemText(2));

    click("PushButton7");
    EXPECT_EQ(shown("Convert_AudioExternalFileDisplay"), "");
    EXPECT_EQ(streams.count(), 2);
    EXPECT_EQ(audio.streamID, 0);
}

/// ffmpeg's report names a codec with the tag that the file stores for it, "aac (LC) ([255][0][0][0] / 0x00FF)" in
/// an AVI: the menus leave that out, and still keep each stream's place and the report's own lines.
TEST_F(MainPages, TheStreamMenusNameEachCodecWithoutTheTagThatTheFileStores)
{
    const JobPtr avi = makeJob(makeClip("aac.avi", {.options = {"-c:v", "mpeg4", "-c:a", "aac"}}));
    const JobPtr mov = makeJob(makeClip("subtitled.mov", {.sounds = {"sine", "sine"},
                                                          .subtitleFiles = {makeSubtitles("cue.srt")},
                                                          .options = {"-c:a", "aac", "-c:s", "mov_text"}}));
    // If ffmpeg's report had no tag in it, the menus would pass without having left anything out,
    // so its presence is checked first.
    ASSERT_THAT(avi->AudioStreams, Holds("([255][0][0][0] / 0x00FF)"));
    ASSERT_THAT(mov->SubtitlesStreams, Holds(" / 0x"));
    // The reports alone are borrowed from the generated files; the other fields of the job stay as
    // the fixture made them.
    job->AudioStreams = avi->AudioStreams;
    job->SubtitlesStreams = mov->SubtitlesStreams;
    const auto rowsOf = [](const QComboBox& menu) {
        QStringList rows;
        for (int row = 0; row < menu.count(); ++row)
            rows << menu.itemText(row);
        return rows;
    };

    openPage(SettingsPage::Audio);
    const auto& streams = control<QComboBox>("Convert_AudioStream");
    ASSERT_EQ(streams.count(), 1);
    EXPECT_TRUE(streams.itemText(0).startsWith("Stream #0:1: Audio: aac (LC), 48000 Hz, mono")) << streams.itemText(0);

    preferences.SelectedFFmpegBinary = testFFmpeg();
    chooseFile("PushButton4", mov->sourcePath);
    const AudioObject& audio = job->EncodeAudioStreamsObjects[1];
    // The menu held one row before the file was chosen, so a count of two means that the external
    // streams have arrived.
    ASSERT_TRUE(waitUntil([&] { return streams.count() == 2; }));
    for (const QString& row : rowsOf(streams))
        EXPECT_TRUE(row.contains("Audio: aac (LC), ") && !row.contains("/ 0x")) << row;
    pick("Convert_AudioStream", streams.itemText(1));
    EXPECT_EQ(audio.streamID, 1);
    // The shortening is for display alone: the record keeps the report's own text, tag included.
    EXPECT_THAT(audio.ExternalaudioStreams, Holds("(mp4a / 0x6134706D)"));

    // The number is the row of the first stream: the soft subtitle menu has another row ahead of
    // its streams, the hard subtitle menu starts with them.
    for (const auto& [page, name, first] :
         {std::tuple{SettingsPage::SoftSubtitle, "Convert_SubtitleStreams", 1},
          std::tuple{SettingsPage::HardSubtitle, "Convert_HardburningSubtitleStream", 0}}) {
        openPage(page);
        const QString row = control<QComboBox>(name).itemText(first);
        EXPECT_TRUE(row.contains("Subtitle: mov_text,") && !row.contains("/ 0x")) << row;
    }
}

TEST_F(MainPages, TheSubtitlePagesCountTheirStreamsDifferentlyAndKeepTheirSource)
{
    const QString secondStream = "Stream #0:4: Subtitle: ass";
    const SubtitleObject& soft = job->EncodeSubtitleObjects[0];
    const SubtitleObject& hard = job->EncodeSubtitleObjects[1];

    openPage(SettingsPage::SoftSubtitle);
    pick("Convert_SubtitleStreams", secondStream);
    // The same stream is 2 here and 1 on the other page, because this menu's row 0 is not a
    // stream. Each record keeps its own way of counting.
    EXPECT_EQ(soft.StreamCopy, 2);
    // Choosing a file fills in its name but does not switch the source: the embedded stream is
    // still on.
    chooseFile("PushButton1", makeSubtitles("My Film.srt"));
    EXPECT_EQ(shown("Convert_SubtitleCopyEmbendedSubtitleFile"), "on");
    click("Convert_SubtitleAddExternalSubtitleFile");
    // The second click must leave the choice on, as a radio button does, and not switch it off
    // like a check box.
    click("Convert_SubtitleAddExternalSubtitleFile");
    EXPECT_TRUE(soft.SoftUseExternalFile && !soft.SoftCopyEmbededSubtitleStream);
    batch.select(other);
    // The controls show the record of the job now selected, not the clicks made for the one
    // before.
    EXPECT_EQ(shown("Convert_SubtitleAddExternalSubtitleFile"), "off");

    batch.select(job);
    openPage(SettingsPage::HardSubtitle);
    pick("Convert_HardburningSubtitleStream", secondStream);
    EXPECT_EQ(hard.StreamHardBurnStreamID, 1);
    click("Convert_HardburningUseExternalFile");
    // Going to the external file and back must leave exactly one source on; the check below reads
    // both flags.
    click("Convert_HardburningUseEmbedded");
    EXPECT_TRUE(hard.HardburningUseEmbededStream && !hard.HardburningUseExternalFile);
}

} // namespace
} // namespace tovicut
