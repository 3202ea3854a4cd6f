#pragma once

#include <QString>

// Keys of the app_settings table that more than one part of the program reads or writes.
namespace orvane::setting_keys {

using namespace Qt::StringLiterals;

inline const QString kOnboardingCompleted = u"onboarding_completed"_s; // the first-run guide has been finished
inline const QString kUserScenario = u"user_scenario"_s;               // the usage scenario picked in the guide
inline const QString kIdleDetectionEnabled = u"idle_detection_enabled"_s;
inline const QString kIdleThresholdMinutes = u"idle_threshold_minutes"_s;
inline const QString kIdleExemptApps = u"idle_exempt_apps"_s; // a list joined by ","
// Written by the sync engine itself; the store does not announce them as local changes.
inline const QString kCloudSyncEnabled = u"setting_cloud_sync_enabled"_s;
inline const QString kSyncInterval = u"setting_sync_interval"_s;
inline const QString kMacosShowInDock = u"macos_show_in_dock"_s;

} // namespace orvane::setting_keys
