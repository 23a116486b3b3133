/*
 * Builds the five colour filter pages, each as a plain list of rows. A row ties a widget name and
 * a caption to a field of FilterObject through a pointer to member, so no filter object is needed
 * while a page is built and the same row can serve whichever filter is shown later. The functions
 * keep no state and can be called in any order. filterPages() registers them through ofPicture,
 * which adds the condition that the job writes video.
 */
#include "media/input_file_types.h"
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using F = FilterObject;

// The offset has to stay the midpoint of the range: (0 + 200) / 2 = 100, which leaves 100 steps on
// either side. Change the range and the offset together, or the neutral position is no longer the
// centred one.
Row balance(const QString& name, const QString& caption, int F::*shift)
{
    return slider(name, caption, shift).range(0, 200).offset(100).centred();
}

} // namespace

Page colorBalancePage()
{
    return {
        balance("Convert_FilterColorBalanceRS", "Adjust Red (darkest pixels) :", &F::ColorBalanceRS),
        balance("Convert_FilterColorBalanceGS", "Adjust Green (darkest pixels) :", &F::ColorBalanceGS),
        balance("Convert_FilterColorBalanceBS", "Adjust Blue (darkest pixels) :", &F::ColorBalanceBS),
        separator(),
        balance("Convert_FilterColorBalanceRM", "Adjust Red (medium pixels) :", &F::ColorBalanceRM),
        balance("Convert_FilterColorBalanceGM", "Adjust Green (medium pixels) :", &F::ColorBalanceGM),
        balance("Convert_FilterColorBalanceBM", "Adjust Blue (medium pixels) :", &F::ColorBalanceBM),
        separator(),
        balance("Convert_FilterColorBalanceRH", "Adjust Red (brightest pixels) :", &F::ColorBalanceRH),
        balance("Convert_FilterColorBalanceGH", "Adjust Green (brightest pixels) :", &F::ColorBalanceGH),
        balance("Convert_FilterColorBalanceBH", "Adjust Blue (brightest pixels) :", &F::ColorBalanceBH),
    };
}

Page colorCurvesPage()
{
    // The chooser is bound to two fields: CurvesASVFile for the file and CurvesASVFileDisplay for
    // the name kept beside it. Code that clears or copies one should treat the other alike.
    return {
        menu("Convert_FilterCurvesPreset", "Preset :", &F::CurvesPreset,
             {"None", "Color_negative", "Cross_process", "Darker", "Increase_contrast", "Lighter", "Linear_contrast",
              "Medium_contrast", "Negative", "Strong_contrast", "Vintage"}),
        fileChooser("Convert_FilterCurvesASVFile", "PushButton6", "Add .asv File", &F::CurvesASVFile)
            .dialog("Select .asv file.", curvesFileTypes())
            .keepsNameIn(&F::CurvesASVFileDisplay),
    };
}

Page colorMatrixPage()
{
    // One list serves both menus, so the same row means the same matrix as source and as
    // destination.
    const QStringList matrices{"BT.709", "BT.601", "SMPTE-240M", "FCC"};
    return {
        menu("Convert_FilterColorMatrixSource", "Source Color Matrix :", &F::ColorMatrixSource, matrices),
        menu("Convert_FilterColorMatrixDestination", "Destination Color Matrix :", &F::ColorMatrixDestination,
             matrices),
    };
}

Page histogramEqPage()
{
    // Both sliders share typed::percent with the noise sigma and edge threshold sliders of the
    // effect pages, so a change to that range reaches them too.
    return {
        slider("Convert_FilterHisteqStrength", "Strength :", &F::HisteqStrength).range(typed::percent),
        slider("Convert_FilterHisteqIntensity", "Intensity :", &F::HisteqIntensity).range(typed::percent),
        menu("Convert_FilterHisteqAntibanding", "Antibanding :", &F::HisteqAntibanding, {"None", "Weak", "Strong"}),
    };
}

Page vignettePage()
{
    return {
        slider("Convert_FilterVignetteAngle", "Angle :", &F::VignetteAngle).range(0, 628),
        menu("Convert_FilterVignetteMode", "Mode :", &F::VignetteMode, {"Forward", "Backward"}),
        menu("Convert_FilterVignetteEval", "Eval :", &F::VignetteEval, {"Init", "Frame"}),
        menu("Convert_FilterVignetteAspect", "Aspect Ratio :", &F::VignetteAspect, {"1:1", "3:2", "16:9", "4:3"}),
        check("Convert_FilterVignetteDither", "Set Dithering to reduce Circular Banding Effects", &F::VignetteDither),
    };
}

} // namespace tovicut
