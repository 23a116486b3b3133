/*
 * Builds the video and audio fade pages from one shared row for fade lengths. The alpha row
 * depends on the two video lengths, which its condition reads from the current filter.
 */
#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using F = FilterObject;

// The rows go from 0 in finer steps up to 1.5, then in whole numbers from 2 to 10. The field is a
// double so that 0.25 keeps its fraction.
Row fadeLength(const QString& name, const QString& caption, double F::*seconds)
{
    return combo(name, caption, seconds, QStringList{"0", "0.25", "0.5", "1", "1.5"} + numberRows(2, 10))
        .reads(typed::fade)
        .width(6);
}

} // namespace

Page videoFadePage()
{
    return {
        fadeLength("Convert_FilterFadeIn", "Video Fade In :", &F::FadeIn),
        fadeLength("Convert_FilterFadeOut", "Video Fade Out :", &F::FadeOut),
        // A percentage, as presets hold it. ffmpeg's switch is yes or no: any share above 0 fades the alpha, which
        // the job says.
        slider("VideoFilterFadeAlpha", "Video Fade Alpha :", &F::FadeAlpha)
            .range(0, 100)
            .offAt(0)
            .help("Above 0: a picture with a transparency fades that, and keeps its colours.\nFFmpeg command: fade "
                  "alpha")
            .unavailableWhen([](const F& filter) {
                // Either length is enough: fade in 0 and fade out 0.5 open the row, and only 0 for
                // both gives the reason.
                return filter.FadeIn > 0 || filter.FadeOut > 0 ? "" : "Only a fade in or out has an alpha to fade.";
            }),
    };
}

Page audioFadePage()
{
    return {
        fadeLength("Convert_FilterAudioFadeIn", "Audio Fade In", &F::AudioFadeIn),
        fadeLength("Convert_FilterAudioFadeOut", "Audio Fade Out", &F::AudioFadeOut),
    };
}

} // namespace tovicut
