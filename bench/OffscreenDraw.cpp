// Software drawing at 1080 x 1920. A busy list screen (a background picture and 200 labels of
// 22-36 pixels): drawn whole with cached text textures, the same under a half-transparent dialog
// backdrop, a first frame that builds every text texture, and a frame in which one label changed.
// The galaxy: 200 planets of 96 pixels, scaled down and blended, all moving every frame. The
// loading spinner turning at 200 degrees a second, against the same spinner moved every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
#include "support/ChildAt.h"
#include "support/MedianReporter.h"
#include "support/TestPlatform.h"

namespace {

// Everything a scene needs, with nothing behind it that a drawing benchmark would touch.
struct Fixture {
    kvtest::TestPlatform test;
    kv::Resources& resources = test.resources;
    kv::Platform& platform = test.platform;
    kv::Scene scene{platform};
    std::unique_ptr<kv::SdlOffscreenTarget> target = kv::SdlOffscreenTarget::create(resources);

    Fixture()
    {
        kv::Node& background = scene.root().createChild("background");
        background.stretchToParent();
        background.addImage().setSprite("images/Backgrounds/normal");
    }
    void addLabels()
    {
        for (int i = 0; i < 200; ++i) {
            kv::Node& label =
                kvtest::childAt(scene.root(), "label" + std::to_string(i),
                                {static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 38, 270, 38});
            kv::Text& text = label.addText();
            text.setText("Row " + std::to_string(i) + ": " + std::to_string(1000 + i * 37) + " metal");
            text.setFontSize(22 + (i % 8) * 2);
            text.setAlign(kv::TextAlign::MiddleLeft);
            text.setWrap(false);
        }
        scene.layout();
    }
    void addBackdrop()
    {
        kv::Node& backdrop = scene.root().createChild("backdrop");
        backdrop.stretchToParent();
        backdrop.addImage().setColor({0, 0, 0, 0.5f});
    }
    // Draws everything, as a screenshot or a resize has it.
    void drawWhole()
    {
        target->invalidate();
        target->draw(scene);
    }
};

void WholeFrame(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.addLabels();
    f.drawWhole();
    auto afterFirst = f.target->renderer().textTexturesCreated();
    for (auto _ : state) f.drawWhole();
    state.counters["text_textures_per_frame"] =
        benchmark::Counter(static_cast<double>(f.target->renderer().textTexturesCreated() - afterFirst),
                           benchmark::Counter::kAvgIterations);
}

void WholeFrameUnderBackdrop(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.addLabels();
    f.addBackdrop();
    f.drawWhole();
    for (auto _ : state) f.drawWhole();
}

// Every label's texture made anew: what a screen costs the first time it is shown.
void FirstFrame(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.addLabels();
    for (auto _ : state) {
        state.PauseTiming();
        f.target = kv::SdlOffscreenTarget::create(f.resources);
        f.target->draw(f.scene);  // loads the background; texts are what is measured below
        for (int i = 0; i < 200; ++i) {
            kv::Text* text = f.scene.root().find("label" + std::to_string(i))->text();
            text->setText(text->text() + " ");
        }
        state.ResumeTiming();
        f.drawWhole();
    }
}

// A ticking figure among the 200 labels: the frame draws that one again.
void OneLabelChanged(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.addLabels();
    f.target->draw(f.scene);
    kv::Text* text = f.scene.root().find("label117")->text();
    long tick = 0;
    for (auto _ : state) {
        text->setText("Row 117: " + std::to_string(tick++ % 60) + " s");
        f.target->draw(f.scene);
    }
}

// The galaxy view: 200 planets of 96 x 96 from 512-pixel pictures with soft edges, over the
// background, all moving a pixel and a half a frame as the view pans.
void ScaledSprites(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    kv::Node& galaxy = kvtest::childAt(f.scene.root(), "galaxy", {0, 0, 1080, 1920});
    for (int i = 0; i < 200; ++i) {
        float x = static_cast<float>(i % 10) * 104 + 12, y = static_cast<float>(i / 10) * 94 + 20;
        kv::Node& planet = kvtest::childAt(galaxy, "planet" + std::to_string(i), {x, y, 96, 96});
        planet.addImage().setSprite("images/Planets/planet_" + std::to_string(i % 20 + 1));
    }
    f.scene.layout();
    f.target->draw(f.scene);
    auto copiesBefore = f.target->renderer().copies().made();
    float offset = 0;
    for (auto _ : state) {
        offset = offset >= 30 ? 0 : offset + 1.5f;
        galaxy.setAnchoredPosition({offset, offset / 2});
        f.target->draw(f.scene);
    }
    state.counters["copies_made_per_frame"] = benchmark::Counter(
        static_cast<double>(f.target->renderer().copies().made() - copiesBefore), benchmark::Counter::kAvgIterations);
}

kv::Node& addSpinner(Fixture& f)
{
    kv::Node& spinner = f.scene.root().createChild("spinner");
    spinner.setSizeDelta({220, 220});
    spinner.addImage().setSprite("images/ui/spinner");
    f.scene.layout();
    f.target->draw(f.scene);
    return spinner;
}

// The spinner turned a sixtieth of a second's worth each frame, after a first turn made its copies.
void SpinnerTurning(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    kv::Node& spinner = addSpinner(f);
    float angle = 0;
    auto turn = [&] {
        angle = std::fmod(angle - 200.0f / 60, 360.0f);
        spinner.setRotation({0, 0, angle});
        f.target->draw(f.scene);
    };
    for (int i = 0; i < 108; ++i) turn();
    auto copiesBefore = f.target->renderer().copies().made();
    for (auto _ : state) turn();
    state.counters["copies_made_per_frame"] = benchmark::Counter(
        static_cast<double>(f.target->renderer().copies().made() - copiesBefore), benchmark::Counter::kAvgIterations);
}

// The same spinner at one angle, moved a pixel to and fro every frame: the cost of drawing its
// cached copy again.
void SpinnerMoved(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    kv::Node& spinner = addSpinner(f);
    spinner.setRotation({0, 0, -45});
    f.target->draw(f.scene);
    long frame = 0;
    for (auto _ : state) {
        spinner.setAnchoredPosition({frame++ % 2 ? 1.0f : 0.0f, 0});
        f.target->draw(f.scene);
    }
}

}  // namespace

BENCHMARK(WholeFrame)->Apply([](auto* b) {
                         kvbench::withSpread(b);
                     }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);
BENCHMARK(WholeFrameUnderBackdrop)->Apply([](auto* b) {
                                      kvbench::withSpread(b);
                                  }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);
BENCHMARK(FirstFrame)->Apply([](auto* b) {
                         kvbench::withSpread(b);
                     }) -> Unit(benchmark::kMillisecond) -> Repetitions(5) -> ReportAggregatesOnly(true);
BENCHMARK(OneLabelChanged)->Apply([](auto* b) {
                              kvbench::withSpread(b);
                          }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);
BENCHMARK(ScaledSprites)->Apply([](auto* b) {
                            kvbench::withSpread(b);
                        }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);
BENCHMARK(SpinnerTurning)->Apply([](auto* b) {
                             kvbench::withSpread(b);
                         }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);
BENCHMARK(SpinnerMoved)->Apply([](auto* b) {
                           kvbench::withSpread(b);
                       }) -> Unit(benchmark::kMillisecond) -> Repetitions(7) -> ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    auto spreads = kvbench::runAndKeepSpreads(&argc, argv);
    kvbench::printAgainstGoal(spreads, "ScaledSprites", "200 scaled, blended 96-px sprites, per frame", 4, "ms");
    auto turning = spreads.find("SpinnerTurning"), still = spreads.find("SpinnerMoved");
    if (turning != spreads.end() && still != spreads.end())
        std::printf("spinner frame: turning %.3g ms against %.3g ms for a cached copy redrawn (goal: no dearer)\n",
                    turning->second.median, still->second.median);
    return 0;
}
