#pragma once

namespace tovicut {

class Batch;
class Desktop;
class FFmpegInUse;
class Scheduler;
struct Preferences;

/// What the windows work on. The application owns all of it, and it outlives every window.
struct Workspace {
    Batch& batch;
    Preferences& preferences;
    FFmpegInUse& ffmpeg;
    Scheduler& scheduler;
    Desktop& desktop;
};

} // namespace tovicut
