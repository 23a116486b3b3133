#pragma once

#include "model/batch_object.h"

#include <QFrame>

namespace tovicut {

/// A popover with what a running job is being converted to. It deletes itself when it is closed.
class JobSummary : public QFrame {
    Q_OBJECT

public:
    JobSummary(const batchObject& job, QWidget* parent);

    /// Shows it below a point of the screen.
    void popUp(const QPoint& anchor);
};

} // namespace tovicut
