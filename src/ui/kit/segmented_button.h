#pragma once

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QAbstractButton;

namespace orvane {

// A row of joined segments of which exactly one is selected (a view mode, a period). Each segment's
// accessible name is its label.
//
//     auto* scope = new SegmentedButton({t(text::kDay), t(text::kWeek), t(text::kMonth)}, this);
//     scope->setCurrentIndex(0);
//     connect(scope, &SegmentedButton::currentChanged, this, &InsightsPage::setScope);
class SegmentedButton final : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedButton(const QStringList& labels, QWidget* parent = nullptr);

    int currentIndex() const;
    void setCurrentIndex(int index); // emits nothing
    void setLabels(const QStringList& labels); // after a language change; the selection stays
    QAbstractButton* segment(int index) const;
    int count() const;

signals:
    void currentChanged(int index); // only on the user's choice

private:
    QButtonGroup* m_group;
};

} // namespace orvane
