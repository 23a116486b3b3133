#include "commandline/streams/channel_layouts.h"

#include "support/testing.h"

namespace tovicut {
namespace {

TEST(ChannelLayouts, TheNearestLayoutKeepsEachChannelAsItselfOrAmongItsNeighbours)
{
    const QStringList alac{"mono", "stereo", "3.0", "4.0", "5.0", "5.1", "6.1(back)", "7.1(wide)"};
    const QStringList dts{"mono", "stereo", "quad(side)", "5.0(side)", "5.1(side)"};
    const QStringList vorbis{"mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};
    const QStringList matroskaPcm{"mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
    const struct {
        const char* layout;
        const QStringList& candidates;
        const char* nearest;
    } cases[] = {
        // The sides join the backs, rather than two silent channels of 7.1(wide).
        {"7.1", alac, "5.1"},
        // The LFE stays, with silent channels beside it.
        {"2.1", dts, "5.1(side)"},
        // A back centre stays behind, rather than folding into the front.
        {"3.0(back)", vorbis, "quad"},
        // A centre stays a centre, beside a silent back centre.
        {"3.0", matroskaPcm, "4.0"},
        // Sides where the output has none join the backs, rather than stand beside a silent back centre.
        {"5.1(side)", matroskaPcm, "5.1"},
        {"hexadecagonal", {"5.1", "7.1", "octagonal"}, "octagonal"},
        // Two backs are not merged into one back centre.
        {"5.1", {"mono", "stereo", "3.0(back)", "quad(side)", "4.1", "5.1(side)"}, "5.1(side)"},
        {"16c", matroskaPcm, ""},
    };
    for (const auto& [layout, candidates, nearest] : cases)
        EXPECT_EQ(nearestLayout(layout, candidates), nearest) << layout;
}

} // namespace
} // namespace tovicut
