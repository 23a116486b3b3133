#include "commandline/streams/channel_layouts.h"

#include "base/text.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <tuple>

namespace tovicut {
namespace {

struct Layout {
    const char* name;
    const char* speakers;
};

// ffmpeg's own list, as "ffmpeg -layouts" gives it; those with speakers above, but for hexadecagonal and 22.2, are
// named by ffmpeg 7 alone, and ffmpeg 5 reads them as their channels: "8 channels (FL+FR+FC+LFE+BL+BR+TFL+TFR)".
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
    {"3.1.2", "FL+FR+FC+LFE+TFL+TFR"},
    {"5.1.2", "FL+FR+FC+LFE+BL+BR+TFL+TFR"},
    {"cube", "FL+FR+BL+BR+TFL+TFR+TBL+TBR"},
    {"5.1.4", "FL+FR+FC+LFE+BL+BR+TFL+TFR+TBL+TBR"},
    {"7.1.2", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR"},
    {"7.1.4", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBL+TBR"},
    {"7.2.3", "FL+FR+FC+LFE+BL+BR+SL+SR+TFL+TFR+TBC+LFE2"},
    {"9.1.4", "FL+FR+FC+LFE+BL+BR+FLC+FRC+SL+SR+TFL+TFR+TBL+TBR"},
    {"22.2", "FL+FR+FC+LFE+BL+BR+FLC+FRC+BC+SL+SR+TC+TFL+TFC+TFR+TBL+TBC+TBR+LFE2+TSL+TSR+BFC+BFL+BFR"},
};

/// ffmpeg's speakers in the order of its own layouts, which its resampler and encoders take: a file may store them in
/// another.
constexpr std::array speakerOrder{"FL", "FR", "FC",  "LFE", "BL",   "BR",  "FLC", "FRC", "BC",  "SL",
                                  "SR", "TC", "TFL", "TFC", "TFR",  "TBL", "TBC", "TBR", "DL",  "DR",
                                  "WL", "WR", "SDL", "SDR", "LFE2", "TSL", "TSR", "BFC", "BFL", "BFR"};

int rankOf(const QString& speaker)
{
    const auto* found = std::ranges::find(speakerOrder, speaker);
    return found == speakerOrder.end() ? -1 : static_cast<int>(found - speakerOrder.begin());
}

} // namespace

QStringList speakersOf(const QString& layout)
{
    const auto* found = std::ranges::find_if(layouts, [&](const Layout& each) { return layout == each.name; });
    if (found != std::end(layouts))
        return QString(found->speakers).split('+');
    // A layout without a name, as its speakers: "FL+FR+FC+LFE+BL+BR+TFL+TFR".
    const QStringList speakers = layout.split('+');
    const bool known = layout.contains('+')
                       && std::ranges::all_of(speakers, [](const QString& speaker) { return rankOf(speaker) >= 0; });
    return known ? speakers : QStringList();
}

std::optional<FileOrder> fileOrderOf(const QStringList& speakers)
{
    std::vector<std::pair<int, int>> ranks; // The rank of each speaker, and where the file has it
    for (int at = 0; at < speakers.size(); ++at) {
        const int rank = rankOf(speakers[at]);
        if (rank < 0)
            return std::nullopt;
        ranks.emplace_back(rank, at);
    }
    std::ranges::sort(ranks);
    if (std::ranges::adjacent_find(ranks, {}, &std::pair<int, int>::first) != ranks.end())
        return std::nullopt;
    FileOrder order;
    QStringList sorted;
    for (const auto& [rank, at] : ranks) {
        sorted << speakerOrder.at(static_cast<std::size_t>(rank));
        order.map << at;
    }
    const QString joined = sorted.join('+');
    const auto* named = std::ranges::find_if(layouts, [&](const Layout& each) { return joined == each.speakers; });
    // The names that ffmpeg 5 lacks are written as their speakers, which both versions read.
    static const QStringList newer{"3.1.2", "5.1.2", "cube", "5.1.4", "7.1.2", "7.1.4", "7.2.3", "9.1.4"};
    const bool everyVersion = named != std::end(layouts) && !newer.contains(named->name);
    order.layout = everyVersion ? QString(named->name) : joined;
    for (int at = 0; at < order.map.size(); ++at) {
        if (order.map[at] != at)
            order.reordered = true;
    }
    return order;
}

QString usualLayoutOf(int channels)
{
    constexpr std::array names{"mono", "stereo", "2.1", "4.0", "5.0", "5.1", "6.1", "7.1"};
    return channels >= 1 && channels <= std::ssize(names) ? QString(names.at(channels - 1))
                                                          : QString::number(channels) + 'c';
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

bool isLfe(const QString& speaker)
{
    return speaker.startsWith("LFE");
}

/// Where a speaker stands around the listener, in degrees to the left of the front; none for an LFE. A speaker above
/// or below stands where the one on the floor beneath it does.
std::optional<double> azimuthOf(const QString& speaker)
{
    static const QHash<QString, double> azimuths{
        {"FC", 0},     {"FLC", 15},  {"FRC", -15}, {"FL", 30},   {"FR", -30},  {"WL", 60},   {"WR", -60},
        {"SL", 90},    {"SR", -90},  {"SDL", 90},  {"SDR", -90}, {"BL", 150},  {"BR", -150}, {"BC", 180},
        {"TC", 0},     {"TFC", 0},   {"TFL", 30},  {"TFR", -30}, {"TSL", 90},  {"TSR", -90}, {"TBL", 150},
        {"TBR", -150}, {"TBC", 180}, {"BFC", 0},   {"BFL", 30},  {"BFR", -30},
    };
    const auto found = azimuths.find(speaker);
    return found == azimuths.end() ? std::nullopt : std::optional(*found);
}

/// The angle from `from` to `to`, to the left, in (-180, 180].
double turn(double from, double to)
{
    double angle = std::fmod(to - from, 360.0);
    if (angle <= -180)
        angle += 360;
    if (angle > 180)
        angle -= 360;
    return angle;
}

/// A speaker of the output and the share of a channel that it gets.
struct Share {
    int speaker;
    double gain;
};
using Mix = std::vector<std::vector<Share>>; ///< For each channel of the source

int indexOf(const QStringList& speakers, const QString& speaker)
{
    return static_cast<int>(speakers.indexOf(speaker));
}

/// Where ffmpeg's resampler puts a channel that the output lacks, by the first of its rules that the output allows: a
/// side of the same hand among the backs, a centre into the pair, and so on. An LFE goes into the centre, or else the
/// front pair, as it is told to mix it rather than drop it. The resampler of one version knows rules for wides and
/// speakers above that another lacks, so those count as dropped.
std::vector<Share> resamplerShares(const QString& channel, const QStringList& speakers)
{
    if (const int own = indexOf(speakers, channel); own >= 0)
        return {{own, 1}};
    const bool left = azimuthOf(channel).value_or(0) > 0;
    const auto first = [&](std::initializer_list<std::pair<const char*, const char*>> pairs) -> std::vector<Share> {
        for (const auto& [leftOne, rightOne] : pairs) {
            const int l = indexOf(speakers, leftOne);
            const int r = indexOf(speakers, rightOne);
            if (QString(leftOne) == rightOne && l >= 0)
                return {{l, 1}};
            if (l >= 0 && r >= 0)
                return left ? std::vector<Share>{{l, 1}} : std::vector<Share>{{r, 1}};
        }
        return {};
    };
    const auto spread = [&](const char* leftOne, const char* rightOne) -> std::vector<Share> {
        const int l = indexOf(speakers, leftOne);
        const int r = indexOf(speakers, rightOne);
        return l >= 0 && r >= 0 ? std::vector<Share>{{l, M_SQRT1_2}, {r, M_SQRT1_2}} : std::vector<Share>{};
    };
    const auto either = [](std::vector<Share> a, const std::vector<Share>& b) { return a.empty() ? b : a; };
    if (channel == "FC" || channel == "LFE")
        return either(channel == "LFE" ? first({{"FC", "FC"}}) : std::vector<Share>{}, spread("FL", "FR"));
    if (isAnyOf(channel, {"FL", "FR"}))
        return first({{"FC", "FC"}});
    if (isAnyOf(channel, {"FLC", "FRC"}))
        return first({{"FL", "FR"}, {"FC", "FC"}});
    if (isAnyOf(channel, {"SL", "SR"}))
        return first({{"BL", "BR"}, {"BC", "BC"}, {"FL", "FR"}, {"FC", "FC"}});
    if (isAnyOf(channel, {"BL", "BR"}))
        return first({{"BC", "BC"}, {"SL", "SR"}, {"FL", "FR"}, {"FC", "FC"}});
    if (channel == "BC")
        return either(either(either(spread("BL", "BR"), spread("SL", "SR")), spread("FL", "FR")),
                      first({{"FC", "FC"}}));
    return {};
}

/// Where our own downmix puts a channel that the output lacks: into the speaker above or below which it stands, else
/// between the two speakers beside it, as a source between them is heard, else into the nearest. An LFE goes into the
/// front pair, where it stays apart from a centre.
std::vector<Share> ownShares(const QString& channel, const QStringList& speakers)
{
    if (const int own = indexOf(speakers, channel); own >= 0)
        return {{own, 1}};
    if (isLfe(channel)) {
        if (const int lfe = indexOf(speakers, "LFE"); lfe >= 0)
            return {{lfe, 1}};
        const int l = indexOf(speakers, "FL");
        const int r = indexOf(speakers, "FR");
        if (l >= 0 && r >= 0)
            return {{l, M_SQRT1_2}, {r, M_SQRT1_2}};
    }
    const std::optional<double> where = azimuthOf(channel);
    std::optional<std::pair<int, double>> onLeft;  ///< The nearest speaker to the left, and how far
    std::optional<std::pair<int, double>> onRight; ///< The nearest to the right, as a negative angle
    std::vector<std::pair<int, double>> distances;
    for (int speaker = 0; speaker < speakers.size(); ++speaker) {
        const std::optional<double> azimuth = azimuthOf(speakers[speaker]);
        if (!azimuth)
            continue;
        const double angle = where ? turn(*where, *azimuth) : 0;
        if (where && std::abs(angle) < 1e-9)
            return {{speaker, 1}};
        distances.emplace_back(speaker, std::abs(angle));
        if (angle > 0 && (!onLeft || angle < onLeft->second))
            onLeft = std::pair(speaker, angle);
        if (angle < 0 && (!onRight || angle > onRight->second))
            onRight = std::pair(speaker, angle);
    }
    if (distances.empty())
        return {};
    // Two speakers as far apart as the two sides stand on either hand of the listener, not beside a channel between
    // them: a back of 5.1 goes into the side of its own hand, rather than across the room into both.
    if (where && onLeft && onRight && onLeft->second - onRight->second < 180) {
        // Equal power: the nearer speaker gets the more.
        const double towardsLeft = -onRight->second / (onLeft->second - onRight->second);
        return {{onLeft->first, std::sin(towardsLeft * M_PI / 2)}, {onRight->first, std::cos(towardsLeft * M_PI / 2)}};
    }
    // Beyond the speakers, or of no known place: the nearest, shared between those as near.
    const double nearest = std::ranges::min(distances, {}, &std::pair<int, double>::second).second;
    std::vector<Share> shares;
    for (const auto& [speaker, distance] : distances) {
        if (distance - nearest < 1e-9)
            shares.push_back({speaker, 1});
    }
    for (Share& share : shares)
        share.gain = 1 / std::sqrt(double(shares.size()));
    return shares;
}

/// Where a channel goes that the output lacks, into one speaker alone: the nearest of the full band, as a speaker above
/// goes into the one beneath it. An LFE, and a channel of no known place, as our own downmix puts it.
std::vector<Share> nearestShare(const QString& channel, const QStringList& speakers)
{
    if (const int own = indexOf(speakers, channel); own >= 0)
        return {{own, 1}};
    const std::optional<double> where = azimuthOf(channel);
    if (isLfe(channel) || !where)
        return ownShares(channel, speakers);
    std::optional<std::pair<int, double>> nearest;
    for (int speaker = 0; speaker < speakers.size(); ++speaker) {
        const std::optional<double> azimuth = azimuthOf(speakers[speaker]);
        if (!azimuth)
            continue;
        if (const double distance = std::abs(turn(*where, *azimuth)); !nearest || distance < nearest->second)
            nearest = std::pair(speaker, distance);
    }
    return nearest ? std::vector<Share>{{nearest->first, 1}} : std::vector<Share>{};
}

/// How well a mix keeps the channels apart: those heard nowhere, and the pairs that share their speakers alone where
/// `apart` speakers could have told them apart.
struct Separation {
    int lost = 0;
    int merged = 0;

    auto operator<=>(const Separation&) const = default;
};

Separation separationOf(const Mix& mix, int apart)
{
    Separation separation;
    QSet<QList<int>> distinct;
    int heard = 0;
    for (const std::vector<Share>& shares : mix) {
        if (shares.empty()) {
            ++separation.lost;
            continue;
        }
        QList<int> speakers;
        for (const Share& share : shares)
            speakers << share.speaker;
        std::ranges::sort(speakers);
        distinct << speakers;
        ++heard;
    }
    separation.merged = std::max(0, std::min(heard, apart) - static_cast<int>(distinct.size()));
    return separation;
}

/// The channels of a layout, with names where it has them, else "c0", "c1"...
QStringList channelsOfLayout(const QString& layout)
{
    if (QStringList named = speakersOf(layout); !named.isEmpty())
        return named;
    QStringList channels;
    for (int channel = 0; channel < channelCountOfLayout(layout); ++channel)
        channels << 'c' + QString::number(channel);
    return channels;
}

bool hasNames(const QStringList& channels)
{
    return !channels.isEmpty() && !channels.first().startsWith('c');
}

/// Channels without names, each into one of the speakers in turn that are no LFE, which an encoder would cut to the
/// lowest tones, unless it keeps `wholeLfe`: as many apart as the output holds.
Mix foldedMix(int count, const QStringList& speakers, bool wholeLfe)
{
    QList<int> full;
    for (int speaker = 0; speaker < speakers.size(); ++speaker) {
        if (wholeLfe || !isLfe(speakers[speaker]))
            full << speaker;
    }
    Mix mix(static_cast<std::size_t>(count));
    for (int channel = 0; channel < count && !full.isEmpty(); ++channel)
        mix[static_cast<std::size_t>(channel)] = {{full[channel % full.size()], 1}};
    return mix;
}

struct Plan {
    Mix mix;
    bool ownFilter = false; ///< Written as our own filter, rather than left to the resampler
};

/// `mix`, with each channel that would share a speaker alone with another moved into the nearest speaker of the full
/// band that gets nothing, where there is one: a speaker above goes into the one beneath it unless that holds a channel
/// of its own and the output has another to spare, as 7.1 has its sides for the speakers above the fronts of 5.1.2.
Mix spreadMix(const Mix& mix, const QStringList& own, const QStringList& speakers)
{
    Mix spread = mix;
    QSet<int> fed;
    for (const std::vector<Share>& shares : mix) {
        for (const Share& share : shares)
            fed << share.speaker;
    }
    QSet<int> held; ///< Speakers that a channel has alone
    for (std::size_t channel = 0; channel < spread.size(); ++channel) {
        std::vector<Share>& shares = spread[channel];
        if (shares.size() != 1)
            continue;
        if (!held.contains(shares.front().speaker)) {
            held << shares.front().speaker;
            continue;
        }
        const std::optional<double> where = azimuthOf(own[static_cast<qsizetype>(channel)]);
        if (!where || isLfe(own[static_cast<qsizetype>(channel)]))
            continue;
        std::optional<std::pair<int, double>> nearest;
        for (int speaker = 0; speaker < speakers.size(); ++speaker) {
            const std::optional<double> azimuth = azimuthOf(speakers[speaker]);
            if (fed.contains(speaker) || isLfe(speakers[speaker]) || !azimuth)
                continue;
            const double distance = std::abs(turn(*where, *azimuth));
            if (!nearest || distance < nearest->second)
                nearest = std::pair(speaker, distance);
        }
        if (nearest) {
            shares = {{nearest->first, 1}};
            fed << nearest->first;
            held << nearest->first;
        }
    }
    return spread;
}

/// Whether `mix` gives every channel a speaker of its own, whole, and moves none but a front-of-centre or wide channel,
/// each into the side of its own hand: 7.1(wide) in 7.1, whose sides would otherwise stay silent while every channel
/// is lowered so that the fronts can take the wides.
bool widensIntoSides(const Mix& mix, const QStringList& own, const QStringList& speakers)
{
    QSet<int> taken;
    for (std::size_t channel = 0; channel < mix.size(); ++channel) {
        const std::vector<Share>& shares = mix[channel];
        if (shares.size() != 1 || std::abs(shares.front().gain - 1) > 1e-9 || taken.contains(shares.front().speaker))
            return false;
        taken << shares.front().speaker;
        const QString& from = own[static_cast<qsizetype>(channel)];
        const QString& into = speakers[shares.front().speaker];
        const bool left = isAnyOf(from, {"FLC", "WL"}) && into == "SL";
        const bool right = isAnyOf(from, {"FRC", "WR"}) && into == "SR";
        if (from != into && !left && !right)
            return false;
    }
    return true;
}

/// The mix that a layout gets in `target`: the resampler's, unless it loses or merges what our own keeps apart. Where
/// the target is already chosen (`widening`), a front-of-centre pair may take silent sides.
Plan planOf(const QStringList& own, const QStringList& target, int apart, bool wholeLfe, bool widening = false)
{
    if (!hasNames(own)) {
        // ffmpeg's resampler takes channels without names as those of the usual layout of their count, and mixes a
        // fourth as an LFE. Into as many or more channels without names, they stay as they are.
        const bool asTheyAre = !hasNames(target) && target.size() >= own.size();
        return {foldedMix(static_cast<int>(own.size()), target, wholeLfe), !asTheyAre};
    }
    Mix resampler;
    Mix ours;
    Mix nearest;
    for (const QString& channel : own) {
        resampler.push_back(resamplerShares(channel, target));
        ours.push_back(ownShares(channel, target));
        nearest.push_back(nearestShare(channel, target));
    }
    const Mix spread = spreadMix(ours, own, target);
    // A channel between two speakers feeds both, which may leave none free for a channel that would share one: 7.1(top)
    // in 6.1 puts the backs into its back centre and the sides, and the speakers above the fronts into the fronts.
    // Each into the nearest speaker alone frees them.
    const Mix spreadNearest = spreadMix(nearest, own, target);
    const Separation apartByOurs = std::min(separationOf(ours, apart), separationOf(spread, apart));
    const Separation apartByNearest = separationOf(spreadNearest, apart);
    if (widening && apartByNearest <= apartByOurs && widensIntoSides(spreadNearest, own, target))
        return {spreadNearest, true};
    if (separationOf(resampler, apart) <= std::min(apartByOurs, apartByNearest))
        return {resampler, false};
    if (apartByNearest < apartByOurs)
        return {spreadNearest, true};
    return {separationOf(ours, apart) <= separationOf(spread, apart) ? ours : spread, true};
}

/// How well `speakers` hold the channels of `own`: first that none is lost and none merged that `apart` speakers could
/// keep apart, then that an LFE stays one, then a channel kept as itself counts most, one mixed among its neighbours
/// less, one moved elsewhere in the room against, and so does each speaker besides that gets nothing.
auto fitOf(const QStringList& own, const QStringList& speakers, int apart, bool wholeLfe)
{
    const Plan plan = planOf(own, speakers, apart, wholeLfe);
    const Separation separation = separationOf(plan.mix, apart);
    const bool lfeKept = !own.contains("LFE") || speakers.contains("LFE");
    int fit = 0;
    QSet<int> fed;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const QString& channel = own[i];
        const std::vector<Share>& shares = plan.mix[static_cast<std::size_t>(i)];
        for (const Share& share : shares)
            fed << share.speaker;
        if (speakers.contains(channel)) {
            fit += 3;
            continue;
        }
        const bool amongNeighbours =
            !shares.empty() && groupOf(channel) != 0 && std::ranges::all_of(shares, [&](const Share& share) {
                return groupOf(speakers[share.speaker]) == groupOf(channel);
            });
        fit += amongNeighbours ? 2 : -1;
    }
    // A silent speaker costs as much as a channel that goes to its neighbours rather than to one of its own, so that
    // sides join the backs of 5.1 rather than stand beside the silent back centre of 6.1.
    for (int speaker = 0; speaker < speakers.size(); ++speaker) {
        if (!fed.contains(speaker))
            fit -= 2;
    }
    // Of two as good, the one of a count nearer the source's merges fewer channels into one.
    const int nearness = -static_cast<int>(std::abs(speakers.size() - own.size()));
    return std::tuple(-separation.lost, -separation.merged, lfeKept, fit, nearness);
}

QString gainText(double gain)
{
    return QString::number(gain, 'f', 3).remove(QRegularExpression("0+$")).remove(QRegularExpression("\\.$"));
}

} // namespace

QString nearestLayout(const QString& layout, const QStringList& candidates, bool wholeLfe)
{
    const QStringList own = channelsOfLayout(layout);
    if (own.isEmpty())
        return {};
    // As many as the most that a candidate holds could be kept apart.
    int apart = 0;
    for (const QString& candidate : candidates)
        apart = std::max(apart, channelCountOfLayout(candidate));
    QString nearest;
    std::optional<decltype(fitOf(own, own, apart, wholeLfe))> best;
    for (const QString& candidate : candidates) {
        const QStringList speakers = speakersOf(candidate);
        if (speakers.isEmpty())
            continue;
        const auto fit = fitOf(own, speakers, apart, wholeLfe);
        if (!best || fit > *best) {
            nearest = candidate;
            best = fit;
        }
    }
    return nearest;
}

QString loweringOf(const Downmix& fold)
{
    constexpr double heard = 0.5;
    if (fold.filter.isEmpty() || fold.loweredDb < heard)
        return {};
    return QString("Every channel is lowered by %1 dB, so that the fold cannot clip")
        .arg(QString::number(std::round(fold.loweredDb * 10) / 10));
}

Downmix downmixOf(const QString& layout, const QString& target, int apart, bool wholeLfe)
{
    QStringList own = channelsOfLayout(layout);
    const QStringList speakers = channelsOfLayout(target);
    // Into as many channels without names, ffmpeg keeps them in their order; into fewer, they are folded by it.
    if (own.isEmpty() || speakers.isEmpty() || own == speakers
        || (!hasNames(speakers) && speakers.size() >= own.size()))
        return {};
    if (!hasNames(speakers))
        own = channelsOfLayout(QString::number(own.size()) + 'c');
    // Into the layout that ffmpeg guesses of their count, an encoder that keeps an LFE whole keeps them as they are.
    if (!hasNames(own) && wholeLfe && target == usualLayoutOf(static_cast<int>(own.size())))
        return {};
    const Plan plan = planOf(own, speakers, std::max(apart, static_cast<int>(speakers.size())), wholeLfe, true);
    Downmix downmix;
    downmix.mixesLfe = own.contains("LFE") && !speakers.contains("LFE");
    // Where each channel that the output lacks goes, for the notes.
    for (qsizetype i = 0; i < own.size() && hasNames(own); ++i) {
        const QString& channel = own[i];
        if (speakers.contains(channel))
            continue;
        QStringList into;
        for (const Share& share : plan.mix[static_cast<std::size_t>(i)])
            into << speakers[share.speaker];
        downmix.moves << (into.isEmpty() ? channel + " is dropped" : channel + " goes into " + into.join(" and "));
    }
    if (!hasNames(own) && plan.ownFilter) {
        QStringList into;
        for (const std::vector<Share>& shares : plan.mix)
            into << (shares.empty() ? QString("nowhere") : speakers[shares.front().speaker]);
        const QString last = into.takeLast();
        downmix.moves << QString("Channels 1 to %1, which have no names, go into %2 and %3")
                             .arg(own.size())
                             .arg(into.join(", "), last);
    }
    if (!plan.ownFilter)
        return downmix;

    // Each speaker's share of the channels; none may sum above one, so that nothing clips.
    std::vector<std::vector<std::pair<int, double>>> rows(static_cast<std::size_t>(speakers.size()));
    for (std::size_t channel = 0; channel < plan.mix.size(); ++channel) {
        for (const Share& share : plan.mix[channel])
            rows[static_cast<std::size_t>(share.speaker)].emplace_back(static_cast<int>(channel), share.gain);
    }
    double loudest = 1;
    for (const auto& row : rows) {
        double sum = 0;
        for (const auto& term : row)
            sum += term.second;
        loudest = std::max(loudest, sum);
    }
    downmix.loweredDb = 20 * std::log10(loudest);
    // Where no speaker takes more than one channel, and each whole, "pan" hands the work to the resampler's map of
    // channels, which drops a channel that the source's layout calls an LFE, as ffmpeg's guess of channels without
    // names does, and on ffmpeg 5 puts the front-of-centre channels of 7.1(wide) into its backs. Where every speaker
    // takes one, a map of channels renames them and mixes nothing; else a gain a hair below whole keeps "pan" mixing.
    const auto isWhole = [&](const std::pair<int, double>& term) { return std::abs(term.second / loudest - 1) < 1e-9; };
    const auto takesOneWhole = [&](const auto& row) { return row.size() == 1 && isWhole(row.front()); };
    if (std::ranges::all_of(rows, takesOneWhole)) {
        downmix.loweredDb = 0;
        QStringList map;
        for (const auto& row : rows)
            map << QString::number(row.front().first);
        downmix.filter = "channelmap=map=" + map.join('|') + ":channel_layout=" + target;
        return downmix;
    }
    const bool mapsAlone =
        std::ranges::all_of(rows, [&](const auto& row) { return row.empty() || takesOneWhole(row); });
    constexpr double belowWhole = 0.9999;
    QStringList outputs;
    for (std::size_t speaker = 0; speaker < rows.size(); ++speaker) {
        QStringList terms;
        for (const auto& [channel, gain] : rows[speaker])
            terms << QString("%1*c%2")
                         .arg(mapsAlone ? QString::number(belowWhole) : gainText(gain / loudest))
                         .arg(channel);
        if (!terms.isEmpty())
            outputs << QString("c%1=%2").arg(speaker).arg(terms.join('+'));
    }
    downmix.filter = "pan=" + target + '|' + outputs.join('|');
    return downmix;
}

} // namespace tovicut
