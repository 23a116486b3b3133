#include "presets/preset_text.h"

using namespace tovicut;

// A preset file may come from anyone. Reading it must neither crash nor hang, and what it made must be writable.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!isPresetText(text))
        return 0;
    batchObject job;
    applyPresetText(text, job);
    [[maybe_unused]] const QString written = presetText(job);
    return 0;
}
