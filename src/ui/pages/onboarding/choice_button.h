#pragma once

#include <QPushButton>

namespace orvane {

// A choice of the guide (a language line, a theme tile, a scenario card): when chosen, tinted and framed in
// the accent colour with its label semi-bold in the accent colour.
class ChoiceButton final : public QPushButton {
    Q_OBJECT
public:
    explicit ChoiceButton(QWidget* parent = nullptr);

    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }


protected:
    void nextCheckState() override {} // a click asks; setChosen marks

private:
    bool m_chosen = false;
};

} // namespace orvane
