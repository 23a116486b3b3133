#include "base/typed_values.h"

#include "support/testing.h"

#include <QLocale>

namespace tovicut {
namespace {

using Read = std::optional<double>;
// A refusal is not 0: in many readers an empty text is 0, so the two answers must stay apart.
constexpr Read refused = std::nullopt;

TEST(TypedValues, BitratesAreKilobitsWhateverTheirUnit)
{
    // A bare number is already in kilobits and M multiplies by 1000, so ".5M" is 500. A minus is
    // accepted only before a zero: "-0.0k" is 0, while "-0.5" is refused.
    const std::pair<QString, Read> cases[] = {
        {"145000", 145000},
        {"145M", 145000},
        {"145 Mbit/s", 145000},
        {"145000k", 145000},
        {"1500 kbps", 1500},
        {"1.5m", 1500},
        {".5M", 500},
        {"", 0},
        {"1,5", refused},
        {"1.5 GB", refused},
        {"-200", refused},
        {"fast", refused},
        {"145 Mbit", refused},
        {"-0", 0},
        {"-0k", 0},
        {"-0.5", refused},
        {"-0.0k", 0},
        {"--0", refused},
    };
    for (const auto& [text, kilobits] : cases)
        EXPECT_EQ(typedKilobits(text), kilobits) << text;
}

TEST(TypedValues, FileSizesAreMegabytesOf1024Kilobytes)
{
    // Each step is 1024: "1.5G" is 1.5 * 1024 = 1536, "512K" is 512 / 1024 = 0.5 and "1 TB" is
    // 1024 * 1024 = 1 << 20. A unit of bitrate is refused here even though it starts with G.
    const std::pair<QString, Read> cases[] = {
        {"700", 700},    {"700 MB", 700},    {"2 GB", 2048}, {"1.5G", 1536},   {"2GiB", 2048},
        {"512K", 0.5},   {"1 TB", 1 << 20},  {"", 0},        {"1,5", refused}, {"2 GBit/s", refused},
        {"-1", refused}, {"a lot", refused}, {"-0", 0},      {"-0 MB", 0},
    };
    for (const auto& [text, megabytes] : cases)
        EXPECT_EQ(typedMegabytes(text), megabytes) << text;
}

TEST(TypedValues, TimesAreReadAsFFmpegReadsThem)
{
    // Each of these is a length that ffmpeg takes for -itsoffset; the refused ones it refuses. The line writes the
    // seconds, so that a unit may be typed in any case.
    const std::pair<QString, Read> cases[] = {
        {"1.5", 1.5},          {"-0.5", -0.5},     {"1500MS", 1.5},      {"1.5 S", 1.5},
        {"00:00:01.5", 1.5},   {"01:02:03", 3723}, {"2:30", 150},        {"1500ms", 1.5},
        {"250000us", 0.25},    {"3s", 3},          {"-1500ms", -1.5},    {"", 0},
        {"00:90:00", refused}, {"1,5", refused},   {"1.5 min", refused}, {"1:2:3:4", refused},
    };
    // Two fields are minutes and seconds, so "2:30" is 2 * 60 + 30 = 150. Unlike a size or a
    // bitrate, a time may be negative.
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(typedSeconds(text), seconds) << text;
}

TEST(TypedValues, AWidthAloneIsNoSize)
{
    // An odd side is what was typed: the builder makes it even where it writes it, and says so.
    EXPECT_EQ(typedFrameSize("1281", "719"), QSize(1281, 719));
    EXPECT_EQ(typedFrameSize("1278", "718"), QSize(1278, 718));
    // One side without the other makes an invalid size, so a caller has to test isValid() before
    // using it.
    EXPECT_FALSE(typedFrameSize("640", "").isValid());
    EXPECT_FALSE(typedFrameSize("", "480").isValid());
    // Qt counts QSize(0, 0) as valid, so the reader itself has to turn two zeros into an invalid
    // size.
    EXPECT_FALSE(typedFrameSize("0", "0").isValid());
    EXPECT_FALSE(typedFrameSize("1.5", "240").isValid());
}

TEST(TypedValues, CountsAndSidesAreDigitsAlone)
{
    // "1,5" could be one and a half or fifteen hundred, and "1,280" is no width of 1 pixel.
    const std::pair<QString, Read> counts[] = {
        {"250", 250},    {" 12 ", 12},     {"", 0},   {"1,5", refused}, {"1.5", refused},
        {"-5", refused}, {"abc", refused}, {"-0", 0}, {"-00", 0},       {"-01", refused},
    };
    for (const auto& [text, count] : counts) {
        const std::optional<qint64> read = typedCount(text);
        // The count is widened to a double only to compare with the table, and a refusal stays a
        // refusal.
        EXPECT_EQ(read ? Read(static_cast<double>(*read)) : refused, count) << text;
    }
    const std::pair<QString, Read> sides[] = {
        {"1280", 1280},     {"641", 641},      {"", 0},          {"1,280", refused},
        {"640px", refused}, {"-640", refused}, {"1.5", refused}, {"99999999999", refused},
    };
    // Eleven digits do not fit an int. The side is refused then, not cut to the largest int as
    // leadingInt does.
    for (const auto& [text, side] : sides) {
        const std::optional<int> read = typedSide(text);
        EXPECT_EQ(read ? Read(*read) : refused, side) << text;
    }
    EXPECT_FALSE(typedFrameSize("1,280", "720").isValid());
    // These two readers take a sign, which the readers of counts and sides refuse unless the
    // number is zero.
    EXPECT_EQ(typedDecimal("-1.5"), -1.5);
    EXPECT_EQ(typedWholeNumber("-1"), -1);
    EXPECT_EQ(typedWholeNumber("1.5"), std::nullopt);
    // A fraction of zeros alone leaves the number whole, while "1.5" above is refused.
    EXPECT_EQ(typedWholeNumber("25.000000"), 25); // As some programs store every number
    EXPECT_EQ(typedDecimal("1,5"), refused);
    // A ratio is divided out, and a zero below the line is refused instead of giving infinity.
    EXPECT_EQ(typedDecimal("3/2"), 1.5);
    EXPECT_EQ(typedDecimal("1/0"), refused);
}

TEST(TypedValues, TimecodesAreHoursMinutesSecondsAndFrames)
{
    // As ffmpeg parses them for -timecode and drawtext, which refuses the others at its start.
    for (const char* taken : {"01:00:00:00", "1:2:3:4", "00:00:01;12", "00:00:01.12", ""})
        EXPECT_TRUE(isTypedTimecode(taken)) << taken;
    // Minutes and seconds beyond 59 are no time of a clock: ffmpeg would carry them into the next field.
    for (const char* refused : {"1.5", "00:00:01", "abc", "1,5", "01:00:00:00:00", "99:99:99:99", "00:60:00:00"})
        EXPECT_FALSE(isTypedTimecode(refused)) << refused;
    // Frames are counted within a second of the picture, and dropped only at the rates of NTSC.
    const struct {
        const char* text;
        double rate;
        // The start of the expected message, or empty where the timecode fits the rate.
        const char* misfit;
    } fits[] = {
        {"00:00:00:24", 25, ""},
        {"00:00:00:25", 25, "A second of this picture has 25 frames"},
        {"00:00:00:29", 30000.0 / 1001, ""},
        {"00:00:10;00", 30000.0 / 1001, ""},
        {"00:00:10;00", 25, "Frames are dropped only at 29.97 or 59.94"},
        {"00:00:00:30", 0, ""},
    };
    // An empty misfit needs its own check, because every string starts with the empty one. Frames
    // count from 0, so at 25 the last is 24, and at 30000/1001 frame 29 still fits. With a rate of
    // 0 frame 30 passes too.
    for (const auto& [text, rate, misfit] : fits)
        EXPECT_TRUE(*misfit ? timecodeMisfit(text, rate).startsWith(misfit) : timecodeMisfit(text, rate).isEmpty())
            << text << " at " << rate;
}

TEST(TypedValues, ALeadingPlusMeansTheNumberInEveryReaderAndAnotherKindsUnitIsRefused)
{
    EXPECT_EQ(typedKilobits("+1500"), 1500);
    EXPECT_EQ(typedMegabytes("+700"), 700);
    EXPECT_EQ(typedSeconds("+1.5"), 1.5);
    EXPECT_EQ(typedCount("+250"), 250);
    EXPECT_EQ(typedWholeNumber("+5"), 5);
    EXPECT_EQ(typedFrameRate("+25"), 25);
    EXPECT_EQ(typedHertz("+48000"), 48000);
    // Only one sign may stand before the digits, and a sign alone is not taken for an empty text,
    // which would be 0.
    for (const char* sign : {"++5", "+-5", "+"}) {
        EXPECT_EQ(typedCount(sign), std::nullopt) << sign;
        EXPECT_EQ(typedSeconds(sign), std::nullopt) << sign;
        EXPECT_EQ(typedKilobits(sign), std::nullopt) << sign;
    }
    // Words may follow "fps", but a unit of sample rate makes the text something other than a
    // frame rate.
    EXPECT_EQ(typedFrameRate("25 kHz"), refused);
    EXPECT_EQ(typedFrameRate("25 fps PAL"), 25);
}

TEST(TypedValues, EveryReaderGivesOneAnswerToAFormThatItDoesNotKnow)
{
    // A no-break space is a space in every reader, as the window shows it. Forms of another program, of another script
    // or beyond a double are no number in any reader.
    const QString noBreak = QString(QChar(0x00a0));
    const std::pair<QString, Read> cases[] = {
        {noBreak + "12" + noBreak, 12},
        {QString("12") + QChar(0x202f), 12},
        {"12\n", 12},
        {"1,5", refused},
        {"12abc", refused},
        {"abc12", refused},
        {"1/0", refused},
        {"-1/25", refused},
        {"99:99", refused},
        {"1e-400", refused},
        {"1e400", refused},
        {"a,,b", refused},
        {QString::fromUtf8("１２"), refused},
        {QString(100'000, '1'), refused},
    };
    // "1e-400" would round to 0 and "1e400" to infinity in a double, so both must be refused
    // rather than read as those.
    for (const auto& [text, number] : cases) {
        // The kinds are written out, so a new one is covered only once it is added here.
        for (const TypedKind kind :
             {TypedKind::Count, TypedKind::Whole, TypedKind::Decimal, TypedKind::Kilobits, TypedKind::Megabytes,
              TypedKind::Seconds, TypedKind::Side, TypedKind::FrameRate, TypedKind::Hertz}) {
            // A ratio is a plain number's, as ffmpeg evaluates it.
            const Read meant = kind == TypedKind::Decimal && text == "-1/25" ? Read(-0.04) : number;
            // Only the first 20 characters are printed, which keeps the text of 100,000 digits out
            // of a failure message.
            EXPECT_EQ(typedNumberOf(kind, text), meant) << text.left(20).toStdString() << " " << int(kind);
        }
    }
}

TEST(TypedValues, SlicesAndPartitionsAreReadAsTheirMenusWriteThem)
{
    // The number may stand alone or before the word for slices, in singular or plural. An exponent
    // is refused here.
    const std::pair<QString, Read> slices[] = {
        {"4 slices", 4},  {"20", 20},
        {"", 0},          {"1 slice", 1},
        {"1,5", refused}, {"1e9 slices", refused},
        {"abc", refused}, {"-2 slices", refused},
    };
    for (const auto& [text, count] : slices) {
        const std::optional<qint64> read = typedSliceCount(text);
        EXPECT_EQ(read ? Read(static_cast<double>(*read)) : refused, count) << text;
    }
    // Names are joined by a plus or a comma, may go without "part", and "None" shows that case
    // does not matter.
    for (const char* taken : {"all", "None", "partp8x8+partp4x4", "parti4x4+partp8x8+partb8x8", "i4x4,p8x8"})
        EXPECT_TRUE(isTypedPartitions(taken)) << taken;
    // A plus at the end leaves a name missing, and one unknown name refuses the whole list. Empty
    // text is refused as well, unlike in the readers of numbers.
    for (const char* untaken : {"junk", "", "partp8x8+", "pb4x4", "parti4x8", "all+none x"})
        EXPECT_FALSE(isTypedPartitions(untaken)) << untaken;
}

TEST(TypedValues, LevelsFrameRatesSampleRatesAndTagsAreReadByTheirOwnReaders)
{
    // A level may be typed without its point, so "31" is 3.1. "9.9" and "3.3" are good numbers but
    // no levels, so being a number is not enough.
    const std::pair<QString, Read> levels[] = {
        {"3.1", 3.1},     {"31", 3.1},      {"4", 4},         {"1.3", 1.3},         {"6.2", 6.2},
        {"3,1", refused}, {"9.9", refused}, {"3.3", refused}, {"Disable", refused}, {"", refused},
    };
    for (const auto& [text, level] : levels)
        EXPECT_EQ(typedLevel(text), level) << text;
    // A ratio keeps its exact value: "30000/1001" is not rounded to 29.97.
    const std::pair<QString, Read> rates[] = {
        {"25", 25},       {"25fps PAL", 25}, {"29.97fps NTSC", 29.97}, {"30000/1001", 30000.0 / 1001}, {"3/2", 1.5},
        {"1,5", refused}, {"abc", refused},  {"25/0", refused},        {"Original", refused},
    };
    for (const auto& [text, rate] : rates)
        EXPECT_EQ(typedFrameRate(text), rate) << text;
    EXPECT_EQ(typedHertz("48000Hz"), 48000);
    EXPECT_EQ(typedHertz(" 44100 "), 44100);
    // The result must be a whole number of hertz: 22.05 * 1000 is 22050, but 44.1005 * 1000 is
    // 44100.5 and is refused. "44.1" without its unit is not taken as kilohertz.
    const std::pair<QString, Read> kilohertz[] = {
        {"48k", 48000},    {"44.1 kHz", 44100},      {"32 KHZ", 32000},   {"22.05kHz", 22050},
        {"44.1", refused}, {"44.1005 kHz", refused}, {"48 MHz", refused}, {"k", refused},
    };
    for (const auto& [text, rate] : kilohertz) {
        const std::optional<qint64> read = typedHertz(text);
        EXPECT_EQ(read ? Read(static_cast<double>(*read)) : refused, rate) << text;
    }
    EXPECT_EQ(typedHertz("abc"), std::nullopt);
    for (const char* tag : {"XVID", "ap10", "ab c"})
        EXPECT_TRUE(isTypedTag(tag)) << tag;
    // A tag has four characters, and a space counts as one, as in "ab c" above. "äbcd" has four
    // letters, but the first is not ASCII.
    for (const char* tag : {"toolong", "abc", "äbcd", ""})
        EXPECT_FALSE(isTypedTag(tag)) << tag;
}

TEST(TypedValues, ARuleTakesItsStandInAndNumbersWithinItsRange)
{
    const TypedRule pid{.kind = TypedKind::Count, .least = 32, .most = 8186, .standIn = "Auto", .takesEmpty = true};
    for (const char* taken : {"32", " 8186 ", "Auto", "auto", ""})
        EXPECT_TRUE(isTyped(pid, taken)) << taken;
    for (const char* refused : {"0", "31", "8187", "99999999999", "1,5", "abc"})
        EXPECT_FALSE(isTyped(pid, refused)) << refused;
    EXPECT_EQ(typedNumberOf(pid, "256"), 256);
    // "Auto" is accepted by isTyped yet has no number, so an empty result here does not by itself
    // mean that the text was refused.
    EXPECT_EQ(typedNumberOf(pid, "Auto"), std::nullopt);
    EXPECT_EQ(typedNumberOf(pid, "9000"), std::nullopt);
    // The reader of seconds gives 0 for empty text, which is within this range, but without
    // takesEmpty the rule still refuses it.
    EXPECT_FALSE(isTyped(TypedRule{.kind = TypedKind::Seconds, .least = 0}, ""));
    EXPECT_THAT(howToType(pid), Holds("between 32 and 8186"));
    EXPECT_THAT(howToType(pid), Holds("\"Auto\""));
    // The examples of a refusal are numbers that the field takes.
    const struct {
        // The examples follow the range: 16 and -1 fit -100 to 100, but with 32 to 100 the hint
        // has to offer 100 instead. A range of one number gives one example.
        TypedRule rule;
        const char* how;
    } examples[] = {
        {{.kind = TypedKind::Whole, .least = 0, .most = 4}, "such as 0 or 4. It lies between 0 and 4."},
        {{.kind = TypedKind::Whole, .least = -100, .most = 100}, "such as 16 or -1. It lies"},
        {{.kind = TypedKind::Whole, .least = 1, .most = 1}, "such as 1. It lies between 1 and 1."},
        {{.kind = TypedKind::Count, .least = 32, .most = 100}, "such as 100. It lies between 32 and 100."},
        {{.kind = TypedKind::Decimal, .least = 0, .most = 1}, "such as 0.5. It lies between 0 and 1."},
    };
    for (const auto& [rule, how] : examples)
        EXPECT_THAT(howToType(rule), Holds(how));
}

TEST(TypedValues, ReadAPointInEveryLocale)
{
    // In German a point groups thousands, so a reader that followed the default locale would not
    // see one and a half in "1.5".
    QLocale::setDefault(QLocale::German);
    EXPECT_EQ(typedKilobits("1.5M"), 1500);
    EXPECT_EQ(typedMegabytes("1.5G"), 1536);
    EXPECT_EQ(typedSeconds("1.5"), 1.5);
    QLocale::setDefault(QLocale::c());
}

} // namespace
} // namespace tovicut
