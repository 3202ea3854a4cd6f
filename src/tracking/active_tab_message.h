#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Longer addresses are not real tabs and are ignored; longer titles are cut.
constexpr qsizetype kMaxTabUrlLength = 8192;
constexpr qsizetype kMaxTabTitleLength = 2048;

// What the browser extension says about the tab in front.
struct ActiveTabReport {
    QString url;
    std::optional<QString> title; // empty when the tab has no title
};

// Reads one message of the extension: an object {"type": "activeTab", "url": …, "title": …} ("type" optional,
// any case) or a bare JSON string holding an http(s) address. Anything else, or a report without an address,
// gives nothing.
std::optional<ActiveTabReport> parseActiveTabMessage(const QString& text);

} // namespace orvane
