#pragma once

#include "support/fake_date_time_picker.h"
#include "support/store_test.h"
#include "ui/kit/date_time_picker.h"
#include "ui/kit/overlay.h"
#include "ui/kit/snack_bar.h"
#include "ui/kit/url_opener.h"
#include "ui/language_guard.h"

#include <QAbstractButton>
#include <QTest>


namespace orvane::test {

class RecordingOpener final : public UrlOpener {
public:
    QStringList folders;
    bool openUrl(const QUrl&) override { return false; }
    bool openFolder(const QString& path) override
    {
        folders.append(path);
        return true;
    }
};

// A shown window of a chosen width for the views, and the transient messages it showed.
class DataViewTest : public StoreTest {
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
        for (Overlay* overlay : window.findChildren<Overlay*>())
            overlay->finish();
        waitForSpawnedTasks();
        StoreTest::TearDown();
    }

    template <typename T = QAbstractButton>
    T* child(const QString& name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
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
        static_cast<void>(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 2000));
        if (messages.isEmpty())
            return {};
        SnackBar::of(&window).dismiss();
        return messages.takeFirst();
    }

    LanguageGuard english{Language::English};
    QWidget window;
    QStringList messages;
    FakeDateTimePicker picker;
    RecordingOpener opener;
};

} // namespace orvane::test
