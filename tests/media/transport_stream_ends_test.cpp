/*
 * Makes short clips and checks how far transportSoundPastPicture finds the sound to run past the
 * picture at the end of their bytes. A positive result means that the sound ends later, and
 * nothing is returned where no such comparison can be made.
 */
#include "media/transport_stream_ends.h"

#include "support/clips.h"
#include "support/scratch.h"
#include "support/testing.h"

namespace tovicut {
namespace {

std::optional<double> soundPastPictureOf(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    return transportSoundPastPicture(bytes);
}

// A negative soundEndsEarly lengthens the sound: -1.5 is expected to be told as 1.5. The offset,
// in seconds, shifts the timestamps of the whole clip.
QByteArray transportStream(const char* name, double soundEndsEarly, const char* offset = "0")
{
    return contentOf(makeClip(name, {.seconds = 2,
                                     .size = "160x120",
                                     .rate = "25",
                                     .options = {"-c:v", "libx264", "-c:a", "aac", "-output_ts_offset", offset},
                                     .soundEndsEarly = soundEndsEarly}));
}

TEST(TransportStreamEnds, ThePacketsAtTheEndTellWhichStreamEndsLastAndByHowMuch)
{
    // Used twice: alone, and with a clip stamped from about 40 s appended. Ends taken from
    // different parts would differ by far more than the tolerance.
    const QByteArray plain = transportStream("plain.ts", 0, "11");
    const struct {
        const char* name;
        QByteArray content;
        std::optional<double> past;
    } cases[] = {
        // AAC's last frame runs on a little past the picture's end.
        {"plain", plain, 0},
        {"joined at another time", plain + transportStream("later.ts", 0, "40"), 0},
        {"longer sound", transportStream("long sound.ts", -1.5), 1.5},
        {"shorter sound", transportStream("short sound.ts", 0.5), -0.5},
        {"no transport stream", contentOf(makeClip("clip.mp4", {.seconds = 1})), std::nullopt},
        {"sound alone", contentOf(makeClip("sound.ts", {.seconds = 1, .picture = {}, .options = {"-c:a", "aac"}})),
         std::nullopt},
    };
    for (const auto& [name, content, past] : cases) {
        const std::optional<double> told = soundPastPictureOf(content);
        // Has to stop the test on a mismatch, since the value is dereferenced below.
        ASSERT_EQ(told.has_value(), past.has_value()) << name;
        if (past) {
            EXPECT_NEAR(*told, *past, 0.05) << name;
        }
    }
}

} // namespace
} // namespace tovicut
