#pragma once

#include "settings_fixture.h"

#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/pages/settings/apps/screen_widgets.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

namespace orvane::test {

// The settings fixture with a shown window to put screens in, and helpers to reach what they open.
class SettingsWidgetsFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        settle();
        SettingsFixture::TearDown();
    }

    // Lets every store job finish and its caller resume, then the redraws and deletions it asked for happen; then
    // the same for what the change bus starts once it has told of the writes.
    void settle()
    {
        settleJobs();
        clock().advance(ChangeBus::kBatchDelayMs);
        settleJobs();
    }
    void settleJobs()
    {
        do {
            waitForStoreJobs();
            for (int i = 0; i < 10; ++i) {
                QApplication::processEvents();
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        } while (worker().pendingJobs() > 0);
    }
    // Shows a screen of lists as the settings do: in a dialog over the window, or as a narrow page in it.
    void showScreen(QWidget* view, settings::Presentation presentation)
    {
        if (presentation == settings::Presentation::Dialog) {
            Overlay::open(window.get(), view, {.maxWidth = 850});
        } else {
            view->setParent(window.get());
            view->resize(400, 700);
            view->show();
        }
        settle();
    }
    void closeScreen(QWidget* view, settings::Presentation presentation)
    {
        if (presentation == settings::Presentation::Dialog)
            Overlay::containing(view)->finish();
        else
            delete view;
        settle();
    }
    // The content of the topmost overlay of the window, of a type.
    template <typename T>
    T* overlayContent()
    {
        settle();
        T* found = nullptr;
        for (Overlay* overlay : window->findChildren<Overlay*>()) {
            if (!overlay->isFinished())
                if (auto* content = qobject_cast<T*>(overlay->content()))
                    found = content;
        }
        return found;
    }
    QString snack()
    {
        settle();
        const SnackMessage* message = SnackBar::of(window.get()).current();
        return message ? message->text : QString();
    }
    void clearSnacks()
    {
        SnackBar& bar = SnackBar::of(window.get());
        while (bar.current())
            bar.dismiss();
    }
    template <typename T>
    static QPushButton* buttonOf(T* parent, const QString& text)
    {
        for (QPushButton* button : parent->template findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }

    std::unique_ptr<QWidget> window;
};

} // namespace orvane::test
