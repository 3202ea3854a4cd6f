#include "platform/x11/application_name_resolver.h"

#include "platform/executable_name.h"
#include "platform/x11/desktop_entry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <vector>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Every usable application entry, an earlier folder's entry hiding a later one with the same desktop file id.
std::vector<DesktopEntry> loadEntries(const QStringList& dirs)
{
    std::vector<DesktopEntry> entries;
    QSet<QString> seenIds;
    for (const QString& dir : dirs) {
        QDirIterator it(dir, {u"*.desktop"_s}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = QDir(dir).relativeFilePath(path).replace(u'/', u'-');
            if (seenIds.contains(id))
                continue;
            seenIds.insert(id);
            auto entry = DesktopEntry::load(path);
            if (!entry || entry->isTrue(u"Hidden"_s) || entry->value(u"Name"_s).isEmpty())
                continue;
            if (const QString type = entry->value(u"Type"_s); !type.isEmpty() && type != u"Application"_s)
                continue;
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

// The program that an Exec line starts, past an "env VAR=value" prefix.
QString execProgram(const DesktopEntry& entry)
{
    const QStringList arguments = entry.execArguments();
    qsizetype i = 0;
    if (i < arguments.size() && arguments[i] == u"env"_s) {
        ++i;
        while (i < arguments.size() && arguments[i].contains(u'='))
            ++i;
    }
    return i < arguments.size() ? arguments[i] : QString();
}

bool startsExecutable(const DesktopEntry& entry, const QString& executablePath)
{
    const QString program = execProgram(entry);
    if (program.isEmpty())
        return false;
    if (program.contains(u'/')) {
        return program == executablePath || QFileInfo(program).canonicalFilePath() == executablePath;
    }
    return program == QFileInfo(executablePath).fileName();
}

} // namespace

ApplicationNameResolver::ApplicationNameResolver(QStringList applicationDirs)
    : m_applicationDirs(std::move(applicationDirs))
{
}

QStringList ApplicationNameResolver::xdgApplicationDirs()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(dataHome))
        dataHome = QDir::homePath() + u"/.local/share"_s;
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = u"/usr/local/share:/usr/share"_s;

    QStringList dirs{QDir::cleanPath(dataHome + u"/applications"_s)};
    for (const QString& dir : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(dir))
            dirs << QDir::cleanPath(dir + u"/applications"_s);
    }
    dirs.removeDuplicates();
    return dirs;
}

QString ApplicationNameResolver::resolve(const QString& executablePath, const QString& windowClass)
{
    if (const auto cached = m_cache.constFind(executablePath); cached != m_cache.cend())
        return *cached;
    const QString name = lookUp(executablePath, windowClass);
    m_cache.insert(executablePath, name);
    return name;
}

QString ApplicationNameResolver::lookUp(const QString& executablePath, const QString& windowClass) const
{
    const std::vector<DesktopEntry> entries = loadEntries(m_applicationDirs);
    if (!windowClass.isEmpty()) {
        for (const DesktopEntry& entry : entries) {
            if (entry.value(u"StartupWMClass"_s).compare(windowClass, Qt::CaseInsensitive) == 0)
                return entry.value(u"Name"_s);
        }
    }
    for (const DesktopEntry& entry : entries) {
        if (startsExecutable(entry, executablePath))
            return entry.value(u"Name"_s);
    }
    return executableBaseName(executablePath);
}

} // namespace orvane
