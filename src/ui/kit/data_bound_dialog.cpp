#include "ui/kit/data_bound_dialog.h"

#include "cloud/backend/backend_auth.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/text/bi.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr Bi kDataClearedNothingSaved{u"The local data was cleared; nothing was saved", u"本地数据已被清除，未保存任何内容"};

// Lives as the dialog's child: closes the dialog's overlay when the generation the dialog's data belongs to ends and,
// bound to a session, when that session ends or another begins.
class DialogBinding final : public QObject {
public:
    DialogBinding(QWidget& dialog, BoundStore store, BackendAuth* session)
        : QObject(&dialog), m_dialog(&dialog), m_store(std::move(store)), m_session(session),
          m_sessionSerial(session ? session->sessionSerial() : 0)
    {
        setObjectName(session ? kAccountBindingName : QString());
        connect(&m_store.worker(), &DatabaseWorker::dataGenerationEnded, this, &DialogBinding::follow);
        if (session)
            connect(session, &BackendAuth::authStateChanged, this, &DialogBinding::follow);
        if (!m_store.isCurrent()) // cleared before the dialog opened: it closes once it is open
            QMetaObject::invokeMethod(this, &DialogBinding::follow, Qt::QueuedConnection);
    }

    const BoundStore& store() const { return m_store; }
    void setOwnActionRunning(bool running) { m_ownActionRunning = running; }

    static inline const QString kAccountBindingName = u"accountBinding"_s;

private:
    bool sessionHolds() const { return !m_session || m_session->sessionSerial() == m_sessionSerial; }

    void follow()
    {
        const bool dataHolds = m_store.isCurrent();
        if ((dataHolds && sessionHolds()) || m_ownActionRunning)
            return;
        Overlay* overlay = Overlay::containing(m_dialog);
        if (!overlay || overlay->isFinished())
            return;
        if (!dataHolds)
            tellDataCleared(overlay->parentWidget());
        overlay->finish();
    }

    QPointer<QWidget> m_dialog;
    BoundStore m_store;
    QPointer<BackendAuth> m_session;
    quint64 m_sessionSerial;
    bool m_ownActionRunning = false;
};

} // namespace

BoundStore bindToData(QWidget& dialog, const BoundStore& store)
{
    return (new DialogBinding(dialog, store, nullptr))->store();
}

void bindToAccount(QWidget& dialog, DatabaseWorker& store, BackendAuth& session)
{
    new DialogBinding(dialog, BoundStore(store, u"account"_s), &session);
}

AccountActionUnderWay::AccountActionUnderWay(QWidget& dialog)
    : m_binding(dialog.findChild<DialogBinding*>(DialogBinding::kAccountBindingName, Qt::FindDirectChildrenOnly))
{
    if (m_binding)
        static_cast<DialogBinding*>(m_binding.data())->setOwnActionRunning(true);
}

AccountActionUnderWay::~AccountActionUnderWay()
{
    if (m_binding)
        static_cast<DialogBinding*>(m_binding.data())->setOwnActionRunning(false);
}

void tellDataCleared(QWidget* context)
{
    if (!context)
        return;
    // The dialog's binding and its refused save both tell of the same clear: once is enough.
    const QString text = t(kDataClearedNothingSaved);
    const SnackMessage* shown = SnackBar::of(context).current();
    if (!shown || shown->text != text)
        SnackBar::show(context, {text, SnackMessage::Kind::Info});
}

} // namespace orvane
