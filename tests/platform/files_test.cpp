#include "platform/files.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

TEST(SavedNames, TakeTheExtensionOfWhatIsWrittenInPlaceOfTheTypedOne)
{
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {
        {"/a/holiday", "/a/holiday.mp4"},
        {"/a/holiday.mp4", "/a/holiday.mp4"},
        {"/a/holiday.MP4", "/a/holiday.mp4"},
        {"/a/holiday.mov", "/a/holiday.mp4"},
        {"/a/holiday.", "/a/holiday.mp4"},
        {"/a/holiday.webm", "/a/holiday.mp4"},
        {"/a/holiday.mp4.mov", "/a/holiday.mp4.mp4"},
        {"/a/Trip.2024", "/a/Trip.2024.mp4"},
        {"/a/clip.final-merged", "/a/clip.final-merged.mp4"},
        {"/a/holiday.summer", "/a/holiday.summer.mp4"},
        {"/a/Mr.Bean", "/a/Mr.Bean.mp4"},
        {"/a/St.Ives", "/a/St.Ives.mp4"},
        {"/a/Dr.Who.MKV", "/a/Dr.Who.mp4"},
        {"/a.b/holiday", "/a.b/holiday.mp4"},
        {"/a/.mov", "/a/.mov.mp4"},
    };
    for (const auto& [typed, saved] : cases)
        EXPECT_EQ(withExtension(typed, ".mp4", {"mov", "webm", "mkv"}), saved) << typed;
}

TEST(FreeNames, ANumberOrALongerExtensionShortensAStemThatFillsAName)
{
    // 255 bytes, as long as a file's name may be, with a letter of two bytes at the end of the stem.
    const QString stem = "/a/" + QString(249, 'x') + "\u00e9";
    const auto taken = [&](const QString& path) {
        return QFile::encodeName(path).size() > 3 + 255 || (path.endsWith(".mp4") && !path.contains('_'));
    };
    EXPECT_EQ(firstFreeName(stem, ".mov", taken, LongStem::Shortened), stem + ".mov");
    EXPECT_EQ(firstFreeName(stem, ".webm", taken, LongStem::Shortened), stem.chopped(1) + ".webm");
    EXPECT_EQ(firstFreeName(stem, ".mp4", taken, LongStem::Shortened), "/a/" + QString(249, 'x') + "_0.mp4");
}

} // namespace
} // namespace tovicut
