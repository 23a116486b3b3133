/*
 * Lists the keys of one filter record in a single flat table that serves all kinds of filter, with
 * filterType as the first entry. The writer does not look at that type: it puts out the whole
 * table for each record, so settings of a kind that is not selected are stored as well. On
 * reading, the list is first sized from FilterStreamsCount, and then a table is made for each
 * record and its keys are looked up with the record's index. The entries point into the record, so
 * a table is made for immediate use and must not outlive the record or a resizing of its list.
 */
#include "presets/preset_keys.h"

#include "model/typed_fields.h"

namespace tovicut {

// The names here lack the index, which the caller adds: with a FilterStreamsCount of 2 the volumes
// are FilterVolume0 and FilterVolume1. The reader makes the records anew before it fills them, so
// a text or number that the preset lacks keeps the default of a new FilterObject, not the job's
// earlier value. Without a count key the list ends up empty, and with a count that is refused the
// old records stay and are read over. A field without a row here is lost on saving, unless it is
// derived again, as readFilters does for CurvesASVFileDisplay from CurvesASVFile.
PresetKeys keysOf(FilterObject& filter)
{
    using namespace Field;
    using enum LineForm;
    // A colour has no key of its own: it is spread over three, one for each of red, green and
    // blue, and the three rows share one pointer to the same QColor. The const applies to the
    // pointer and not to the colour, because the reader has to change the colour through it. It
    // points at the record's own member; the address of a local copy would leave the rows with a
    // dangling pointer once the function returns. The text's rows name no second colour, while
    // those of the shadow name this one as theirs.
    QColor* const textColor = &filter.DrawTextColor;
    // This pointer has two uses: it is the colour that the three shadow rows stand for, and the
    // second colour that the three box rows name. The colours thus form a chain from text to
    // shadow to box. The rows are read from top to bottom, and each colour's rows come before
    // those that refer to it, so the text colour has been read when the shadow's rows are reached,
    // and the shadow colour when the box's are. Moving a group of rows would break that order as
    // well as the order of the file.
    QColor* const shadowColor = &filter.DrawTextShadowColor;
    // The box is the end of the chain, and no other row refers to its colour. Its three rows name
    // the shadow's colour as their second one and not the text's, so a change to the shadow's rows
    // can matter here too. They also leave the line form to the default, whereas the rows of the
    // text and shadow colours ask for Bare. Copying a row from one group to another therefore
    // means checking three things: the colour, the second colour and the form.
    QColor* const boxColor = &filter.DrawTextBoxColor;
    // Each row stands by itself, and neighbours are no guide to its form: three of the hqdn3d rows
    // are Bare and the fourth is TwoLines. The names share no common prefix either, as
    // Filter_Croptop, FiltertelecineMode, filterdrawTextSize and VolumeClipping show, so filter
    // keys cannot be picked out by how they begin. Some flags are bare pointers and others go
    // through InverseFlag; the choice belongs to the key, and switching it would change how
    // presets that users already have are read. The same goes for the two files, of which the
    // watermark uses ShellPath and the curves PlainPath.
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

        {"FilterTelecineOrder", &filter.TelecineOrder, TwoLines, typed::rows(3)},
        {"FiltertelecineMode", &filter.TelecineMode, TwoLines, typed::rows(6)},
        {"FiltertelecineField", &filter.TelecineField, TwoLines, typed::rows(3)},
        {"FiltertelecineCombMatch", &filter.TelecineCombMatch, TwoLines, typed::rows(3)},
        {"FiltertelecineCombdbg", &filter.TelecineCombdbg, TwoLines, typed::rows(3)},
        {"FilterTelecineDecimate", InverseFlag{&filter.TelecineDecimate}},

        {"FilteryadifMode", &filter.YadifMode, TwoLines, typed::rows(4)},
        {"Filteryadifparity", &filter.Yadifparity, TwoLines, typed::rows(3)},
        {"FilteryadifAuto", &filter.YadifAuto, TwoLines, typed::rows(2)},

        {"FilterKerndeintthres", &filter.Kerndeintthres, TwoLines, typed::fieldThreshold},
        {"Filterkerndeintmap", InverseFlag{&filter.Kerndeintmap}},
        {"FilterKerndeintorder", InverseFlag{&filter.Kerndeintorder}},
        {"FilterKerndeintsharp", InverseFlag{&filter.Kerndeintsharp}},
        {"FilterKerndeinttwosharp", InverseFlag{&filter.Kerndeinttwosharp}},

        {"FilterTInterlacedMode", &filter.TInterlacedMode, TwoLines, typed::rows(7)},
        {"FilterTInterlacedLowPass", InverseFlag{&filter.TInterlacedLowPass}},

        {"Filterilluma_mode", &filter.ILluma_mode, TwoLines, typed::rows(3)},
        {"Filterilchroma_mode", &filter.ILChroma_mode, TwoLines, typed::rows(3)},
        {"Filterilalpha_mode", &filter.ILAlpha_mode, TwoLines, typed::rows(3)},
        {"FilterILluma_swap", InverseFlag{&filter.ILluma_swap}},
        {"FilterILchroma_swap", InverseFlag{&filter.ILChroma_swap}},
        {"FilterILalpha_swap", InverseFlag{&filter.ILAlpha_swap}},

        {"FilterdctdnoizSigma", &filter.dctdnoizSigma, TwoLines, typed::percent},
        {"FilterdctdnoizOverlap", &filter.dctdnoizOverlap, TwoLines, typed::overlapRow},

        {"FilterscaleWidth", &filter.ScaleWidth, TwoLines, typed::scaledSide},
        {"FilterscaleHeight", &filter.ScaleHeight, TwoLines, typed::scaledSide},
        {"FilterScaleKeepAspectRatio", InverseFlag{&filter.ScaleKeepAspectRatio}},
        {"FilterScaleInterlacingMode", &filter.ScaleInterlacingMode, TwoLines, typed::rows(3)},
        {"FilterScaleInColorMatrix", &filter.ScaleInColorMatrix, TwoLines, typed::rows(5)},
        {"FilterScaleOutColorMatrix", &filter.ScaleOutColorMatrix, TwoLines, typed::rows(5)},
        {"FilterScaleInRange", &filter.ScaleInRange, TwoLines, typed::rows(7)},
        {"FilterScaleOutRange", &filter.ScaleOutRange, TwoLines, typed::rows(6)},
        {"FilterScaleforceOriginalAspectRatio", &filter.ScaleforceOriginalAspectRatio, TwoLines, typed::rows(3)},

        {"FilterRenderTimecodeType", &filter.RenderTimecodeType, TwoLines, typed::rows(2)},
        {"FilterRenderTimeCodeStart", &filter.RenderTimeCodeStart, TwoLines, typed::timecode},
        {"FilterRenderTimecodePos", &filter.RenderTimecodePos, TwoLines, typed::rows(5)},
        {"FilterRenderTimecodeFontSize", &filter.RenderTimecodeFontSize, TwoLines, typed::fontSize},

        {"FilterColorBalanceRS", &filter.ColorBalanceRS, TwoLines, typed::balance},
        {"FilterColorBalanceGS", &filter.ColorBalanceGS, TwoLines, typed::balance},
        {"FilterColorBalanceBS", &filter.ColorBalanceBS, TwoLines, typed::balance},
        {"FilterColorBalanceRM", &filter.ColorBalanceRM, TwoLines, typed::balance},
        {"FilterColorBalanceGM", &filter.ColorBalanceGM, TwoLines, typed::balance},
        {"FilterColorBalanceBM", &filter.ColorBalanceBM, TwoLines, typed::balance},
        {"FilterColorBalanceRH", &filter.ColorBalanceRH, TwoLines, typed::balance},
        {"FilterColorBalanceGH", &filter.ColorBalanceGH, TwoLines, typed::balance},
        {"FilterColorBalanceBH", &filter.ColorBalanceBH, TwoLines, typed::balance},

        {"FilterColorMatrixSource", &filter.ColorMatrixSource, TwoLines, typed::rows(4)},
        {"FilterColorMatrixDestination", &filter.ColorMatrixDestination, TwoLines, typed::rows(4)},

        {"FilterDejudder", &filter.Dejudder, TwoLines, typed::rows(3)},

        {"FilterATempo", &filter.Atempo, TwoLines, typed::tempo},

        {"FilterEarwax", InverseFlag{&filter.Earwax}},

        {"FilterWatermarkFileDisplay", &filter.WatermarkFileDisplay},
        {"FilterwatermarkPosition", &filter.WatermarkPosition, TwoLines, typed::rows(5)},
        {"FilterWatermarkFile", ShellPath{&filter.WatermarkFile}},

        {"FilterfadeIn", &filter.FadeIn, TwoLines, typed::fade},
        {"FilterfadeOut", &filter.FadeOut, TwoLines, typed::fade},
        {"FilterFadeAlpha", &filter.FadeAlpha, TwoLines, typed::percent},

        {"FilterAudiofadeIn", &filter.AudioFadeIn, TwoLines, typed::fade},
        {"FilterAudiofadeOut", &filter.AudioFadeOut, TwoLines, typed::fade},

        {"FilterboxBlurLumaRadius", &filter.BoxBlurLumaRadius, TwoLines, typed::blurRadius},
        {"FilterboxBlurLumaPower", &filter.BoxBlurLumaPower, TwoLines, typed::blurPower},
        {"FilterboxBlurChromaRadius", &filter.BoxBlurChromaRadius, TwoLines, typed::blurRadius},
        {"FilterboxBlurChromaPower", &filter.BoxBlurChromaPower, TwoLines, typed::blurPower},
        {"FilterboxBlurAlphaRadius", &filter.BoxBlurAlphaRadius, TwoLines, typed::blurRadius},
        {"FilterboxBlurAlphaPower", &filter.BoxBlurAlphaPower, TwoLines, typed::blurPower},

        {"FilterRotateAngle", &filter.RotateAngle, TwoLines, typed::angle},
        {"FilterRotateFlipHorizontal", InverseFlag{&filter.RotateFlipHorizontal}},
        {"FilterRotateFlipVertical", InverseFlag{&filter.RotateFlipVertical}},
        {"FilterRotateBilinearInterpolation", InverseFlag{&filter.RotateBilinearInterpolation}},
        {"FilterRotateTurn", &filter.RotateTurn, TwoLines, typed::rows(3)},

        {"FilterVolume", &filter.Volume, TwoLines, typed::gain},
        {"VolumeClipping", InverseFlag{&filter.VolumeClipping}},

        {"FilterMCDeintMode", &filter.MCDeintMode, Bare, typed::rows(4)},
        {"FilterMCDeintparity", &filter.MCDeintParity, Bare, typed::rows(2)},
        {"FilterMCDeintQP", &filter.MCDeintQP, Bare, typed::deinterlaceQuantizer},

        {"Filterbs2bProfile", &filter.bs2bProfile, Bare, typed::rows(4)},
        {"Filterbs2bFcut", &filter.bs2bFcut, Bare, typed::binauralCut},
        {"Filterbs2bFeed", &filter.bs2bFeed, Bare, typed::binauralFeed},

        {"FilterelbgLength", &filter.elbgLength, Bare, typed::codebookLength},
        {"FilterelbgSteps", &filter.elbgSteps, Bare, typed::codebookSteps},
        {"FilterelbgSeed", &filter.elbgSeed, Bare, typed::codebookSeed},

        {"filteredgeDetectLow", &filter.EdgeDetectLow, Bare, typed::percent},
        {"filteredgeDetectHigh", &filter.EdgeDetectHigh, Bare, typed::percent},
        {"filteredgeDetectmode", &filter.EdgeDetectMode, Bare, typed::edgeModeRow},

        {"filterDrawTextText", &filter.DrawTextText, Bare},
        {"filterdrawTextFont", &filter.DrawTextFont, Bare},
        {"filterdrawTextSize", &filter.DrawTextSize, Bare, typed::fontSize},
        {"filterdrawTextColorRed", ColorPart{textColor, Channel::Red}, Bare},
        {"filterdrawTextColorGreen", ColorPart{textColor, Channel::Green}, Bare},
        {"filterdrawTextColorBlue", ColorPart{textColor, Channel::Blue}, Bare},
        {"filterdrawTextPosX", &filter.DrawTextPosX, Bare},
        {"filterdrawTextPosY", &filter.DrawTextPosY, Bare},
        {"filterdrawTextAlpha", &filter.DrawTextAlpha, Bare, typed::percent},
        {"filterdrawTextShadowX", &filter.DrawTextShadowX, Bare, typed::textShadow},
        {"filterdrawTextShadowY", &filter.DrawTextShadowY, Bare, typed::textShadow},
        {"filterdrawTextShadowcolorRed", ColorPart{shadowColor, Channel::Red, textColor}, Bare},
        {"filterdrawTextShadowcolorGreen", ColorPart{shadowColor, Channel::Green, textColor}, Bare},
        {"filterdrawTextShadowcolorBlue", ColorPart{shadowColor, Channel::Blue, textColor}, Bare},
        {"filterdrawTextBox", &filter.DrawTextBox},
        {"filterdrawTextBoxColorRed", ColorPart{boxColor, Channel::Red, shadowColor}},
        {"filterdrawTextBoxColorGreen", ColorPart{boxColor, Channel::Green, shadowColor}},
        {"filterdrawTextBoxColorBlue", ColorPart{boxColor, Channel::Blue, shadowColor}},
        {"FilterDrawTextBoxBorderW", &filter.DrawTextBoxBorderW, TwoLines, typed::textShadow},

        {"FilterCurvesPreset", &filter.CurvesPreset, TwoLines, typed::rows(11)},
        {"FilterCurvesASVFile", PlainPath{&filter.CurvesASVFile}},

        {"FilterHisteqStrength", &filter.HisteqStrength, Bare, typed::percent},
        {"FilterHisteqIntensity", &filter.HisteqIntensity, Bare, typed::percent},
        {"FilterHisteqAntibanding", &filter.HisteqAntibanding, Bare, typed::rows(3)},

        {"FilterW3fdifFilter", &filter.w3fdifFilter, Bare, typed::rows(2)},
        {"FilterW3fdifDeint", &filter.w3fdifDeint, Bare, typed::rows(2)},

        {"FilterVignetteAngle", &filter.VignetteAngle, Bare, typed::vignetteAngle},
        {"FilterVignetteMode", &filter.VignetteMode, Bare, typed::rows(2)},
        {"FilterVignetteEval", &filter.VignetteEval, Bare, typed::rows(2)},
        {"FilterVignetteAspect", &filter.VignetteAspect, Bare, typed::rows(4)},
        {"FilterVignetteDither", InverseFlag{&filter.VignetteDither}},

        {"FilterUnsharpenlumamsizex", &filter.Unsharpenlumamsizex, Bare, typed::matrixSize},
        {"FilterUnsharpenlumamsizey", &filter.Unsharpenlumamsizey, Bare, typed::matrixSize},
        {"FilterUnsharpenLumaAmount", &filter.UnsharpenLumaAmount, Bare, typed::sharpness},
        {"FilterUnsharpenChromamsizex", &filter.UnsharpenChromamsizex, Bare, typed::matrixSize},
        {"FilterUnsharpenChromamsizey", &filter.UnsharpenChromamsizey, Bare, typed::matrixSize},
        {"FilterUnsharpenChromaAmount", &filter.UnsharpenChromaAmount, Bare, typed::sharpness},

        {"Filterhqdn3dLumaSpatial", &filter.hqdn3dLumaSpatial, Bare, typed::denoiseStrength},
        {"Filterhqdn3dChromaSpatial", &filter.hqdn3dChromaSpatial, Bare, typed::denoiseStrength},
        {"Filterhqdn3dLumatmp", &filter.hqdn3dLumatmp, Bare, typed::denoiseStrength},
        {"Filterhqdn3dchromatmp", &filter.hqdn3dchromatmp, TwoLines, typed::denoiseStrength},
    };
}

} // namespace tovicut
