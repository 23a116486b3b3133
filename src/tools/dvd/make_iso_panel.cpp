/*
 * Keeps the lead job in step with the DVD menus and starts the making of the image. A change of
 * format, shape or borders goes into the job at once through `applyChoices`, while the chapters
 * and the removal of VOB files are read only when the run starts. `start` asks for a name, then
 * about replacing a file, and `makeImage` hands the run to the scheduler. When that run ends,
 * `offerBurning` decides whether to ask for a burn.
 */
#include "tools/dvd/make_iso_panel.h"

#include "base/translations.h"
#include "controls/popup_menu_adv.h"
#include "engine/scheduler.h"
#include "tools/replace_question.h"

#include <QCheckBox>

namespace tovicut {
namespace {

// The row number is the value, so the rows of a menu have to keep the order of their enum:
// "29.97fps NTSC" is row 2, which is `DvdFormat::Ntsc`.
template <typename Choice>
Choice choiceOf(const QComboBox* menu)
{
    return static_cast<Choice>(menu->currentIndex());
}

} // namespace

// The menus and boxes are added to the panel while the members are initialised, so the order in
// which the header declares them is their order on screen.
ContainerControlMakeISO::ContainerControlMakeISO(const Workspace& workspace, QWidget* parent)
    : JoiningPanel(workspace, RunKind::DvdImage, "FIles to add :", parent),
      m_format(addMenu("Format :", "VideoDVDPALNTSC", {"25fps PAL", "23.97fps NTSC", "29.97fps NTSC"})),
      m_shape(addMenu("Aspect Ratio :", "VideoDVDSARForce", {"16:9", "4:3", "Full Resolution", "Panavision 2.35:1"})),
      m_borders(addMenu("Borders :", "VideoDVDBorders", {"None", "Auto Padding", "Auto Cropping"})),
      m_chapters(addMenu("Create Chapters :", "VideoDVDChapters", {"None", "Every 5 minutes", "Every 10 minutes"})),
      m_burn(addBox(Translations::option_WriteDVD, "VideoDVDWriting")),
      m_removeVobFiles(addBox(Translations::option_removeVOBfiles, "VideoDVDRemoveVOBfiles"))
{
    // Chosen before the menus are connected, so that this does not yet write into a job.
    m_borders->setCurrentIndex(static_cast<int>(DvdBorders::Padding));
    m_removeVobFiles->setChecked(true);

    for (const QComboBox* menu : {m_format, m_shape, m_borders})
        connect(menu, &QComboBox::currentIndexChanged, this, &ContainerControlMakeISO::applyChoices);
    connect(&workspace.scheduler, &Scheduler::runEnded, this, &ContainerControlMakeISO::offerBurning);
}

QComboBox* ContainerControlMakeISO::addMenu(const QString& caption, const char* name, const QStringList& rows)
{
    auto* menu = new PopupMenuAdv;
    menu->setObjectName(name);
    menu->setRows(rows);
    addOption(caption, menu);
    return menu;
}

QCheckBox* ContainerControlMakeISO::addBox(const QString& caption, const char* name)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    addOption({}, box);
    return box;
}

void ContainerControlMakeISO::prepare(const JobPtr& lead)
{
    // The preset comes first, so that the choices have the last word over it and the size finds
    // the VOB container that it depends on.
    loadDvdPreset(*lead);
    applyChoices();
}

void ContainerControlMakeISO::preselect(const BatchSummary& summary)
{
    // A rate that no DVD has leaves the format as it was last chosen. A new row reaches the job
    // through the menu's signal.
    if (const std::optional<DvdFormat> format = dvdFormatFor(summary.frameRate))
        m_format->setCurrentIndex(static_cast<int>(*format));
}

void ContainerControlMakeISO::applyChoices()
{
    // Without a lead job there is nothing to write to, and the menus simply keep their choices.
    // Running this again is harmless, because the border filter takes back its last change before
    // it makes the next.
    if (const JobPtr lead = leadJob()) {
        applyDvdFormat(*lead, choiceOf<DvdFormat>(m_format));
        m_borderFilter.apply(lead, choiceOf<DvdBorders>(m_borders), choiceOf<DvdShape>(m_shape));
        // Announced once, after both changes, so that listeners do not see a job that is half set.
        workspace().batch.announceSettings(lead);
    }
}

void ContainerControlMakeISO::start()
{
    askForName(
        {.title = "Create DVD ISO File", .prompt = "Choose a .iso filename.", .suffix = "-DVD", .extension = ".iso"},
        [this](const JobPtr&, const QString& image) {
            // The name is captured as a copy, since the question may be answered after this
            // callback has ended.
            askBeforeReplacing(window(), image, [this, image] { makeImage(image); });
        });
}

void ContainerControlMakeISO::makeImage(const QString& image)
{
    // The job's settings may have been edited meanwhile, and they have to agree with what the disc says of itself.
    applyChoices();
    showRunning();
    workspace().scheduler.StartMakeISO({.ISOOutputFile = image,
                                        .RemoveVOBFilesAfterISO = m_removeVobFiles->isChecked(),
                                        .DVDPALNTSC = standardOf(choiceOf<DvdFormat>(m_format)),
                                        .DVDSARForce = choiceOf<DvdShape>(m_shape),
                                        .DVDChapters = choiceOf<DvdChapters>(m_chapters)});
}

void ContainerControlMakeISO::offerBurning(const RunEnd& end)
{
    // The scheduler reports other kinds of run here too, and failed ones. The box is read now and
    // not at the start, so its state at the end of the run counts.
    if (end.kind == RunKind::DvdImage && end.outcome == Outcome::Ready && m_burn->isChecked())
        emit burnRequested(end.output);
}

} // namespace tovicut
