#include "settingswindow/pages/filter_pages.h"

#include "settingswindow/page_list.h"

namespace tovicut {

std::vector<PageDefinition> filterPages()
{
    using enum FilterKind;
    return {
        {Cropping, croppingPage, 380},
        {Padding, paddingPage, 380},
        {Scale, scalePage, 440},
        {Rotate, rotatePage, 240},
        {Telecine, telecinePage, 300},
        {Yadif, yadifPage, 190},
        {KernelDeinterlacing, kernelDeinterlacingPage, 210},
        {MotionDeinterlacing, motionDeinterlacingPage, 180},
        {W3FDeinterlacing, w3fDeinterlacingPage, 130},
        {TemporalInterlacing, temporalInterlacingPage, 120},
        {InterleaveFields, interleaveFieldsPage, 280},
        {Dejudder, dejudderPage, 80},
        {ColorBalance, colorBalancePage, 470},
        {ColorCurves, colorCurvesPage, 130},
        {ColorMatrix, colorMatrixPage, 130},
        {HistogramEq, histogramEqPage, 180},
        {Vignette, vignettePage, 240},
        {DctDenoise, dctDenoisePage, 130},
        {Denoise3D, denoise3DPage, 190},
        {Boxblur, boxblurPage, 270},
        {Unsharpen, unsharpenPage, 240},
        {EnhancedLbg, enhancedLbgPage, 180},
        {EdgeDetect, edgeDetectPage, 180},
        {Watermark, watermarkPage, 160},
        {RenderTimecode, renderTimecodePage, 220},
        {DrawText, drawTextPage, 540},
        {VideoFade, videoFadePage, 180},
        {AudioFade, audioFadePage, 140},
        {Volume, volumePage, 120},
        {AudioTempo, audioTempoPage, 80},
        {Earwax, earwaxPage, 80},
        {Binaural, binauralPage, 180},
    };
}

} // namespace tovicut
