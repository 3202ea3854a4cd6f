#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// One block of a timeline track: a task session, a usage event or an activity block placed by the local
// time of day of its start. Immutable once built; the producer clips it to the day where it needs to.
//
//     TimeBlock block(u"evt-42"_s, start, end, u"Editor"_s, QColor(0xFF10B981), u"main.cpp"_s);
struct TimeBlock {
    TimeBlock() = default;
    TimeBlock(QString id, QDateTime start, QDateTime end, QString title, QColor color,
              std::optional<QString> subtitle = std::nullopt, bool isHighlighted = false, bool isPlaceholder = false)
        : id(std::move(id)), start(std::move(start)), end(std::move(end)), title(std::move(title)),
          color(std::move(color)), subtitle(std::move(subtitle)), isHighlighted(isHighlighted),
          isPlaceholder(isPlaceholder)
    {
    }

    QString id;          // "sess-…", "evt-…" or "ab-…"; the timeline does not read it
    QDateTime start;
    QDateTime end;
    QString title;
    QColor color;        // its alpha is replaced when painted
    std::optional<QString> subtitle;
    bool isHighlighted = false; // part of the current selection: opaque fill, yellow outline
    bool isPlaceholder = false; // time without activity: grey, dashed outline

    bool hasSubtitle() const { return subtitle && !subtitle->isEmpty(); }
};

} // namespace orvane
