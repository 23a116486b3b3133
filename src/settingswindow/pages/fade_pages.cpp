#include "settingswindow/pages/filter_pages.h"
#include "settingswindow/rows.h"

namespace tovicut {
namespace {

using F = FilterObject;

Row fadeLength(const QString& name, const QString& caption, double F::*seconds)
{
    return combo(name, caption, seconds, QStringList{"0", "0.25", "0.5", "1", "1.5"} + numberRows(2, 10)).width(6);
}

} // namespace

Page videoFadePage()
{
    return {
        fadeLength("Convert_FilterFadeIn", "Video Fade In :", &F::FadeIn),
        fadeLength("Convert_FilterFadeOut", "Video Fade Out :", &F::FadeOut),
        slider("VideoFilterFadeAlpha", "Video Fade Alpha :", &F::FadeAlpha),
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
