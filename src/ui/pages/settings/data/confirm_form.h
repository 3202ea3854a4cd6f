#pragma once

#include <QWidget>

namespace orvane {

// The content of a confirmation dialog: a title, a text (and an optional second paragraph), "Cancel" that
// answers false and a filled confirming button that answers true. Shown with Overlay::show; any other way of
// closing counts as no. A destructive confirmation has a red confirming button.
class ConfirmForm final : public QWidget {
    Q_OBJECT
public:
    ConfirmForm(const QString& title, const QString& text, const QString& note, bool destructive,
                QWidget* parent = nullptr);
};

} // namespace orvane
