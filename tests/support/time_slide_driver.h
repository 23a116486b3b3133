#pragma once

#include "controls/range_bar.h"
#include "support/message_boxes.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>

namespace tovicut {

/// Works a time entry as a user would.
struct TimeEntryDriver {
    QWidget* entry;

    /// Replaces the text of "Hours", "Minutes", "Seconds" or "Frames", and leaves the field.
    void type(const QString& field, const QString& digits) const
    {
        QLineEdit* edit = focus(field);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClicks(edit, digits);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    /// `arrow` is "Up" or "Down".
    void step(const QString& field, const QString& arrow) const
    {
        focus(field);
        std::ignore = clickButton(entry, arrow);
    }

    /// "00:01:30.0"
    [[nodiscard]] QString text() const
    {
        const auto textOf = [this](const char* field) { return entry->findChild<QLineEdit*>(field)->text(); };
        return textOf("Hours") + ':' + textOf("Minutes") + ':' + textOf("Seconds") + '.' + textOf("Frames");
    }

private:
    QLineEdit* focus(const QString& field) const
    {
        auto* edit = entry->findChild<QLineEdit*>(field);
        QFocusEvent arrival(QEvent::FocusIn);
        QApplication::sendEvent(edit, &arrival);
        return edit;
    }
};

/// The same for a `TimeSlide`, or the window that holds one.
struct TimeSlideDriver {
    QWidget* holder;

    [[nodiscard]] TimeEntryDriver start() const { return {holder->findChild<QWidget*>("TextFieldStartTime")}; }
    [[nodiscard]] TimeEntryDriver stop() const { return {holder->findChild<QWidget*>("TextFieldStopTime")}; }
    [[nodiscard]] QString length() const { return holder->findChild<QLabel*>("TextFieldLength")->text(); }

    void stepLength(const QString& arrow, int times = 1) const
    {
        for (int step = 0; step < times; ++step)
            std::ignore = clickButton(holder->findChild<QWidget*>("LengthArrows"), arrow);
    }

    /// Presses at `x` of the bar, moves through `path` and lets go.
    void drag(int x, const std::vector<int>& path) const
    {
        auto* bar = holder->findChild<RangeBar*>();
        QTest::mousePress(bar, Qt::LeftButton, {}, {x, 30});
        for (const int next : path) {
            x = next;
            const QPointF point(x, 30);
            QMouseEvent move(QEvent::MouseMove, point, bar->mapToGlobal(point), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(bar, &move);
        }
        QTest::mouseRelease(bar, Qt::LeftButton, {}, {x, 30});
    }
};

} // namespace tovicut
