#include "commandline/streams/channel_layouts.h"

#include "base/text.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>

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

namespace {

/// The speakers that a downmix may put a channel into without moving it elsewhere in the room: a wide or a
/// front-of-centre into the front pair, a back into the sides or a side into the backs. A centre and an LFE have none
/// but themselves.
int groupOf(const QString& speaker)
{
    static const QStringList front{"FL", "FR", "FLC", "FRC", "WL", "WR"};
    static const QStringList surround{"SL", "SR", "BL", "BR", "BC", "SDL", "SDR"};
    if (front.contains(speaker))
        return 1;
    if (surround.contains(speaker))
        return 2;
    if (speaker.startsWith('T'))
        return 3;
    return 0;
}

/// The speakers of `speakers` into which ffmpeg's resampler mixes a channel that they lack, by the first of its rules
/// that they allow; none where it drops the channel, as it does an LFE.
QStringList targetsOf(const QString& channel, const QStringList& speakers)
{
    const auto first = [&](std::initializer_list<QStringList> choices) {
        for (const QStringList& choice : choices) {
            if (std::ranges::all_of(choice, [&](const QString& speaker) { return speakers.contains(speaker); }))
                return choice;
        }
        return QStringList();
    };
    if (channel == "FC")
        return first({{"FL", "FR"}});
    if (isAnyOf(channel, {"FL", "FR"}))
        return first({{"FC"}});
    if (isAnyOf(channel, {"FLC", "FRC", "WL", "WR"}))
        return first({{"FL", "FR"}, {"FC"}});
    if (isAnyOf(channel, {"SL", "SR"}))
        return first({{"BL", "BR"}, {"BC"}, {"FL", "FR"}});
    if (isAnyOf(channel, {"BL", "BR"}))
        return first({{"SL", "SR"}, {"BC"}, {"FL", "FR"}});
    if (channel == "BC")
        return first({{"BL", "BR"}, {"SL", "SR"}, {"FL", "FR"}});
    return {};
}

/// How well `speakers` hold the channels of `own`, as ffmpeg's resampler mixes them: a channel kept as itself counts
/// most, one that it mixes into its neighbours less, one that it moves elsewhere in the room or drops counts against,
/// and so does each speaker besides that gets nothing.
int fitOf(const QStringList& own, const QStringList& speakers)
{
    int fit = 0;
    QSet<QString> fed;
    for (const QString& channel : own) {
        if (speakers.contains(channel)) {
            fit += 3;
            continue;
        }
        const QStringList targets = targetsOf(channel, speakers);
        const bool amongNeighbours =
            !targets.isEmpty() && groupOf(targets.first()) == groupOf(channel) && groupOf(channel) != 0;
        // An LFE that is dropped is worth a few silent speakers.
        fit += amongNeighbours ? 2 : channel == "LFE" ? -4 : -1;
        fed.unite(QSet<QString>(targets.begin(), targets.end()));
    }
    // A silent speaker costs as much as a channel that goes to its neighbours rather than to one of its own, so that
    // sides join the backs of 5.1 rather than stand beside the silent back centre of 6.1.
    for (const QString& speaker : speakers) {
        if (!own.contains(speaker) && !fed.contains(speaker))
            fit -= 2;
    }
    return fit;
}

} // namespace

QString nearestLayout(const QString& layout, const QStringList& candidates)
{
    const QStringList own = speakersOf(layout);
    if (own.isEmpty())
        return {};
    QString nearest;
    std::optional<int> best;
    for (const QString& candidate : candidates) {
        const QStringList speakers = speakersOf(candidate);
        if (speakers.isEmpty())
            continue;
        // Of two as good, the one of a count nearer the source's merges fewer channels into one.
        const int fit = fitOf(own, speakers) * 100 - static_cast<int>(std::abs(speakers.size() - own.size()));
        if (!best || fit > *best) {
            nearest = candidate;
            best = fit;
        }
    }
    return nearest;
}

} // namespace tovicut
