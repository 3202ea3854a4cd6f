#include "ui/pages/settings/exempt_selection.h"

#include "core/pinyin_matcher.h"

#include <algorithm>

namespace orvane::settings {

using namespace Qt::StringLiterals;

ExemptSelection::ExemptSelection(ExemptCandidates candidates, const QStringList& current)
    : m_candidates(std::move(candidates))
{
    for (const QString& text : current)
        if (!m_selected.contains(text))
            m_selected.append(text);
}

void ExemptSelection::setSelected(const QString& text, bool on)
{
    if (on && !m_selected.contains(text))
        m_selected.append(text);
    else if (!on)
        m_selected.removeAll(text);
}

ExemptSelection::AddResult ExemptSelection::addKeyword(const QString& text)
{
    const QString keyword = text.trimmed();
    if (keyword.isEmpty())
        return AddResult::Empty;
    if (keyword.contains(u','))
        return AddResult::HasComma;
    setSelected(keyword, true);
    return AddResult::Added;
}

void ExemptSelection::addAllPresets()
{
    for (const QString& preset : SyncIdleState::presetKeywords())
        setSelected(preset, true);
}

bool ExemptSelection::isAppName(const QString& text) const
{
    return std::ranges::any_of(m_candidates.apps, [&](const ExemptAppItem& a) { return a.displayName == text; });
}

QList<ExemptRow> ExemptSelection::rows() const
{
    const QString query = search.trimmed();
    const QStringList& presets = SyncIdleState::presetKeywords();

    QList<int> apps;
    for (int i = 0; i < m_candidates.apps.size(); ++i) {
        const ExemptAppItem& item = m_candidates.apps[i];
        const bool chosen = isSelected(item.displayName);
        const bool categorized = item.typeId != u"default"_s;
        const bool kept = filter == ExemptFilter::All || (filter == ExemptFilter::Selected && chosen)
            || (filter == ExemptFilter::Unselected && !chosen) || (filter == ExemptFilter::Categorized && categorized)
            || (filter == ExemptFilter::Uncategorized && !categorized);
        if (kept
            && (query.isEmpty()
                || PinyinMatcher::matchesAnyField({item.key, item.displayName, item.alias.value_or(QString())},
                                                  query)))
            apps.append(i);
    }
    const auto nameOf = [this](int i) {
        const ExemptAppItem& item = m_candidates.apps[i];
        return item.alias.value_or(item.displayName).toLower();
    };
    if (sort == ExemptSort::Duration)
        std::ranges::stable_sort(apps, std::ranges::greater{},
                                 [this](int i) { return m_candidates.apps[i].seconds; });
    else
        std::ranges::stable_sort(apps, {}, nameOf);

    QList<ExemptRow> result;
    for (int i : apps) {
        const QString& name = m_candidates.apps[i].displayName;
        result.append({ExemptRow::Kind::App, i, name, presets.contains(name)});
    }
    for (const QString& text : m_selected)
        if (!isAppName(text) && !presets.contains(text))
            result.append({ExemptRow::Kind::Custom, -1, text, false});

    QList<ExemptRow> presetRows;
    for (const QString& preset : presets) {
        if (isAppName(preset))
            continue; // listed as that application's row
        if (!query.isEmpty() && !preset.toLower().contains(query.toLower()))
            continue;
        const bool chosen = isSelected(preset);
        if (filter == ExemptFilter::Categorized || (filter == ExemptFilter::Selected && !chosen)
            || (filter == ExemptFilter::Unselected && chosen))
            continue;
        presetRows.append({ExemptRow::Kind::Preset, -1, preset, true});
    }
    if (!presetRows.isEmpty()) {
        result.append({ExemptRow::Kind::PresetHeader, -1, {}, false});
        result.append(presetRows);
    }
    return result;
}

QString ExemptSelection::typeName(const QString& typeId) const
{
    return m_candidates.typeLabels.value(typeId, typeId);
}

QString ExemptSelection::typeColor(const QString& typeId) const
{
    return m_candidates.typeColors.value(typeId);
}

QString exemptDuration(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + u"m"_s;
    return QString::number(minutes / 60) + u"h "_s + QString::number(minutes % 60) + u"m"_s;
}

} // namespace orvane::settings
