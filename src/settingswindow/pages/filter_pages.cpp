/*
 * Gathers the filter pages into one table that pairs a FilterKind with the function building its
 * rows. Pages for the picture go through ofPicture, which wraps the condition of every row, while
 * the sound pages are entered as they are. The table holds functions, so rows are built only when
 * an entry's function is called.
 */
#include "settingswindow/pages/filter_pages.h"

#include "settingswindow/page_list.h"

namespace tovicut {
namespace {

/// A filter of the picture does nothing in a job that writes none.
template <Page (*rows)()>
Page ofPicture()
{
    Page page = rows();
    for (Row& row : page) {
        // The row's earlier condition is copied into the closure before it is replaced. Reading
        // row.unavailable inside the lambda instead would reach a row that may be gone by then.
        row.unavailable = [own = row.unavailable](const Subject& subject) {
            // Tested first, so a job without video gives this reason even where the row has one of
            // its own.
            if (!subject.job.EncodeVideoStreamsObjects)
                return QString("This job writes no video.");
            // Many rows have no condition, and calling an empty std::function throws, hence the
            // check. An empty string means the row is available.
            return own ? own(subject) : QString();
        };
    }
    return page;
}

} // namespace

std::vector<PageDefinition> filterPages()
{
    using enum FilterKind;
    return {
        {Cropping, ofPicture<croppingPage>, 380},
        {Padding, ofPicture<paddingPage>, 380},
        {Scale, ofPicture<scalePage>, 440},
        {Rotate, ofPicture<rotatePage>, 240},
        {Telecine, ofPicture<telecinePage>, 300},
        {Yadif, ofPicture<yadifPage>, 190},
        {KernelDeinterlacing, ofPicture<kernelDeinterlacingPage>, 210},
        {MotionDeinterlacing, ofPicture<motionDeinterlacingPage>, 180},
        {W3FDeinterlacing, ofPicture<w3fDeinterlacingPage>, 130},
        {TemporalInterlacing, ofPicture<temporalInterlacingPage>, 120},
        {InterleaveFields, ofPicture<interleaveFieldsPage>, 280},
        {Dejudder, ofPicture<dejudderPage>, 80},
        {ColorBalance, ofPicture<colorBalancePage>, 470},
        {ColorCurves, ofPicture<colorCurvesPage>, 130},
        {ColorMatrix, ofPicture<colorMatrixPage>, 130},
        {HistogramEq, ofPicture<histogramEqPage>, 180},
        {Vignette, ofPicture<vignettePage>, 240},
        {DctDenoise, ofPicture<dctDenoisePage>, 130},
        {Denoise3D, ofPicture<denoise3DPage>, 190},
        {Boxblur, ofPicture<boxblurPage>, 270},
        {Unsharpen, ofPicture<unsharpenPage>, 240},
        {EnhancedLbg, ofPicture<enhancedLbgPage>, 180},
        {EdgeDetect, ofPicture<edgeDetectPage>, 180},
        {Watermark, ofPicture<watermarkPage>, 160},
        {RenderTimecode, ofPicture<renderTimecodePage>, 220},
        {DrawText, ofPicture<drawTextPage>, 540},
        {VideoFade, ofPicture<videoFadePage>, 180},
        {AudioFade, audioFadePage, 140},
        {Volume, volumePage, 120},
        {AudioTempo, audioTempoPage, 80},
        {Earwax, earwaxPage, 80},
        {Binaural, binauralPage, 180},
    };
}

} // namespace tovicut
