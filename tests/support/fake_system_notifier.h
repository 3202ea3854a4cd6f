#pragma once

#include "platform/system_notifier.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace orvane::test {

// Desktop notifications kept in a list; failInit or failShow make the calls throw as a real service would.
class FakeSystemNotifier final : public SystemNotifier {
public:
    struct Shown {
        int number = 0;
        QString title;
        QString body;
    };

    void initialize(TapHandler onTapped) override
    {
        if (failInit)
            throw std::runtime_error("no notification service");
        tapped = std::move(onTapped);
    }
    void show(int number, const QString& title, const QString& body) override
    {
        if (failShow)
            throw std::runtime_error("notification refused");
        shown.append({number, title, body});
    }

    bool failInit = false;
    bool failShow = false;
    QList<Shown> shown;
    TapHandler tapped;
};

} // namespace orvane::test
