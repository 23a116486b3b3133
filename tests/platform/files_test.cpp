#include "platform/files.h"
#include "support/testing.h"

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

} // namespace
} // namespace tovicut
