#include "ui/pages/settings/account/logout_dialog.h"

#include "core/spawn.h"
#include "ui/pages/settings/account/list_row.h"
#include "ui/kit/busy_spinner.h"
#include "ui/kit/overlay.h"
#include "ui/pages/settings/account/account_texts.h"
#include "ui/style/typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

using namespace Qt::StringLiterals;

LogoutDialog::LogoutDialog(Check check, Purpose purpose, QWidget* parent)
    : QWidget(parent)
    , m_purpose(purpose)
    , m_title(new QLabel(t(text::account::kConfirmLogout), this))
    , m_body(new QVBoxLayout)
    , m_spinner(new BusySpinner(24, this))
    , m_export(new QPushButton(t(text::account::kExportData), this))
    , m_confirm(new QPushButton(this))
{
    setMinimumWidth(400);
    setTextStyle(*m_title, TextStyle::Title);
    Overlay::nameByTitle(*m_title);
    m_title->setObjectName(u"title"_s);
    m_body->setSpacing(12);
    const bool switching = purpose == Purpose::AccountSwitch;
    if (switching)
        m_title->setText(t(text::account::kSwitchTitle));
    auto* cancel = new QPushButton(t(switching ? text::account::kSwitchKeep : text::account::kCancel), this);
    cancel->setText(cancel->text().replace(u'&', u"&&"_s));
    cancel->setObjectName(u"cancel"_s);
    cancel->setProperty("buttonStyle", u"text"_s);
    cancel->setAccessibleName(QString(cancel->text()).replace(u"&&"_s, u"&"_s));
    m_export->setObjectName(u"export"_s);
    m_export->setProperty("buttonStyle", u"text"_s);
    m_export->setAccessibleName(m_export->text());
    m_confirm->setObjectName(u"confirm"_s);
    m_confirm->setProperty("buttonStyle", u"filled"_s);
    setDestructiveStyle(m_confirm);

    auto* checking = new QHBoxLayout;
    checking->setSpacing(12);
    checking->addWidget(m_spinner);
    auto* checkingText = new QLabel(t(text::account::kCheckingUnsynced), this);
    checkingText->setObjectName(u"checking"_s);
    checking->addWidget(checkingText, 1);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(cancel);
    actions->addWidget(m_export);
    actions->addWidget(m_confirm);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(16);
    layout->addWidget(m_title);
    layout->addLayout(checking);
    layout->addLayout(m_body);
    layout->addLayout(actions);

    m_export->hide();
    m_confirm->hide();
    connect(cancel, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(); });
    connect(m_export, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(kExport); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { Overlay::containing(this)->finish(kLogout); });
    spawn(runCheck(std::move(check)), u"logoutCheck"_s);
}

QCoro::Task<> LogoutDialog::runCheck(Check check)
{
    QPointer self(this);
    LogoutCheck outcome;
    try {
        outcome = co_await check();
    } catch (const std::exception&) {
        outcome = LogoutCheck{}; // nothing known: warn as if sync were not there
    }
    if (self)
        setCheck(outcome);
}

QLabel* LogoutDialog::addParagraph(const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

void LogoutDialog::clearBody()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void LogoutDialog::setCheck(const LogoutCheck& check)
{
    m_check = check;
    m_spinner->hide();
    findChild<QLabel*>(u"checking"_s)->hide();
    clearBody();
    m_confirm->show();
    if (m_purpose == Purpose::AccountSwitch) {
        showSwitchCheck(check);
    } else if (check.nothingToLose()) {
        m_title->setText(t(text::account::kConfirmLogout));
        addParagraph(t(text::account::kLogoutCleared));
        addParagraph(t(text::account::kLogoutCloudSafe));
        addParagraph(t(text::account::kLogoutQuestion));
        m_confirm->setText(t(text::account::kLogoutAndClear).replace(u'&', u"&&"_s)); // "&" is no shortcut
        m_export->hide();
    } else {
        m_title->setText(t(text::account::kLogoutUnsyncedTitle));
        if (check.pendingRows) {
            addParagraph(text::account::unsyncedRecords(*check.pendingRows));
            addParagraph(t(check.sync == LogoutCheck::Sync::On ? text::account::kLogoutSyncFailed
                                                               : text::account::kLogoutNoSync));
        } else {
            addParagraph(t(text::account::kLogoutUnknown));
        }
        addParagraph(t(text::account::kLogoutExportOffer));
        m_confirm->setText(t(text::account::kLogoutAndDelete).replace(u'&', u"&&"_s));
        m_export->show();
    }
    m_confirm->setAccessibleName(QString(m_confirm->text()).replace(u"&&"_s, u"&"_s));
}

void LogoutDialog::showSwitchCheck(const LogoutCheck& check)
{
    addParagraph(t(text::account::kSwitchIntro));
    if (!check.pendingRows)
        addParagraph(t(text::account::kLogoutUnknown));
    else if (*check.pendingRows > 0)
        addParagraph(text::account::switchUnsyncedRecords(*check.pendingRows));
    else
        addParagraph(t(text::account::kSwitchUploaded));
    addParagraph(t(text::account::kLogoutExportOffer));
    m_confirm->setText(t(text::account::kSwitchContinue).replace(u'&', u"&&"_s));
    m_export->show();
}

QString LogoutDialog::bodyText() const
{
    QStringList paragraphs;
    for (int i = 0; i < m_body->count(); ++i) {
        if (auto* label = qobject_cast<QLabel*>(m_body->itemAt(i)->widget()))
            paragraphs.append(label->text());
    }
    return paragraphs.join(u"\n\n"_s);
}

} // namespace orvane
