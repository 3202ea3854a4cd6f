#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvane {

using namespace Qt::StringLiterals;

// A usage category such as Work or Entertainment; its id is the label in lower case with blanks as "_".
struct UsageType {
    QString id;
    QString label;
    std::optional<QString> description;
    std::optional<QString> color; // "#" and six hexadecimal digits
    QString icon = u"category"_s;
    QDateTime createdAt;
    QDateTime updatedAt;

    // Throws std::runtime_error when id or label is not a text. Times are milliseconds (integer or
    // decimal text); a missing or unreadable time gives the epoch.
    static UsageType fromMap(const QVariantMap& map);
    QVariantMap toMap() const; // id, label, description, color, icon, created_at, updated_at (milliseconds)

    static QString idForLabel(const QString& label);

    friend bool operator==(const UsageType&, const UsageType&) = default;
};

} // namespace orvane
