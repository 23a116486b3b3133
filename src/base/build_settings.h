#pragma once

/// The values of cmake/BuildSettings.cmake. Any but the version may be empty.
namespace tovicut::BuildSettings {

extern const char* const version;
extern const char* const makerName;
extern const char* const trademarkHolder;

extern const char* const makerUrl;
extern const char* const tutorialsUrl;
extern const char* const makerFFmpegUrl;
extern const char* const productUrl;
extern const char* const ffmpegBuildsUrl;
extern const char* const ffmpegProjectUrl;
extern const char* const updateFeedUrl;

} // namespace tovicut::BuildSettings
