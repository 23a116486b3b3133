#include "presets/preset_keys.h"

#include "model/typed_fields.h"

namespace tovicut {

PresetKeys keysOf(FilterObject& filter)
{
    using namespace Field;
    using enum LineForm;
    QColor* const textColor = &filter.DrawTextColor;
    QColor* const shadowColor = &filter.DrawTextShadowColor;
    QColor* const boxColor = &filter.DrawTextBoxColor;
    return {
        {"Filter_filterType", &filter.filterType},

        {"Filter_CropAutoto196", &filter.CropAutoto196},
        {"Filter_CropAutoto43", &filter.CropAutoto43},
        {"Filter_CropAutoDetect", &filter.CropAutoDetect},
        {"Filter_CropKeepAspectRatio", &filter.CropKeepAspectRatio},
        {"Filter_CropRescaleResolution", &filter.CropRescaleResolution},
        {"Filter_CropCustom", &filter.CropCustom},
        {"Filter_Croptop", &filter.CropTop, TwoLines, typed::cropLines},
        {"Filter_Cropbottom", &filter.CropBottom, TwoLines, typed::cropLines},
        {"Filter_Cropleft", &filter.CropLeft, TwoLines, typed::cropLines},
        {"Filter_Cropright", &filter.CropRight, TwoLines, typed::cropLines},

        {"Filter_PadAutoto196", &filter.PadAutoto196},
        {"Filter_PadAutoto43", &filter.PadAutoto43},
        {"Filter_PadKeepAspectRatio", &filter.PadKeepAspectRatio},
        {"Filter_PadRescaleResolution", &filter.PadRescaleResolution},
        {"Filter_PadCustom", &filter.PadCustom},
        {"Filter_Padtop", &filter.PadTop, TwoLines, typed::cropLines},
        {"Filter_Padbottom", &filter.PadBottom, TwoLines, typed::cropLines},
        {"Filter_Padleft", &filter.PadLeft, TwoLines, typed::cropLines},
        {"Filter_Padright", &filter.PadRight, TwoLines, typed::cropLines},

        {"FilterTelecineOrder", &filter.TelecineOrder},
        {"FiltertelecineMode", &filter.TelecineMode},
        {"FiltertelecineField", &filter.TelecineField},
        {"FiltertelecineCombMatch", &filter.TelecineCombMatch},
        {"FiltertelecineCombdbg", &filter.TelecineCombdbg},
        {"FilterTelecineDecimate", InverseFlag{&filter.TelecineDecimate}},

        {"FilteryadifMode", &filter.YadifMode},
        {"Filteryadifparity", &filter.Yadifparity},
        {"FilteryadifAuto", &filter.YadifAuto},

        {"FilterKerndeintthres", &filter.Kerndeintthres},
        {"Filterkerndeintmap", InverseFlag{&filter.Kerndeintmap}},
        {"FilterKerndeintorder", InverseFlag{&filter.Kerndeintorder}},
        {"FilterKerndeintsharp", InverseFlag{&filter.Kerndeintsharp}},
        {"FilterKerndeinttwosharp", InverseFlag{&filter.Kerndeinttwosharp}},

        {"FilterTInterlacedMode", &filter.TInterlacedMode},
        {"FilterTInterlacedLowPass", InverseFlag{&filter.TInterlacedLowPass}},

        {"Filterilluma_mode", &filter.ILluma_mode},
        {"Filterilchroma_mode", &filter.ILChroma_mode},
        {"Filterilalpha_mode", &filter.ILAlpha_mode},
        {"FilterILluma_swap", InverseFlag{&filter.ILluma_swap}},
        {"FilterILchroma_swap", InverseFlag{&filter.ILChroma_swap}},
        {"FilterILalpha_swap", InverseFlag{&filter.ILAlpha_swap}},

        {"FilterdctdnoizSigma", &filter.dctdnoizSigma},
        {"FilterdctdnoizOverlap", &filter.dctdnoizOverlap},

        {"FilterscaleWidth", &filter.ScaleWidth},
        {"FilterscaleHeight", &filter.ScaleHeight},
        {"FilterScaleKeepAspectRatio", InverseFlag{&filter.ScaleKeepAspectRatio}},
        {"FilterScaleInterlacingMode", &filter.ScaleInterlacingMode},
        {"FilterScaleInColorMatrix", &filter.ScaleInColorMatrix},
        {"FilterScaleOutColorMatrix", &filter.ScaleOutColorMatrix},
        {"FilterScaleInRange", &filter.ScaleInRange},
        {"FilterScaleOutRange", &filter.ScaleOutRange},
        {"FilterScaleforceOriginalAspectRatio", &filter.ScaleforceOriginalAspectRatio},

        {"FilterRenderTimecodeType", &filter.RenderTimecodeType},
        {"FilterRenderTimeCodeStart", &filter.RenderTimeCodeStart, TwoLines, typed::timecode},
        {"FilterRenderTimecodePos", &filter.RenderTimecodePos},
        {"FilterRenderTimecodeFontSize", &filter.RenderTimecodeFontSize},

        {"FilterColorBalanceRS", &filter.ColorBalanceRS},
        {"FilterColorBalanceGS", &filter.ColorBalanceGS},
        {"FilterColorBalanceBS", &filter.ColorBalanceBS},
        {"FilterColorBalanceRM", &filter.ColorBalanceRM},
        {"FilterColorBalanceGM", &filter.ColorBalanceGM},
        {"FilterColorBalanceBM", &filter.ColorBalanceBM},
        {"FilterColorBalanceRH", &filter.ColorBalanceRH},
        {"FilterColorBalanceGH", &filter.ColorBalanceGH},
        {"FilterColorBalanceBH", &filter.ColorBalanceBH},

        {"FilterColorMatrixSource", &filter.ColorMatrixSource},
        {"FilterColorMatrixDestination", &filter.ColorMatrixDestination},

        {"FilterDejudder", &filter.Dejudder},

        {"FilterATempo", &filter.Atempo},

        {"FilterEarwax", InverseFlag{&filter.Earwax}},

        {"FilterWatermarkFileDisplay", &filter.WatermarkFileDisplay},
        {"FilterwatermarkPosition", &filter.WatermarkPosition},
        {"FilterWatermarkFile", ShellPath{&filter.WatermarkFile}},

        {"FilterfadeIn", &filter.FadeIn, TwoLines, typed::fade},
        {"FilterfadeOut", &filter.FadeOut, TwoLines, typed::fade},
        {"FilterFadeAlpha", &filter.FadeAlpha},

        {"FilterAudiofadeIn", &filter.AudioFadeIn, TwoLines, typed::fade},
        {"FilterAudiofadeOut", &filter.AudioFadeOut, TwoLines, typed::fade},

        {"FilterboxBlurLumaRadius", &filter.BoxBlurLumaRadius},
        {"FilterboxBlurLumaPower", &filter.BoxBlurLumaPower},
        {"FilterboxBlurChromaRadius", &filter.BoxBlurChromaRadius},
        {"FilterboxBlurChromaPower", &filter.BoxBlurChromaPower},
        {"FilterboxBlurAlphaRadius", &filter.BoxBlurAlphaRadius},
        {"FilterboxBlurAlphaPower", &filter.BoxBlurAlphaPower},

        {"FilterRotateAngle", &filter.RotateAngle},
        {"FilterRotateFlipHorizontal", InverseFlag{&filter.RotateFlipHorizontal}},
        {"FilterRotateFlipVertical", InverseFlag{&filter.RotateFlipVertical}},
        {"FilterRotateBilinearInterpolation", InverseFlag{&filter.RotateBilinearInterpolation}},
        {"FilterRotateTurn", &filter.RotateTurn},

        {"FilterVolume", &filter.Volume},
        {"VolumeClipping", InverseFlag{&filter.VolumeClipping}},

        {"FilterMCDeintMode", &filter.MCDeintMode, Bare},
        {"FilterMCDeintparity", &filter.MCDeintParity, Bare},
        {"FilterMCDeintQP", &filter.MCDeintQP, Bare},

        {"Filterbs2bProfile", &filter.bs2bProfile, Bare},
        {"Filterbs2bFcut", &filter.bs2bFcut, Bare},
        {"Filterbs2bFeed", &filter.bs2bFeed, Bare},

        {"FilterelbgLength", &filter.elbgLength, Bare},
        {"FilterelbgSteps", &filter.elbgSteps, Bare},
        {"FilterelbgSeed", &filter.elbgSeed, Bare},

        {"filteredgeDetectLow", &filter.EdgeDetectLow, Bare},
        {"filteredgeDetectHigh", &filter.EdgeDetectHigh, Bare},
        {"filteredgeDetectmode", &filter.EdgeDetectMode, Bare},

        {"filterDrawTextText", &filter.DrawTextText, Bare},
        {"filterdrawTextFont", &filter.DrawTextFont, Bare},
        {"filterdrawTextSize", &filter.DrawTextSize, Bare},
        {"filterdrawTextColorRed", ColorPart{textColor, Channel::Red}, Bare},
        {"filterdrawTextColorGreen", ColorPart{textColor, Channel::Green}, Bare},
        {"filterdrawTextColorBlue", ColorPart{textColor, Channel::Blue}, Bare},
        {"filterdrawTextPosX", &filter.DrawTextPosX, Bare},
        {"filterdrawTextPosY", &filter.DrawTextPosY, Bare},
        {"filterdrawTextAlpha", &filter.DrawTextAlpha, Bare},
        {"filterdrawTextShadowX", &filter.DrawTextShadowX, Bare},
        {"filterdrawTextShadowY", &filter.DrawTextShadowY, Bare},
        {"filterdrawTextShadowcolorRed", ColorPart{shadowColor, Channel::Red, textColor}, Bare},
        {"filterdrawTextShadowcolorGreen", ColorPart{shadowColor, Channel::Green, textColor}, Bare},
        {"filterdrawTextShadowcolorBlue", ColorPart{shadowColor, Channel::Blue, textColor}, Bare},
        {"filterdrawTextBox", &filter.DrawTextBox},
        {"filterdrawTextBoxColorRed", ColorPart{boxColor, Channel::Red, shadowColor}},
        {"filterdrawTextBoxColorGreen", ColorPart{boxColor, Channel::Green, shadowColor}},
        {"filterdrawTextBoxColorBlue", ColorPart{boxColor, Channel::Blue, shadowColor}},
        {"FilterDrawTextBoxBorderW", &filter.DrawTextBoxBorderW},

        {"FilterCurvesPreset", &filter.CurvesPreset},
        {"FilterCurvesASVFile", PlainPath{&filter.CurvesASVFile}},

        {"FilterHisteqStrength", &filter.HisteqStrength, Bare},
        {"FilterHisteqIntensity", &filter.HisteqIntensity, Bare},
        {"FilterHisteqAntibanding", &filter.HisteqAntibanding, Bare},

        {"FilterW3fdifFilter", &filter.w3fdifFilter, Bare},
        {"FilterW3fdifDeint", &filter.w3fdifDeint, Bare},

        {"FilterVignetteAngle", &filter.VignetteAngle, Bare},
        {"FilterVignetteMode", &filter.VignetteMode, Bare},
        {"FilterVignetteEval", &filter.VignetteEval, Bare},
        {"FilterVignetteAspect", &filter.VignetteAspect, Bare},
        {"FilterVignetteDither", InverseFlag{&filter.VignetteDither}},

        {"FilterUnsharpenlumamsizex", &filter.Unsharpenlumamsizex, Bare},
        {"FilterUnsharpenlumamsizey", &filter.Unsharpenlumamsizey, Bare},
        {"FilterUnsharpenLumaAmount", &filter.UnsharpenLumaAmount, Bare},
        {"FilterUnsharpenChromamsizex", &filter.UnsharpenChromamsizex, Bare},
        {"FilterUnsharpenChromamsizey", &filter.UnsharpenChromamsizey, Bare},
        {"FilterUnsharpenChromaAmount", &filter.UnsharpenChromaAmount, Bare},

        {"Filterhqdn3dLumaSpatial", &filter.hqdn3dLumaSpatial, Bare},
        {"Filterhqdn3dChromaSpatial", &filter.hqdn3dChromaSpatial, Bare},
        {"Filterhqdn3dLumatmp", &filter.hqdn3dLumatmp, Bare},
        {"Filterhqdn3dchromatmp", &filter.hqdn3dchromatmp},
    };
}

} // namespace tovicut
