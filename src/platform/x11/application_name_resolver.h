#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvane {

// Names an application the way the desktop's menus do: the Name of its .desktop entry, matched by the window's
// WM_CLASS class against StartupWMClass, else by the executable against the entry's Exec program; without an
// entry, the executable's base name in lower case. Each executable path is resolved once and kept for the life
// of the resolver, so a sample costs a hash lookup.
class ApplicationNameResolver final {
public:
    explicit ApplicationNameResolver(QStringList applicationDirs);

    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry's applications folder, in precedence order.
    static QStringList xdgApplicationDirs();

    QString resolve(const QString& executablePath, const QString& windowClass);

private:
    QString lookUp(const QString& executablePath, const QString& windowClass) const;

    QStringList m_applicationDirs;
    QHash<QString, QString> m_cache;
};

} // namespace orvane
