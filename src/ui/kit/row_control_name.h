#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace orvane {

// The name a screen reader gives a control that every row of a list repeats: what it does and to which row, "Edit
// Chrome" ("编辑 Chrome"), where the control shows only "Edit" or an icon. Named by the action alone, the rows would
// offer a reader a column of "Edit", "Edit", "Edit". The verb comes before its object in both languages.
//
//     edit->setAccessibleName(nameForRow(t(text::kEdit), app.shownName()));
//     nameForRow({edit, remove}, type.label);   // "Edit Work", "Delete Work": each by the name it has
//     start->setRowItem(task.title);            // an IconButton keeps it through language switches
QString nameForRow(const QString& action, const QString& row);
void nameForRow(const QList<QWidget*>& controls, const QString& row); // each by the accessible name it has; nulls pass

} // namespace orvane
