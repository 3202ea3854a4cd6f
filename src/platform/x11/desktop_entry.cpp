#include "platform/x11/desktop_entry.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

QString unescapeValue(QStringView raw)
{
    QString value;
    value.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        switch (next.unicode()) {
        case u's': value += u' '; break;
        case u'n': value += u'\n'; break;
        case u't': value += u'\t'; break;
        case u'r': value += u'\r'; break;
        case u'\\': value += u'\\'; break;
        default: value += u'\\'; value += next; break;
        }
    }
    return value;
}

} // namespace

DesktopEntry DesktopEntry::parse(const QByteArray& text)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]"_s;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!entry.m_values.contains(key)) // the first occurrence of a key counts
            entry.m_values.insert(key, unescapeValue(QStringView(line).mid(equals + 1).trimmed()));
    }
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parse(file.readAll());
}

QString DesktopEntry::value(const QString& key) const
{
    return m_values.value(key);
}

bool DesktopEntry::isTrue(const QString& key) const
{
    return value(key) == u"true"_s;
}

bool DesktopEntry::isFalse(const QString& key) const
{
    return value(key) == u"false"_s;
}

QStringList DesktopEntry::execArguments() const
{
    const QString exec = value(u"Exec"_s);
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
        if (c == u'%' && i + 1 < exec.size() && exec[i + 1] == u'%')
            ++i;
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QString DesktopEntry::quoteExecArgument(const QString& argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    quoted += u'"';
    return quoted;
}

QString DesktopEntry::escapeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\': escaped += u"\\\\"_s; break;
        case u'\n': escaped += u"\\n"_s; break;
        case u'\t': escaped += u"\\t"_s; break;
        case u'\r': escaped += u"\\r"_s; break;
        default: escaped += c; break;
        }
    }
    return escaped;
}

} // namespace orvane
