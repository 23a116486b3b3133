/*
 * Builds jobs with entries for the settings pages and drives the window's controls by name through
 * clicks, keys and mouse events. addJob() fills a job and selects it, and openPage() shows a page
 * for the selected job. entryOf() picks the entry for both openPage() and subjectOf(), so a test
 * reads the same stream or filter that the page displays. The input helpers send their events
 * directly and return once these are handled.
 */
#include "settings_fixture.h"

#include "catalog/choices.h"
#include "controls/slider_hud.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

namespace tovicut {
namespace {

// Counts down from 40 to the last entry that the job has and, on a filter page, that is of the
// page's kind. A filter at index 5 is found after 35 steps. Index 0 is returned untested, so it
// also stands for no match.
SettingsEntry entryOf(const JobSettings& job, const PageId& page)
{
    if (std::holds_alternative<AdvancedPage>(page))
        return {SettingsPage::Advanced};

    const auto* kind = std::get_if<FilterKind>(&page);
    SettingsEntry entry{kind ? SettingsPage::Filter : std::get<SettingsPage>(page), 40};
    while (entry.index > 0
           && !(hasEntry(job, entry) && (!kind || kindOf(job.EncodeFilterObjects[entry.index]) == *kind)))
        --entry.index;
    return entry;
}

void sendMouse(QWidget& widget, QEvent::Type type, double x)
{
    const QPointF place(x, 5);
    QMouseEvent event(type, place, widget.mapToGlobal(place), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &event);
}

} // namespace

JobPtr SettingsFixture::addJob()
{
    const auto added = std::make_shared<batchObject>();
    added->Filesize = "1.50 GB";
    added->VideoResolution = "1280X720";
    added->VideoFPS = "25 FPS";
    added->AudioStreams = "Stream #0:1: Audio: aac\nStream #0:2: Audio: ac3\n";
    added->SubtitlesStreams = "Stream #0:3: Subtitle: subrip\nStream #0:4: Subtitle: ass\n";

    added->EncodeContainer = "MP4";
    added->EncodeFileExtension = ".mp4";
    addVideoStream(*added);
    chooseVideoCodec(*added, "H264");
    addAudioStream(*added);
    addAudioStream(*added);
    added->EncodeSubtitleObjects = {{.Type = SubtitleKind::Soft}, {.Type = SubtitleKind::Hard}};
    added->EncodeMetadataObjects.emplace();
    // One filter of each type gives every filter page an entry to edit.
    for (const FilterType& type : filterTypes())
        added->EncodeFilterObjects.push_back(newFilter(type.kind));

    batch.add(added);
    batch.select(added);
    return added;
}

void SettingsFixture::openPage(const PageId& page)
{
    window.close(); // A hidden window takes its new size at once.
    // The enumerator serves as the row number, so the selector must list its pages in the order of
    // the enumeration.
    if (const auto* advanced = std::get_if<AdvancedPage>(&page))
        window.findChild<QComboBox*>("AdvancedPageSelector")->setCurrentIndex(static_cast<int>(*advanced));
    window.open(entryOf(*batch.selectedJob(), page));
}

Subject SettingsFixture::subjectOf(batchObject& job, const PageId& page)
{
    return {job, entryOf(job, page).index};
}

// Gives the control's state as text, so that tests can compare different kinds alike. A widget
// that matches none of the casts must be a QLineEdit.
QString SettingsFixture::shown(const QString& name)
{
    QWidget* widget = &control(name);
    if (const auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->isChecked() ? "on" : "off";
    if (const auto* menu = qobject_cast<QComboBox*>(widget))
        return menu->currentText();
    if (const auto* slider = qobject_cast<SliderHUD*>(widget))
        return slider->text();
    if (const auto* slider = qobject_cast<QSlider*>(widget))
        return QString::number(slider->value());
    return control<QLineEdit>(name).text();
}

void SettingsFixture::click(const QString& name)
{
    control<QAbstractButton>(name).click();
}

void SettingsFixture::pick(const QString& name, const QString& row)
{
    auto& menu = control<QComboBox>(name);
    const int index = menu.findText(row);
    ASSERT_GE(index, 0) << name << " has no row " << row;
    ASSERT_TRUE(menu.isEnabled()) << name;
    menu.setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex(), so it is sent by
    // hand for slots that listen to it.
    emit menu.activated(index);
}

void SettingsFixture::type(const QString& name, const QString& text)
{
    QWidget* field = &control(name);
    // Selects the old text so that the first character replaces it. With an empty text no
    // character follows, hence the Backspace.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar character : text) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, {}, character);
        QApplication::sendEvent(field, &key);
    }
}

void SettingsFixture::leave(const QString& name)
{
    // A line edit reports the end of editing when it loses focus; the event does that without
    // moving the real focus.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&control(name), &event);
}

void SettingsFixture::drag(const QString& name, int position)
{
    if (auto* plain = qobject_cast<QSlider*>(&control(name))) {
        plain->setValue(position);
        return;
    }

    // A drag cuts the fraction off, so aim a little further from zero.
    auto& slider = control<SliderHUD>(name);
    // Position 7 becomes 7.25 and -3 becomes -3.25, which are cut back to 7 and -3.
    const double aim = position + (position < 0 ? -0.25 : 0.25);
    sendMouse(slider, QEvent::MouseButtonPress, 0);
    // Scales the aim to a pixel: for a range of 0 to 50 and a width of 200, 7.25 lies at 29. The
    // maximum must exceed the minimum.
    sendMouse(slider, QEvent::MouseMove,
              (aim - slider.Minimum()) * slider.width() / (slider.Maximum() - slider.Minimum()));
}

void SettingsFixture::chooseFile(const QString& button, const QString& path)
{
    click(button);
    auto& dialog = control<QFileDialog>({});
    // This is the name field of Qt's own file dialog; a native dialog has no such child.
    dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
    // accept() is protected in QFileDialog but public in QDialog; being virtual, the file dialog's
    // version still runs.
    static_cast<QDialog&>(dialog).accept();
}

} // namespace tovicut
