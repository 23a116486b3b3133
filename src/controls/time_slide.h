#pragma once

#include "controls/range_bar.h"

#include <QWidget>

class QLabel;

namespace tovicut {

class TimeSelector;

/// A range as a `TimeSlide` shows it: whole seconds, and the texts of the two frames fields.
struct ShownRange {
    int start = 0;
    int stop = 0;
    QString startFrames = "0";
    QString stopFrames = "0";
};

/// Chooses a part of a play time, by the handles of a bar or by time entries. Only the user's changes are signalled.
class TimeSlide : public QWidget {
    Q_OBJECT

public:
    explicit TimeSlide(RangeMode mode, QWidget* parent = nullptr);

    /// Shows a range within `playTime` seconds. A preview's length stays what it was.
    void Initialise(int playTime, const ShownRange& range);

    [[nodiscard]] ShownRange range() const;
    /// In seconds: from start to stop, or a preview's own length.
    [[nodiscard]] int length() const;
    /// Why a trim's range holds nothing, as the start's fields and the line below them show it; empty where it holds
    /// some of the play time.
    [[nodiscard]] QString emptyRangeReason() const;

    /// Whether `refreshRequested` comes at every step of a drag, or once at its end.
    void setLiveUpdate(bool isLive) { m_isLive = isLive; }

signals:
    void rangeChanged();
    /// It is time for new pictures of the range.
    void refreshRequested();

private:
    void arrange();
    void takeEntries();
    void takeDrag(RangeEnd end, int time);
    void stepPreviewLength(int step);
    void updateSlider();
    void updateLimitsAndLength();

    RangeMode m_mode;
    RangeBar* m_bar;
    TimeSelector* m_start;
    TimeSelector* m_stop;
    QLabel* m_length;
    QLabel* m_reason;
    int m_playTime = 0;
    int m_previewLength = 3;
    bool m_isLive = false;
};

} // namespace tovicut
