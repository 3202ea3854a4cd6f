#include "ui/kit/data_bound_dialog.h"

#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/text/bi.h"

#include <QPointer>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr Bi kDataClearedNothingSaved{u"The local data was cleared; nothing was saved", u"本地数据已被清除，未保存任何内容"};

// Lives as the dialog's child: closes the dialog's overlay when the generation the dialog's data belongs to ends.
class DataGenerationBinding final : public QObject {
public:
    DataGenerationBinding(QWidget& dialog, BoundStore store) : QObject(&dialog), m_dialog(&dialog), m_store(std::move(store))
    {
        connect(&m_store.worker(), &DatabaseWorker::dataGenerationEnded, this, &DataGenerationBinding::follow);
        if (!m_store.isCurrent()) // cleared before the dialog opened: it closes once it is open
            QMetaObject::invokeMethod(this, &DataGenerationBinding::follow, Qt::QueuedConnection);
    }

    const BoundStore& store() const { return m_store; }

private:
    void follow()
    {
        if (m_store.isCurrent())
            return;
        Overlay* overlay = Overlay::containing(m_dialog);
        if (!overlay || overlay->isFinished())
            return;
        tellDataCleared(overlay->parentWidget());
        overlay->finish();
    }

    QPointer<QWidget> m_dialog;
    BoundStore m_store;
};

} // namespace

BoundStore bindToData(QWidget& dialog, const BoundStore& store)
{
    return (new DataGenerationBinding(dialog, store))->store();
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
