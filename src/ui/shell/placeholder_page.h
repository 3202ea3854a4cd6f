#pragma once

#include "ui/text/bi.h"

#include <QWidget>

class QLabel;

namespace orvane {

// A destination whose page is not there yet: just its title, in the active language.
class PlaceholderPage final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPage(Bi title, QWidget* parent = nullptr);

    QString title() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Bi m_title;
    QLabel* m_label;
};

} // namespace orvane
