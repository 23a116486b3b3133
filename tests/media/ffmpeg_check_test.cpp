#include "media/ffmpeg_check.h"

#include "media/ffmpeg_in_use.h"
#include "media/ffmpeg_installation.h"
#include "platform/special_folders.h"
#include "support/programs.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

bool passesAsFFmpeg(const QString& path)
{
    QObject owner;
    std::optional<bool> answer;
    IsFFmpegBinary(path, &owner, [&](bool isFFmpeg) { answer = isFFmpeg; });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    return answer.value_or(false);
}

TEST(FFmpegCheck, OnlyAProgramThatSpeaksOfFFmpegPasses)
{
    EXPECT_TRUE(passesAsFFmpeg(testFFmpeg()));
    EXPECT_TRUE(passesAsFFmpeg(makeScript("wrapper", "echo FFMPEG")));
    EXPECT_FALSE(passesAsFFmpeg(makeFile("ffmpeg", "ffmpeg")));
    EXPECT_FALSE(passesAsFFmpeg(makeScript("ffmpeg-broken", "no-such-program")));
}

TEST(FFmpegCheck, JudgesTheVersionText)
{
    const FFmpegCheck old = judgeVersionText("FFmpeg version 0.4 --enable-mp3lame --enable-libvorbis");
    EXPECT_EQ(old.text, "This FFmpeg binary is too old and not supported by Tovicut.");
    EXPECT_EQ(old.capabilities, FFmpegCapabilities{.TooOld = true});

    EXPECT_EQ(judgeVersionText("No such file").text, "The found binary is not an FFmpeg binary");
    EXPECT_EQ(judgeVersionText("ffmpeg version N-117 --enable-libmp3lame\nlibavcodec     61. 19.100").capabilities,
              (FFmpegCapabilities{.majorVersion = 7, .LibMp3Lame = true}));
}

TEST(FFmpegCheck, ReadsTheNamesThatItsListsHold)
{
    const QString encoders = "Encoders:\n V..... = Video\n ------\n V....D a64multi   Multicolor\n A....D libspeex   "
                             "libspeex Speex (codec speex)\n";
    EXPECT_EQ(namesListedIn(encoders), (QSet<QString>{"a64multi", "libspeex", "speex"}));
    const QString muxers = "Formats:\n D.. = Demuxing supported\n ---\n  E  3g2   3GP2 (3GPP2 file format)\n"
                           "  Ed alsa   ALSA audio output\n  E sdl,sdl2   SDL2 output device\n";
    EXPECT_EQ(namesListedIn(muxers), (QSet<QString>{"3g2", "alsa", "sdl", "sdl2"}));
    const QString filters =
        "Filters:\n  T.. = Timeline support\n  | = Source or sink filter\n"
        " TSC aap   AA->A   Apply Affine Projection.\n ... abuffer   |->A   Buffer audio = frames.\n";
    EXPECT_EQ(namesListedIn(filters), (QSet<QString>{"aap", "abuffer"}));
    EXPECT_EQ(namesListedIn("ffmpeg version 5.1"), std::nullopt);
}

class FFmpegInUseTest : public testing::Test {
protected:
    QString check()
    {
        std::optional<QString> text;
        ffmpeg.check(&ffmpeg, [&](const QString& found) { text = found; });
        EXPECT_TRUE(waitUntil([&] { return text.has_value(); }));
        return text.value_or("");
    }

    Preferences preferences;
    FFmpegInUse ffmpeg{preferences};
};

TEST_F(FFmpegInUseTest, TheSheetShowsTheVersionUntilTheExecutableIsGone)
{
    EXPECT_EQ(check(), "");

    preferences.SelectedFFmpegBinary = scratchPath("ffmpeg");
    ASSERT_TRUE(QFile::link(testFFmpeg(), preferences.SelectedFFmpegBinary));
    EXPECT_THAT(check(), Holds("ffmpeg version"));
    EXPECT_TRUE(ffmpeg.capabilities().LibVorbis);
    EXPECT_EQ(ffmpeg.capabilities().majorVersion, testFFmpegMajorVersion());
    EXPECT_TRUE(ffmpeg.capabilities().hasEncoder("libx264") && ffmpeg.capabilities().hasMuxer("matroska")
                && ffmpeg.capabilities().hasFilter("scale"));
    EXPECT_FALSE(ffmpeg.capabilities().hasEncoder("libxavs"));

    ASSERT_TRUE(QFile::remove(preferences.SelectedFFmpegBinary));
    EXPECT_EQ(check(), "No FFmpeg binary found.");
    EXPECT_EQ(ffmpeg.capabilities(), FFmpegCapabilities{.TooOld = true});

    preferences.SelectedFFmpegBinary = makeScript("broken/ffmpeg", "no-such-program -version");
    EXPECT_EQ(check(), "The found binary is not an FFmpeg binary");
}

TEST_F(FFmpegInUseTest, AsksEachExecutableOnceAndAnswersInOrder)
{
    const QString five = makeScript("five", "[ \"$1\" = -version ] && echo run >>\"$0.log\"; echo ffmpeg version 5.1");
    const QString seven = makeScript("seven", "echo ffmpeg version n7.1");
    QStringList answers;
    const auto ask = [&](const QString& name, QObject* receiver) {
        ffmpeg.withCapabilities(receiver, [&answers, name](const FFmpegCapabilities& capabilities) {
            answers << name + QString::number(capabilities.majorVersion);
        });
    };

    preferences.SelectedFFmpegBinary = five;
    ask("a", &ffmpeg);
    ask("gone", std::make_unique<QObject>().get());
    ask("b", &ffmpeg);
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    ask("c", &ffmpeg);
    preferences.SelectedFFmpegBinary = seven;
    ask("d", &ffmpeg);

    ASSERT_TRUE(waitUntil([&] { return answers.size() == 4; }));
    EXPECT_EQ(answers, (QStringList{"a5", "b5", "c5", "d7"}));
    EXPECT_EQ(contentOf(five + ".log"), "run\n");
}

TEST(FFmpegInstallation, TheCopyRunsAndSurvivesBeingCopiedOntoItself)
{
    const QString dropped = makeScript("Downloads/ffmpeg", "echo ffmpeg");
    const QString installed = installedPathOf(dropped);

    EXPECT_EQ(copyFFmpeg(dropped), std::nullopt);
    EXPECT_EQ(copyFFmpeg(installed), std::nullopt);
    EXPECT_NE(copyFFmpeg(scratchPath("vanished/ffmpeg")), std::nullopt);

    EXPECT_TRUE(passesAsFFmpeg(installed));
    EXPECT_EQ(namesIn(applicationFolder()), QStringList{"ffmpeg"});
}

TEST(FFmpegInstallation, OnlyTheNewRowIsInUse)
{
    Preferences preferences;
    registerFFmpeg(preferences, "/a/ffmpeg");
    registerFFmpeg(preferences, "/b/ffmpeg7");

    EXPECT_EQ(preferences.FFmpegVersionList,
              (std::vector<FFmpegEntry>{{"ffmpeg", "/a/ffmpeg", false}, {"ffmpeg7", "/b/ffmpeg7", true}}));
    EXPECT_EQ(preferences.SelectedFFmpegBinary, "/b/ffmpeg7");
}

} // namespace
} // namespace tovicut
