/*
 * Offers joining by copying or by re-encoding, lets the user set the format, and starts the
 * matching merge. The format box and the format menu both work on the lead job's settings, and a
 * change there leads back to showSummary(). That calls preselect(), which sets the mode, the
 * reasons and whether the run may start. start() asks for a file name, and merge() then picks the
 * scheduler's call by the row of the mode menu.
 */
#include "tools/merge/merge_panel.h"

#include "controls/popup_menu_adv.h"
#include "engine/scheduler.h"
#include "tools/merge/merge_container.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>

namespace tovicut {
namespace {

// These are the positions of the texts given to m_mode->addItems(); change both together, since
// preselect() and merge() go by the index.
constexpr int copyingRow = 0;
constexpr int encodingRow = 1;

} // namespace

ContainerControlMerging::ContainerControlMerging(const Workspace& workspace, QWidget* parent)
    : JoiningPanel(workspace, RunKind::Merge, "Files to merge :", parent),
      m_mode(new PopupMenuAdv),
      m_reasons(new QLabel),
      m_sameFormat(new QCheckBox("Same Format as Source.")),
      m_chooseFormat(new QPushButton("Choose Format"))
{
    m_mode->setObjectName("MergeModeOptions");
    m_mode->addItems({"No re-encode (Concat passthru)", "Re-encode (Complex Filter)"});
    m_sameFormat->setObjectName("MergingSameFormatAsSource");

    // The hidden button keeps its space, so the panel does not jump when the box is ticked.
    QSizePolicy keepsItsRow(QSizePolicy::Fixed, QSizePolicy::Fixed);
    keepsItsRow.setRetainSizeWhenHidden(true);
    m_chooseFormat->setSizePolicy(keepsItsRow);

    m_reasons->setObjectName("mergeReasonsLabel");
    m_reasons->setWordWrap(true);

    addOption("Merge Mode :", m_mode);
    addRow({}, m_reasons);
    addOption("Format :", m_sameFormat);
    addOption({}, m_chooseFormat);

    // clicked comes from the user only; setChecked() does not emit it, which is why prepare()
    // calls followFormatBox() itself.
    connect(m_sameFormat, &QCheckBox::clicked, this, &ContainerControlMerging::followFormatBox);
    connect(m_chooseFormat, &QPushButton::clicked, this, &ContainerControlMerging::requestFormatMenu);
    // What a copy can hold depends on the format, which the format menu may change.
    connect(&workspace.batch, &Batch::jobSettingsChanged, this, [this](const JobPtr& job) {
        if (isVisible() && !isRunning() && job == leadJob())
            showSummary();
    });
}

void ContainerControlMerging::prepare(const JobPtr&)
{
    m_sameFormat->setChecked(true);
    followFormatBox();
}

void ContainerControlMerging::preselect(const BatchSummary& summary)
{
    const bool copyFits = summary.copyUnfitBecause.isEmpty();
    // The copying row is disabled rather than removed, so that the row numbers stay valid.
    if (auto* rows = qobject_cast<QStandardItemModel*>(m_mode->model()))
        rows->item(copyingRow)->setEnabled(copyFits);
    m_mode->setCurrentIndex(summary.sourcesDiffer ? encodingRow : copyingRow);

    QStringList reasons;
    // A refusal outranks the reason against copying, since re-encoding would not help either. A
    // refusal with a note gives two lines, and "Re-encode only" is left out.
    if (!summary.refusal.isEmpty())
        reasons << "The files cannot be merged: " + summary.refusal;
    else if (!copyFits)
        reasons << "Re-encode only: " + summary.copyUnfitBecause;
    if (!summary.note.isEmpty())
        reasons << summary.note;
    m_reasons->setText(reasons.join('\n'));
    m_reasons->setVisible(!reasons.isEmpty());
    // Only a refusal bars the start; a note or an unfit copy does not.
    setStartable(summary.refusal.isEmpty());
}

void ContainerControlMerging::followFormatBox()
{
    m_chooseFormat->setVisible(!m_sameFormat->isChecked());
    // Unticking the box only reveals the button: the lead job keeps its present format until the
    // menu changes it.
    if (const JobPtr lead = leadJob(); lead && m_sameFormat->isChecked()) {
        Batch& batch = workspace().batch;
        batch.select(lead);
        // The defaults for new jobs are passed along as well as the job; cancel() restores both.
        SelectMergeContainer(*lead, batch.defaults());
        batch.announceSettings(lead);
    }
    // Whether a copy fits is a question of the format that the box has just given the lead job.
    showSummary();
}

void ContainerControlMerging::requestFormatMenu()
{
    if (const JobPtr lead = leadJob()) {
        workspace().batch.select(lead);
        emit formatMenuRequested(lead, m_chooseFormat->mapToGlobal(m_chooseFormat->rect().bottomLeft()));
    }
}

void ContainerControlMerging::start()
{
    askForName({.title = "Merging", .prompt = "Choose a file name.", .suffix = "-merged"},
               [this](const JobPtr& lead, const QString& name) { merge(lead, name); });
}

void ContainerControlMerging::merge(const JobPtr& lead, const QString& name)
{
    // The scheduler's calls take no path, so the name has to be in the job before either is made.
    lead->outputFile = name;
    showRunning();
    if (m_mode->currentIndex() == copyingRow)
        workspace().scheduler.StartConcatMerge();
    else
        workspace().scheduler.StartComplexFilterMerge();
}

} // namespace tovicut
