#include "model/typed_fields.h"
#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using F = FilterObject;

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
        // ffmpeg's switch is yes or no, and presets hold a percentage: any share above 0 is yes.
        menu("VideoFilterFadeAlpha", "Video Fade Alpha :", &F::FadeAlpha, {"Off", "On"})
            .shownAs([](const F& filter) { return filter.FadeAlpha > 0 ? 1 : 0; })
            .storedBy([](F& filter, int row) { filter.FadeAlpha = row > 0 ? 100 : 0; })
            .help("On: a picture with a transparency fades that, and keeps its colours.\nFFmpeg command: fade alpha")
            .unavailableWhen([](const F& filter) {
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
