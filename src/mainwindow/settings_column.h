#pragma once

#include "model/batch.h"

#include <QStackedWidget>

#include <map>

class QAbstractButton;
class QBoxLayout;

namespace tovicut {

class ElidingLabel;

enum class JobButton { AddStream, RemoveStream, SavePreset, Terminal, Preview, MediaInfo, Reveal, SaveAs };

/// The right side of the job area: the selected job's name, the list of its settings and the buttons that act on it.
/// While no job is selected it shows a placeholder.
class SettingsColumn : public QStackedWidget {
    Q_OBJECT

public:
    explicit SettingsColumn(const Batch& batch, QWidget* parent = nullptr);

    /// Takes the widget that stands between the name and the buttons.
    void setList(QWidget* list);

    /// A button is enabled only while it may act on the selected job, so whoever hears its click need not check.
    [[nodiscard]] QAbstractButton* button(JobButton which) const { return m_buttons.at(which); }

private:
    QWidget* makeButtonBar();
    void showSelectedJob();

    const Batch& m_batch;
    QWidget* m_placeholder;
    QWidget* m_jobPage;
    ElidingLabel* m_name;
    QBoxLayout* m_listRoom;
    std::map<JobButton, QAbstractButton*> m_buttons;
};

} // namespace tovicut
