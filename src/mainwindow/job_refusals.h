#pragma once

#include "model/batch_object.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

/// Builds a job's lines, writing nothing, as it is added and each time its settings change, so that its row says why
/// Start would refuse it as soon as its preset or a field of the settings window holds a text that it does not take or
/// a trim leaves nothing, not only once Start is clicked.
class JobRefusals : public QObject {
    Q_OBJECT

public:
    explicit JobRefusals(const Workspace& workspace, QObject* parent = nullptr);

private:
    void follow(const JobPtr& job);

    Workspace m_workspace;
};

} // namespace tovicut
