#include "ui/pages/settings/data/category_edit_form.h"

#include "ui/kit/overlay.h"
#include "ui/pages/settings/data/data_texts.h"
#include "ui/style/typography.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantMap>

namespace orvane {

using namespace Qt::StringLiterals;

CategoryEditForm::CategoryEditForm(const QStringList& categories, const QString& currentType, QWidget* parent)
    : QWidget(parent), m_category(new QComboBox(this)), m_batch(new QCheckBox(t(text::data::kApplyToAll), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    auto* title = new QLabel(t(text::data::kEditCategory), this);
    setTextStyle(*title, TextStyle::Title);
    Overlay::nameByTitle(*title);
    layout->addWidget(title);
    layout->addSpacing(8);

    auto* fieldLabel = new QLabel(t(text::data::kCategory), this);
    setTone(*fieldLabel, ColorRole::TextMuted);
    layout->addWidget(fieldLabel);
    m_category->addItems(categories); // the ids are the entries' texts
    m_category->setCurrentIndex(categories.contains(currentType) ? int(categories.indexOf(currentType))
                                                                : categories.isEmpty() ? -1 : 0);
    m_category->setAccessibleName(t(text::data::kCategory));
    m_category->setMinimumWidth(280);
    layout->addWidget(m_category);
    layout->addSpacing(16);

    m_batch->setChecked(true);
    m_batch->setAccessibleName(m_batch->text());
    layout->addWidget(m_batch);
    auto* batchLine = new QLabel(t(text::data::kApplyToAllLine), this);
    setTone(*batchLine, ColorRole::TextMuted);
    batchLine->setContentsMargins(24, 0, 0, 0);
    layout->addWidget(batchLine);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(t(text::data::kCancel), this);
    cancel->setObjectName(u"cancel"_s);
    cancel->setProperty("buttonStyle", u"text"_s);
    cancel->setAccessibleName(cancel->text());
    auto* save = new QPushButton(t(text::data::kSave), this);
    save->setObjectName(u"save"_s);
    save->setProperty("buttonStyle", u"filled"_s);
    save->setAccessibleName(save->text());
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(); });
    connect(save, &QPushButton::clicked, this, [this] {
        if (m_category->currentIndex() < 0)
            return; // no usage types to choose from
        Overlay::containing(this)->finish(
            QVariantMap{{u"type"_s, m_category->currentText()}, {u"batch"_s, m_batch->isChecked()}});
    });
}

} // namespace orvane
