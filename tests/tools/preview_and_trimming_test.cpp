/*
 * Drives the trimming and preview windows through their widgets and checks what they show and what
 * the jobs then encode. The clips grow redder by one step a second, so a frame in a window, a
 * grabbed image or an output file tells which second it came from. Pictures reach the windows some
 * time after a change, so the checks on them poll. The grabber's tests leave the windows out and
 * listen to its signals, while those of the preview put a script in the player's place that notes
 * the file it was given and its process.
 */
#include "mainwindow/settingslist/settings_list.h"
#include "preferences/window_preferences.h"
#include "support/app_test.h"
#include "support/conversion.h"
#include "support/inspection.h"
#include "support/time_slide_driver.h"
#include "tools/error_log_window.h"
#include "tools/preview_window.h"
#include "tools/range_frames.h"
#include "tools/trimming_window.h"

#include <QComboBox>
#include <QDir>

namespace tovicut {
namespace {

using testing::IsEmpty;

/// In its second n, the picture's red is 40 times (n + 1).
QString makeSteppedClip(const QString& name, int seconds)
{
    // At 2.5 s trunc(T) is 2 and red is 120. Second 5 gives 240 and second 6 would pass 255, so
    // beyond six seconds the steps can no longer be told apart.
    const QString picture = "color=black,format=gbrp,geq=r=40+40*trunc(T):g=0:b=0";
    return makeClip(name, {.seconds = 1.0 * seconds, .picture = picture});
}

/// The second of a stepped clip that a picture is from; -1 for no picture.
int secondOf(const QImage& frame)
{
    // Rounding forgives what encoding does to the colour: a red of 112 is 2.8 steps, rounds to 3
    // and gives second 2. A red below 20 gives -1 as well.
    return frame.isNull() ? -1 : qRound(frame.pixelColor(frame.rect().center()).red() / 40.0) - 1;
}

// Both pictures must match in the same poll, so a right start beside an outdated end does not
// count. The views are found by object name and used unchecked: the window must have both.
bool showsSeconds(const QWidget* window, int start, int end)
{
    const auto shown = [window](const char* view) { return secondOf(window->findChild<FrameView*>(view)->frame()); };
    return waitUntil([&] { return shown("StartFrame") == start && shown("EndFrame") == end; });
}

struct Trimming : AppTest {
    // Adds the stream through the popup menu, then opens its window through the entry that this
    // puts in the settings list. The actions are fetched before the menu closes and the wanted one
    // is triggered after it; the menu must offer it, as the result of the search is used
    // unchecked.
    WindowTrimming* addTrimming(int row)
    {
        clickRow(row);
        click(JobButton::AddStream);
        QWidget* menu = QApplication::activePopupWidget();
        const QList<QAction*> items = menu->actions();
        menu->close();
        (*std::ranges::find(items, "Add Trimming", &QAction::text))->trigger();
        return openTrimming(row);
    }

    WindowTrimming* openTrimming(int row)
    {
        clickRow(row);
        const auto* settings = window.findChild<SettingsList*>();
        const QRect item = settings->visualItemRect(settings->findItems(" Trimming", Qt::MatchExactly).value(0));
        // The item's rectangle is in viewport coordinates, so the click goes to the viewport and
        // follows the entry wherever it stands. The offset inside the entry is fixed and has to
        // change with the entry's layout.
        const QPoint editLink = item.topLeft() + QPoint(215, 25);
        QTest::mouseClick(settings->viewport(), Qt::LeftButton, {}, editLink);
        return waitFor<WindowTrimming>();
    }
};

// One window object serves both jobs: the driver made at the first opening goes on reading and
// typing after the window was closed and opened for another row.
TEST_F(Trimming, EachJobKeepsItsOwnRangeAndIsCutToIt)
{
    addFiles({makeSteppedClip("long.mov", 5), makeSteppedClip("short.mov", 2)});
    WindowTrimming* trimming = addTrimming(0);
    ASSERT_TRUE(trimming);
    const TimeSlideDriver user{trimming};
    EXPECT_TRUE(showsSeconds(trimming, 0, 4));
    user.start().type("Seconds", "1");
    // The digits after the point are a fraction of a second as they read: ".5" is half a second.
    user.start().type("Frames", "5");
    user.stop().type("Seconds", "3");
    user.stop().type("Frames", "2");
    EXPECT_TRUE(showsSeconds(trimming, 1, 3));

    clickRow(1);
    // The open window holds the selection: the click on the second row leaves job 0 selected.
    EXPECT_EQ(batch.SelectedJobIndex(), 0);
    trimming->close();
    addTrimming(1);
    // The second job begins with its own end, 2 s, and not with the 3.2 s typed for the first.
    EXPECT_EQ(user.stop().text(), "00:00:02.0");
    user.start().type("Seconds", "1");
    trimming->close();

    // Copied before the window opens, since merely opening it must not alter the job. The length,
    // 3.2 - 1.5 = 1.7 s, reads 00:00:02: it is rounded to whole seconds, not cut.
    const JobSettings before = batch.jobAt(0)->settings();
    openTrimming(0);
    EXPECT_EQ(user.start().text() + ' ' + user.stop().text() + ' ' + user.length(), "00:00:01.5 00:00:03.2 00:00:02");
    EXPECT_TRUE(batch.jobAt(0)->settings() == before);

    click(ToolbarItem::Convert);
    EXPECT_FALSE(trimming->isVisible());
    ASSERT_TRUE(waitForAllConverted());
    // From 1.5 to 3.2 s leaves 1.7 s, whose first picture is of second 1; from 1 to 2 s leaves 1
    // s.
    EXPECT_NEAR(ffprobe(output("long.mp4")).seconds, 1.7, 0.1);
    EXPECT_EQ(secondOf(frameAt(output("long.mp4"), 0)), 1);
    EXPECT_NEAR(ffprobe(output("short.mp4")).seconds, 1, 0.1);
    EXPECT_THAT(namesIn(QDir::tempPath()), IsEmpty());
}

// ffmpeg puts the pictures of an Ogg of FLAC that a recorder began part of the way in where its granules begin, 10 s
// on, and tells its length from 0: the windows showed its first frame at every time, on a range 10 s too long.
TEST_F(Trimming, AnOggFromALaterGranuleIsShownOnTheClockOfWhatItHolds)
{
    // The steps are drawn before the offset is added, so red counts from the first picture while
    // the file's clock begins at 10 s. Typing 2 must therefore show second 2 of the pictures.
    addFiles({makeClip("granule.ogv", {.seconds = 5,
                                       .picture = "color=black,format=gbrp,geq=r=40+40*trunc(T):g=0:b=0",
                                       .options = {"-c:v", "libtheora", "-c:a", "flac", "-output_ts_offset", "10"}})});
    WindowTrimming* trimming = addTrimming(0);
    ASSERT_TRUE(trimming);
    const TimeSlideDriver user{trimming};
    EXPECT_EQ(user.length(), "00:00:05");
    EXPECT_TRUE(showsSeconds(trimming, 0, 4));
    user.start().type("Seconds", "2");
    user.stop().type("Seconds", "3");
    EXPECT_TRUE(showsSeconds(trimming, 2, 3));
    trimming->close();

    click(JobButton::Preview);
    auto* preview = waitFor<WindowPreview>();
    ASSERT_TRUE(preview);
    TimeSlideDriver{preview}.start().type("Seconds", "1");
    // Seconds 1 and 4 both lie outside the trimmed 2 to 3 s: the trimming does not bound what can
    // be previewed.
    EXPECT_TRUE(showsSeconds(preview, 1, 4));
}

TEST_F(Trimming, AStartTypedPastTheEndShowsWhatIsTypedAndWhyNothingIsLeft)
{
    addFiles({makeSteppedClip("a.mov", 3)});
    WindowTrimming* trimming = addTrimming(0);
    ASSERT_TRUE(trimming);
    const TimeSlideDriver user{trimming};
    EXPECT_TRUE(showsSeconds(trimming, 0, 2));
    const auto* reason = trimming->findChild<QLabel*>("RangeReason");
    const auto* picture = trimming->findChild<FrameView*>("StartFrame");
    // The seconds stop at the end of the clip; the digits after the point carry the start past it.
    user.start().type("Seconds", "3");
    user.start().type("Frames", "5");
    EXPECT_EQ(user.start().text(), "00:00:03.5");
    EXPECT_TRUE(reason->isVisible());
    EXPECT_THAT(reason->text(), Holds("00:00:03.5, lies past the end, 00:00:03.0"));
    EXPECT_EQ(picture->reason(), reason->text());
    const auto* start = trimming->findChild<QWidget*>("TextFieldStartTime");
    EXPECT_EQ(start->findChild<QLineEdit*>("Frames")->palette().color(QPalette::Text), QColor(200, 30, 30));
    // The plan of the job refuses the same range that the window complains of, so the two have to
    // agree on where the source ends.
    const RunPlan refused = planOf(*batch.jobAt(0));
    ASSERT_TRUE(refused.refusal);
    EXPECT_THAT(refused.refusal->text, Holds("nothing of the source lies between"));

    user.start().type("Seconds", "1");
    EXPECT_FALSE(reason->isVisible());
    EXPECT_TRUE(showsSeconds(trimming, 1, 2));
    EXPECT_NE(start->findChild<QLineEdit*>("Frames")->palette().color(QPalette::Text), QColor(200, 30, 30));
}

TEST_F(Trimming, TheWindowFollowsItsJob)
{
    addFiles({makeSteppedClip("a.mov", 3)});
    WindowTrimming* trimming = addTrimming(0);
    ASSERT_TRUE(trimming);
    const JobPtr job = batch.jobAt(0);
    job->EncodeTrimmingStart = "00:00:02";
    // The check follows without a wait, so the window must take the change over during the
    // announcement.
    batch.announceSettings(job);
    EXPECT_EQ(TimeSlideDriver{trimming}.start().text(), "00:00:02.0");

    job->EncodeTrimming = false;
    batch.announceSettings(job);
    EXPECT_FALSE(trimming->isVisible());

    addTrimming(0);
    click(ToolbarItem::RemoveAll);
    EXPECT_FALSE(trimming->isVisible());
}

TEST(FrameGrabber, AnswersOnlyTheNewestOfTheRequestsThatWait)
{
    const QString clip = makeSteppedClip("100% a.mov", 4);
    FrameGrabber grabber;
    std::vector<int> ends;
    QObject::connect(&grabber, &FrameGrabber::endGrabbed, [&](const QImage& end) { ends.push_back(secondOf(end)); });

    // The values are the program, the source, the start, the end and the width of the box. As this
    // request is cancelled, no end picture of second 3 may arrive.
    grabber.request({testFFmpeg(), clip, 0, 3, 32});
    grabber.cancel();
    // The request for 0 is taken up at once; the one for 1 still waits when that for 2 replaces
    // it. That makes two answers, 0 and 2.
    for (const double end : {0, 1, 2})
        grabber.request({testFFmpeg(), clip, 0, end, 32});
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 2; }));
    // A source that does not exist is answered too, with a null picture, which counts as -1.
    grabber.request({testFFmpeg(), scratchPath("gone.mov"), 0, 1, 32});
    ASSERT_TRUE(waitUntil([&] { return ends.size() == 3; }));
    EXPECT_THAT(ends, testing::ElementsAre(0, 2, -1));
}

TEST(FrameGrabber, ShowsAnAnamorphicPictureInItsOwnShape)
{
    FrameGrabber grabber;
    // A default QSize is invalid, so the wait ends at the first answer. A null picture, 0 by 0,
    // would end it too and then fail the comparison.
    QSize shown;
    QObject::connect(&grabber, &FrameGrabber::startGrabbed, [&](const QImage& start) { shown = start.size(); });
    grabber.request({testFFmpeg(), makeClip("pal.mov", anamorphicPal()), 0, 0.2, 64});
    ASSERT_TRUE(waitUntil([&] { return shown.isValid(); }));
    EXPECT_EQ(shown, QSize(64, 36));
}

TEST(FrameGrabber, ShowsAPhonesTurnedPictureWholeAndUprightInItsBox)
{
    FrameGrabber grabber;
    QImage shown;
    QObject::connect(&grabber, &FrameGrabber::startGrabbed, [&](const QImage& start) { shown = start; });
    // Stored 64x36 and turned a quarter, as a phone held upright keeps it.
    const QString phone = makeTurnedClip("phone.mp4", {.size = "36x64", .picture = uprightPicture, .sounds = {}});
    grabber.request({.ffmpeg = testFFmpeg(), .source = phone, .start = 0, .end = 0.2, .width = 64, .height = 48});
    ASSERT_TRUE(waitUntil([&] { return !shown.isNull(); }));
    // The height is the limit here: 64 rows shrink to 48, three quarters, and 36 columns to 27.
    EXPECT_EQ(shown.size(), QSize(27, 48));
    EXPECT_TRUE(isUpright(shown, pictureIn(shown)));
}

struct Previewing : AppTest {
    void SetUp() override
    {
        AppTest::SetUp();
        preferences.PrefPreviewPlayer = PreviewPlayer::Vlc;
        preferences.previewWindowPosition = QPoint(70, 90);
        // The player gets the file as its third argument. The id is written under another name and
        // then moved, so that it is complete as soon as it can be seen, and exec keeps the process
        // id that the shell wrote down.
        makeScript("bin/vlc", R"(cp "$3" "$HOME/seen.mp4"; echo $$ > "$HOME/new"; mv "$HOME/new" "$HOME/id"
                                 exec sleep 600)");
        // The script's folder comes first, so it is found before an installed player; the rest of
        // PATH stays for the commands it runs.
        qputenv("PATH", scratchPath("bin").toUtf8() + ':' + qgetenv("PATH"));
        addFiles({makeSteppedClip("a.mov", 5)});
        clickRow(0);
        click(JobButton::Preview);
        preview = waitFor<WindowPreview>();
        ASSERT_TRUE(preview);
    }

    /// The process id of the player.
    qint64 play()
    {
        // An id left by an earlier player would end the wait below at once and name the wrong
        // process. The script copies the file before it writes the id, so seen.mp4 is complete
        // when this returns.
        QFile::remove(scratchPath("id"));
        EXPECT_TRUE(waitUntil([&] { return clickButton(preview, "Preview"); }));
        EXPECT_TRUE(waitUntil([] { return QFile::exists(scratchPath("id")); }));
        return contentOf(scratchPath("id")).trimmed().toLongLong();
    }

    bool waitForIdle() const
    {
        return waitUntil([&] { return !batch.IsAnyBatchItemConverting(); });
    }

    WindowPreview* preview = nullptr;
};

TEST_F(Previewing, PlaysTheChosenRangeUntilStopOrClose)
{
    EXPECT_TRUE(showsSeconds(preview, 0, 3));
    const TimeSlideDriver user{preview};
    user.start().type("Seconds", "2");
    // Two steps down take the range from 3 s to 1 s, so it now runs from 2 to 3 s.
    user.stepLength("Down", 2);
    EXPECT_TRUE(showsSeconds(preview, 2, 3));

    qint64 player = play();
    const ProbedFile muted = ffprobe(scratchPath("seen.mp4"));
    // The picture's codec stands alone, as the audio is muted until the box is clicked below.
    EXPECT_EQ(muted.codecs(), "h264");
    EXPECT_NEAR(muted.seconds, 1, 0.1);
    EXPECT_EQ(secondOf(frameAt(scratchPath("seen.mp4"), 0)), 2);
    EXPECT_FALSE(clickButton(preview, "Preview"));
    ASSERT_TRUE(clickButton(preview, "Stop"));
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(isProcessAlive(player));

    ASSERT_TRUE(clickButton(preview, "Mute Audio (Faster)"));
    player = play();
    EXPECT_EQ(ffprobe(scratchPath("seen.mp4")).audio.size(), 1);
    preview->close();
    ASSERT_TRUE(waitForIdle());
    EXPECT_FALSE(isProcessAlive(player));
    EXPECT_FALSE(clickButton(preview, "Stop"));
    // The folder of a child's stand-ins goes once the child is reaped, which may come a moment after the batch idles.
    EXPECT_TRUE(waitUntil([&] { return (namesIn(preferences.OutputFolder) + namesIn(QDir::tempPath())).isEmpty(); }))
        << (namesIn(preferences.OutputFolder) + namesIn(QDir::tempPath())).join(", ").toStdString();
}

TEST_F(Previewing, LeavesARealConversionAlone)
{
    // Held back, the conversion cannot finish before the preview's buttons have been tried.
    holdConversions();
    click(ToolbarItem::Convert);
    ASSERT_TRUE(waitUntil([&] { return batch.IsAnyBatchItemConverting(); }));
    ASSERT_TRUE(clickButton(preview, "Preview"));
    EXPECT_FALSE(clickButton(preview, "Stop"));
    preview->close();

    releaseConversions();
    ASSERT_TRUE(waitForAllConverted());
    // The full 5 s show that closing the preview did not cut the conversion short.
    EXPECT_NEAR(ffprobe(output("a.mp4")).seconds, 5, 0.1);
}

TEST_F(Previewing, APlayerThatIsNotInstalledIsSaidWhenChosenAndBeforeAnyEncoding)
{
    qputenv("PATH", scratchPath("nothing").toUtf8());
    ASSERT_TRUE(clickButton(preview, "Preview"));
    EXPECT_TRUE(answer("VLC Player is not installed."));
    EXPECT_FALSE(batch.IsAnyBatchItemConverting());
    EXPECT_THAT(shown<WindowProtection>(), IsEmpty());

    chooseMenuItem("Preferences");
    chooseMenuItem("ToolItemGeneral");
    auto* players = waitFor<WindowPreferences>()->findChild<QComboBox*>("PrefPreviewPlayer");
    players->setCurrentIndex(1);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
    // emits it itself.
    emit players->activated(1);
    EXPECT_TRUE(answer("VLC Player is not installed."));
}

TEST_F(Previewing, RemembersItsPlaceAndAsksForAJob)
{
    EXPECT_EQ(preview->pos(), QPoint(70, 90));
    preview->move(120, 60);
    EXPECT_TRUE(waitUntil([&] { return preferences.previewWindowPosition == QPoint(120, 60); }));

    // Unlike the trimming window, the preview stays open without a job, and its button answers
    // with a message.
    click(ToolbarItem::RemoveAll);
    ASSERT_TRUE(clickButton(preview, "Preview"));
    EXPECT_TRUE(answer("No batch file selected to preview"));
}

} // namespace
} // namespace tovicut
