#pragma once

#include "model/preferences.h"

#include <functional>

class QWidget;

// The pages of switches and menus. Each control writes its field of the preferences as soon as it is changed.

namespace tovicut {

[[nodiscard]] QWidget* makeGeneralPage(Preferences& preferences);
[[nodiscard]] QWidget* makeConvertPage(Preferences& preferences);
[[nodiscard]] QWidget* makeUpdatePage(Preferences& preferences, const std::function<void()>& checkNow);

} // namespace tovicut
