#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

class QPainter;

namespace tovicut {

/// The artwork in resources/pictures. A glyph has no colour of its own: it takes that of the text around it.
enum class Picture {
    // The application
    flatVersion9128,

    // Toolbar: one-colour glyphs, square
    add,
    DeleteTemplate,
    Play,
    Pause,
    stop,
    merge,
    cdicon,
    Extracticon2,
    Extracticon,
    ExtractSubtitlesButton,
    ffmpeglogo,

    // Front screen and tool panels
    LayoutBackgroundBlurred,
    Topbar_color,
    FilmStrip,
    Background,
    homeDownloadRetina,
    homeSettingsRetina,
    homeGuideRetina,

    // Job rows
    No_image,
    updownarrows,
    TabCloseH,
    TabCloseHLight,
    time_play_84,
    time_play_84_over,
    time_play_green_84,
    time_play_green84_over,
    time_cue_84,
    time_cue_84_over,
    time_stop_84,
    time_stop_84_over,

    // The buttons under the settings list: one-colour glyphs, to which `PictureButton` adds the hover look
    LayerAdd,
    LayerRemove,
    save_24,
    monitor_icon48,
    eye_inv_icon48,
    info_icon48,
    zoom_icon48,
    doc_empty_icon48,

    // Settings list
    spanner_64,
    gear_64,
    display_on_64,
    sound_64,
    comment_64,
    tag_64,
    cut_64,
    hud_Editbutton,
    EditMovie,

    // Settings window: the pad diagram and the crop diagram
    TBLRImage,
    TBLRImage2,

    // Preferences toolbar
    GeneralPreferences,
    Categoriespreferencesothericon,
    Managericon,
    Actionsimusericon,
    updateicon1,

    // Terminal window and installation guide
    HUD2toolsswitchLeftN2x,
    HUD2toolsswitchRightN2x,
    ExecIcon,
    HowToInstallScrnsht1,
    arrowrightyellowmd,
    closebuttonHUD,

    // Message boxes
    Notice,
    Question,
};

/// Sharp at every size, and faded when disabled. A glyph takes `tint`, or else the light look's text colour.
[[nodiscard]] QIcon iconOf(Picture picture, const QColor& tint = {});

/// The picture stretched to `size` points, for a screen with `pixelRatio` pixels to the point. It is drawn only once.
[[nodiscard]] QPixmap pixmapOf(Picture picture, const QSize& size, qreal pixelRatio, const QColor& tint = {});

/// Stretches the picture over `target`, as sharp as the painter's device allows. A glyph takes the pen's colour.
void drawPicture(QPainter& painter, const QRect& target, Picture picture);

/// The size for which the picture was designed.
[[nodiscard]] QSize naturalSizeOf(Picture picture);

} // namespace tovicut
