#pragma once

#include "core/records/goal.h"
#include "core/records/usage_type.h"
#include "ui/style/icons.h"

#include <QColor>
#include <QList>

namespace orvane {

// A ready-made goal of the template sheet.
struct GoalTemplate {
    QString key;
    QString targetType;
    QString metricType;
    qint64 targetMinutes;
    QString period;
    QColor color;
};

namespace goals {

const QList<GoalTemplate>& goalTemplates(); // the six, in the sheet's order
QString templateTitle(const QString& key);  // in the active language; an unknown key unchanged
QString templateSummary(const GoalTemplate& goalTemplate); // "≥ At least · 4h · Daily"

// The goal a chosen template creates, titled in the active language. The social-media template measures the
// user's social category when one exists (its id or label names "social" or "社交"), otherwise all tracked time.
Goal goalFromTemplate(const GoalTemplate& goalTemplate, const QList<UsageType>& categories, const QDateTime& now);

} // namespace goals
} // namespace orvane
