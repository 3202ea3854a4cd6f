#pragma once

class QListView;

namespace orvane {

// Makes the record editor's drawn rows readable and usable by a screen reader. Each row is a list item named by its
// time, application, title and usage type; its Toggle does what a click on it does (selects a table row, opens or
// closes a card's details). Under it, one node per column, and the edit button, whose Press opens the type editor
// as a click on the pencil does. The view shows a UsageEventsModel through a RecordDelegate, both set before.
void describeRecordRows(QListView& view);

} // namespace orvane
