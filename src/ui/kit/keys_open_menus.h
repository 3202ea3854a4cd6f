#pragma once

namespace orvane {

// Makes a menu that the keys opened (the Menu key, Space or Return on a button, a screen reader's "show menu") open
// with its first entry active, as a menu bar's menu does: a screen reader tells of that entry at once, where it
// would hear nothing until Down. A menu that a click opened shows no entry active. Install once, after the
// QApplication exists; installing again changes nothing.
void installKeysOpenMenusOnTheirFirstEntry();

} // namespace orvane
