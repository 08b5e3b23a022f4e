#pragma once

class QDialog;

// Shows a dialog of a window (its parent widget) modal to that window alone, and returns at
// once: while the dialog is up, the window takes no input (no click, key, shortcut, drop, or
// close from the window system; a click brings the dialog to the front), and the application's
// other windows stay usable. Qt's window modality would also block every window that is kept
// above the owner, such as the scanning window a pupil is using. The dialog's answer comes
// through its signals (finished).
void showModalToOwner(QDialog* dialog);
