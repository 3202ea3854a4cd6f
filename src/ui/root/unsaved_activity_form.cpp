#include "ui/root/unsaved_activity_form.h"

#include "ui/text/bi.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {
constexpr Bi kTitle{u"Tracked activity cannot be saved", u"无法保存追踪记录"};
constexpr Bi kTryAgain{u"Try again", u"重试"};
constexpr Bi kQuitAnyway{u"Quit anyway", u"仍然退出"};

QString durationText(qint64 seconds)
{
    if (seconds < 60)
        return isZh() ? u"%1 秒"_s.arg(seconds) : u"%1 s"_s.arg(seconds);
    const qint64 minutes = (seconds + 59) / 60;
    return isZh() ? u"%1 分钟"_s.arg(minutes) : u"%1 min"_s.arg(minutes);
}
} // namespace

QString UnsavedActivityForm::lossText(qsizetype events, qint64 seconds)
{
    if (isZh())
        return u"约 %1 的追踪记录（%2 条）"_s.arg(durationText(seconds), QString::number(events));
    return u"about %1 of tracked activity (%2 records)"_s.arg(durationText(seconds), QString::number(events));
}

UnsavedActivityForm::UnsavedActivityForm(qsizetype events, qint64 seconds, const QString& error, QWidget* parent)
    : DialogForm(parent), m_message(new QLabel(this))
{
    setObjectName(u"unsavedActivityForm"_s);
    setTitle(t(kTitle), IconName::Warning, ColorRole::Danger);
    const QString loss = lossText(events, seconds);
    m_message->setText(isZh()
                           ? u"%1 无法写入数据库，也无法暂存到磁盘：%2\n\n请释放一些磁盘空间后选择“重试”。"
                             u"“仍然退出”将丢失这些记录。"_s.arg(loss, error)
                           : u"Orvane could not save %1 to the database or set it aside on the disk: %2\n\n"
                             u"Free some disk space, then choose Try again. Quit anyway loses this activity."_s
                                 .arg(loss, error));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    content()->addWidget(m_message);
    connect(addButton(t(kQuitAnyway), u"text"_s), &QPushButton::clicked, this, [this] { close(false); });
    connect(addButton(t(kTryAgain), u"filled"_s, ColorRole::Accent), &QPushButton::clicked, this,
            [this] { close(true); });
}

} // namespace orvane
