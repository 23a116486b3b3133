#pragma once

#include <QPalette>
#include <QWidget>

#include <array>

class QLineEdit;

namespace tovicut {

/// A time in four fields: hours, minutes, seconds and, after a point, the digits of a fraction of a second (named
/// frames, as the stored settings name them). The fraction takes no part in the time or its limits. The arrows step
/// the field that last had the focus.
class TimeSelector : public QWidget {
    Q_OBJECT

public:
    explicit TimeSelector(QWidget* parent = nullptr);
    ~TimeSelector() override;
    TimeSelector(const TimeSelector&) = delete;
    TimeSelector& operator=(const TimeSelector&) = delete;

    /// In seconds, and always within the limits.
    [[nodiscard]] int time() const { return m_time; }
    void setTime(int seconds);
    /// Both are allowed times.
    void setLimits(int earliest, int latest);

    /// The digits after the point, as they were typed.
    [[nodiscard]] QString frames() const;
    void setFrames(const QString& text);
    /// The time with its fraction, in seconds.
    [[nodiscard]] double seconds() const;

    /// Shows the time in red with the reason as its tool tip, where the time is not taken; an empty reason ends that.
    void setUntaken(const QString& reason);
    [[nodiscard]] QString untakenReason() const { return m_untaken; }

signals:
    /// The user has typed, or clicked an arrow.
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* makeField(const QString& name, int textHeight);
    [[nodiscard]] int timeWith(const QLineEdit* field, int value) const;
    [[nodiscard]] int allowedTimeWith(const QLineEdit* field, int value) const;
    /// Whether the field takes no such key: where it does not, the field says why.
    bool refusesKey(QLineEdit* field, const QString& key);
    void tell(QLineEdit* field, const QString& reason);
    void takeTypedText(QLineEdit* field);
    /// Shows the time once a field is full or left, and tells where the typed time lay beyond the limits.
    void finishField(QLineEdit* field);
    void stepSelectedField(int step);
    void showTime();

    std::array<QLineEdit*, 3> m_clockFields;
    QLineEdit* m_frames;
    QLineEdit* m_selectedField = nullptr;
    int m_time = 0;
    int m_earliest = 0;
    int m_latest = 25 * 3600 - 1;
    QString m_untaken;
    std::array<QPalette, 4> m_ownPalettes;
};

} // namespace tovicut
