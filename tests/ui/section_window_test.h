#pragma once

#include "support/store_test.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/language_guard.h"

#include <QAbstractButton>
#include <QTest>

namespace orvane::test {

// A store and a shown window for a settings section, in English, with the transient messages the window showed.
class SectionWindowTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        window.resize(900, 700);
        window.show();
        QObject::connect(&SnackBar::of(&window), &SnackBar::messageShown, &window,
                         [this](const QString& text) { messages.append(text); });
    }
    void TearDown() override
    {
        closeOverlays();
        StoreTest::TearDown();
    }

    // Finishes every open dialog and lets the tasks they were awaited in end.
    void closeOverlays()
    {
        for (Overlay* overlay : window.findChildren<Overlay*>())
            overlay->finish();
        waitForSpawnedTasks();
    }

    template <typename T = QAbstractButton>
    T* child(const QString& name, QObject* parent = nullptr)
    {
        T* found = (parent ? parent : &window)->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The open overlay's content, once there.
    template <typename T>
    T* overlayContent()
    {
        T* found = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            for (Overlay* overlay : window.findChildren<Overlay*>()) {
                if (!overlay->isFinished() && (found = qobject_cast<T*>(overlay->content())))
                    return true;
            }
            return false;
        }, 2000));
        EXPECT_NE(found, nullptr);
        return found;
    }

    // The button of the open overlay with that object name, once the overlay is there.
    QAbstractButton* overlayButton(const QString& name)
    {
        QAbstractButton* button = nullptr;
        static_cast<void>(QTest::qWaitFor([&] {
            for (Overlay* overlay : window.findChildren<Overlay*>()) {
                if (!overlay->isFinished() && (button = overlay->findChild<QAbstractButton*>(name)))
                    return true;
            }
            return false;
        }, 1000));
        EXPECT_NE(button, nullptr) << name.toStdString();
        return button;
    }

    // The next transient message, which then goes so that a later one shows at once.
    QString takeMessage()
    {
        static_cast<void>(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 3000));
        if (messages.isEmpty())
            return {};
        SnackBar::of(&window).dismiss();
        return messages.takeFirst();
    }

    LanguageGuard english{Language::English};
    QWidget window;
    QStringList messages;
};

} // namespace orvane::test
