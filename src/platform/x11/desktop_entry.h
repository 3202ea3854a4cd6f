#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

// The "[Desktop Entry]" group of a freedesktop .desktop file: its keys with unescaped values, and the Exec
// line's quoting rules in both directions.
class DesktopEntry final {
public:
    static DesktopEntry parse(const QByteArray& text);
    static std::optional<DesktopEntry> load(const QString& path);

    QString value(const QString& key) const;
    bool isTrue(const QString& key) const;
    bool isFalse(const QString& key) const;

    // The Exec line split into arguments: quotes removed, "%%" as "%", other field codes kept as they are.
    QStringList execArguments() const;

    // One argument for an Exec line, always quoted, with the characters that quoting reserves escaped.
    static QString quoteExecArgument(const QString& argument);
    // A string value as it is written into the file (backslashes and line breaks escaped).
    static QString escapeValue(const QString& value);

private:
    QHash<QString, QString> m_values;
};

} // namespace orvane
