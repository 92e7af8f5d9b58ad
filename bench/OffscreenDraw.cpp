// Software drawing of a full 1080 x 1920 frame: a background picture and 200 labels of 22-36
// pixels, as a busy list screen. Reports the median frame time with cached text textures, the same
// frame under a half-transparent dialog backdrop, a first frame that builds every text texture,
// and how many text textures the second frame made (must be 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlOffscreenTarget.h"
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
        for (int i = 0; i < 200; ++i) {
            kv::Node& label = scene.root().createChild("label" + std::to_string(i));
            label.setAnchors({0, 0}, {0, 0});
            label.setPivot({0, 0});
            label.setAnchoredPosition({static_cast<float>(i % 4) * 270, static_cast<float>(i / 4) * 38});
            label.setSizeDelta({270, 38});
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
};

void BM_CachedTextFrame(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.target->draw(f.scene);
    auto afterFirst = f.target->renderer().textTexturesCreated();
    f.target->draw(f.scene);
    state.counters["second_frame_text_textures"] =
        static_cast<double>(f.target->renderer().textTexturesCreated() - afterFirst);
    for (auto _ : state) f.target->draw(f.scene);
    state.counters["text_textures_per_frame"] =
        benchmark::Counter(static_cast<double>(f.target->renderer().textTexturesCreated() - afterFirst),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CachedTextFrame)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_CachedTextFrameUnderBackdrop(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    f.addBackdrop();
    f.target->draw(f.scene);
    for (auto _ : state) f.target->draw(f.scene);
}
BENCHMARK(BM_CachedTextFrameUnderBackdrop)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Every label's texture made anew: what a screen costs the first time it is shown.
void BM_FirstFrame(benchmark::State& state)
{
    Fixture f;
    if (!f.target) return state.SkipWithError("no offscreen target");
    for (auto _ : state) {
        state.PauseTiming();
        f.target = kv::SdlOffscreenTarget::create(f.resources);
        f.target->draw(f.scene);  // loads the background; texts are what is measured below
        for (int i = 0; i < 200; ++i) {
            kv::Text* text = f.scene.root().find("label" + std::to_string(i))->text();
            text->setText(text->text() + " ");
        }
        state.ResumeTiming();
        f.target->draw(f.scene);
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
