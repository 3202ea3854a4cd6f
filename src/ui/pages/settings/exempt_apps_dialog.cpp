#include "ui/pages/settings/exempt_apps_dialog.h"

#include "core/spawn.h"
#include "ui/kit/data_bound_dialog.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/kit_texts.h"
#include "ui/kit/overlay.h"
#include "ui/kit/pill.h"
#include "ui/kit/search_field.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/usage_type_color.h"
#include "ui/pages/settings/settings_texts.h"
#include "ui/pages/settings/settings_widgets.h"
#include "ui/style/typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>


namespace orvane::settings {

using namespace Qt::StringLiterals;
namespace tx = page_text;

namespace {

Pill* presetBadge(QWidget* parent)
{
    auto* badge = new Pill(t(tx::kPreset), themeColor(ColorRole::Accent), parent);
    badge->setFont(textStyleFont(badge->font(), TextStyle::Micro));
    return badge;
}

} // namespace

ExemptAppsDialog::ExemptAppsDialog(ExemptSelection selection, SaveAction save, QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_saveAction(std::move(save))
{
    setMinimumSize(360, 420);
    setMaximumSize(650, 750);
    resize(650, 700);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    const QColor grey = greyText(*this);

    // Header.
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = plainLabel(t(tx::kExemptApps), this, {.style = TextStyle::Heading});
    Overlay::nameByTitle(*title);
    titles->addWidget(title);
    auto* subtitle = plainLabel(t(tx::kExemptDialogSubtitle), this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* close = new IconButton(IconName::Close, 20, t(tx::kClose), this);
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(false);
    });
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    // Search, filter and sort.
    auto* tools = new QHBoxLayout;
    m_search = orvane::searchField(t(tx::kSearch), this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_selection.search = text;
        renderList();
    });
    tools->addWidget(m_search, 1);
    m_filter = new QComboBox(this);
    m_filter->setAccessibleName(t(tx::kFilter));
    for (const Bi& label : {tx::kFilterAll, tx::kFilterSelected, tx::kFilterUnselected, tx::kFilterCategorized,
                            tx::kFilterUncategorized})
        m_filter->addItem(QIcon(renderIcon(IconName::FilterList, grey, 16, 2.0)), t(label));
    connect(m_filter, &QComboBox::activated, this, [this](int index) {
        m_selection.filter = static_cast<ExemptFilter>(index);
        renderList();
    });
    tools->addWidget(m_filter);
    m_sort = new QComboBox(this);
    m_sort->setAccessibleName(t(tx::kSort));
    m_sort->addItem(pathIcon(icon_path::kSort, grey, 16), t(tx::kByDuration));
    m_sort->addItem(pathIcon(icon_path::kSort, grey, 16), t(tx::kByName));
    connect(m_sort, &QComboBox::activated, this, [this](int index) {
        m_selection.sort = static_cast<ExemptSort>(index);
        renderList();
    });
    tools->addWidget(m_sort);
    column->addLayout(tools);

    // Count and bulk actions.
    auto* bulk = new QHBoxLayout;
    m_count = plainLabel({}, this, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    bulk->addWidget(m_count, 1);
    m_addAll = new QPushButton(t(tx::kAddAllPresets), this);
    m_addAll->setProperty("buttonStyle", u"text"_s);
    connect(m_addAll, &QPushButton::clicked, this, [this] {
        m_selection.addAllPresets();
        renderList();
    });
    bulk->addWidget(m_addAll);
    m_clearAll = new QPushButton(t(tx::kClearAll), this);
    m_clearAll->setProperty("buttonStyle", u"text"_s);
    connect(m_clearAll, &QPushButton::clicked, this, [this] {
        m_selection.clearAll();
        renderList();
    });
    bulk->addWidget(m_clearAll);
    column->addLayout(bulk);

    column->addWidget(themeDivider(this));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list = new QWidget;
    auto* listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_rowList = new VirtualRowList(m_rowModel, [this](int i, QWidget* parent) { return rowWidget(m_rows.at(i), parent); },
                                   m_list);
    m_rowList->growInside(m_scroll);
    listLayout->addWidget(m_rowList);
    listLayout->addStretch(1);
    m_scroll->setWidget(m_list);
    column->addWidget(m_scroll, 1);
    column->addWidget(themeDivider(this));

    // Own keywords.
    auto* keywordRow = new QHBoxLayout;
    m_keyword = new QLineEdit(this);
    m_keyword->setPlaceholderText(t(tx::kAddCustomKeyword));
    m_keyword->setAccessibleName(t(tx::kAddCustomKeyword));
    connect(m_keyword, &QLineEdit::returnPressed, this, &ExemptAppsDialog::addKeyword);
    connect(m_keyword, &QLineEdit::textEdited, this, [this] { m_keywordError->hide(); });
    keywordRow->addWidget(m_keyword, 1);
    auto* add = new IconButton(IconName::AddCircle, 24, t(tx::kAddKeyword), this);
    add->setIconRole(ColorRole::Accent);
    connect(add, &QAbstractButton::clicked, this, &ExemptAppsDialog::addKeyword);
    keywordRow->addWidget(add);
    column->addLayout(keywordRow);
    m_keywordError = plainLabel(t(tx::kKeywordHasComma), this, {.style = TextStyle::Caption, .role = ColorRole::Danger});
    m_keywordError->hide();
    column->addWidget(m_keywordError);

    column->addWidget(themeDivider(this));
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new QPushButton(t(text::kCancel), this);
    cancel->setProperty("buttonStyle", u"text"_s);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Overlay* overlay = Overlay::containing(this))
            overlay->finish(false);
    });
    actions->addWidget(cancel);
    m_save = new QPushButton(t(tx::kSave), this);
    m_save->setDefault(true);
    m_save->setProperty("buttonStyle", u"filled"_s);
    connect(m_save, &QPushButton::clicked, this, &ExemptAppsDialog::save);
    actions->addWidget(m_save);
    column->addLayout(actions);

    renderList();
}

QCoro::Task<bool> ExemptAppsDialog::showFor(QWidget* context, BoundStore store, ExemptSelection selection,
                                            SaveAction save)
{
    auto* dialog = new ExemptAppsDialog(std::move(selection), std::move(save));
    bindToData(*dialog, store);
    const QVariant result = co_await Overlay::show(context, dialog, {.maxWidth = 650});
    co_return result.toBool();
}

void ExemptAppsDialog::addKeyword()
{
    const ExemptSelection::AddResult result = m_selection.addKeyword(m_keyword->text());
    if (result == ExemptSelection::AddResult::HasComma) {
        m_keywordError->show();
        return;
    }
    if (result == ExemptSelection::AddResult::Added)
        m_keyword->clear();
    renderList();
}

void ExemptAppsDialog::save()
{
    spawn(storeSelection(), u"exemptAppsSave"_s);
}

QCoro::Task<> ExemptAppsDialog::storeSelection()
{
    QPointer self(this);
    try {
        QCoro::Task<> write = m_saveAction(m_selection.selected());
        co_await std::move(write);
    } catch (const std::exception& e) {
        SnackBar::error(self, t(tx::kSaveFailed), e);
        co_return; // the choice stays open to try again
    }
    if (!self)
        co_return;
    QWidget* window = this->window();
    if (Overlay* overlay = Overlay::containing(this))
        overlay->finish(true);
    SnackBar::show(window, {t(tx::kExemptListUpdated), SnackMessage::Kind::Success});
}

QList<QCheckBox*> ExemptAppsDialog::rowChecks() const
{
    QList<QCheckBox*> checks;
    for (QWidget* widget : m_rowList->rowWidgets())
        if (auto* check = widget->findChild<QCheckBox*>())
            checks.append(check);
    return checks;
}

int ExemptAppsDialog::chipWidth()
{
    // Wide enough for the longest category name, the same in every row.
    int widest = 0;
    Pill probe{QString(), QColor(), this}; // styled as the rows' chips are
    probe.hide();
    probe.ensurePolished();
    for (const ExemptAppItem& item : m_selection.candidates().apps) {
        probe.setText(m_selection.typeName(item.typeId));
        widest = std::max(widest, probe.sizeHint().width());
    }
    return std::clamp(widest, 80, 150);
}

QWidget* ExemptAppsDialog::rowWidget(const ExemptRow& row, QWidget* parent)
{
    switch (row.kind) {
    case ExemptRow::Kind::App: return appRow(row, parent);
    case ExemptRow::Kind::Custom:
    case ExemptRow::Kind::Preset: return keywordRow(row, parent);
    case ExemptRow::Kind::PresetHeader: break;
    }
    return presetHeader(parent);
}

KeyedRow ExemptAppsDialog::keyedRow(const ExemptRow& row, const QVariantList& look) const
{
    switch (row.kind) {
    case ExemptRow::Kind::App: {
        const ExemptAppItem& item = m_selection.candidates().apps[row.app];
        return {u"app:"_s + row.text,
                QVariantList{item.alias.value_or(QString()), item.key, item.seconds, m_selection.typeName(item.typeId),
                             m_selection.typeColor(item.typeId), m_selection.isSelected(row.text), row.preset, look}};
    }
    case ExemptRow::Kind::Custom:
    case ExemptRow::Kind::Preset:
        return {u"keyword:"_s + row.text, QVariantList{m_selection.isSelected(row.text), row.preset, look}};
    case ExemptRow::Kind::PresetHeader: break;
    }
    return {u"header"_s, {look}};
}

void ExemptAppsDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A font change comes with the move into the dialog's frame, and the chips' width follows the font.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::FontChange)
        renderList();
}

QWidget* ExemptAppsDialog::appRow(const ExemptRow& row, QWidget* parent)
{
    const ExemptAppItem& item = m_selection.candidates().apps[row.app];
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* check = new QCheckBox(widget);
    const QString shownName = item.alias && !item.alias->isEmpty() ? *item.alias : item.displayName;
    check->setAccessibleName(shownName);
    check->setChecked(m_selection.isSelected(item.displayName));
    const QString name = item.displayName;
    connect(check, &QCheckBox::toggled, this, [this, name](bool on) {
        m_selection.setSelected(name, on);
        QMetaObject::invokeMethod(this, &ExemptAppsDialog::renderList, Qt::QueuedConnection);
    });
    layout->addWidget(check);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* title = plainLabel(shownName, widget, {.style = TextStyle::Label});
    title->setMinimumWidth(40);
    names->addWidget(title);
    if ((item.alias && !item.alias->isEmpty()) || item.key != item.displayName)
        names->addWidget(plainLabel(item.key, widget, {.style = TextStyle::Small, .role = ColorRole::TextMuted}));
    layout->addLayout(names, 3);
    auto* duration = plainLabel(exemptDuration(item.seconds), widget, {.style = TextStyle::Caption, .role = ColorRole::TextMuted});
    duration->setFixedWidth(60);
    duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(duration);
    const QColor color = parseUsageTypeColor(m_selection.typeColor(item.typeId));
    auto* chip = new Pill(m_selection.typeName(item.typeId), color, widget);
    chip->setFixedWidth(m_chipWidth);
    layout->addWidget(chip);
    if (row.preset)
        layout->addWidget(presetBadge(widget));
    return widget;
}

QWidget* ExemptAppsDialog::keywordRow(const ExemptRow& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* check = new QCheckBox(widget);
    check->setAccessibleName(row.text);
    check->setChecked(m_selection.isSelected(row.text));
    const QString text = row.text;
    connect(check, &QCheckBox::toggled, this, [this, text](bool on) {
        m_selection.setSelected(text, on);
        QMetaObject::invokeMethod(this, &ExemptAppsDialog::renderList, Qt::QueuedConnection);
    });
    layout->addWidget(check);
    layout->addWidget(plainLabel(row.text, widget, {.style = TextStyle::Label}));
    if (row.preset)
        layout->addWidget(presetBadge(widget));
    layout->addStretch(1);
    return widget;
}

QWidget* ExemptAppsDialog::presetHeader(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, withOpacity(themeColor(ColorRole::Overlay), 0.094));
    widget->setPalette(palette);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(8, 6, 8, 6);
    const QColor grey = greyText(*this);
    layout->addWidget(iconLabel(icon_path::kMagicWand, grey, 16, widget));
    layout->addWidget(
        plainLabel(t(tx::kSystemPresetKeywords), widget, {.style = TextStyle::CaptionStrong, .role = ColorRole::TextMuted}));
    QColor light = grey;
    light.setAlphaF(0.7);
    layout->addWidget(plainLabel(u"("_s + t(tx::kNoUsageData) + u")"_s, widget, {.style = TextStyle::Caption, .color = light}));
    layout->addStretch(1);
    return widget;
}

void ExemptAppsDialog::renderList()
{
    // A filter other than "All" is marked in the accent colour.
    setStyleProperty(*m_filter, "filterActive", m_selection.filter == ExemptFilter::All ? u"false"_s : u"true"_s);
    m_count->setText(tx::selectedCount(static_cast<int>(m_selection.selected().size())));
    m_clearAll->setVisible(!m_selection.selected().isEmpty());

    m_rows = m_selection.rows();
    m_chipWidth = chipWidth();
    const QVariantList look{isZh(), palette().color(QPalette::Window), m_chipWidth};
    QList<KeyedRow> keyed;
    keyed.reserve(m_rows.size());
    for (const ExemptRow& row : std::as_const(m_rows))
        keyed.append(keyedRow(row, look));
    m_rowModel.setRows(std::move(keyed));
    m_rowList->setVisible(!m_rows.isEmpty());
    QWidget* empty = nullptr;
    if (m_rows.isEmpty()) {
        empty = new QWidget(m_list);
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 40, 0, 0);
        layout->addWidget(iconLabel(IconName::Search, greyText(*this), 40, empty), 0, Qt::AlignHCenter);
        layout->addWidget(plainLabel(t(m_selection.search.isEmpty() ? tx::kNoAppRecords : tx::kNoMatches), empty,
                                     {.style = TextStyle::Label, .role = ColorRole::TextMuted}),
                          0, Qt::AlignHCenter);
        layout->addStretch(1);
    }
    replaceEmptyState(m_empty, empty, static_cast<QVBoxLayout*>(m_list->layout()));
}

} // namespace orvane::settings
