/*
 * Runs the engine frame by frame on a fixed 0.1 s clock and compares what happened with an exact
 * expected list. Most tests attach a Probe, whose callbacks append lines to one shared record,
 * then step the engine and read that record back whole or filtered. Others look at the Probe's
 * call counter, the captured log, or the recording audio backend. As frame n runs at n * 0.1 s,
 * due times can be worked out by hand, and a change in the order of the frame's passes shows up as
 * a changed list.
 */
#include <gtest/gtest.h>

#include "Probe.h"

using probe::Calls;
using probe::Probe;

namespace {

// The engine is a member, so each test gets a new one whose frame count starts at 0. The record is
// static and outlives it, which is why SetUp has to clear it.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        ll::RegisterComponent<Probe>();
    }
    // AddComponent has already run Awake and OnEnable when the label is set, so those two are
    // recorded under the default "p" and the given label shows from Start on.
    Probe* Named(const std::string& label) {
        Probe* p = engine.CreateObject(label)->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    ll::Engine engine{probe::FixtureConfig()};  // 0.1 s frames
};

// Awake and OnEnable come from AddComponent itself, before a frame has run; Start waits for the
// first frame and comes just before the first Update.
TEST_F(LifecycleTest, CallsArriveInFrameOrder) {
    ll::GameObject* o = engine.CreateObject("a");
    Probe* p = o->AddComponent<Probe>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake@0", "p.OnEnable@0"}));
    engine.RunFrames(2);
    // Two frames have run, so the count stands at 2 here. Deactivating gives OnDisable, and
    // destroying the inactive object adds OnDestroy without a second OnDisable.
    o->SetActive(false);
    engine.Destroy(o);
    engine.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake@0", "p.OnEnable@0", "p.Start@0", "p.Update@0", "p.Update@1",
                                                 "p.OnDisable@2", "p.OnDestroy@2"}));
    (void)p;
}

TEST_F(LifecycleTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    Probe* parent = engine.CreateObject("a")->AddComponent<Probe>();
    // The child is made in the middle of frame 0's Update pass. It must not join that pass, so its
    // first Start and Update carry frame 1.
    parent->onUpdate = [&](Probe& self) {
        if (ll::Time::frameCount() == 0) {
            Probe* child = engine.CreateObject("b")->AddComponent<Probe>();
            child->label = "c";
        }
        (void)self;
    };
    engine.RunFrames(2);
    // The label is set after Awake/OnEnable ran under the default label.
    EXPECT_EQ(probe::Only("c."), (std::vector<std::string>{"c.Start@1", "c.Update@1"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    ll::GameObject* o = engine.CreateObject("a");
    o->SetActive(false);
    // A component added to an inactive object stays silent. The empty frame that follows moves the
    // count to 1, which proves that Awake comes from the activation and not from the adding.
    o->AddComponent<Probe>();
    EXPECT_TRUE(Calls().empty());
    engine.Step();
    o->SetActive(true);
    engine.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake@1", "p.OnEnable@1", "p.Start@1", "p.Update@1"}));
}

TEST_F(LifecycleTest, DelayedCallsFireOnTheGameClockAndSkipDestroyedTargets) {
    Probe* p = engine.CreateObject("a")->AddComponent<Probe>();
    p->Invoke("Ping", 0.5f);
    p->Invoke("Ping", 1.0f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    // Five frames of 0.1 s end with t = 0.4, so a call due at 0.5 has to wait for the sixth frame.
    engine.RunFor(0.5);  // t = 0 .. 0.4
    EXPECT_EQ(p->counter, 0);
    engine.Step();  // t = 0.5
    EXPECT_EQ(p->counter, 1);
    EXPECT_EQ(probe::Only("Ping"), (std::vector<std::string>{"p.Ping@0.500000"}));
    // The second Ping, due at 1.0, is still pending. The run goes on past that time, and the count
    // of one shows the call went with its target.
    engine.Destroy(&p->gameObject());
    engine.RunFor(1.0);
    EXPECT_EQ(probe::Only("Ping").size(), 1u);
}

TEST_F(LifecycleTest, CancelInvokeByNameKeepsOtherMethods) {
    Probe* p = engine.CreateObject("a")->AddComponent<Probe>();
    p->Invoke("Ping", 0.2f);
    p->Invoke("Boom", 0.2f);
    p->CancelInvoke("Boom");
    // Boom throws, and a throwing call is logged, so a log without "boom" shows that the cancelled
    // call did not run.
    ll::ScopedLogCapture log;
    engine.RunFor(0.5);
    EXPECT_EQ(p->counter, 1);
    EXPECT_EQ(log.Count("boom"), 0u);
}

TEST_F(LifecycleTest, RepeatingInvokeAndThrowingCallsAreLoggedNotFatal) {
    Probe* p = engine.CreateObject("a")->AddComponent<Probe>();
    p->InvokeRepeating("Ping", 0.0f, 0.3f);
    p->Invoke("Boom", 0.1f);
    p->Invoke("NoSuchMethod", 0.1f);
    // The capture starts after the calls were requested, so both messages must come from the run
    // itself, when the calls fall due. The four Pings show that the frames carried on after the
    // exception at 0.1 s.
    ll::ScopedLogCapture log;
    engine.RunFor(1.0);  // t = 0 .. 0.9: fires at 0, 0.3, 0.6, 0.9
    EXPECT_EQ(p->counter, 4);
    EXPECT_EQ(log.Count("boom"), 1u);
    EXPECT_EQ(log.Count("'NoSuchMethod' is not a method of Probe"), 1u);
}

TEST_F(LifecycleTest, DestroyAfterDelayAndWeakReferences) {
    ll::GameObject* o = engine.CreateObject("a");
    ll::GameObject* child = engine.CreateObject("child", o);
    ll::Ref<ll::GameObject> ref(child);
    // The delay runs on the game clock: the object is still there after t = 0.4 and gone after the
    // frame at t = 0.5. The weak reference is to the child, so it also shows that children go with
    // their parent.
    engine.Destroy(o, 0.5f);
    engine.RunFor(0.5);
    EXPECT_TRUE(ref);
    engine.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(LifecycleTest, RoutinesResumeAfterTheirWait) {
    Probe* p = engine.CreateObject("a")->AddComponent<Probe>();
    std::vector<double> wakes;
    // The vector is passed as a parameter and not captured, because a coroutine keeps its
    // parameters in its own frame while captures stay in the lambda object, which has to outlive
    // every resume.
    auto routine = [](std::vector<double>& out) -> ll::Routine {
        out.push_back(ll::Time::timeAsDouble());
        co_await ll::WaitForSeconds{0.5f};
        out.push_back(ll::Time::timeAsDouble());
        co_await ll::WaitForNextFrame{};
        out.push_back(ll::Time::timeAsDouble());
    };
    p->StartRoutine(routine(wakes));
    engine.RunFor(1.0);
    ASSERT_EQ(wakes.size(), 3u);
    EXPECT_NEAR(wakes[1], 0.5, 1e-6);
    // The timed wait ended in the frame at 0.5, so waiting for the next frame gives 0.6 and not a
    // second resume within the same frame.
    EXPECT_NEAR(wakes[2], 0.6, 1e-6);
}

TEST_F(LifecycleTest, PauseIsDeliveredAtTheStartOfTheNextFrame) {
    engine.CreateObject("a")->AddComponent<Probe>();
    engine.Step();
    // Setting the flag records nothing by itself. The Probe hears of it in the next Step, and the
    // frame count moves on during the pause, so Pause carries 1 and Resume 2.
    engine.SetPaused(true);
    engine.Step();
    engine.SetPaused(false);
    engine.Step();
    EXPECT_EQ(probe::Only("Pause"), (std::vector<std::string>{"p.Pause@1"}));
    EXPECT_EQ(probe::Only("Resume"), (std::vector<std::string>{"p.Resume@2"}));
}

TEST_F(LifecycleTest, SeededRandomRepeats) {
    auto draw = [](uint64_t seed) {
        ll::EngineConfig c;
        c.seed = seed;
        // A new engine for each draw starts the generator again from the seed; two draws from one
        // engine would continue a single sequence.
        ll::Engine e(std::move(c));
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(ll::Random::Range(0, 3));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    // The upper bound of Range is excluded, so the values are 0, 1 or 2.
    for (int x : draw(7)) EXPECT_TRUE(x >= 0 && x < 3);
}

TEST_F(LifecycleTest, AudioSourcesReachTheBackendOncePerFrame) {
    ll::GameObject* o = engine.CreateObject("sfx");
    auto* source = o->AddComponent<ll::AudioSource>();
    ll::AudioClip a, b;
    a.path = "Sfx/a";
    b.path = "Sfx/b";
    source->clip = &a;
    source->Play();
    source->clip = &b;
    // Both Play calls come before the audio sync, so the backend sees one start, with the clip
    // that was set last.
    source->Play();
    engine.Step();
    const auto& started = engine.recordingAudio()->started();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].clip, "Sfx/b");
}

// Every pass of a frame in its place: the systems (added here out of order) run by phase between
// the delayed calls and the GUI pass, except the audio phase, which follows the GUI pass.
TEST_F(LifecycleTest, EachPassOfAFrameRunsInItsPlace) {
    Probe* p = Named("p");
    p->everyPass = true;
    // With no delay the call falls due in the first frame, where it runs after LateUpdate and
    // before the systems.
    p->Invoke("Ping", 0);
    probe::RecordSystems(engine);
    engine.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"p.Awake@0", "p.OnEnable@0", "p.Start@0", "p.Update@0", "p.LateUpdate@0",
                                                 "p.Ping@0.000000", "Tweens@0", "Animation@0", "Particles@0",
                                                 "Triggers@0", "p.OnGUI@0", "Audio@0"}));
}

// A sound started in the GUI pass reaches the backend in that frame, and a source that is
// disabled or destroyed is no longer heard.
TEST_F(LifecycleTest, TheAudioSyncFollowsTheGuiPassAndDropsSourcesThatLeave) {
    ll::AudioClip clip;
    clip.path = "Sfx/click";
    auto* source = engine.CreateObject("sfx")->AddComponent<ll::AudioSource>();
    source->clip = &clip;
    // Looping keeps the sound from running out, so an empty list later on can be put down to
    // disabling or destroying the source.
    source->loop = true;
    Probe* p = Named("p");
    p->onGui = [&](Probe&) {
        // The first Step is frame 0 and stays silent; Play comes in the GUI pass of the second.
        if (ll::Time::frameCount() == 1) source->Play();
    };
    engine.Step();
    EXPECT_TRUE(engine.recordingAudio()->current().empty());
    engine.Step();
    ASSERT_EQ(engine.recordingAudio()->current().size(), 1u);
    EXPECT_EQ(engine.recordingAudio()->current()[0].source, source->id());
    source->SetEnabled(false);
    engine.Step();
    EXPECT_TRUE(engine.recordingAudio()->current().empty());
    source->SetEnabled(true);
    source->Play();
    engine.Step();
    EXPECT_EQ(engine.recordingAudio()->current().size(), 1u);
    engine.Destroy(&source->gameObject());
    engine.Step();
    EXPECT_TRUE(engine.recordingAudio()->current().empty());
}

// Calls that fall due within one frame run in the order of their due times, not in the order
// they were asked for; equal due times keep the order of asking.
TEST_F(LifecycleTest, CallsDueInOneFrameFireInDueTimeOrder) {
    Probe* late = Named("late");
    Probe* early = Named("early");
    Probe* middle = Named("middle");
    Probe* tie = Named("tie");
    // The four due times lie between the frames at 0 and 0.1 s, and the latest is asked for first,
    // so running them in request order would give "late" first.
    late->Invoke("Ping", 0.09f);
    early->Invoke("Ping", 0.01f);
    middle->Invoke("Ping", 0.05f);
    tie->Invoke("Ping", 0.05f);
    engine.Step();  // t = 0: nothing due yet
    EXPECT_TRUE(probe::Only("Ping").empty());
    engine.Step();  // t = 0.1: all four due
    std::vector<std::string> order;
    for (const std::string& call : probe::Only("Ping")) order.push_back(call.substr(0, call.find('.')));
    EXPECT_EQ(order, (std::vector<std::string>{"early", "middle", "tie", "late"}));
}

// A repeating call with rate 0 runs once every frame: neither once only nor without end.
TEST_F(LifecycleTest, ARepeatingCallWithRateZeroFiresEveryFrame) {
    Probe* p = Named("p");
    p->InvokeRepeating("Ping", 0.0f, 0.0f);
    engine.RunFrames(7);
    EXPECT_EQ(p->counter, 7);
    p->CancelInvoke("Ping");
    engine.RunFrames(3);
    EXPECT_EQ(p->counter, 7);
}

// A time limit too large for a frame count is no limit, so the frame limit still ends the run.
TEST_F(LifecycleTest, ARunEndsAtTheFirstOfItsLimits) {
    struct Case {
        double seconds;
        int64_t frames, ran;
    };
    // At 0.1 s a frame, 1.0 s is 10 frames and 0.3 s is 3; -1 sets no frame limit. 1e20 s would be
    // 1e21 frames, more than an int64_t holds. The cases share one engine, so Run has to return
    // the frames of its own run and not the total so far.
    for (const Case& c : {Case{1.0, -1, 10}, Case{1.0, 4, 4}, Case{0.3, 9, 3}, Case{1e308, 3, 3}, Case{1e20, 5, 5}})
        EXPECT_EQ(engine.Run(c.seconds, c.frames), c.ran) << c.seconds << " s, " << c.frames << " frames";
}

}  // namespace
