#include "commandline/streams/channel_layouts.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace tovicut {
namespace {

struct Layout {
    const char* name;
    const char* speakers;
};

// ffmpeg's own list, as "ffmpeg -layouts" gives it on both versions, up to the layouts of sixteen channels.
constexpr Layout layouts[] = {
    {"mono", "FC"},
    {"stereo", "FL+FR"},
    {"2.1", "FL+FR+LFE"},
    {"3.0", "FL+FR+FC"},
    {"3.0(back)", "FL+FR+BC"},
    {"4.0", "FL+FR+FC+BC"},
    {"quad", "FL+FR+BL+BR"},
    {"quad(side)", "FL+FR+SL+SR"},
    {"3.1", "FL+FR+FC+LFE"},
    {"5.0", "FL+FR+FC+BL+BR"},
    {"5.0(side)", "FL+FR+FC+SL+SR"},
    {"4.1", "FL+FR+FC+LFE+BC"},
    {"5.1", "FL+FR+FC+LFE+BL+BR"},
    {"5.1(side)", "FL+FR+FC+LFE+SL+SR"},
    {"6.0", "FL+FR+FC+BC+SL+SR"},
    {"6.0(front)", "FL+FR+FLC+FRC+SL+SR"},
    {"hexagonal", "FL+FR+FC+BL+BR+BC"},
    {"6.1", "FL+FR+FC+LFE+BC+SL+SR"},
    {"6.1(back)", "FL+FR+FC+LFE+BL+BR+BC"},
    {"6.1(front)", "FL+FR+LFE+FLC+FRC+SL+SR"},
    {"7.0", "FL+FR+FC+BL+BR+SL+SR"},
    {"7.0(front)", "FL+FR+FC+FLC+FRC+SL+SR"},
    {"7.1", "FL+FR+FC+LFE+BL+BR+SL+SR"},
    {"7.1(wide)", "FL+FR+FC+LFE+BL+BR+FLC+FRC"},
    {"7.1(wide-side)", "FL+FR+FC+LFE+FLC+FRC+SL+SR"},
    {"octagonal", "FL+FR+FC+BL+BR+BC+SL+SR"},
    {"hexadecagonal", "FL+FR+FC+BL+BR+BC+SL+SR+TFL+TFC+TFR+TBL+TBC+TBR+WL+WR"},
};

} // namespace

QStringList speakersOf(const QString& layout)
{
    const auto* found = std::ranges::find_if(layouts, [&](const Layout& each) { return layout == each.name; });
    return found == std::end(layouts) ? QStringList() : QString(found->speakers).split('+');
}

int channelCountOfLayout(const QString& layout)
{
    static const QRegularExpression counted(R"(^(\d+)c$)");
    if (const auto match = counted.match(layout); match.hasMatch())
        return match.captured(1).toInt();
    return static_cast<int>(speakersOf(layout).size());
}

QString nearestLayout(const QString& layout, const QStringList& candidates)
{
    const QStringList own = speakersOf(layout);
    QString nearest;
    qsizetype mostKept = 0;
    qsizetype fewestBesides = 0;
    for (const QString& candidate : candidates) {
        const QStringList speakers = speakersOf(candidate);
        const auto kept =
            std::ranges::count_if(speakers, [&](const QString& speaker) { return own.contains(speaker); });
        const qsizetype besides = speakers.size() - kept;
        if (kept > mostKept || (kept == mostKept && kept > 0 && besides < fewestBesides)) {
            nearest = candidate;
            mostKept = kept;
            fewestBesides = besides;
        }
    }
    return nearest;
}

} // namespace tovicut
