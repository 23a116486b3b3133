/*
 * Builds the window that offers a new version: a headline, a sentence with both version numbers,
 * the release notes and a row of buttons chosen by the setup. The notes start loading during
 * construction. Each button closes the window and reports its choice through one signal, leaving
 * the action to the receiver.
 */
#include "update/spark_plug_dialog.h"

#include "controls/theme.h"
#include "update/release_notes_view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace tovicut {
namespace {

QLabel* smallText(const QString& text, QFont::Weight weight = QFont::Normal)
{
    auto* label = new QLabel(text);
    // Names and versions come from the feed; as plain text, any markup in them is shown literally.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(fontOfSize(11, weight));
    return label;
}

} // namespace

SparkPlugDialog::SparkPlugDialog(const ApplicationInfo& info, const UpdateSetup& setup, Desktop& desktop)
    : UpdateWindow(Qt::WindowMinMaxButtonsHint)
{
    setWindowTitle("Software Update");
    setMinimumSize(586, 369);
    resize(minimumSize());

    setHeadline("A new version of " + info.Name + " is available!");
    column().addWidget(
        smallText(QString("%1 %2 is now available--you have version %3. Would you like to download it now?")
                      .arg(info.Name, info.NewestVersion, info.CurrentVersion)));
    column().addSpacing(6);
    column().addWidget(smallText("Release Notes:", QFont::Bold));
    column().addWidget(new ReleaseNotesView(QUrl(info.ReleasenotesURL), desktop), 1);
    column().addSpacing(6);
    column().addLayout(buttonRow(setup));
}

QLayout* SparkPlugDialog::buttonRow(const UpdateSetup& setup)
{
    using enum UpdateChoice;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    if (setup.AllowVersionSkip)
        row->addWidget(button("Skip This Version", SkipVersion));
    row->addStretch();
    row->addWidget(setup.RequireUpdateInstall ? button("Quit", Quit) : button("Remind Me Later", RemindMeLater));

    // Where the setup rules out installing, the default button leads to the web page instead.
    QPushButton* accept = setup.AllowUpdateInstall() ? button("Install Update", InstallUpdate)
                                                     : button("More information", MoreInformation);
    accept->setDefault(true);
    accept->setFocus();
    row->addWidget(accept);
    return row;
}

QPushButton* SparkPlugDialog::button(const QString& caption, UpdateChoice choice)
{
    auto* button = new QPushButton(caption, this);
    // Without this, a focused button would take over as the default from the accepting one.
    button->setAutoDefault(false);
    button->setMinimumWidth(std::max(127, button->sizeHint().width()));
    connect(button, &QPushButton::clicked, this, [this, choice] {
        close();
        emit chosen(choice);
    });
    return button;
}

} // namespace tovicut
