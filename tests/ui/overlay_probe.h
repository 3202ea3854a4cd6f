#pragma once

#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"

#include <QApplication>

namespace orvane::test {

// The form of the dialog or sheet open on a page, if it is a T.
template <typename T>
T* openForm(const QWidget& page)
{
    for (Overlay* overlay : page.findChildren<Overlay*>())
        if (!overlay->isFinished())
            if (auto* form = qobject_cast<T*>(overlay->content()))
                return form;
    return nullptr;
}

// The message shown on the page's window, which then goes so that the next one shows.
inline QString takeMessage(QWidget* page)
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    SnackBar& bar = SnackBar::of(page);
    if (!bar.current())
        return {};
    const QString text = bar.current()->text;
    bar.dismiss();
    return text;
}

} // namespace orvane::test
