/*
 * Turns SVG resources into pixmaps of the size and pixel density asked for, and keeps them in Qt's
 * pixmap cache. A table indexed by the enum gives the file of a picture and tells whether it is
 * recoloured. Icons and direct drawing both go through `pixmapOf`, which renders only when the
 * cache has no match. An icon holds no pixmap but asks for one at each paint, so it follows the
 * density of the device it is drawn on.
 */
#include "controls/pictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

namespace tovicut {
namespace {

enum class Kind { Coloured, Glyph };

struct Artwork {
    Picture picture;
    const char* file;
    // Rows that name no kind keep the colours of their file, and a tint has no effect on them.
    Kind kind = Kind::Coloured;

    [[nodiscard]] QString path() const { return QString(":/pictures/%1.svg").arg(file); }
};

constexpr Artwork artworks[] = {
    {Picture::flatVersion9128, "application"},
    {Picture::add, "add", Kind::Glyph},
    {Picture::DeleteTemplate, "trash", Kind::Glyph},
    {Picture::Play, "play", Kind::Glyph},
    {Picture::Pause, "pause", Kind::Glyph},
    {Picture::stop, "stop", Kind::Glyph},
    {Picture::merge, "merge", Kind::Glyph},
    {Picture::cdicon, "disc", Kind::Glyph},
    {Picture::Extracticon2, "to_images", Kind::Glyph},
    {Picture::Extracticon, "to_movie", Kind::Glyph},
    {Picture::ExtractSubtitlesButton, "subtitles", Kind::Glyph},
    {Picture::ffmpeglogo, "information", Kind::Glyph},
    {Picture::LayoutBackgroundBlurred, "backdrop"},
    {Picture::Topbar_color, "top_bar"},
    {Picture::FilmStrip, "film_strip"},
    {Picture::Background, "emblem"},
    {Picture::homeDownloadRetina, "home_add"},
    {Picture::homeSettingsRetina, "home_preferences"},
    {Picture::homeGuideRetina, "home_guide"},
    {Picture::No_image, "no_image"},
    {Picture::updownarrows, "up_down"},
    {Picture::TabCloseH, "summary_hover"},
    {Picture::TabCloseHLight, "summary"},
    {Picture::time_play_84, "job_play"},
    {Picture::time_play_84_over, "job_play_hover"},
    {Picture::time_play_green_84, "job_done"},
    {Picture::time_play_green84_over, "job_done_hover"},
    {Picture::time_cue_84, "job_queued"},
    {Picture::time_cue_84_over, "job_queued_hover"},
    {Picture::time_stop_84, "job_stop"},
    {Picture::time_stop_84_over, "job_stop_hover"},
    {Picture::LayerAdd, "add", Kind::Glyph},
    {Picture::LayerRemove, "remove", Kind::Glyph},
    {Picture::save_24, "save_preset", Kind::Glyph},
    {Picture::monitor_icon48, "terminal", Kind::Glyph},
    {Picture::eye_inv_icon48, "eye", Kind::Glyph},
    {Picture::info_icon48, "information", Kind::Glyph},
    {Picture::zoom_icon48, "magnifier", Kind::Glyph},
    {Picture::doc_empty_icon48, "document", Kind::Glyph},
    {Picture::spanner_64, "row_general"},
    {Picture::gear_64, "row_advanced"},
    {Picture::display_on_64, "row_video"},
    {Picture::sound_64, "row_audio"},
    {Picture::comment_64, "row_subtitle"},
    {Picture::tag_64, "row_metadata"},
    {Picture::cut_64, "row_filter"},
    {Picture::hud_Editbutton, "edit_button"},
    {Picture::EditMovie, "edit_movie"},
    {Picture::TBLRImage, "pad_diagram"},
    {Picture::TBLRImage2, "crop_diagram"},
    {Picture::GeneralPreferences, "preferences_general"},
    {Picture::Categoriespreferencesothericon, "preferences_convert"},
    {Picture::Managericon, "preferences_ffmpeg"},
    {Picture::Actionsimusericon, "preferences_presets"},
    {Picture::updateicon1, "preferences_update"},
    {Picture::HUD2toolsswitchLeftN2x, "switch_off"},
    {Picture::HUD2toolsswitchRightN2x, "switch_on"},
    {Picture::ExecIcon, "executable"},
    {Picture::HowToInstallScrnsht1, "guide_window"},
    {Picture::arrowrightyellowmd, "guide_arrow"},
    {Picture::closebuttonHUD, "close"},
    {Picture::Notice, "notice"},
    {Picture::Question, "question"},
};

// `artworkOf` indexes the table without a check and relies on this. `Question` has to stay the
// last enumerator, since the length is counted from it.
static_assert(std::ranges::is_sorted(artworks, {}, &Artwork::picture)
                  && std::size(artworks) == static_cast<size_t>(Picture::Question) + 1,
              "The table has one row for each picture, in the order of the enum");

const Artwork& artworkOf(Picture picture)
{
    return artworks[static_cast<size_t>(picture)];
}

// `pixels` counts device pixels, not points. The drawing is stretched over all of them, so keeping
// its proportions is up to the caller.
QPixmap render(const Artwork& artwork, const QSize& pixels, const QColor& tint)
{
    QPixmap pixmap(pixels);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer(artwork.path()).render(&painter);
    if (artwork.kind == Kind::Glyph) {
        // Replaces the colour but keeps the coverage: an edge pixel that is half transparent
        // becomes the tint at half strength. This needs the transparent ground filled in above, or
        // the whole rectangle would be tinted.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), tint);
    }
    return pixmap;
}

// Draws an icon on demand. The natural size is read once, at construction, because finding it
// means parsing the file.
class PictureIconEngine : public QIconEngine {
public:
    PictureIconEngine(Picture picture, const QColor& tint)
        : m_picture(picture), m_tint(tint), m_shape(naturalSizeOf(picture))
    {
    }

    QIconEngine* clone() const override { return new PictureIconEngine(m_picture, m_tint); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The largest size of the picture's own proportions that fits: a picture twice as wide as
        // high, asked for at 32 by 32, gives 32 by 16.
        return m_shape.scaled(size, Qt::KeepAspectRatio);
    }

    // A window manager is sent these sizes of a window's icon.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {32, 32}, {64, 64}, {128, 128}};
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        QRect target({}, actualSize(rect.size(), mode, state));
        target.moveCenter(rect.center());
        painter->save();
        // Multiplied, not set, so that a painter already at 0.5 draws a disabled icon at 0.175
        // rather than at 0.35.
        painter->setOpacity(painter->opacity() * (mode == QIcon::Disabled ? 0.35 : 1));
        painter->drawPixmap(target, pixmapOf(m_picture, target.size(), painter->device()->devicePixelRatioF(), m_tint));
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(actualSize(size, mode, state));
        // No painter can be opened on a null pixmap, which is what an empty size gives.
        if (result.isNull())
            return result;
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, result.rect(), mode, state);
        return result;
    }

private:
    Picture m_picture;
    QColor m_tint;
    QSize m_shape;
};

} // namespace

QIcon iconOf(Picture picture, const QColor& tint)
{
    return QIcon(new PictureIconEngine(picture, tint));
}

// An invalid tint stands for the application's text colour at the time of the call. An empty size
// gives a null pixmap and leaves the cache alone.
QPixmap pixmapOf(Picture picture, const QSize& size, qreal pixelRatio, const QColor& tint)
{
    if (size.isEmpty())
        return {};

    const Artwork& artwork = artworkOf(picture);
    const QColor colour = tint.isValid() ? tint : QApplication::palette().color(QPalette::WindowText);
    // Holds all that changes the pixels. An opaque black "add" of 20 by 20 at ratio 2 has the key
    // "add 20x20 2 ff000000". Pictures that share a file share entries, and coloured ones put 0
    // for the tint, so that different tints do not store the same image twice.
    const QString key = QString::asprintf("%s %dx%d %g %x", artwork.file, size.width(), size.height(), pixelRatio,
                                          artwork.kind == Kind::Glyph ? colour.rgba() : 0);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // At ratio 1.5, a size of 20 by 20 is rendered with 30 by 30 pixels. Setting the ratio
        // makes it measure 20 by 20 points again, and has to come before the insertion so that
        // later finds carry it too.
        pixmap = render(artwork, size * pixelRatio, colour);
        pixmap.setDevicePixelRatio(pixelRatio);
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

// The pen has to be set before the call, even though nothing is drawn with it.
void drawPicture(QPainter& painter, const QRect& target, Picture picture)
{
    painter.drawPixmap(target,
                       pixmapOf(picture, target.size(), painter.device()->devicePixelRatioF(), painter.pen().color()));
}

QSize naturalSizeOf(Picture picture)
{
    // Parses the file on each call, as nothing is cached here.
    return QSvgRenderer(artworkOf(picture).path()).defaultSize();
}

} // namespace tovicut
