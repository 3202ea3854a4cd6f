#pragma once

#include "ui/kit/dialog_form.h"

class QLabel;

namespace orvane {

// Asked at exit when tracked activity could be kept neither in the database nor in the spool (a full disk):
// how much would be lost and why, with the choice to try again once there is space, or to quit anyway.
// The overlay's value is true for another try, false for quitting anyway.
class UnsavedActivityForm final : public DialogForm {
    Q_OBJECT
public:
    UnsavedActivityForm(qsizetype events, qint64 seconds, const QString& error, QWidget* parent = nullptr);

    QLabel* message() const { return m_message; }

    // "about 37 s of tracked activity (6 records)", in the active language.
    static QString lossText(qsizetype events, qint64 seconds);

private:
    QLabel* m_message;
};

} // namespace orvane
