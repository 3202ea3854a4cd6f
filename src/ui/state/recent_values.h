#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <any>

namespace orvane {

class ChangeBus;

// What the pages showed last, kept for their next visit: a page made anew opens on the value its providers held
// when it was left and shows it while they load again (AsyncProvider::seed), instead of a spinner or an empty
// list until the same data are there. Each value is kept under a name, with whatever the page needs to tell
// whether it answers the question the new page asks. Everything kept goes when the local data change hands or
// are cleared (the bus names the table of the data's account).
//
//     if (const HomeData* last = recent.find<HomeData>(u"home"_s); last && last->date.date() == today)
//         state->seed(*last);
//     state->invalidate();
//     ...
//     recent.keep(u"home"_s, *state->state().value());
class RecentValues final : public QObject {
public:
    explicit RecentValues(ChangeBus& bus, QObject* parent = nullptr);

    template <typename T>
    void keep(const QString& name, T value)
    {
        m_values.insert(name, std::any(std::move(value)));
    }

    // The value kept under the name, if it is one of that type.
    template <typename T>
    const T* find(const QString& name) const
    {
        const auto it = m_values.constFind(name);
        return it == m_values.cend() ? nullptr : std::any_cast<T>(&*it);
    }

private:
    QHash<QString, std::any> m_values;
};

} // namespace orvane
