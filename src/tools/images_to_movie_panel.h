#pragma once

#include "commandline/state/build_request.h"
#include "model/batch_object.h"
#include "tools/panel_card.h"
#include "tools/workspace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace tovicut {

/// Makes a movie of the numbered images whose first and last are the two jobs of the batch.
class ContainerControlIMT : public PanelCard {
    Q_OBJECT

public:
    explicit ContainerControlIMT(const Workspace& workspace, QWidget* parent = nullptr);

    /// Reads the series from the names of the two jobs. The choices of timing stay as they were.
    void initialise();

signals:
    /// The user has closed the panel, or its run has ended.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addChoices();

    /// What the names of the two images tell the user before Create: what the series lacks or leaves out.
    void showNote();
    [[nodiscard]] bool canCreate() const;
    void askForMovieName();
    void createMovie(const QString& chosenPath);

    void setRunning(bool running);
    void showProgressOf(const JobPtr& job);

    Workspace m_workspace;
    WeakJobPtr m_firstImage;
    WeakJobPtr m_lastImage;
    ImagesRequest m_series; ///< Holds the pattern of the names; the controls hold the rest

    QComboBox* m_counterFormat;
    QLineEdit* m_start;
    QLineEdit* m_end;
    QCheckBox* m_loop;
    QComboBox* m_frameDuration;
    QComboBox* m_length;
    QLabel* m_note;
    QProgressBar* m_progress;
    QPushButton* m_create;
};

} // namespace tovicut
