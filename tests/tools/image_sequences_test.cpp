/*
 * Runs both directions between movies and numbered images through the real windows, and judges the
 * results by file names, picture sizes and colours. Movie to images works on a sheet that hides
 * after each run and has to be reopened for the next; images to movie works on a panel that takes
 * the place of the job list and gives it back at the end. The test pictures carry their number in
 * their brightness or their red, so a single pixel tells which frame or image was taken. Failures
 * are read from the error log window or a message box.
 */
#include "support/app_test.h"
#include "support/clips.h"
#include "support/inspection.h"
#include "tools/error_log_window.h"
#include "tools/images_to_movie_panel.h"
#include "tools/movie_to_images_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>

namespace tovicut {
namespace {

using testing::ElementsAre;

class ImageToolTest : public AppTest {
protected:
    // These lookups give null for a name that no control has, and the tests use the result
    // unchecked, so a renamed control crashes them.
    [[nodiscard]] QComboBox* menu(const QString& name) const { return window.findChild<QComboBox*>(name); }
    [[nodiscard]] QLineEdit* field(const QString& name) const { return window.findChild<QLineEdit*>(name); }
    [[nodiscard]] QProgressBar* bar(const QString& name) const { return window.findChild<QProgressBar*>(name); }

    // Gives an empty text if no log opens, so that a test fails on its expectation and not on a
    // null pointer.
    [[nodiscard]] QString errorLog() const
    {
        const auto* log = waitFor<WindowProtection>();
        return log ? log->findChild<QPlainTextEdit*>()->toPlainText() : QString();
    }
};

class MovieToImagesTest : public ImageToolTest {
protected:
    // Expects an empty job list, since it takes the job at index 0 for the movie just added.
    void openFor(const QString& movie)
    {
        addFiles({movie});
        job = batch.jobAt(0);
        batch.select(job);
        reopen();
    }

    void reopen()
    {
        click(ToolbarItem::MovieToImages);
        sheet = waitFor<WindowMTI>();
    }

    // True means only that the run began and the sheet has hidden. A run that fails hides it too,
    // so the tests look at the images or the log as well.
    [[nodiscard]] bool extract()
    {
        return clickButton(sheet, "Extract") && waitUntil([&] { return sheet->isHidden(); });
    }

    [[nodiscard]] QStringList images() const { return namesIn(preferences.OutputFolder); }

    JobPtr job;
    QPointer<WindowMTI> sheet;
};

TEST_F(MovieToImagesTest, EveryFrameBecomesAnImageAndASecondRunBeginsANewSeries)
{
    // The images land beside the source, in a folder and under a name with percent signs. An image
    // pattern gives these a meaning, so they have to reach ffmpeg as plain characters.
    preferences.PrefOutputFolderSameAsSource = true;
    const QString folder = scratchPath("My Clips 100%");
    openFor(makeClip("My Clips 100%/Take %d.mov", {.seconds = 1}));
    ASSERT_TRUE(extract());
    EXPECT_EQ(namesIn(folder).filter("Take %d-000").size(), 25);
    EXPECT_EQ(QImage(folder + "/Take %d-00025.png").size(), QSize(64, 48));
    EXPECT_EQ(job->status, JobStatus::ImagesExtracted);
    EXPECT_TRUE(desktop.notifications.isEmpty());

    // What the user has left of a series is kept too.
    QFile::remove(folder + "/Take %d-00001.png");
    // With image 1 gone and image 7 changed, a check for the first image alone would find the name
    // free and overwrite the rest. The second run has to move on to "Take %d_0".
    const QString retouched = makeFile("My Clips 100%/Take %d-00007.png", "retouched");
    reopen();
    ASSERT_TRUE(extract());
    EXPECT_EQ(contentOf(retouched), "retouched");
    EXPECT_EQ(namesIn(folder).filter("Take %d_0-000").size(), 25);

    // Having had its images extracted does not keep a job from being converted.
    click(ToolbarItem::Convert);
    EXPECT_TRUE(waitForAllConverted());
}

TEST_F(MovieToImagesTest, EveryTwoSecondsOfTwentyGivesTenImagesOfTheTypedSize)
{
    // Images at 0, 2, 4 and so on up to 18 seconds make ten.
    openFor(makeClip("clip.mov", {.seconds = 20}));
    menu("imageFormat")->setCurrentText("BMP");
    menu("imageResolution")->setCurrentText("240x160");
    // Typed after the size is chosen, because that choice fills in both fields. Only the width
    // changes, which gives 100x160.
    field("imagesWidth")->setText("100");
    menu("imageFrames")->setCurrentText("Every x Seconds");
    field("imagesFramesSecs")->setText("2");
    ASSERT_TRUE(extract());

    EXPECT_EQ(images().size(), 10);
    EXPECT_EQ(QImage(output("clip-00010.bmp")).size(), QSize(100, 160));
}

TEST_F(MovieToImagesTest, EveryXSecondsBeginsWithTheFirstFrameOfAPictureThatStartsLate)
{
    // Each frame is brighter than black by its number, and 219 steps of video lead from black to white.
    openFor(makeClip("late.mkv",
                     {.seconds = 7, .picture = "color=black,geq=lum=16+N:cb=128:cr=128", .pictureStart = 0.023}));
    menu("imageFrames")->setCurrentText("Every x Seconds");
    field("imagesFramesSecs")->setText("2");
    ASSERT_TRUE(extract());

    // Seven seconds hold the moments 0, 2, 4 and 6.
    ASSERT_EQ(images().size(), 4);
    for (const int image : {1, 2, 3, 4}) {
        // Two seconds are 50 frames at 25 a second. Image 3 is therefore frame 100, whose grey is
        // 100 * 255 / 219 = 116.
        const int frame = 50 * (image - 1);
        // Pads the number to five digits, as in "late-00003.png".
        const QImage picture(output(QString("late-%1.png").arg(image, 5, 10, QChar('0'))));
        EXPECT_NEAR(qGray(picture.pixel(8, 8)), frame * 255 / 219, 3) << "image " << image;
    }
}

TEST_F(MovieToImagesTest, EveryFrameOfAPictureThatBeginsLateIsOneImageEach)
{
    // An Ogg of FLAC whose granules begin at 10 s, where ffmpeg puts its first picture.
    openFor(makeClip("granule.ogv", {.seconds = 2,
                                     .picture = "color=black,geq=lum=16+4*N:cb=128:cr=128",
                                     .options = {"-c:v", "libtheora", "-c:a", "flac", "-output_ts_offset", "10"}}));
    ASSERT_TRUE(extract());

    // Two seconds at 25 frames. Filling the ten seconds before the first picture with copies of it
    // would give far more.
    ASSERT_EQ(images().size(), 50);
    for (const int image : {1, 50}) {
        const QImage picture(output(QString("granule-%1.png").arg(image, 5, 10, QChar('0'))));
        // Four steps a frame make about 4.7 levels of grey, so a tolerance of 4 still tells
        // neighbouring frames apart. Image 50 has a luma of 16 + 4 * 49 = 212, which stays below
        // white at 235.
        EXPECT_NEAR(qGray(picture.pixel(8, 8)), 4 * (image - 1) * 255 / 219, 4) << "image " << image;
    }
}

TEST_F(MovieToImagesTest, ACountOfFramesTakesThatManyAndAnEmptyCountOne)
{
    openFor(makeClip("clip.mov"));
    menu("imageFormat")->setCurrentText("JPG");
    menu("imageFrames")->setCurrentText("x Frames");
    // The count is still empty here, which gives the single image of the first series.
    ASSERT_TRUE(extract());
    reopen();
    field("imagesFramesSecs")->setText("3");
    ASSERT_TRUE(extract());

    EXPECT_THAT(images(), ElementsAre("clip-00001.jpg", "clip_0-00001.jpg", "clip_0-00002.jpg", "clip_0-00003.jpg"));

    // More than the clip holds, far beyond an int, takes all ten of its frames, as ffmpeg does; an interval far longer
    // than the clip its first frame alone.
    reopen();
    field("imagesFramesSecs")->setText("99999999999");
    ASSERT_TRUE(extract());
    reopen();
    menu("imageFrames")->setCurrentText("Every x Seconds");
    // One more than the largest 32-bit int, so a narrower number would wrap round to a negative
    // interval.
    field("imagesFramesSecs")->setText("2147483648");
    ASSERT_TRUE(extract());
    EXPECT_EQ(images().filter("clip_1-").size(), 10);
    EXPECT_THAT(images().filter("clip_2-"), ElementsAre("clip_2-00001.jpg"));
}

TEST_F(MovieToImagesTest, ANumberThatGoesOnPastItsDigitsIsRefusedWithItsReason)
{
    struct Case {
        const char* size;
        const char* frames;
        const char* field;
        const char* text;
    };
    // Each text begins with a number that a lenient parser would take: 100, 1, 3 and 1. The size
    // and frames choices put the field in question to use.
    const Case cases[] = {
        {"240x160", "Every Frame", "imagesWidth", "100.7px"},
        {"240x160", "Every Frame", "imagesHeight", "1_000"},
        {"Original", "x Frames", "imagesFramesSecs", "3.5"},
        {"Original", "Every x Seconds", "imagesFramesSecs", "1,5"},
    };
    openFor(makeClip("clip.mov"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        menu("imageResolution")->setCurrentText(c.size);
        menu("imageFrames")->setCurrentText(c.frames);
        field(c.field)->setText(c.text);
        ASSERT_TRUE(clickButton(sheet, "Extract"));
        ASSERT_TRUE(waitUntil([] { return shownMessage().contains("is not one that the images can take."); }))
            << shownMessage();
        EXPECT_TRUE(shownMessage().contains(QString("\"%1\"").arg(c.text))) << shownMessage();
        ASSERT_TRUE(clickButton(shownMessageBox(), "OK"));
        EXPECT_TRUE(sheet->isVisible());
        // Puts a valid number back, so that the next case is refused for its own text and not for
        // this one.
        field(c.field)->setText("2");
    }
    EXPECT_TRUE(images().isEmpty());
}

TEST_F(MovieToImagesTest, EveryFrameOrACountOfThemTakesTheTypedSize)
{
    openFor(makeClip("clip.mov"));
    for (const QString frames : {"Every Frame", "x Frames"}) {
        // openFor() has opened the sheet for the first round, and only the later one needs a new
        // one.
        if (frames != "Every Frame")
            reopen();
        menu("imageResolution")->setCurrentText("240x160");
        menu("imageFrames")->setCurrentText(frames);
        // Has no effect on "Every Frame", which still gives all ten images.
        field("imagesFramesSecs")->setText("2");
        ASSERT_TRUE(extract()) << frames;
    }
    EXPECT_EQ(images().filter("clip-").size(), 10);
    EXPECT_EQ(images().filter("clip_0-").size(), 2);
    EXPECT_EQ(QImage(output("clip_0-00002.png")).size(), QSize(240, 160));
}

TEST_F(MovieToImagesTest, AnAnamorphicPictureGivesStillsOfTheShapeThatItIsShownIn)
{
    openFor(makeClip("pal.mkv", anamorphicPal()));
    menu("imageFrames")->setCurrentText("x Frames");
    ASSERT_TRUE(extract());
    // The height stays as stored and the width becomes the shown one: 576 * 16 / 9 = 1024.
    EXPECT_EQ(QImage(output("pal-00001.png")).size(), QSize(1024, 576));
}

TEST_F(MovieToImagesTest, ClosingForgetsTheChoices)
{
    openFor(makeClip("clip.mov"));
    menu("imageResolution")->setCurrentText("1280x720");
    EXPECT_EQ(field("imagesHeight")->text(), "720");
    ASSERT_TRUE(clickButton(sheet, "Close"));
    // Waits until the sheet is destroyed, not just hidden, so that reopen() cannot pick up the old
    // one with its choices.
    ASSERT_TRUE(waitUntil([&] { return !sheet; }));

    reopen();
    EXPECT_EQ(menu("imageResolution")->currentText(), "Original");
    EXPECT_EQ(field("imagesHeight")->text(), "");
    EXPECT_FALSE(field("imagesHeight")->isEnabled());
}

TEST_F(MovieToImagesTest, AnUnreadableSourceOrAMissingProgramOpensTheErrorLog)
{
    openFor(makeClip("clip.mov"));
    // Overwritten only after the job was added, so the job looks valid and the failure comes from
    // ffmpeg during the run.
    makeFile("clip.mov", "no movie");
    ASSERT_TRUE(extract());
    EXPECT_THAT(errorLog(), Holds("Invalid data"));
    EXPECT_EQ(job->status, JobStatus::Idle);
    // Closes the first log, so that the second errorLog() reads the text of the second failure.
    ASSERT_TRUE(clickButton(waitFor<WindowProtection>(), "OK"));

    preferences.SelectedFFmpegBinary = scratchPath("gone/ffmpeg");
    reopen();
    ASSERT_TRUE(extract());
    // Skips everything up to the first blank line, so the program has to be named in the part
    // after it.
    EXPECT_THAT(errorLog().section("\n\n", 1), Holds("ffmpeg"));
    EXPECT_FALSE(job->IsConverting);
}

TEST_F(MovieToImagesTest, OnlyCancelEndsARunAndItKeepsTheImages)
{
    openFor(makeClip("clip.mov", {.seconds = 2}));
    // -re reads at playing speed and -stream_loop -1 repeats the input without end, so the run
    // cannot finish before Cancel. Both stand ahead of the passed arguments because they are input
    // options. exec keeps the process number written to the file.
    const QString endless = "echo $$ > \"$HOME/pid\"\nexec '" + testFFmpeg() + "' -re -stream_loop -1 \"$@\"\n";
    preferences.SelectedFFmpegBinary = makeScript("slow/ffmpeg", endless.toUtf8());
    ASSERT_TRUE(clickButton(sheet, "Extract"));
    ASSERT_TRUE(waitUntil([&] { return bar("MTIProgressBar")->value() > 0; }));

    QTest::keyClick(sheet.data(), Qt::Key_Escape);
    // close() returns false when the window refuses to close.
    EXPECT_FALSE(sheet->close());
    EXPECT_FALSE(clickButton(sheet, "Close"));
    EXPECT_TRUE(sheet->isVisible() && job->IsConverting);

    ASSERT_TRUE(clickButton(sheet, "Cancel"));
    ASSERT_TRUE(waitUntil([&] { return sheet->isHidden(); }));
    // The sheet may close while the killed ffmpeg is still being reaped.
    const qint64 ffmpeg = contentOf(scratchPath("pid")).trimmed().toLongLong();
    EXPECT_TRUE(waitUntil([&] { return !isProcessAlive(ffmpeg); }));
    EXPECT_EQ(job->status, JobStatus::Idle);
    // The last image listed has to load whole although ffmpeg was killed. With no images at all,
    // value() gives an empty name and the check fails.
    EXPECT_FALSE(QImage(output(images().value(images().size() - 1))).isNull());
    // A run that the user cancels is no failure, so no log opens.
    EXPECT_TRUE(shown<WindowProtection>().isEmpty());
}

TEST_F(MovieToImagesTest, NeitherItemOpensDuringAConversionNorTheSheetWithoutAJob)
{
    click(ToolbarItem::MovieToImages);
    addClips(2);
    // Comes before Convert, so that the conversion is still going when the two items are clicked.
    holdConversions();
    click(ToolbarItem::Convert);
    ASSERT_TRUE(waitUntil([&] { return batch.IsAnyBatchItemConverting(); }));
    click(ToolbarItem::MovieToImages);
    click(ToolbarItem::ImagesToMovie);

    EXPECT_TRUE(shown<WindowMTI>().isEmpty());
    // The panel would take the place of the list, so a visible list shows that it has not opened.
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(shownMessage(), "");
}

class ImagesToMovieTest : public ImageToolTest {
protected:
    /// Makes the images from 1 to `count` and opens the panel for them. A "#" in `name` stands for the number.
    void openFor(const QString& name, int count, int width = 1)
    {
        QStringList paths;
        QImage image(32, 32, QImage::Format_RGB32);
        for (int number = 1; number <= count; ++number) {
            paths << scratchPath(QString(name).replace('#', QString::number(number).rightJustified(width, '0')));
            // Red is 20 times the number, so image 3 has 60. A count above 12 would leave the
            // range of a colour, as 20 * 13 is 260.
            image.fill(QColor(20 * number, 0, 0));
            image.save(paths.last(), "PNG");
        }
        // Only the first and the last image become jobs, and the panel reads the range from their
        // names. The images between them are just files in the folder.
        addFiles({paths.first()});
        addFiles({paths.last()});
        click(ToolbarItem::ImagesToMovie);
        panel = waitFor<ContainerControlIMT>();
    }

    /// Returns the name that the dialog had proposed.
    QString createAs(const QString& name)
    {
        // An empty result means that Create could not be clicked or that no dialog came, which a
        // test comparing the proposal then notices.
        auto* dialog = clickButton(panel, "Create") ? waitFor<QFileDialog>() : nullptr;
        if (!dialog)
            return {};
        auto* nameField = dialog->findChild<QLineEdit*>();
        QString proposal = nameField->text();
        nameField->setText(output(name));
        // The cast reaches the public accept() of QDialog, which QFileDialog narrows to protected.
        static_cast<QDialog*>(dialog)->accept();
        return proposal;
    }

    // The list comes back when a run ends, by success, failure or being stopped, so this alone
    // does not prove that a movie was made.
    [[nodiscard]] bool waitForJobList() const
    {
        return waitUntil([&] { return list.isVisible(); });
    }

    // The same panel is shown again on the next click, so the tests go on using this pointer after
    // it has left the view.
    ContainerControlIMT* panel = nullptr;
};

TEST_F(ImagesToMovieTest, TheChosenImagesShowForTheChosenTime)
{
    makeFile("out/Holiday.mp4", "earlier");
    openFor("My Pictures 100%/f#.PNG", 12);
    EXPECT_EQ(menu("ImageSourceCounterFormat")->currentText(), "%01d");
    EXPECT_EQ(field("ImageSourceEnd")->text(), "12");
    field("ImageSourceStart")->setText("3");
    field("ImageSourceEnd")->setText("6");
    menu("ImageSourceFrameDuration")->setCurrentText("2 seconds");
    // The typed ".mov" becomes ".mp4", and as that name is taken the movie is written as
    // "Holiday_0.mp4".
    ASSERT_EQ(createAs("Holiday.mov"), "f1-movie");
    ASSERT_TRUE(waitForJobList());

    const QString movie = output("Holiday_0.mp4");
    // Images 3 to 6 are four, at two seconds each.
    EXPECT_NEAR(ffprobe(movie).seconds, 8, 0.2);
    EXPECT_NEAR(frameAt(movie, 0).pixelColor(8, 8).red(), 60, 8);
    EXPECT_EQ(contentOf(output("Holiday.mp4")), "earlier");
}

TEST_F(ImagesToMovieTest, AnEndlessLoopRunsOnceAndUntilItIsStopped)
{
    openFor("pictures/#.png", 3, 4);
    EXPECT_EQ(menu("ImageSourceCounterFormat")->currentText(), "%04d");
    EXPECT_EQ(field("ImageSourceStart")->text(), "1");
    panel->findChild<QCheckBox*>()->setChecked(true);
    ASSERT_EQ(createAs("loop"), "0001-movie");
    ASSERT_TRUE(waitUntil([&] { return batch.jobAt(0)->Encoding_Progress > 3; }));
    EXPECT_TRUE(bar("ITMProgressBar")->isVisible());
    // Return in a field must not start a second run while one is going.
    QTest::keyClick(field("ImageSourceStart"), Qt::Key_Return);
    EXPECT_TRUE(shown<QFileDialog>().isEmpty());

    // The loop would never end by itself, and this click on Convert is what stops it.
    click(ToolbarItem::Convert);
    ASSERT_TRUE(waitForJobList());
    click(ToolbarItem::ImagesToMovie);
    EXPECT_FALSE(bar("ITMProgressBar")->isVisible());
    menu("ImageSourceLength")->setCurrentText("2 seconds");
    createAs("short");
    ASSERT_TRUE(waitForJobList());
    EXPECT_NEAR(ffprobe(output("short.mp4")).seconds, 2, 0.2);
}

TEST_F(ImagesToMovieTest, AnEditedCountFormatChoosesTheSeries)
{
    // Beside "f1.png" to "f3.png" lies a green series with three digits.
    QImage green(32, 32, QImage::Format_RGB32);
    green.fill(Qt::green);
    for (const char* name : {"f001.png", "f002.png", "f003.png"})
        green.save(scratchPath(name), "PNG");
    openFor("f#.png", 3);
    // Both series fit the folder and differ only in their digits. The images of openFor() have no
    // green at all, so a green first frame proves that "f001.png" was read.
    menu("ImageSourceCounterFormat")->setEditText("%03d");
    createAs("green");
    ASSERT_TRUE(waitForJobList());
    EXPECT_GT(frameAt(output("green.mp4"), 0).pixelColor(8, 8).green(), 200);
}

TEST_F(ImagesToMovieTest, ANumberOrATimeThatItCannotTakeIsRefusedWithItsReason)
{
    openFor("f#.png", 3);
    // Refused before a file name is asked for, and not read as 1.
    field("ImageSourceStart")->setText("1_000");
    ASSERT_TRUE(clickButton(panel, "Create"));
    EXPECT_TRUE(answer("The start image \"1_000\" is no number of an image."));
    EXPECT_TRUE(shown<QFileDialog>().isEmpty());

    field("ImageSourceStart")->setText("1");
    menu("ImageSourceFrameDuration")->setEditText("1,5 seconds");
    createAs("movie");
    EXPECT_TRUE(answer("The image time \"1,5 seconds\" is no length of time."));
    EXPECT_FALSE(QFile::exists(output("movie.mp4")));
}

TEST_F(ImagesToMovieTest, SaysBeforeCreateWhatTheNamesOfTheImagesLackOrLeaveOut)
{
    const auto note = [&] {
        const auto* label = panel->findChild<QLabel*>("ImageSourceNote");
        // isVisibleTo() asks whether the label itself is hidden, whatever the state of the windows
        // around it. A hidden note counts as empty.
        return label->isVisibleTo(panel) ? label->text() : QString();
    };
    addFiles({makeClip("holiday.mp4")});
    addFiles({makeClip("beach.mp4")});
    click(ToolbarItem::ImagesToMovie);
    panel = waitFor<ContainerControlIMT>();
    EXPECT_EQ(menu("ImageSourceCounterFormat")->currentText(), "%01d");
    EXPECT_EQ(note(), "\"holiday.mp4\" ends in no number: the name of the first image has to end in its number.");
    ASSERT_TRUE(clickButton(panel, "Create"));
    EXPECT_TRUE(answer("The count format is not valid."));
    EXPECT_TRUE(shown<QFileDialog>().isEmpty());
    ASSERT_TRUE(clickButton(panel, "Close"));
    // Empties the list, since the panel takes its first image from the first job.
    batch.removeAll();

    // The series is read by the first image's extension.
    runFFmpeg({"-f", "lavfi", "-i", "color=blue:size=32x32", "-frames:v", "1", scratchPath("f_4.webp")});
    openFor("f_#.png", 3);
    EXPECT_EQ(note(), "");
    ASSERT_TRUE(clickButton(panel, "Close"));
    batch.removeAll();
    addFiles({scratchPath("f_1.png")});
    addFiles({scratchPath("f_4.webp")});
    click(ToolbarItem::ImagesToMovie);
    // The end comes from the last job's number although its file is not part of the .png series,
    // which is why the note is needed.
    EXPECT_EQ(field("ImageSourceEnd")->text(), "4");
    EXPECT_EQ(note(), "Only the .png images are taken, as the first one is: \"f_4.webp\" is left out.");
}

TEST_F(ImagesToMovieTest, AnEmptyOrOutlyingRangeTakesTheImagesThatAreThere)
{
    openFor("f#.png", 6);
    struct Case {
        const char* start;
        const char* end;
        int first; ///< The number of the movie's first image
        int count; ///< Its images, or 0 where it is refused with `refusal`
        const char* refusal;
    };
    // The fifth row spans every 32-bit int, so the difference of its ends does not fit one. The
    // last row begins one below that range and is refused as a number. A start of 3 with an empty
    // end gives images 3 to 6, which are four.
    const Case cases[] = {
        {"", "6", 1, 6, nullptr}, // An empty start is the first image of the folder,
        {"3", "", 3, 4, nullptr}, // and an empty end its last
        {"", "", 1, 6, nullptr},
        {"-2", "4", 1, 4, nullptr}, // ffmpeg too searches on from a start below the first image
        {"-2147483648", "2147483647", 1, 6, nullptr},
        {"2", "-4", 2, 1, nullptr}, // An end below the start takes the start image alone
        {"-2", "-1", 0, 0, "There is no image numbered from -2 to -1."},
        {"7", "9", 0, 0, "There is no image numbered from 7 to 9."},
        {"7", "", 0, 0, "There is no image numbered 7."},
        {"-2147483649", "6", 0, 0, "The start image \"-2147483649\" is no number of an image."},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("from \"%1\" to \"%2\"").arg(c.start, c.end).toStdString());
        // A finished movie has closed the panel, while a refusal leaves it open, so it is reopened
        // only when needed.
        if (!panel->isVisible()) {
            click(ToolbarItem::ImagesToMovie);
            ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }));
        }
        field("ImageSourceStart")->setText(c.start);
        field("ImageSourceEnd")->setText(c.end);
        const QString movie = output(QString("movie%1.mp4").arg(++made));
        ASSERT_TRUE(clickButton(panel, "Create"));
        // A refusal may come in place of the file dialog or after it, so either one ends the wait.
        ASSERT_TRUE(waitUntil([&] { return !shown<QFileDialog>().isEmpty() || shownMessageBox(); }));
        if (auto* dialog = shown<QFileDialog>().value(0)) {
            dialog->findChild<QLineEdit*>()->setText(movie);
            static_cast<QDialog*>(dialog)->accept();
            ASSERT_TRUE(waitUntil([&] { return shownMessageBox() || list.isVisible(); }));
        }
        if (!c.refusal) {
            EXPECT_EQ(shownMessage(), "");
            const ProbedFile probe = ffprobe(movie);
            // Has to stop the test, because front() on an empty list is undefined.
            ASSERT_EQ(probe.video.size(), 1U);
            EXPECT_EQ(probe.video.front()["nb_frames"], QString::number(c.count));
            // Neighbouring images differ by 20 in red, so a tolerance of 8 cannot mistake one for
            // the next.
            EXPECT_NEAR(frameAt(movie, 0).pixelColor(8, 8).red(), 20 * c.first, 8);
        } else {
            EXPECT_TRUE(answer(c.refusal)) << shownMessage();
            EXPECT_FALSE(QFile::exists(movie));
        }
    }
}

TEST_F(ImagesToMovieTest, AFailureEscapeAndRemoveAllEachLeaveThePanel)
{
    openFor("f#.png", 2);
    for (const char* name : {"f1.png", "f2.png"})
        makeFile(name, "no picture");
    createAs("movie");
    EXPECT_THAT(errorLog(), Holds("f%01d.png"));
    EXPECT_TRUE(list.isVisible());

    click(ToolbarItem::ImagesToMovie);
    ASSERT_TRUE(panel->isVisible());
    QTest::keyClick(field("ImageSourceStart"), Qt::Key_Escape);
    EXPECT_TRUE(list.isVisible());

    click(ToolbarItem::ImagesToMovie);
    // Removing the jobs also has to close the panel that was opened for them, or the list would
    // stay hidden for the clip added next.
    click(ToolbarItem::RemoveAll);
    addClips(1);
    EXPECT_TRUE(list.isVisible());
    click(ToolbarItem::ImagesToMovie);
    EXPECT_TRUE(answer("Initialising error."));
}

} // namespace
} // namespace tovicut
