// How the client's costs grow with what a reply holds, on the real screen layout and behaviours,
// drawn offscreen in software at 1080 x 1920: each row times one piece of work at several sizes and
// prints the time per size and the fitted order (1 is in proportion; work that should not depend
// on the size at all shows about 0). The memory of the home screen over time is
// bench_HomeScreenMemory: each of its runs needs a process of its own, whose heap no larger client
// before it has grown. `bench_ClientGrowth [quick]`: quick leaves out the largest sizes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>

#include "bench/support/BenchClient.h"
#include "bench/support/FleetReplies.h"
#include "bench/support/Growth.h"
#include "bench/support/HomeScreenClient.h"
#include "fleet/FleetActivity_Parent.h"

using kvbench::Growth;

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

    std::printf("\n");
    for (const Growth* g : {&handling, &unchanged, &fleets}) g->print();
    kvbench::printAgainstGoal(handling.points().back().ms, "5,000-planet reply handled", 20, "ms");
    kvbench::printAgainstGoal(unchanged.points().back().ms, "unchanged frame at the most rows", 0.1, "ms");
    kvbench::printAgainstGoal(fleets.points().back().ms, "fleet refresh and draw at the most fleets", 16, "ms");
    return 0;
}
