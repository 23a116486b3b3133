/*
 * Checks how times are entered, first in the fields of a single selector and then on a slide whose
 * range is set by drags, typed times and steps. Times go in as whole seconds and are read back as
 * the text that the user sees. The slide's tests share a fixture that counts its signals, so that
 * they can also tell when a change or a request for pictures must not come.
 */
#include "controls/time_selector.h"
#include "controls/time_slide.h"
#include "support/testing.h"
#include "support/time_slide_driver.h"

namespace tovicut {
namespace {

TEST(TimeSelector, KeepsTheWholeTimeWithinItsLimits)
{
    struct Case {
        int earliest, latest, before;
        QString field, input, after;
    };
    // A field is replaced first and the whole time is then held to the limits: 50 s with 2 minutes
    // is 170 s, cut to 150 s or 2:30. Typed minutes may carry, as 1:05:00 with 75 minutes gives
    // 2:15:00. Steps turn over within their field instead: 5:59 goes up to 5:00 and 5:00 down to
    // 5:59, while 0 stays at 0.
    const Case cases[] = {
        {0, 150, 50, "Minutes", "2", "00:02:30.0"},      {0, 150, 120, "Seconds", "30", "00:02:30.0"},
        {20, 150, 40, "Seconds", "25", "00:00:25.0"},    {20, 150, 40, "Seconds", "5", "00:00:20.0"},
        {0, 9000, 3900, "Minutes", "75", "02:15:00.0"},  {0, 9000, 359, "Seconds", "Up", "00:05:00.0"},
        {0, 9000, 300, "Seconds", "Down", "00:05:59.0"}, {0, 9000, 0, "Seconds", "Down", "00:00:00.0"},
        {0, 9000, 0, "Frames", "Down", "00:00:00.00"},   {0, 9000, 0, "Frames", "-05x7", "00:00:00.05"},
        {0, 9000, 0, "Frames", "Up", "00:00:00.01"},
    };
    for (const Case& each : cases) {
        TimeSelector selector;
        selector.setLimits(each.earliest, each.latest);
        selector.setTime(each.before);
        const TimeEntryDriver user{&selector};
        if (each.input == "Up" || each.input == "Down")
            user.step(each.field, each.input);
        else
            user.type(each.field, each.input);
        EXPECT_EQ(user.text(), each.after) << each.field << ' ' << each.input;
    }
}

TEST(TimeSelector, TypedKeysMeanWhatTheySayOrTheFieldTellsWhyNot)
{
    struct Case {
        QString field, keys, after, told;
    };
    // A refused key is left out and the others stay, so "1,5" becomes 15 and "123" becomes 12. A
    // time beyond the range is taken to its end: 30 minutes become the limit of 1200 s, or 20:00.
    const Case cases[] = {
        // The mark between two fields goes on to the next, and digits beyond 59 carry.
        {"Seconds", "1.5", "00:00:01.5", ""},
        {"Minutes", "1:30", "00:01:30.0", ""},
        {"Seconds", "75", "00:01:15.0", ""},
        {"Seconds", "-1", "00:00:01.0", "A time takes digits alone"},
        {"Seconds", "1,5", "00:00:15.0", "A time takes digits alone"},
        {"Seconds", "123", "00:00:12.0", "A field holds two digits"},
        {"Minutes", "30", "00:20:00.0", "00:30:00 lies beyond the range, which takes 00:00:00 to 00:20:00."},
        {"Frames", "abc", "00:00:00.0", "A time takes digits alone"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE((each.field + ' ' + each.keys).toStdString());
        TimeSelector selector;
        selector.setLimits(0, 1200);
        selector.show();
        selector.activateWindow();
        // Focus reaches a field only in an active window, and the keys below are sent to the
        // focused widget.
        ASSERT_TRUE(waitUntil([&] { return selector.isActiveWindow(); }));
        auto* field = selector.findChild<QLineEdit*>(each.field);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        // Each key goes where the focus is, as a user's keys do.
        for (const QChar key : each.keys)
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        const TimeEntryDriver user{&selector};
        EXPECT_EQ(user.text(), each.after);
        // The keys may have moved on to another field, so the refusals of all fields are gathered.
        // Inside this loop `each` is a field; after it, it is the case again.
        QString told;
        for (const QLineEdit* each : selector.findChildren<QLineEdit*>())
            told += each->property("refusal").toString();
        EXPECT_TRUE(each.told.isEmpty() ? told.isEmpty() : told.startsWith(each.told)) << told;
    }
}

struct Slide {
    Slide(RangeMode mode, int playTime) : slide(mode)
    {
        // Connected before Initialise, so that the counts take in whatever signals it sends.
        QObject::connect(&slide, &TimeSlide::rangeChanged, [this] { ++changes; });
        QObject::connect(&slide, &TimeSlide::refreshRequested, [this] { ++refreshes; });
        slide.Initialise(playTime, {.stop = playTime});
    }

    // Declared ahead of the driver, which is built from its address.
    TimeSlide slide;
    TimeSlideDriver user{&slide};
    int changes = 0;
    int refreshes = 0;
};

TEST(TimeSlide, ADragChangesOnlyItsOwnEnd)
{
    Slide trim(RangeMode::Trim, 600);
    trim.user.drag(3, {300});
    EXPECT_EQ(trim.user.start().text(), "00:05:02.0");
    // 600 s less a start of 302 s leaves 298 s, or 4:58.
    EXPECT_EQ(trim.user.length(), "00:04:58");

    trim.user.drag(302, {-20});
    trim.user.stop().type("Minutes", "0");
    trim.user.stop().type("Seconds", "25");
    // Pulled far past the stop, the start halts at 14 s, 11 s short of it, and the stop keeps its
    // 25 s.
    trim.user.drag(3, {590});
    EXPECT_EQ(trim.user.stop().text(), "00:00:25.0");
    EXPECT_EQ(trim.user.start().text(), "00:00:14.0");

    // This press takes hold of the stop, and 700 lies beyond the play time, which ends the range
    // at 600 s.
    trim.user.drag(22, {700});
    EXPECT_EQ(trim.user.stop().text(), "00:10:00.0");
}

TEST(TimeSlide, TheStartNeverPassesADraggedStop)
{
    Slide trim(RangeMode::Trim, 595);
    trim.user.drag(592, {100});
    trim.user.start().type("Minutes", "5");
    // The stop was dragged to 100 s, so a typed start of 5:00 is cut to 1:40. A typed start may
    // meet the stop, which leaves a length of 0.
    EXPECT_EQ(trim.user.start().text(), "00:01:40.0");
    EXPECT_EQ(trim.user.length(), "00:00:00");
}

TEST(TimeSlide, AsksForPicturesAtTheEndOfADragOrAtEveryStep)
{
    Slide trim(RangeMode::Trim, 600);
    trim.user.drag(3, {50, 60, 70});
    EXPECT_EQ(trim.refreshes, 1);

    trim.slide.setLiveUpdate(true);
    trim.user.drag(72, {80, 90, 100});
    // The three live moves add one request each to the earlier one, and letting go adds no further
    // one.
    EXPECT_EQ(trim.refreshes, 4);
}

TEST(TimeSlide, ChangesNothingWithoutAPlayTime)
{
    Slide trim(RangeMode::Trim, 0);
    trim.user.drag(3, {300});
    trim.user.stop().type("Seconds", "25");
    EXPECT_EQ(trim.changes, 0);
}

TEST(TimeSlide, APreviewKeepsItsLengthOf1To61Seconds)
{
    Slide preview(RangeMode::Preview, 150);
    EXPECT_EQ(preview.user.length(), "03");
    // Five steps down from 3 end at 1, and 70 steps up from there end at 61 instead of 71.
    preview.user.stepLength("Down", 5);
    EXPECT_EQ(preview.slide.length(), 1);
    preview.user.stepLength("Up", 70);
    preview.user.drag(3, {500});
    EXPECT_EQ(preview.slide.range().start, 150);

    // A new play time puts the start back to 0 but leaves the chosen length alone, even where 61 s
    // is longer than the 10 s to be played.
    preview.slide.Initialise(10, {.stop = 10});
    EXPECT_EQ(preview.slide.range().start, 0);
    EXPECT_EQ(preview.user.length(), "61");
}

} // namespace
} // namespace tovicut
