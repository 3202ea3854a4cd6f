#pragma once

#include "store/bound_store.h"

#include <QPointer>

class QWidget;

namespace orvane {

class BackendAuth;

// A dialog that shows the store's data belongs to the generation of that data (see DataGeneration). Bound to it,
// the dialog closes with no value once that generation ends (a sign-out that clears the data, a remote wipe, an
// account deletion, "Continue & Delete Data") and says why; the store it hands back refuses whatever the dialog
// still saves, so that nothing it read reaches the next account's store. Every write the dialog leads to goes
// through that store, the answer's too. A dialog bound to data cleared already closes as soon as it is open.
//
//     auto* form = new AliasForm(item);
//     const BoundStore store = bindToData(*form, BoundStore(worker, u"alias"_s)); // or the store the data was read with
//     const QVariant answer = co_await Overlay::show(this, form);
//     if (!self || !answer.isValid())
//         co_return;                                  // cancelled, or closed by the clear
//     co_await store.run(std::move(save));            // refused if the clear came first
//
// A dialog shown as a page of its own (no overlay) is left open; its saves are refused all the same.
BoundStore bindToData(QWidget& dialog, const BoundStore& store);

// A dialog that acts on the signed-in account (logging out, deleting the account, choosing what becomes of data that
// was never uploaded) belongs to the session it opened in as well as to the data of now: it closes with no value at a
// clear, as above, and also when that session ends or another begins, whoever ended it (a remote logout or wipe, an
// expiry, a sign-out elsewhere in the app), so that none of its buttons acts again on an account or data that are
// gone. A dialog whose own action ends the session or clears the data says so for the time it runs
// (AccountActionUnderWay) and ends itself.
void bindToAccount(QWidget& dialog, DatabaseWorker& store, BackendAuth& session);

// While it lives, the dialog bound to the account (see bindToAccount) stays open through the end of the session or
// data that its own action brings about. Nothing for a dialog not bound.
class AccountActionUnderWay final {
public:
    explicit AccountActionUnderWay(QWidget& dialog);
    ~AccountActionUnderWay();
    AccountActionUnderWay(const AccountActionUnderWay&) = delete;
    AccountActionUnderWay& operator=(const AccountActionUnderWay&) = delete;

private:
    QPointer<QObject> m_binding;
};

// A refused save (PastGenerationError) says so rather than showing a failure: "The local data was cleared; nothing
// was saved", as a message over the context's window (not again while that message shows).
void tellDataCleared(QWidget* context);

} // namespace orvane
