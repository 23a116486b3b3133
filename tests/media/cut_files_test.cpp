#include "media/cut_files.h"

#include "support/clips.h"
#include "support/scratch.h"
#include "support/testing.h"

#include <QFile>

namespace tovicut {
namespace {

struct Shaped {
    std::optional<double> aviClaim;
    bool isCut = false;
};

Shaped shapeOf(const QByteArray& content)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(content.constData());
    MemoryBytes bytes({data, static_cast<std::size_t>(content.size())});
    return {claimedSecondsOfCutAvi(bytes), endsBeforeItsStructure(bytes)};
}

TEST(CutFiles, AFileShorterThanItsOwnStructureIsCutAndACutAviClaimsItsHeadersFrames)
{
    const QStringList mjpeg{"-c:v", "mjpeg", "-c:a", "pcm_s16le"};
    for (const auto& [name, options] :
         {std::pair{QString("camera.avi"), mjpeg},
          std::pair{QString("phone.mp4"), QStringList{"-movflags", "+faststart"}},
          std::pair{QString("phone.mov"), QStringList{"-movflags", "+faststart"}},
          std::pair{QString("clip.mkv"), QStringList{}}, std::pair{QString("clip.webm"), QStringList{}}}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray whole = contentOf(makeClip(name, {.seconds = 2, .rate = "30", .options = options}));
        const bool isAvi = name.endsWith(".avi");

        EXPECT_FALSE(shapeOf(whole).isCut);
        EXPECT_FALSE(shapeOf(whole).aviClaim);
        // Whatever a tool appends past the last piece, as zeros or a tag of its own, is no piece of it.
        EXPECT_FALSE(shapeOf(whole + QByteArray(100, '\0')).isCut);
        EXPECT_FALSE(shapeOf(whole + QByteArray("TAG\xff\xff\xff\xff more")).isCut);
        for (const double share : {0.7, 0.3, 0.999}) {
            const Shaped cut = shapeOf(whole.first(static_cast<qsizetype>(static_cast<double>(whole.size()) * share)));
            EXPECT_TRUE(cut.isCut) << share;
            EXPECT_EQ(cut.aviClaim, isAvi ? std::optional(2.0) : std::nullopt) << share;
        }
    }
    // A WAV is as long as the bytes that it holds, as ffmpeg counts it, whatever its header says.
    const QByteArray take = contentOf(makeClip("take.wav", {.seconds = 2, .picture = ""}));
    EXPECT_FALSE(shapeOf(take.first(take.size() / 2)).isCut);
    EXPECT_FALSE(shapeOf(QByteArray()).isCut);
}

} // namespace
} // namespace tovicut
