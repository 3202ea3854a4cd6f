// Frame cost of the shared visual components, painted offscreen into a QImage: the day timeline with
// 3 tracks and 1,500 blocks (still, and right after each zoom step), and the sunburst chart with 12 groups and
// 120 members. Target: at most 8 ms a frame (120 frames per second is the aim on a desktop).
// Run: build/bench/orvane_ui_components_bench
#include "core/clock.h"
#include "support/test_environment.h"
#include "ui/components/generic_timeline.h"
#include "ui/components/interactive_sunburst.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace orvane;
using namespace Qt::StringLiterals;

constexpr double kTargetMs = 8.0;
const QDate kDay(2026, 3, 2);

// 500 blocks per track, back to back over the day, 1 to 4.5 minutes long (about 23 hours in all); every
// seventh one idle, every eleventh highlighted.
QList<TimelineTrack> dayTracks()
{
    const QColor colors[] = {QColor::fromRgba(0xFF10B981), QColor::fromRgba(0xFFF59E0B), QColor::fromRgba(0xFF3B82F6),
                             QColor::fromRgba(0xFFEC4899)};
    QList<TimelineTrack> tracks;
    for (int track = 0; track < 3; ++track) {
        QList<TimeBlock> blocks;
        QDateTime at = kDay.startOfDay();
        for (int i = 0; i < 500; ++i) {
            const QDateTime end = at.addSecs(60 + (i * 7 + track) % 8 * 30);
            blocks.append(TimeBlock(u"evt-%1-%2"_s.arg(track).arg(i), at, end, u"Application %1"_s.arg(i % 17),
                                    colors[(i + track) % 4], u"Window title number %1"_s.arg(i), i % 11 == 0,
                                    i % 7 == 0));
            at = end;
        }
        tracks.append(TimelineTrack(u"dev-%1"_s.arg(track), u"device %1"_s.arg(track), QIcon(), blocks));
    }
    return tracks;
}

void paintFrames(benchmark::State& state, QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        widget.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["target_ms"] = kTargetMs;
}

// Zoom the timeline out (wheel down) or in (wheel up) with Ctrl held until it stops changing.
void zoomAllTheWay(GenericTimeline& timeline, int deltaY)
{
    QWidget* viewport = timeline.scrollArea()->viewport();
    for (int i = 0; i < 40; ++i) {
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, deltaY),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    }
    QApplication::processEvents();
}

void BM_TimelineFrame(benchmark::State& state)
{
    const bool vertical = state.range(0) != 0;
    const bool zoomedOut = state.range(1) != 0;
    GenericTimeline timeline(dayTracks(), vertical);
    timeline.resize(1280, 800);
    timeline.show();
    QApplication::processEvents();
    zoomAllTheWay(timeline, zoomedOut ? -120 : 120);
    state.SetLabel(std::string(vertical ? "vertical" : "horizontal") +
                   (zoomedOut ? ", 20 px/h (whole day in view)" : ", 300 px/h") + ", 1280x800");
    paintFrames(state, timeline);
}
BENCHMARK(BM_TimelineFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// A frame right after a zoom step (Ctrl+wheel, in and out in turn): the tracks' painters are new at every step.
void BM_TimelineZoomFrame(benchmark::State& state)
{
    const bool vertical = state.range(0) != 0;
    GenericTimeline timeline(dayTracks(), vertical);
    timeline.resize(1280, 800);
    timeline.show();
    QApplication::processEvents();
    QWidget* viewport = timeline.scrollArea()->viewport();
    QImage image(timeline.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        const int deltaY = step++ % 2 == 0 ? 120 : -120;
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, deltaY),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        timeline.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetLabel(std::string(vertical ? "vertical" : "horizontal") + ", around 60 px/h, 1280x800");
    state.counters["target_ms"] = kTargetMs;
}
BENCHMARK(BM_TimelineZoomFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

QList<CategoryBreakdown> breakdown()
{
    QList<CategoryBreakdown> groups;
    for (int g = 0; g < 12; ++g) {
        CategoryBreakdown group{u"type-%1"_s.arg(g), u"Usage type %1"_s.arg(g), 0,
                                QColor::fromHsv(g * 30, 180, 220), {}, false};
        for (int i = 0; i < 10; ++i) {
            const qint64 seconds = 60 * (5 + (g * 13 + i * 7) % 90);
            group.items.append({u"app-%1-%2"_s.arg(g).arg(i), u"Application %1"_s.arg(i), seconds, {}});
            group.totalSeconds += seconds;
        }
        groups.append(group);
    }
    return groups;
}

void BM_SunburstFrame(benchmark::State& state)
{
    const bool hovered = state.range(0) != 0;
    SystemClock clock;
    InteractiveSunburst chart(clock, breakdown(), u"No data"_s, [](int n) { return u"%1 types"_s.arg(n); });
    chart.resize(400, 400);
    chart.show();
    QApplication::processEvents();
    if (hovered) {
        const QPointF inner = chart.chartRect().center() + QPointF(60, -150);
        QMouseEvent move(QEvent::MouseMove, inner, chart.mapToGlobal(inner), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&chart, &move);
    }
    state.SetLabel(hovered ? "400x400, a member hovered" : "400x400");
    paintFrames(state, chart);
}
BENCHMARK(BM_SunburstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    orvane::test::isolateHome();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("target: each frame at most %.0f ms (Time column)\n", kTargetMs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
