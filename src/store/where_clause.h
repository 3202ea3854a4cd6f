#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace orvane {

using namespace Qt::StringLiterals;

// Conditions joined by AND with their bound values in order; conditions are fixed SQL, values always bound.
class WhereClause final {
public:
    WhereClause& add(const QString& condition, const QVariantList& values = {})
    {
        m_conditions.append(condition);
        m_values.append(values);
        return *this;
    }
    // device_id = ? for one id, device_id IN (?, …) for several, nothing for none.
    WhereClause& addDevices(const QStringList& deviceIds, const QString& column = u"device_id"_s);

    QString sql() const { return m_conditions.join(u" AND "_s); }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_conditions;
    QVariantList m_values;
};

} // namespace orvane
