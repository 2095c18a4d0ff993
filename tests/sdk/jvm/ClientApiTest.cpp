// The client, takeover and app-event areas through the real JVM and the service emulator, with JNI
// checking on: each operation reaches its bridge method and decodes the reply.
#include <gtest/gtest.h>

#include <thread>

#include "sdk/appevent/AppEvent.h"
#include "sdk/client/Client.h"
#include "sdk/takeover/Takeover.h"
#include "tests/sdk/jvm/EmulatorTest.h"

namespace {

using namespace vantor;
// The tests read these values back, so a change here must be matched there. What is left out
// matters too: device ids other than these two come back empty, a1 has no image address, and no
// app is called zz.
constexpr const char* kConfig = R"({
  "cargo": {"StageSelectRate": 0.25},
  "events": {"stageselect": {"outcome": "shown", "dismissAfterSeconds": 0}},
  "client": {"ready": true, "ageRating": "Child"},
  "deviceIds": {"InstallId": "install-1", "AndroidId": "android-7"},
  "apps": [
    {"appId": "a1", "name": "Bus Ride", "packageName": "com.example.bus", "appUrl": "https://example.com/bus", "appStoreId": "s1"},
    {"appId": "a2", "name": "Trains"}
  ],
  "appStore": {"id": "store", "name": "The Store", "supportsLoginLogout": true},
  "customApis": {
    "score": {"result": {"best": 12}},
    "broken": {"error": {"message": "server down", "type": "server", "subtype": "503"}}
  }
})";

class ClientApiTest : public ll::test::EmulatorTest {
protected:
    void SetUp() override {
        // The base installs the JVM bridge that Load calls through, so it has to run first.
        EmulatorTest::SetUp();
        ASSERT_EQ(Load(kConfig), "");
    }
};

TEST_F(ClientApiTest, ClientStateAndPrivacyPreferencesKeepWhatIsSet) {
    EXPECT_TRUE(VantorClient::isReady());
    // The rating comes from the configuration; the setter then replaces it and the getter must
    // give the new value.
    EXPECT_EQ(VantorClient::getAgeRating(), AgeRating::Child);
    VantorClient::setAgeRating(AgeRating::Mixed);
    EXPECT_EQ(VantorClient::getAgeRating(), AgeRating::Mixed);

    // Plain function pointers are enough because the preference accessors are static, which lets
    // one loop test each pair.
    struct Pref {
        bool (*get)();
        void (*set)(bool);
    };
    for (Pref p : {Pref{PrivacyPreferences::isLimitDataUsage, PrivacyPreferences::setLimitDataUsage},
                   Pref{PrivacyPreferences::isOptOutTargetedAds, PrivacyPreferences::setOptOutTargetedAds},
                   Pref{PrivacyPreferences::isOptOutLocationTracking, PrivacyPreferences::setOptOutLocationTracking},
                   Pref{PrivacyPreferences::isOptOutPersonalIdentification,
                        PrivacyPreferences::setOptOutPersonalIdentification}}) {
        // Both directions are tried, and each preference ends up off. The independence check after
        // the loop relies on that.
        p.set(true);
        EXPECT_TRUE(p.get());
        p.set(false);
        EXPECT_FALSE(p.get());
    }
    // Each preference is its own: setting one leaves the others.
    PrivacyPreferences::setOptOutTargetedAds(true);
    EXPECT_FALSE(PrivacyPreferences::isLimitDataUsage());
    EXPECT_TRUE(PrivacyPreferences::isOptOutTargetedAds());
    PrivacyPreferences::setOptOutTargetedAds(false);
}

TEST_F(ClientApiTest, DeviceIdentifiersComeFromTheConfigurationAndTheVendorIdMakesNoCall) {
    auto install = DeviceIdentifiers::getInstallationId();
    ASSERT_TRUE(install);
    EXPECT_EQ(install->getId(), "install-1");
    EXPECT_EQ(install->getType(), DeviceIdentifier::Type::InstallId);
    EXPECT_FALSE(install->isEmpty());
    EXPECT_EQ(DeviceIdentifiers::getAndroidId()->getType(), DeviceIdentifier::Type::AndroidId);
    // An identifier that is not configured is an object with an empty id, not a null pointer, so
    // callers can ask isEmpty directly.
    EXPECT_TRUE(DeviceIdentifiers::getSerialNo()->isEmpty());
    using Getter = std::shared_ptr<DeviceIdentifier> (*)();
    const std::pair<Getter, DeviceIdentifier::Type> getters[] = {
        {DeviceIdentifiers::getTelephonyDeviceId, DeviceIdentifier::Type::TelephonyDeviceId},
        {DeviceIdentifiers::getOdin1, DeviceIdentifier::Type::Odin1},
        {DeviceIdentifiers::getOpenUdid, DeviceIdentifier::Type::OpenUdid},
        {DeviceIdentifiers::getAdvertisingId, DeviceIdentifier::Type::AdvertisingId},
        {DeviceIdentifiers::getMacAddress, DeviceIdentifier::Type::MacAddress}};
    // The type must be right even when there is no id, which would show two getters bound to each
    // other's method.
    for (auto [get, type] : getters) {
        auto id = get();
        ASSERT_TRUE(id);
        EXPECT_EQ(id->getType(), type);
        EXPECT_TRUE(id->isEmpty());
    }

    DeviceIdentifier made(DeviceIdentifier::Type::MacAddress, "00:11");
    // The constructor has made a Java object, so the wrapper holds a real id straight away.
    EXPECT_NE(made.GetObjectId(), 0);
    EXPECT_EQ(made.getType(), DeviceIdentifier::Type::MacAddress);
    EXPECT_EQ(made.getId(), "00:11");
    // Equality comes from the Java side: a second native object with the same type and id.
    DeviceIdentifier same(DeviceIdentifier::Type::MacAddress, "00:11");
    EXPECT_TRUE(made.Equals(&same));

    // Calls made earlier in the test may have logged matching lines, so the count is compared with
    // its earlier value and not with zero.
    size_t before = log.Count("JNI bridge call");
    EXPECT_EQ(DeviceIdentifiers::getVendorId(), nullptr);
    EXPECT_EQ(log.Count("JNI bridge call"), before);
}

TEST_F(ClientApiTest, ValueObjectsAreBuiltOnTheJavaSide) {
    // The constructor without arguments gives empty text, not a missing value that would need its
    // own check.
    GeoIpLocation empty;
    EXPECT_EQ(empty.getCountry(), "");
    GeoIpLocation here("FR", "Lyon", "ARA");
    EXPECT_EQ(here.getCountry(), "FR");
    EXPECT_EQ(here.getCity(), "Lyon");
    EXPECT_EQ(here.getRegion(), "ARA");

    impl::ui::Dimension given(640, 480);
    EXPECT_EQ(given.getArea(), 640 * 480);
    EXPECT_DOUBLE_EQ(given.getAspectRatio(), 640.0 / 480.0);
    impl::ui::Dimension described("300x200");
    EXPECT_EQ(described.getWidth(), 300);
    EXPECT_EQ(described.getHeight(), 200);
    // A percentage applies to both sides of the given size: half of 800 by 600 is 400 by 300.
    impl::ui::Dimension share("50%", 800, 600);
    EXPECT_EQ(share.getWidth(), 400);
    EXPECT_EQ(share.getHeight(), 300);
    EXPECT_EQ(given.GetNativeClassName(), "vantor.android.impl.ui.Dimension");
}

TEST_F(ClientApiTest, FoundAppsArriveAsAppProxiesOnTheMainThreadWithTheirContext) {
    std::vector<std::shared_ptr<IApp>> got;
    std::shared_ptr<VantorException> error;
    std::string contextValue;
    bool onMain = false;
    // One call can carry both the apps that were found and an exception for those that were not,
    // so the callback stores both and the test inspects them after Settle.
    auto cb = std::make_shared<IFindAppsCallbackDelegates>(
        [&](std::vector<std::shared_ptr<IApp>> apps, std::shared_ptr<FindAppsCommand> more,
            std::shared_ptr<CallbackContext> context, std::shared_ptr<VantorException> exception) {
            got = std::move(apps);
            error = std::move(exception);
            EXPECT_EQ(more, nullptr);
            // The context pointer may be null, so it is checked before the key is read.
            if (context) contextValue = context->get("k").value_or("");
            onMain = std::this_thread::get_id() == mainThread;
        });
    auto context = std::make_shared<CallbackContext>();
    context->put("k", "v");
    // The id a1 is configured and zz is not, which forces a partly successful answer.
    auto command = Apps::find({"a1", "zz"});
    EXPECT_EQ(command->getAppIds(), (std::vector<std::string>{"a1", "zz"}));
    // The setters hand back the command to go on with, so the checks and the execution below use
    // the chained result.
    auto configured = command->setCallback(cb)->setInvokeAllCallbacks(true)->setCallbackContext(context);
    EXPECT_TRUE(configured->isInvokeAllCallbacks());
    EXPECT_EQ(configured->getCallback(), cb);
    EXPECT_EQ(configured->getCallbackContext()->get("k"), "v");
    configured->validate();
    configured->execute();
    // The answer comes asynchronously: Settle waits for the emulator and then drains the main
    // thread's queue. Reading the captured variables earlier would find them unset.
    Settle();

    ASSERT_EQ(got.size(), 1u);
    auto app = got[0];
    EXPECT_NE(std::dynamic_pointer_cast<IAppProxy>(app), nullptr);
    EXPECT_EQ(app->getAppId(), "a1");
    EXPECT_EQ(app->getName(), "Bus Ride");
    EXPECT_EQ(app->getPackageName(), "com.example.bus");
    EXPECT_EQ(app->getAppUrl().text, "https://example.com/bus");
    EXPECT_TRUE(app->getImageUrl().empty());
    EXPECT_EQ(app->getAppStoreId(), "s1");
    ASSERT_TRUE(error);
    // The unknown id arrives as its own exception type next to the one app found, not in place of
    // it.
    EXPECT_NE(std::dynamic_pointer_cast<AppNotFoundException>(error), nullptr);
    EXPECT_EQ(error->Message(), "no app with id zz");
    EXPECT_EQ(contextValue, "v");
    EXPECT_TRUE(onMain);

    // These calls return nothing to check. A failing bridge call would still be caught, because
    // TearDown counts the failure lines in the log.
    app->launch();
    AppStore::launchApp(app);
    EXPECT_EQ(AppStore::getName(), "The Store");
    EXPECT_EQ(AppStore::getAppStoreId(), "store");
    EXPECT_TRUE(AppStore::supportsLoginLogout());
    AppStore::login();
    AppStore::logout();
}

TEST_F(ClientApiTest, CustomApisAnswerWithTheirResultOrATypedFailure) {
    std::vector<std::string> seen;
    std::shared_ptr<VantorException> failure;
    auto cb = std::make_shared<IInvokeCustomApiCallbackDelegates>(
        [&](std::string method, JsonObject params, std::shared_ptr<CallbackContext>, std::shared_ptr<VantorException> e) {
            const JsonValue* best = params.Find("best");
            // Notes the method, plus the best score if the reply has one. The successful call
            // gives "score 12" and the failing one gives just "broken".
            seen.push_back(method + (best ? " " + std::to_string(best->AsInt()) : ""));
            // Stored only when there is one, so a reply without an exception cannot wipe out a
            // failure already seen.
            if (e) failure = e;
        });
    JsonObject params;
    params.Set("level", JsonValue(int64_t{3}));
    auto score = CustomApis::invokeApi("score", params);
    EXPECT_EQ(score->getApiMethod(), "score");
    EXPECT_EQ(score->getApiParams().Find("level")->AsInt(), 3);
    score->setCallback(cb)->execute();
    // The same callback serves both commands. The expected list also fixes that the answers come
    // in the order of execution.
    CustomApis::invokeApi("broken", {})->setCallback(cb)->execute();
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"score 12", "broken"}));
    // The error object in the configuration has a message, a type and a subtype, and each must
    // survive as a field of the typed exception.
    auto typed = std::dynamic_pointer_cast<CustomApiException>(failure);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->Message(), "server down");
    EXPECT_EQ(typed->getType(), "server");
    EXPECT_EQ(typed->getSubtype(), "503");

    // A command the Java side rejects throws its typed exception from validate().
    EXPECT_THROW(CustomApis::invokeApi("", {})->validate(), InvalidArgumentException);
}

TEST_F(ClientApiTest, TakeoverEventsAndResponsesKeepTheirStateOnTheJavaSide) {
    struct Keeper : takeover::ITakeoverCallback {
        // Keeps the event beyond the callback, so that the test can go on using its Java object
        // after the takeover has ended.
        void onStartTakeoverRequest(std::shared_ptr<takeover::TakeoverEvent> e) override { event = e; }
        void onLoadTakeover(std::shared_ptr<takeover::TakeoverEvent>,
                            std::shared_ptr<takeover::TakeoverResponse> r) override {
            // The state is read, changed and read again inside the callback: INIT at first, then
            // WAITING. The results are stored and checked once Settle returns.
            stateAtLoad = r->getTakeoverState();
            r->setTakeoverState(takeover::TakeoverResponse::State::WAITING);
            stateAfterSet = r->getTakeoverState();
            r->showBuiltInView();
            shown = r->isShowBuiltInView();
        }
        void onDismissTakeover(std::shared_ptr<takeover::TakeoverEvent>) override {}
        void onFailTakeover(std::shared_ptr<takeover::TakeoverEvent>, std::shared_ptr<VantorException>) override {}
        void onEndTakeoverRequest(std::shared_ptr<takeover::TakeoverEvent>) override {}
        std::shared_ptr<takeover::TakeoverEvent> event;
        takeover::TakeoverResponse::State stateAtLoad{}, stateAfterSet{};
        bool shown = false;
    };
    auto keeper = std::make_shared<Keeper>();
    // Registered globally, because takeover callbacks are not attached to the report command that
    // sets the takeover off.
    Callbacks::add({keeper});
    appevent::AppEvents::report("stageselect")->execute();
    Settle();
    EXPECT_EQ(keeper->stateAtLoad, takeover::TakeoverResponse::State::INIT);
    EXPECT_EQ(keeper->stateAfterSet, takeover::TakeoverResponse::State::WAITING);
    EXPECT_TRUE(keeper->shown);
    auto e = keeper->event;
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getEvent(), "stageselect");
    EXPECT_TRUE(e->isCompleted());  // dismissed by now
    // This is the cargo from the top level of the configuration, passed on with the event.
    EXPECT_DOUBLE_EQ(e->getCargo().Find("StageSelectRate")->AsDouble(), 0.25);
    // From here on each setter is followed by its getter. The takeover is over, so the event is
    // used purely as an object that holds state in Java.
    e->setEvent("renamed");
    EXPECT_EQ(e->getEvent(), "renamed");
    JsonObject cargo;
    cargo.Set("x", JsonValue("y"));
    e->setCargo(cargo);
    EXPECT_EQ(e->getCargo().Find("x")->AsString(), "y");
    e->setFirst(false);
    e->setLast(false);
    EXPECT_FALSE(e->isFirst());
    EXPECT_FALSE(e->isLast());
    e->showSpinner(true);
    EXPECT_TRUE(e->getSpinnerEnabled());
    e->setCompleted(false);
    EXPECT_FALSE(e->isCompleted());
    // A managed exception crosses as its text; the Java side hands it back as such.
    e->setExceptions({});
    e->addException(std::make_shared<VantorException>("managed failure"));
    auto exceptions = e->getExceptions();
    ASSERT_EQ(exceptions.size(), 1u);
    // The exact text on the way back is not fixed, so the test looks for the message within it.
    EXPECT_NE(exceptions[0]->Message().find("managed failure"), std::string::npos);
}

TEST_F(ClientApiTest, ATakeoverDismissedAtItsLoadEndsWithoutShowing) {
    EXPECT_EQ(takeover::Takeovers::checkAvailability("stageselect")->getEvent(), "stageselect");
    std::vector<std::string> stages;
    // Builds a callback that accepts any arguments and notes a name, so one helper fits four
    // different signatures. The name is captured by copy because the parameter is gone when the
    // callback runs.
    auto note = [&](const char* what) { return [&stages, what](auto&&...) { stages.push_back(what); }; };
    auto cb = std::make_shared<takeover::ITakeoverCallbackDelegates>(
        note("start"),
        [&](std::shared_ptr<takeover::TakeoverEvent>, std::shared_ptr<takeover::TakeoverResponse> r) {
            // Dismissing during the load takes effect at once: the state read on the next line is
            // already CANCELLED.
            r->dismiss();
            stages.push_back(r->getTakeoverState() == takeover::TakeoverResponse::State::CANCELLED ? "load cancelled"
                                                                                                   : "load");
        },
        note("dismiss"), note("fail"), note("end"));
    Callbacks::add({cb});
    appevent::AppEvents::report("stageselect")->execute();
    Settle();
    // The load is reported before the start, and a cancelled takeover still goes through start,
    // dismiss and end. No failure is reported.
    EXPECT_EQ(stages, (std::vector<std::string>{"load cancelled", "start", "dismiss", "end"}));
}

TEST_F(ClientApiTest, AnAppEventCarriesItsParametersToAnInlineCallback) {
    std::string name;
    std::map<std::string, std::string> params;
    auto cb = std::make_shared<appevent::IReportAppEventCallbackDelegates>(
        [&](std::string n, std::map<std::string, std::string> p, std::shared_ptr<CallbackContext>) {
            name = n;
            params = p;
        });
    auto context = std::make_shared<CallbackContext>();
    context->put("from", "test");
    auto command =
        appevent::AppEvents::report("levelup")->addParameter("level", "4")->setCallback(cb)->setCallbackContext(context);
    // The parameters are read back from the command before it runs, apart from the later check of
    // what the callback receives.
    EXPECT_EQ(command->getParameters(), (std::map<std::string, std::string>{{"level", "4"}}));
    EXPECT_EQ(command->getCallback(), cb);
    EXPECT_EQ(command->getCallbackContext()->get("from"), "test");
    command->execute();
    Settle();
    EXPECT_EQ(name, "levelup");
    EXPECT_EQ(params, (std::map<std::string, std::string>{{"level", "4"}}));
    // An event without a name can be built; it is refused at validate.
    EXPECT_THROW(appevent::AppEvents::report("")->validate(), InvalidArgumentException);
}

// Records every scheduled notification with the time it reached the main thread.
struct Listener : IDetectNetworkConnectivityChangeCallback,
                  IDetectGeoIpLocationChangeCallback,
                  IReceiveDeepLinkDataCallback,
                  IDenyAccessCallback,
                  appevent::IReceiveAppUpgradeNotificationCallback {
    void Note(std::string what) {
        seen.push_back(std::move(what));
        // Adds one for each call that arrives on another thread, so zero at the end means that no
        // notification strayed.
        offMain += std::this_thread::get_id() != mainThread;
    }
    void onDetectNetworkConnectivityChange(bool online) override { Note(online ? "online" : "offline"); }
    void onDetectGeoIpLocationChange(std::shared_ptr<GeoIpLocation> l) override { Note("in " + l->getCity()); }
    void onDeepLinkDataReceive(JsonObject data) override { Note("link " + data.Find("page")->AsString()); }
    void onDenyAccess(std::shared_ptr<VantorException> e) override { Note("denied " + e->Message()); }
    void onReceiveAppUpgradeNotification(std::shared_ptr<appevent::AppUpgradeNotification> n) override {
        Note("upgrade " + n->getText() + (n->isCritical() ? " critical" : ""));
        // Calls back into Java from inside the notification, so the object must still be usable
        // there.
        n->gotoAppStore();
    }
    std::vector<std::string> seen;
    int offMain = 0;
    // Taken when the listener is constructed, which therefore has to happen on the main thread.
    std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(ClientApiTest, NotificationsAreRaisedOnTheirScheduleToTheCallbacksThatWantThem) {
    auto listener = std::make_shared<Listener>();
    // Added before the configuration is loaded, because each notification is scheduled at 0 and
    // could otherwise be raised with nobody listening.
    Callbacks::add({listener});
    ASSERT_EQ(Load(R"({"notifications": [
        {"at": 0, "network": false},
        {"at": 0, "location": {"country": "FR", "city": "Lyon"}},
        {"at": 0, "deepLink": {"page": "garage"}},
        {"at": 0, "upgrade": {"text": "v2", "critical": true}},
        {"at": 0, "denyAccess": "banned"}]})"),
              "");
    Settle();
    // Though they share the time 0, the notifications must arrive in the order in which the
    // configuration lists them.
    EXPECT_EQ(listener->seen,
              (std::vector<std::string>{"offline", "in Lyon", "link garage", "upgrade v2 critical", "denied banned"}));
    EXPECT_EQ(listener->offMain, 0);
}

}  // namespace
