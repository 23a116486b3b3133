/*
 * Puts the main settings pages in order and gives their rows two shared helpers, one that reads a
 * catalog menu for the job at hand and one that asks the command line builder for a plan.
 */
#include "settingswindow/pages/main_pages.h"

#include "commandline/command_line_builder.h"
#include "settingswindow/page_list.h"

namespace tovicut {

std::vector<PageDefinition> mainPages()
{
    return {
        {SettingsPage::General, generalPage, 560},
        {SettingsPage::Video, videoPage, 540},
        {SettingsPage::Audio, audioPage, 515},
        {SettingsPage::SoftSubtitle, softSubtitlePage, 280},
        {SettingsPage::HardSubtitle, hardSubtitlePage, 300},
        {SettingsPage::Metadata, metadataPage, 560},
    };
}

MenuRows catalogRows(QStringList Menus::*menu)
{
    // The catalog is read when the rows are asked for, so they follow the job.
    return [menu](const batchObject& job) { return menusFor(job).*menu; };
}

RunPlan askedPlan(const Subject& subject, const batchObject& job)
{
    const Preferences firstStart;
    return BuildCommandLine(job, {.preferences = subject.preferences ? *subject.preferences : firstStart,
                                  .capabilities = subject.ffmpeg,
                                  .question = true});
}

RunPlan askedPlan(const Subject& subject)
{
    // Without a showing there is nowhere to keep a plan, so each call is a full build.
    if (!subject.showing)
        return askedPlan(subject, subject.job);
    if (!subject.showing->plan)
        subject.showing->plan = askedPlan(subject, subject.job);
    return *subject.showing->plan;
}

} // namespace tovicut
