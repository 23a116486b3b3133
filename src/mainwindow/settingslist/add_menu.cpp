/*
 * Builds a menu in which each entry carries a function that adds something to a job. Choosing an
 * entry changes no job here: it emits `chosen` with that function, and whoever hears it can call
 * it on a job and look at the Refusal it returns.
 */
#include "mainwindow/settingslist/add_menu.h"

namespace tovicut {

AddMenu::AddMenu(QWidget* parent) : QMenu(parent)
{
    // Qt deletes the menu once it closes, so it must be made with new and not be shown twice.
    setAttribute(Qt::WA_DeleteOnClose);

    offer(this, "Add Video Stream", addVideo);
    offer(this, "Add Audio Stream", addAudio);
    // The wrapper returns a default Refusal, because an Addition has to return one.
    offer(this, "Add Trimming", [](batchObject& job) {
        addTrimming(job);
        return Refusal();
    });
    addSeparator();

    QMenu* subtitles = addMenu("Add Subtitles");
    offer(subtitles, "Soft Subtitles", [](batchObject& job) { return addSubtitle(job, SubtitleKind::Soft); });
    offer(subtitles, "Hard Subtitles", [](batchObject& job) { return addSubtitle(job, SubtitleKind::Hard); });
    addSeparator();
    offerFilters("Add Video Filter", FilterMedium::Video);
    addSeparator();
    offerFilters("Add Audio Filter", FilterMedium::Audio);
    addSeparator();
    offer(this, "Add Metadata", addMetadata);
}

void AddMenu::offer(QMenu* menu, const QString& text, const Addition& addition)
{
    menu->addAction(text, this, [this, addition] { emit chosen(addition); });
}

void AddMenu::offerFilters(const QString& title, FilterMedium medium)
{
    QMenu* filters = addMenu(title);
    for (const FilterType& type : filterTypes()) {
        if (type.medium == medium && type.inAddMenu)
            offer(filters, type.text, [kind = type.kind](batchObject& job) { return addFilter(job, kind); });
    }
}

} // namespace tovicut
