#include "commandline/streams/channel_layouts.h"

#include "support/testing.h"

namespace tovicut {
namespace {

TEST(ChannelLayouts, TheNearestLayoutKeepsEachChannelAsItselfOrAmongItsNeighbours)
{
    const QStringList alac{"mono", "stereo", "3.0", "4.0", "5.0", "5.1", "6.1(back)", "7.1(wide)"};
    const QStringList dts{"mono", "stereo", "quad(side)", "5.0(side)", "5.1(side)"};
    const QStringList vorbis{"mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};
    const QStringList ac3{"mono",       "stereo", "2.1",       "3.0", "3.0(back)", "4.0",
                          "quad(side)", "3.1",    "5.0(side)", "4.1", "5.1(side)"};
    const QStringList matroskaPcm{"mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
    const struct {
        const char* layout;
        const QStringList& candidates;
        const char* nearest;
    } cases[] = {
        // The sides stand between the fronts and the backs of 5.1, rather than beside two silent channels of 7.1(wide).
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
        // Channels without names go into as many speakers as there are, none of them an LFE, which an encoder cuts to
        // its lowest tones.
        {"6c", {"5.1", "6.0", "7.1"}, "6.0"},
        // Two sides are not folded into one back centre where a layout holds them apart.
        {"quad(side)", alac, "5.0"},
        // An LFE stays one, rather than be mixed into the front pair.
        {"2.1", {"mono", "stereo", "7.1"}, "7.1"},
        {"6.1(back)", {"stereo", "quad(side)", "4.1", "5.1(side)"}, "5.1(side)"},
        // Speakers above go into those beneath them, and the backs into the sides, where a format holds neither.
        {"FL+FR+FC+LFE+BL+BR+TFL+TFR", ac3, "5.1(side)"},
        {"5.1.2", ac3, "5.1(side)"},
    };
    for (const auto& [layout, candidates, nearest] : cases)
        EXPECT_EQ(nearestLayout(layout, candidates), nearest) << layout;
}

TEST(ChannelLayouts, ADownmixKeepsTheChannelsApartWhereTheResamplerWouldNot)
{
    const struct {
        const char* layout;
        const char* target;
        bool ownFilter;
        bool mixesLfe;
        const char* moves;
    } cases[] = {
        {"5.1", "5.1", false, false, ""},
        {"5.1", "stereo", false, true,
         "FC goes into FL and FR, LFE goes into FL and FR, BL goes into FL, BR goes into FR"},
        {"5.1(side)", "5.1", false, false, "SL goes into BL, SR goes into BR"},
        // The resampler would fold both sides into the back centre.
        {"quad(side)", "4.0", true, false, "SL goes into BC and FL, SR goes into FR and BC"},
        // Front-of-centre channels stand between the fronts and the centre, rather than in the fronts alone.
        {"6.0(front)", "5.0(side)", true, false, "FLC goes into FL and FC, FRC goes into FC and FR"},
        {"hexadecagonal", "octagonal", true, false,
         "TFL goes into FL, TFC goes into FC, TFR goes into FR, TBL goes into BL, TBC goes into BC, TBR goes into BR, "
         "WL goes into SL and FL, WR goes into FR and SR"},
        {"16c", "7.1", true, false,
         "Channels 1 to 16, which have no names, go into FL, FR, FC, BL, BR, SL, SR, FL, FR, FC, BL, BR, SL, SR, FL "
         "and FR"},
        // Eight without names, which ffmpeg would take as 7.1, into AAC's 5.1: none into its LFE.
        {"8c", "5.1", true, false, "Channels 1 to 8, which have no names, go into FL, FR, FC, BL, BR, FL, FR and FC"},
        {"16c", "16c", false, false, ""},
        // DVD's PCM has 7.1 for eight channels: its sides take the front-of-centre pair whole, where the fronts would
        // share them with the centre, every channel lowered and the sides silent.
        {"7.1(wide)", "7.1", true, false, "FLC goes into SL, FRC goes into SR"},
        // Sides are not moved into the front.
        {"7.1", "7.1(wide)", true, false, "SL goes into BL and FL, SR goes into FR and BR"},
        // Seven speakers hold the eight of 5.1.2 with one pair merged, where the backs between two speakers each would
        // leave the speakers above the fronts in the fronts, two pairs merged.
        {"5.1.2", "6.1", true, false, "BL goes into BC, BR goes into SR, TFL goes into SL, TFR goes into FR"},
    };
    for (const auto& [layout, target, ownFilter, mixesLfe, moves] : cases) {
        SCOPED_TRACE(QString("%1 into %2").arg(layout, target).toStdString());
        const Downmix downmix = downmixOf(layout, target);
        EXPECT_EQ(!downmix.filter.isEmpty(), ownFilter) << downmix.filter;
        EXPECT_EQ(downmix.mixesLfe, mixesLfe);
        EXPECT_EQ(downmix.moves.join(", "), moves);
    }
    const Downmix widened = downmixOf("7.1(wide)", "7.1");
    EXPECT_EQ(widened.filter, "channelmap=map=0|1|2|3|4|5|6|7:channel_layout=7.1");
    EXPECT_EQ(widened.loweredDb, 0);
    // Nothing of channels without names goes into the LFE of 7.1, the fourth.
    EXPECT_FALSE(downmixOf("16c", "7.1").filter.contains("c3="));
}

} // namespace
} // namespace tovicut
