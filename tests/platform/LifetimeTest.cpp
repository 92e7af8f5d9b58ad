// Rows and views are destroyed while their replies, invocations and clicks are on the way: what
// refers to them weakly does nothing once they are gone, and a failing handler ends nothing but
// itself. Meant to run under the sanitize preset too, where a touch of a freed row is an error.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/FrameLoop.h"
#include "platform/HttpClient.h"
#include "platform/InputRouter.h"
#include "platform/NodeRef.h"
#include "platform/Scene.h"
#include "support/LogCapture.h"
#include "support/TestPlatform.h"

namespace {

// Holds the callbacks of the requests sent, so that the test answers them when it likes: after
// the row that asked is gone, as the request layer's long-lived runner does.
class HeldHttpClient : public kv::HttpClient {
public:
    std::shared_ptr<kv::Task> send(kv::HttpRequest, kv::HttpCallback callback) override
    {
        held.push_back(std::move(callback));
        return nullptr;
    }
    void poll() override {}
    std::size_t active() const override { return held.size(); }
    void answerAll()
    {
        kv::HttpResponse ok;
        ok.transportOk = true;
        ok.status = 200;
        for (auto& callback : std::exchange(held, {})) callback(ok);
    }
    std::vector<kv::HttpCallback> held;
};

// A row that fetches, schedules and takes clicks on a button outside itself, all of it through
// the weak forms; it counts what reaches it, in a counter that outlives it.
class Row : public kv::Behaviour {
public:
    explicit Row(int& reached) : m_reached(reached) {}
    void onCreate() override
    {
        platform().http.send({}, whileAlive([this](const kv::HttpResponse&) { m_reached++; }));
        invoke(1, [this] { m_reached++; });
        kv::Button* outside = requireInScene<kv::Button>("refresh");
        keep(outside->onClick.add(whileAlive([this] { m_reached++; })));
    }

private:
    int& m_reached;
};

class Thrower : public kv::Behaviour {
public:
    void onCreate() override
    {
        wire("fire", [] { throw std::runtime_error("the handler broke"); });
    }
    void update(double) override
    {
        frames++;
        if (failUpdate) throw std::logic_error("update broke");
    }
    int frames = 0;
    bool failUpdate = false;
};

class LifetimeTest : public ::testing::Test {
protected:
    LifetimeTest() { scene.root().createChild("refresh").addButton(); }

    kv::Node& makeRow(const std::string& name)
    {
        auto row = std::make_unique<kv::Node>(name);
        row->addBehaviour(std::make_unique<Row>(reached));
        return scene.root().addChild(std::move(row));
    }
    void destroy(kv::Node& node)
    {
        scene.destroy(&node);
        scene.flushDestroyed();
    }

    HeldHttpClient http;
    kvtest::TestPlatform test{&http};
    kv::Scene scene{test.platform};
    int reached = 0;
};

TEST_F(LifetimeTest, ADestroyedRowGetsNoReplyNoInvocationAndNoClick)
{
    // The same row kept alive first: each way reaches it once, so the counts below can fail.
    kv::Node& living = makeRow("Row_1");
    http.answerAll();
    test.clock.advance(1.5);
    test.scheduler.runDue();
    scene.find("refresh")->button()->click();
    EXPECT_EQ(reached, 3);
    destroy(living);

    reached = 0;
    kv::Node& row = makeRow("Row_2");
    kv::NodeRef ref(&row);
    ASSERT_EQ(ref.get(), &row);
    scene.destroy(&row);
    EXPECT_EQ(ref.get(), nullptr) << "queued for destruction is gone to the game";
    scene.flushDestroyed();
    EXPECT_EQ(ref.get(), nullptr);

    http.answerAll();                          // reply after destroy
    scene.find("refresh")->button()->click();  // click after destroy
    test.clock.advance(1.5);                   // invocation after destroy
    test.scheduler.runDue();
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(scene.find("refresh")->button()->onClick.size(), 0u) << "its connection went with it";
}

TEST_F(LifetimeTest, AScopedConnectionEndsItsListenerAndADestroyObserverWithIt)
{
    kv::Button& button = scene.root().createChild("b").addButton();
    int clicks = 0, freed = 0;
    {
        kv::Connection first = button.onClick.add([&] { clicks++; });
        kv::Connection moved = std::move(first);
        kv::Connection observer = scene.addDestroyObserver([&](kv::Node&) { freed++; });
        button.click();
        EXPECT_EQ(clicks, 1);
        destroy(*scene.root().find("refresh"));
        EXPECT_EQ(freed, 1);
    }
    button.click();
    destroy(button.node());
    EXPECT_EQ(clicks, 1) << "out of scope, out of the listeners";
    EXPECT_EQ(freed, 1);
}

TEST_F(LifetimeTest, AThrowingClickHandlerIsLoggedAndTheNextFrameRuns)
{
    kv::Node& view = scene.root().createChild("view");
    view.createChild("fire").addButton();
    auto* thrower = static_cast<Thrower*>(&view.addBehaviour(std::make_unique<Thrower>()));
    thrower->setTypeName("Thrower");  // as the layout's registry names it
    kv::InputRouter router(scene, test.input);
    kv::FrameLoop loop({scene, test.scheduler, http, router, test.input, test.system, nullptr, nullptr});
    kvtest::LogCapture log;
    loop.runFrame();
    ASSERT_FALSE(router.tap(*view.find("fire")).has_value());
    loop.runFrame();
    EXPECT_EQ(log.count("Thrower on 'view': click on fire failed: the handler broke"), 1) << log.text();
    EXPECT_EQ(loop.framesRun(), 2u);

    thrower->failUpdate = true;
    loop.runFrame();
    loop.runFrame();
    EXPECT_EQ(thrower->frames, 4) << "updates go on after one threw";
    EXPECT_EQ(log.count("Thrower on 'view': update failed: update broke"), 2) << log.text();
}

}  // namespace
