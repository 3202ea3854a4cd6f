#pragma once

#include "ui/pages/settings/sync_idle_state.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::settings {

enum class ExemptFilter { All, Selected, Unselected, Categorized, Uncategorized };
enum class ExemptSort { Duration, Name };

// One row of the exemption dialog's list.
struct ExemptRow {
    enum class Kind { App, Custom, PresetHeader, Preset };
    Kind kind;
    int app = -1;  // index into the candidates' applications, for an App row
    QString text;  // the chosen text: the application's display name or the keyword
    bool preset = false; // shows the "Preset" badge
    bool operator==(const ExemptRow&) const = default;
};

// The selection the exemption dialog edits in memory until "Save": applications by display name, preset
// keywords and the user's own keywords side by side, in the order they were chosen. The list, its filter,
// search and sort are derived from it at every redraw.
class ExemptSelection final {
public:
    enum class AddResult { Added, Empty, HasComma };

    ExemptSelection(ExemptCandidates candidates, const QStringList& current);

    const ExemptCandidates& candidates() const { return m_candidates; }
    const QStringList& selected() const { return m_selected; }
    bool isSelected(const QString& text) const { return m_selected.contains(text); }
    void setSelected(const QString& text, bool on);

    // The trimmed keyword joins the selection. A comma would split it in the stored list, so it is refused.
    AddResult addKeyword(const QString& text);
    void addAllPresets();
    void clearAll() { m_selected.clear(); }

    ExemptFilter filter = ExemptFilter::All;
    ExemptSort sort = ExemptSort::Duration;
    QString search;

    // The applications, the custom keywords, then (when any) the preset header and the preset keywords.
    QList<ExemptRow> rows() const;
    QString typeName(const QString& typeId) const;
    QString typeColor(const QString& typeId) const;

private:
    bool isAppName(const QString& text) const;

    ExemptCandidates m_candidates;
    QStringList m_selected;
};

// "45m" under an hour, else "2h 5m".
QString exemptDuration(qint64 seconds);

} // namespace orvane::settings
