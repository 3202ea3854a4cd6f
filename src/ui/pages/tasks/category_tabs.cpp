#include "ui/pages/tasks/category_tabs.h"

#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/kit/tab_order.h"
#include "ui/pages/tasks/task_texts.h"
#include "ui/style/icons.h"
#include "ui/style/theme_roles.h"
#include "ui/style/themed_style_sheet.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

QPushButton* newCategoryPill(bool outlined, QWidget* parent)
{
    auto* button = new QPushButton(t(tasktext::kNew), parent);
    button->setAccessibleName(t(tasktext::kNew));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(32);
    followTheme(*button, [button] { button->setIcon(QIcon(renderIconPixmap(IconName::Add, themeColor(ColorRole::Accent), 16))); });
    button->setProperty("buttonStyle", outlined ? u"newCategoryOutlined"_s : u"newCategory"_s);
    return button;
}

} // namespace

CategoryTabs::CategoryTabs(bool outlinedNew, QWidget* parent)
    : QWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_overall(new taskui::TabChip(t(tasktext::kOverall), false, this))
    , m_more(new QPushButton(t(tasktext::kMore), this))
    , m_new(newCategoryPill(outlinedNew, this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(6);
    m_row->addWidget(m_overall);
    connect(m_overall, &QPushButton::clicked, this, [this] { emit selected(std::nullopt); });

    followTheme(*m_more, [more = m_more] {
        more->setIcon(QIcon(renderIconPixmap(IconName::ArrowDropDown, themeColor(ColorRole::TextMuted), 18)));
    });
    m_more->setLayoutDirection(Qt::RightToLeft);
    m_more->setCursor(Qt::PointingHandCursor);
    m_more->setMinimumHeight(32);
    m_more->setObjectName(u"moreCategories"_s);
    m_more->hide();
    m_row->addWidget(m_more);
    m_row->addWidget(m_new);
    m_row->addStretch(1);
}

void CategoryTabs::setCategories(const QList<Tasks>& categories, const std::optional<QString>& selectedId,
                                 qsizetype shown)
{
    m_overall->setText(t(tasktext::kOverall));
    m_overall->setAccessibleName(m_overall->text());
    m_overall->setSelected(!selectedId);
    m_more->setText(t(tasktext::kMore));
    m_more->setAccessibleName(m_more->text());
    m_more->setVisible(categories.size() > shown);
    m_new->setText(t(tasktext::kNew));
    m_new->setAccessibleName(m_new->text());

    // The chips take the categories' order right after Overall; those of categories no longer shown go.
    QHash<QString, Entry> kept = std::exchange(m_chips, {});
    for (qsizetype i = 0; i < std::min(shown, categories.size()); ++i) {
        const Tasks& category = categories[i];
        const QString id = category.id.value_or(QString());
        Entry entry = kept.take(id);
        if (!entry.chip) {
            entry.chip = new taskui::TabChip(category.title, false, this);
            connect(entry.chip, &QPushButton::clicked, this, [this, id] { emit selected(id); });
            connect(entry.chip, &taskui::TabChip::secondaryClicked, this, [this, id](const QPoint& at) {
                emit secondaryClicked(m_chips.value(id).category, at);
            });
            connect(entry.chip, &taskui::TabChip::longPressed, this,
                    [this, id] { emit longPressed(m_chips.value(id).category); });
        }
        entry.category = category;
        entry.chip->setText(category.title);
        entry.chip->setAccessibleName(category.title);
        entry.chip->setSelected(category.id == selectedId);
        m_row->removeWidget(entry.chip);
        m_row->insertWidget(int(i) + 1, entry.chip);
        m_chips.insert(id, entry);
    }
    for (const Entry& gone : std::as_const(kept)) {
        gone.chip->hide();
        gone.chip->setParent(nullptr); // it may be the sender of the click that led here
        gone.chip->deleteLater();
    }
    // Tab goes along the row as it stands; the chips, made as categories come, would come after all made before.
    QList<QWidget*> row;
    for (int i = 0; i < m_row->count(); ++i)
        row << m_row->itemAt(i)->widget();
    chainTabStops(row);
}

} // namespace orvane
