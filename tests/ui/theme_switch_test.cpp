#include "core/records/tasks.h"
#include "ui/pages/onboarding/choice_button.h"
#include "ui/pages/onboarding/scenario_step.h"
#include "ui/pages/tasks/category_tabs.h"
#include "ui/pages/tasks/task_filter_bars.h"
#include "ui/style/app_theme.h"
#include "ui/style/typography.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace orvane {
namespace {

// A widget tree as a page holds it, made in the theme in force, and what a user then changes in it: which piece is
// chosen, a tone, whether a piece is enabled.
struct SwitchScene {
    const char* name;
    std::function<void(QWidget& window)> make;
    std::function<void(QWidget& window)> change;
};

// The guide's scenario step with Worker chosen; then Student is chosen, Freelancer disabled and the subtitle
// toned.
void makeScenarioStep(QWidget& window)
{
    (new QVBoxLayout(&window))->addWidget(new ScenarioStep(u"worker"_s, &window));
}

void changeScenarioStep(QWidget& window)
{
    auto* step = window.findChild<ScenarioStep*>();
    step->card(u"student"_s)->click();
    step->card(u"freelancer"_s)->setEnabled(false);
    for (QLabel* label : step->findChildren<QLabel*>()) {
        if (label->property("tone").toString() == colorRoleName(ColorRole::TextMuted))
            setTone(*label, ColorRole::Danger);
    }
}

Tasks category(const QString& id, const QString& title)
{
    Tasks made;
    made.id = id;
    made.title = title;
    made.taskType = u"category"_s;
    return made;
}

const QList<Tasks> kCategories{category(u"work"_s, u"Work"_s), category(u"life"_s, u"Life"_s),
                               category(u"study"_s, u"Study"_s)};

// The task filter bar's category chips with Work selected; then Life is selected and Study disabled.
void makeCategoryChips(QWidget& window)
{
    auto* bar = new QWidget(&window);
    bar->setObjectName(u"desktopFilterBar"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* tabs = new CategoryTabs(false, bar);
    tabs->setCategories(kCategories, u"work"_s, kCategories.size());
    (new QVBoxLayout(bar))->addWidget(tabs);
    (new QVBoxLayout(&window))->addWidget(bar);
}

void changeCategoryChips(QWidget& window)
{
    window.findChild<CategoryTabs*>()->setCategories(kCategories, u"life"_s, kCategories.size());
    for (taskui::TabChip* chip : window.findChildren<taskui::TabChip*>()) {
        if (chip->text() == u"Study"_s)
            chip->setEnabled(false);
    }
}

// Rebuilds its field at each palette change, at once, as some views do: during a switch the field is made and
// shown in the middle of it.
class FieldRebuiltOnPaletteChange final : public QWidget {
public:
    explicit FieldRebuiltOnPaletteChange(QWidget* parent) : QWidget(parent)
    {
        new QVBoxLayout(this);
        rebuild();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && m_field)
            rebuild();
    }

private:
    void rebuild()
    {
        if (m_field) {
            m_field->hide();
            m_field->deleteLater();
        }
        m_field = new QLineEdit(u"typed in the field"_s, this);
        m_field->setFocusPolicy(Qt::NoFocus); // no blinking cursor in the pictures
        setTextStyle(*m_field, TextStyle::Heading);
        layout()->addWidget(m_field);
        m_field->show();
    }

    QPointer<QLineEdit> m_field;
};

struct SwitchCase {
    SwitchScene scene;
    bool toDark;
};

void PrintTo(const SwitchCase& c, std::ostream* out)
{
    *out << c.scene.name << (c.toDark ? " to dark" : " to light");
}

class SwitchedWidgets : public ::testing::TestWithParam<SwitchCase> {
protected:
    void TearDown() override { AppTheme::apply(*qApp, false); }

    static QImage settledGrab(QWidget& window)
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        return window.grab().toImage();
    }

    static std::unique_ptr<QWidget> shown(const SwitchScene& scene)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(560, 360);
        scene.make(*window);
        window->show();
        QApplication::processEvents();
        return window;
    }
};

// After a switch, and after any later change of its state, a widget looks exactly as when made in the new theme:
// no colour of a rule it matched before the switch, or in the other theme, stays with it.
TEST_P(SwitchedWidgets, LeavesEveryWidgetAsIfMadeInTheNewThemeAlsoAfterLaterChanges)
{
    const SwitchCase& c = GetParam();
    AppTheme::apply(*qApp, !c.toDark);
    const std::unique_ptr<QWidget> switched = shown(c.scene);
    AppTheme::apply(*qApp, c.toDark);
    QApplication::processEvents();
    c.scene.change(*switched);
    const QImage afterSwitch = settledGrab(*switched);
    switched->hide();

    const std::unique_ptr<QWidget> fresh = shown(c.scene);
    c.scene.change(*fresh);
    EXPECT_EQ(afterSwitch, settledGrab(*fresh));
}

const SwitchScene kScenarioStep{"ScenarioCards", makeScenarioStep, changeScenarioStep};
const SwitchScene kCategoryChips{"TaskCategoryChips", makeCategoryChips, changeCategoryChips};
const SwitchScene kFieldMadeDuringTheSwitch{
    "FieldMadeDuringTheSwitch",
    [](QWidget& window) { (new QVBoxLayout(&window))->addWidget(new FieldRebuiltOnPaletteChange(&window)); },
    [](QWidget&) {}};

INSTANTIATE_TEST_SUITE_P(Scenes, SwitchedWidgets,
                         ::testing::Values(SwitchCase{kScenarioStep, true}, SwitchCase{kScenarioStep, false},
                                           SwitchCase{kCategoryChips, true}, SwitchCase{kCategoryChips, false},
                                           SwitchCase{kFieldMadeDuringTheSwitch, true},
                                           SwitchCase{kFieldMadeDuringTheSwitch, false}),
                         [](const auto& info) {
                             return std::string(info.param.scene.name) + (info.param.toDark ? "ToDark" : "ToLight");
                         });

} // namespace
} // namespace orvane
