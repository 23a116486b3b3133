#pragma once

#include <QSize>
#include <QStringList>

#include <optional>

namespace tovicut {

/// Gives each frame the time that its place among the frames has at the source's rate, from where the first begins, or
/// from `start` where that comes first: see `OutputClock::firstStamp`.
[[nodiscard]] QString framesStampedFromCount(const QString& start);

/// All that happens to a job's picture, in one graph: first a stream of picture subtitles is laid over it, then the
/// filters run, a text is burnt in, the frames are told their field order, and last they are given their rate. Filters
/// come escaped for the graph, and one may be several joined by ",".
class VideoGraph {
public:
    void prepend(const QString& filter) { m_filters.prepend(filter); }
    void append(const QString& filter) { m_filters.append(filter); }
    /// Appends a filter that holds the last picture past the end of the source's.
    void pad(const QString& filter)
    {
        m_filters.append(filter);
        m_pads = true;
    }
    /// Puts a filter that holds the last picture past the end of the source's ahead of every other, also of one that
    /// stamps the frames anew from their count: ffmpeg 7 gives frames whose times an expression sets no rate, and a
    /// hold after them cloned no frame.
    void padAhead(const QString& filter)
    {
        m_ahead = filter;
        m_pads = true;
    }
    /// Appends the overlay of what a source filter, such as "movie=...", delivers.
    void appendOverlay(const QString& source, const QString& position);

    void burnText(const QString& filter) { m_burnFilter = filter; }
    /// "tff" or "bff": the order that the frames are marked with once every filter has made its fields, and a
    /// deinterlacer has read the source's own.
    void markFieldOrder(const QString& order) { m_fieldOrder = order; }
    /// Gives the frames that leave the graph this rate, "30000/1001", counting from the first of them.
    void setFrameRate(const QString& rate) { m_frameRate = rate; }
    /// The same where each of its slots is to show the frame that the source shows at its time, to the end of the last
    /// frame: ffmpeg 5's rate filter would end at the last frame's start, and leave out the slot that shows it.
    void resampleTo(const QString& rate) { m_frameRate = rate + ":eof_action=pass"; }
    /// Burns the source's subtitle stream of that index. With a valid size both pictures are scaled to it first.
    void burnPictures(int subtitleStream, QSize size = {}) { m_pictures = {subtitleStream, size}; }

    /// Counts the filters appended, prepended or put ahead, and not the subtitles.
    [[nodiscard]] qsizetype filterCount() const { return m_filters.size() + (m_ahead.isEmpty() ? 0 : 1); }
    [[nodiscard]] bool pads() const { return m_pads; }
    [[nodiscard]] bool burnsSubtitles() const { return burnsPictures() || !m_burnFilter.isEmpty(); }
    /// Such a graph has two inputs, which "-vf" cannot give it.
    [[nodiscard]] bool burnsPictures() const { return m_pictures.has_value(); }

    /// The start of the graph, up to its overlay filter, when it `burnsPictures`. `video` is a stream: "0:v".
    [[nodiscard]] QString pictureOverlay(const QString& video) const;
    /// The rest of the graph, with one input and one output; empty when it does nothing.
    [[nodiscard]] QString chain() const;

    /// The whole graph as an option. When it `burnsPictures`, the output has to map `outputLabel`.
    [[nodiscard]] QStringList arguments() const;

    static constexpr char outputLabel[] = "[out]";

private:
    struct PictureSubtitles {
        int stream = 0;
        QSize size;
    };

    std::optional<PictureSubtitles> m_pictures;
    QString m_ahead;
    QStringList m_filters;
    bool m_pads = false;
    QString m_burnFilter;
    QString m_fieldOrder;
    QString m_frameRate;
    int m_overlayCount = 0;
};

} // namespace tovicut
