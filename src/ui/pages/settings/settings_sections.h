#pragma once

#include "ui/pages/settings/settings_services.h"
#include "ui/style/icons.h"
#include "ui/text/bi.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace orvane {

class AppContext;

namespace settings {

// A section's icon: a shared one or a settings page path.
struct SectionIcon {
    std::optional<IconName> name;
    const char* path = nullptr;
    QPixmap render(const QColor& color, int size) const;
};

// One section of the settings page: its id, its title, the decoration of its card in the narrow layout, and how
// its view is made (over the context the section is given). The same view serves both layouts.
struct SettingsSectionEntry {
    QString id;
    Bi title;
    SectionIcon icon;
    QColor color;
    Bi subtitle;
    std::function<QWidget*(SectionHost& host)> make;
};

// The sections in page order, each made over its own context built from the app context, which outlives them.
QList<SettingsSectionEntry> settingsSectionEntries(AppContext& app);

} // namespace settings
} // namespace orvane
