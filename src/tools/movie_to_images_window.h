#pragma once

#include "engine/movie_to_images.h"
#include "tools/workspace.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QProgressBar;

namespace tovicut {

class AtLeastOneField;

/// The sheet that turns the selected job's movie into images. The end of a run hides it with its choices kept; when
/// the user closes it, it deletes itself.
class WindowMTI : public QDialog {
    Q_OBJECT

public:
    WindowMTI(const Workspace& workspace, QWidget* parent);

    /// Refused while a run lasts.
    void reject() override;

private:
    [[nodiscard]] QLayout* makeChoices();
    [[nodiscard]] QLayout* makeButtonRow();
    void showChosenSize();
    void showRunState();

    /// The choices, or nothing where a field holds a text that the images cannot take, which a message then tells.
    [[nodiscard]] std::optional<ExtractionRequest> takeRequest();
    void startOrCancel();

    const Batch& m_batch;
    MTIMainEngine m_engine;
    QComboBox* m_format;
    QComboBox* m_resolution;
    QComboBox* m_frames;
    AtLeastOneField* m_width;
    AtLeastOneField* m_height;
    AtLeastOneField* m_amount;
    QProgressBar* m_progress;
    QPushButton* m_close;
    QPushButton* m_start;
};

} // namespace tovicut
