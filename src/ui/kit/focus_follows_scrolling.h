#pragma once

namespace orvane {

// Makes the keys that scroll an area (arrows, Page Up and Down, Home and End, which reach the area when the
// focused control inside it leaves them) take the focus along: a control they scroll wholly out of view hands it
// to the first control in view (the last, when they scrolled up), so that Space or Enter never acts on something
// the user cannot see. Where nothing in view takes the focus, the area takes it if it can. Install once, after the
// QApplication exists; installing again changes nothing.
void installFocusFollowsScrolling();

} // namespace orvane
