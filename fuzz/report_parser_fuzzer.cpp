#include "media/report_parser.h"

using namespace tovicut;

// The report repeats the file's name and tags, which anyone can choose.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SourceInfo source = parseReport(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    [[maybe_unused]] const bool media = isMedia(source);
    return 0;
}
