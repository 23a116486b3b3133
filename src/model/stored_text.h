#pragma once

/// Menu rows that records and preset files hold as values. They stay English whatever language the menus are in.
namespace tovicut::Stored {

inline constexpr char Auto[] = "Auto";
inline constexpr char Custom[] = "Custom";
inline constexpr char Default[] = "Default";
inline constexpr char Disable[] = "Disable";
inline constexpr char Original[] = "Original";
inline constexpr char PassThru[] = "PassThru";

} // namespace tovicut::Stored
