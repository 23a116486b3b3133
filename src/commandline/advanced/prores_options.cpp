#include "commandline/advanced/sections.h"

#include "commandline/advanced/option_table.h"

namespace tovicut {

using namespace option_table;

namespace {

/// Only prores_ks takes 4:2:2 for this profile, and that is what choosing the codec puts into the pixel format's menu.
QString fullChromaFormat(const BuildState& build)
{
    constexpr int profile4444 = 5;
    const bool isNeeded =
        advancedOf(build).EncodeOption_ProresProfile == profile4444 && !build.video->PixelFormat.contains("444");
    return isNeeded ? "yuv444p10le" : "";
}

QString vendor(const BuildState& build)
{
    const QString& code = advancedOf(build).EncodeOption_ProresVendor;
    return code.toUtf8().size() == 4 ? code : QString();
}

} // namespace

QStringList proresOptions(const BuildState& build)
{
    static const std::vector<Option> table{
        {"-profile:v", menu(&A::EncodeOption_ProresProfile, {"", "0", "1", "2", "3", "4"})},
        {"-pix_fmt", fullChromaFormat, allBut({"prores_ks"})},
        {"-quant_mat", menu(&A::EncodeOption_ProresQuantizer, {"", "proxy", "lt", "standard", "hq", "default"})},
        // These menus have rows that the encoder refuses. Each of them stands for a value nearby.
        {"-mbs_per_slice", menu(&A::EncodeOption_ProresSlice, {"", "1", "2", "2", "4", "4", "4", "4", "8"})},
        {"-bits_per_mb", menu(&A::EncodeOption_ProresBitsMacro, {"", "128", "128", "128", "128", "128", "128", "128",
                                                                 "128", "256", "512", "1028", "2056", "4112", "8192"})},
        {"-vendor", vendor},
        {"-alpha_bits", menu(&A::EncodeOption_ProressAlphaBits, {"", "8", "8", "16"})},
    };
    return argumentsFor(build, table);
}

} // namespace tovicut
