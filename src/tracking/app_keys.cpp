#include "tracking/app_keys.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

QString lastPathComponent(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QString withoutSuffix(QString text, QStringView suffix)
{
    if (text.endsWith(suffix))
        text.chop(suffix.size());
    return text;
}

} // namespace

QString pickAppKey(const std::optional<QString>& appName, const std::optional<QString>& executablePath,
                   const QString& windowTitle)
{
    const bool hasPath = executablePath && !executablePath->isEmpty();
    if (hasPath) {
        if (QString key = executableBaseName(*executablePath); !key.isEmpty())
            return key;
    }
    const QString name = withoutSuffix(withoutSuffix(appName.value_or(QString()).trimmed().toLower(), u".exe"),
                                       u".app");
    if (!name.isEmpty())
        return name;
    if (QString title = windowTitle.trimmed().toLower(); !title.isEmpty())
        return title;
    if (!hasPath)
        return u"unknown"_s;
    const QString component = lastPathComponent(*executablePath).toLower();
    return component.isEmpty() ? u"unknown"_s : component;
}

std::optional<QString> normalizeLimitKey(const QString& name)
{
    QString key = name.trimmed().toLower();
    if (key.isEmpty())
        return std::nullopt;
    key = withoutSuffix(withoutSuffix(key, u".exe"), u".app");
    if (key.startsWith(u"www."))
        key.remove(0, 4);
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

} // namespace orvane
