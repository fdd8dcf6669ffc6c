#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vastrel::ui::views::browser
{
// The process's one settings store, held by a browse view for its lifetime.
using SettingsHandle = std::shared_ptr<juce::PropertiesFile>;
SettingsHandle acquireSettings();
} // namespace vastrel::ui::views::browser
