// How the client's costs grow with what a reply holds, on the real screen layout and behaviours,
// drawn offscreen in software at 1080 x 1920: each row times one piece of work at several sizes and
// prints the time per size and the fitted order (1 is in proportion; work that should not depend
// on the size at all shows about 0). Then the memory of the home screen over simulated minutes with
// the attack countdown running. `bench_ClientGrowth [quick]`: quick leaves out the largest sizes.
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "bench/support/BenchClient.h"
#include "bench/support/FleetReplies.h"
#include "bench/support/Growth.h"
#include "bench/support/HomeScreenClient.h"
#include "fleet/FleetActivity_Parent.h"

namespace {

using kvbench::Growth;

// The resident set of this process, in MB.
double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(getpagesize()) / (1 << 20);
}

}  // namespace

int main(int argc, char** argv)
{
    spdlog::set_level(spdlog::level::err);
    bool quick = argc > 1 && std::strcmp(argv[1], "quick") == 0;
    const int sizes[] = {50, 200, 1000, 5000};

    Growth handling("home poll reply handled (parsed, rows refreshed) vs n planets");
    Growth unchanged("a frame with nothing changed vs n planets");
    for (int n : sizes) {
        if (quick && n > 1000) break;
        kvbench::HomeScreenClient client;
        const std::string replies[] = {kvbench::planetsText(n, 0), kvbench::planetsText(n, 1)};
        client.settleOn(replies[0]);
        int generation = 0;
        handling.measure(
            n, 15, [] {},
            [&] {
                client.reply(replies[++generation % 2]);
                return true;
            });
        client.frame();
        client.frame();
        unchanged.measure(
            n, 51, [] {},
            [&] {
                client.frame();
                return client.target->renderer().lastDamage().empty();
            });
    }

    Growth fleets("fleet activity refresh and draw vs n fleets");
    for (int n : {100, 500, 1000, 5000}) {
        if (quick && n > 1000) break;
        kvbench::BenchClient client;
        auto* list = client.show("fleetActivityView").behaviour<FleetActivity_Parent>();
        auto target = kv::SdlOffscreenTarget::create(client.headless.test.resources);
        auto a = kv::JsonValue::parse(kvbench::fleetsText(n, 0)), b = kv::JsonValue::parse(kvbench::fleetsText(n, 1));
        if (!list || !target || !a || !b) {
            std::printf("no fleet activity\n");
            return 1;
        }
        list->fleetActivityFeedback(*a);
        client.loop.runFrame();
        target->draw(client.scene);
        bool odd = false;
        fleets.measure(
            n, 15, [] {},
            [&] {
                list->fleetActivityFeedback(odd ? *a : *b);
                odd = !odd;
                client.headless.test.clock.advance(1.0 / 60);
                client.loop.runFrame();
                target->draw(client.scene);
                return true;
            });
    }

    // The home screen with 50 planets and an attack coming: the countdown changes its label once a
    // second; 60 frames a second, each drawn.
    std::printf("home screen memory over simulated time (countdown running):\n");
    double rssAtMinute = 0, rssAtEnd = 0, textAtMinute = 0, textAtEnd = 0;
    {
        kvbench::HomeScreenClient client;
        client.settleOn(kvbench::planetsText(50));
        int minutes = quick ? 3 : 15;
        for (int second = 1; second <= minutes * 60; ++second) {
            client.view->OnAttackTicker();
            for (int f = 0; f < 60; ++f) client.frame();
            if (second % 60 != 0) continue;
            double rss = residentMb();
            double text = static_cast<double>(client.target->renderer().texts().cachedBytes()) / (1 << 20);
            std::printf("  minute %d: resident %.1f MB, text textures %.2f MB\n", second / 60, rss, text);
            std::fflush(stdout);
            if (second == 60) rssAtMinute = rss, textAtMinute = text;
            rssAtEnd = rss, textAtEnd = text;
        }
    }

    std::printf("\n");
    for (const Growth* g : {&handling, &unchanged, &fleets}) g->print();
    kvbench::printAgainstGoal(handling.points().back().ms, "5,000-planet reply handled", 20, "ms");
    kvbench::printAgainstGoal(unchanged.points().back().ms, "unchanged frame at the most rows", 0.1, "ms");
    kvbench::printAgainstGoal(fleets.points().back().ms, "fleet refresh and draw at the most fleets", 16, "ms");
    std::printf(
        "resident after the last minute against the first: %+.1f MB (goal within 10 MB); text textures "
        "%.2f -> %.2f MB\n",
        rssAtEnd - rssAtMinute, textAtMinute, textAtEnd);
    return 0;
}
