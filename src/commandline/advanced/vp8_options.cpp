#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"
#include "commandline/streams/video_options.h"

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
        {"-arnr-maxframes", number(&A::EncodeOption_VP8ALTREFNRMaxFrames, {.from = 1, .offset = -1, .atMost = 15})},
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

} // namespace tovicut
