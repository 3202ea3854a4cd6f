#pragma once

#include "store/bound_store.h"

class QWidget;

namespace orvane {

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

// A refused save (PastGenerationError) says so rather than showing a failure: "The local data was cleared; nothing
// was saved", as a message over the context's window (not again while that message shows).
void tellDataCleared(QWidget* context);

} // namespace orvane
