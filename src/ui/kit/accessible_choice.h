#pragma once

class QAccessibleInterface;
class QObject;

namespace orvane {

// The accessible interface of a drop-down that can choose an item without its popup: besides "ShowMenu" it has
// one action per item, named by the item's text, which chooses that item as picking it in the list does
// (the current item changes and activated() is sent). Nothing for an object that is no drop-down.
QAccessibleInterface* choosingComboAccessible(QObject* object);

} // namespace orvane
