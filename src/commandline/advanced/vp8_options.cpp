#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "commandline/streams/video_options.h"

#include <algorithm>

namespace tovicut {

using namespace option_table;

QStringList vp8Options(const BuildState& build)
{
    static const QStringList efforts{"", "best", "good", "realtime"};
    static const std::vector<Option> table{
        // The profile of VP9 follows from the pixel format, and any other is refused.
        {"-profile:v", menu(&A::EncodeOption_VP8Profile, {"", "1", "2", "3"}), only({"libvpx"})},
        {"-speed", number(&A::EncodeOption_VP8Speed, {.unless = 3, .from = -16, .to = 16})},
        {"-quality", menu(&A::EncodeOption_VP8Quality, efforts)},
        {"-deadline", menu(&A::EncodeOption_VP8DeadLine, efforts)},
        {"-error-resilient", menu(&A::EncodeOption_VP8Errorresilience2, {"", "partitions"})},
        {"-arnr_type", menu(&A::EncodeOption_VP8ARNR, {"", "1", "2", "3"})},
        {"-max-intra-rate", number(&A::EncodeOption_VP8maxintrarate, {.from = 1, .offset = -1})},
        {"-auto-alt-ref", ticked(&A::EncodeOption_VP8autoaltref)},
        {"-vp8flags",
         flags({{&A::EncodeOption_VP8Resilience, "+error_resilient"}, {&A::EncodeOption_VP8UseALTREF, "+altref"}})},
        {"-lag-in-frames", number(&A::EncodeOption_VP8LagFrames, {.unless = 16})},
        {"-arnr_max_frames", number(&A::EncodeOption_VP8arnrmax, {.unless = 0})},
        {"-arnr-strength", number(&A::EncodeOption_VP8strength, {.unless = 3})},
        {"-arnr-maxframes", number(&A::EncodeOption_VP8ALTREFNRMaxFrames, {.from = 1, .offset = -1})},
    };
    QStringList options = argumentsFor(build, table);
    // libvpx refuses to start on a picture with an alpha plane unless its alternate reference frames are off.
    if (build.videoEncoder == "libvpx" && build.video && pixelFormatName(build.video->PixelFormat) == "yuva420p") {
        removeOption(options, "-auto-alt-ref");
        options << "-auto-alt-ref"
                << "0";
    }
    return options;
}

void noteVp8Speed(BuildState& build)
{
    const int speed = advancedOf(build).EncodeOption_VP8Speed;
    if (build.videoEncoder != "libvpx" || speed == 3)
        return;
    // The time to spend is the last of the two options that name it, and libvpx's own is Good. Measured on both
    // versions: at Good every speed below 0 codes as 0 and every one above 5 as 5, at Best no speed changes a packet.
    enum Effort { Default, Best, Good, Realtime };
    const AdvancedObject& advanced = advancedOf(build);
    const int effort = advanced.EncodeOption_VP8DeadLine != Default  ? advanced.EncodeOption_VP8DeadLine
                       : advanced.EncodeOption_VP8Quality != Default ? advanced.EncodeOption_VP8Quality
                                                                     : Good;
    if (effort == Best)
        build.plan.StatusVideoNotes << QString("A speed of %1 changes nothing: VP8 spends its Best time whatever the "
                                               "speed.")
                                           .arg(speed);
    else if (constexpr int fastestGood = 5; effort == Good && (speed < 0 || speed > fastestGood))
        build.plan.StatusVideoNotes << QString("A speed of %1 codes as %2: at Good time VP8 takes 0 to 5.")
                                           .arg(speed)
                                           .arg(std::clamp(speed, 0, fastestGood));
}

} // namespace tovicut
