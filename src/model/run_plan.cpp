/*
 * Derives the order of passes and the files left behind from a plan's fields.
 */
#include "model/run_plan.h"

namespace tovicut {

QStringList RunPlan::lines() const
{
    QStringList passes{encode_FFmpegCommandLinePass1, encode_FFmpegCommandLinePass3};
    // A single-pass plan thus yields one line.
    passes.removeAll(QString());
    return passes << encode_FFmpegCommandLine;
}

QStringList RunPlan::outputs() const
{
    return QStringList{outputFile} + extraOutputs + (dvd.RemoveVOBFilesAfterISO ? QStringList() : VOBFiles);
}

} // namespace tovicut
