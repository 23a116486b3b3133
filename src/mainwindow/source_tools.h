#pragma once

#include "controls/lazy_window.h"
#include "model/batch_object.h"
#include "tools/preview_window.h"
#include "tools/trimming_window.h"
#include "tools/workspace.h"

#include <QObject>

namespace tovicut {

class MainWindow;

/// Opens the windows that look into the selected job's source: preview, trimming and subtitle extraction.
class SourceTools : public QObject {
public:
    SourceTools(MainWindow& window, const Workspace& workspace);

    void openTrimming(const JobPtr& job);

private:
    void openSubtitleExtraction();

    MainWindow& m_window;
    Workspace m_workspace;
    LazyWindow<WindowPreview> m_preview;
    LazyWindow<WindowTrimming> m_trimming;
};

} // namespace tovicut
