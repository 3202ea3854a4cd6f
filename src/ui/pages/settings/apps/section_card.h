#pragma once

#include "ui/pages/settings/apps/screen_widgets.h"
#include "ui/text/bi.h"

#include <QCoroTask>
#include <QFrame>
#include <QSet>

#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace orvane {
class ChangeBus;
}

namespace orvane::settings {

// A settings section's card: an icon, a bold title over a summary line, and its buttons. From a window width of
// 600 it is one row with the buttons at the right; below, the buttons share a row under the text. The summary
// is computed each time the card is shown ("Loading..." until it arrives, and when it fails); only the latest
// computation is shown. A card told which tables its summary reads computes it again, while shown, whenever one
// of them changes. The title and the buttons follow a language change, and a shown summary is computed again.
class SectionCard : public QFrame {
    Q_OBJECT
public:
    struct Button {
        Bi label;
        bool raised;
    };
    SectionCard(IconName icon, Bi title, QList<Button> wideButtons, QList<Button> narrowButtons,
                std::function<QCoro::Task<QString>()> summary, QWidget* parent = nullptr);

    QPushButton* button(const QString& label) const; // by its text as shown
    QLabel* summaryLabel() const { return m_summary; }
    bool isWideLayout() const { return m_wide; }
    void refreshSummary();
    void refreshOn(ChangeBus& bus, QSet<QString> tables);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool wide);
    QPushButton* buttonFor(const Bi& label) const;
    QCoro::Task<> showSummary(quint64 generation);

    Bi m_titleText;
    QList<Button> m_wideOrder;
    QList<Button> m_narrowOrder;
    std::function<QCoro::Task<QString>()> m_summaryOf;
    quint64 m_summaryGeneration = 0;
    QGridLayout* m_grid;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_summary;
    QWidget* m_buttons;
    QList<QPushButton*> m_buttonList; // in the wide order
    std::optional<bool> m_wideNow;
    bool m_wide = true;
};

} // namespace orvane::settings
