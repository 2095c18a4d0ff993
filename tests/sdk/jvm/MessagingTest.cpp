// The messaging area's model through the real JVM and the emulator's message store, with JNI
// checking on: every method key of the messages, acknowledgments, addresses and channels with its
// encodings, served by the bridge class of the class that declares the member.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "sdk/bridge/json/Json.h"
#include "sdk/messaging/Messaging.h"
#include "tests/sdk/jvm/EmulatorTest.h"

namespace vantor::messaging {
namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::CallBridge;
using vantor::bridge::JniHelper;
using vantor::membership::Community;
using vantor::membership::Member;

// One message of every kind, one from a member the service does not know, and an expired chat message. Times are
// milliseconds since 1970.
constexpr const char* kSeed = R"({
  "apps": [{"appId": "a1", "name": "Bus Ride"}],
  "membership": {
    "members": [{"memberId": "ada", "profile": {"name": "Ada"}}, {"memberId": "bob", "profile": {"name": "Bob"}}],
    "communities": [{"communityId": "club", "profile": {"name": "Club"}, "manager": "ada"}],
    "current": "ada"
  },
  "messaging": {
    "channels": [{"channelId": "news", "name": "News"}],
    "messages": [
      {"messageId": "a1", "kind": "alert", "source": {"type": "System", "id": "sys"},
       "target": {"type": "Member", "id": "ada", "installId": "inst-1"}, "created": 1700000000000,
       "expiry": 4102444800000, "text": "Wash the bus", "cargo": {"n": 1}},
      {"messageId": "c1", "kind": "chat", "source": {"type": "Member", "id": "bob"},
       "target": {"type": "Member", "id": "ada"}, "created": 1700000001000, "text": "hi", "cargo": {"k": "v"}, "outbox": true},
      {"messageId": "s1", "kind": "status", "source": {"type": "Channel", "id": "news"},
       "target": {"type": "Channel", "id": "news"}, "created": 1700000002000},
      {"messageId": "cu1", "kind": "custom", "source": {"type": "InstallInstance", "installId": "inst-9"},
       "target": {"type": "InstallInstance", "installId": "inst-1"}, "body": {"b": 2}},
      {"messageId": "cr1", "kind": "customRequest", "source": {"type": "Member", "id": "ada"},
       "target": {"type": "Member", "id": "bob"}, "body": {"q": 1}},
      {"messageId": "cp1", "kind": "customResponse", "source": {"type": "Member", "id": "bob"},
       "target": {"type": "Member", "id": "ada"}, "body": {"r": 1}, "requestAcknowledgmentType": "accept"},
      {"messageId": "fr1", "kind": "friendRequest", "source": {"type": "Member", "id": "bob"},
       "target": {"type": "Member", "id": "ada"}, "text": "be friends"},
      {"messageId": "ca1", "kind": "communityActivity", "source": {"type": "System", "id": "sys"},
       "target": {"type": "Community", "id": "club"}, "text": "Ada joined"},
      {"messageId": "z1", "kind": "chat", "source": {"type": "Member", "id": "zed"},
       "target": {"type": "Member", "id": "ada"}, "text": "who am I"},
      {"messageId": "old", "kind": "chat", "source": {"type": "Member", "id": "bob"},
       "target": {"type": "Member", "id": "ada"}, "created": 900000000000, "expiry": 946684800000, "text": "late"}
    ]
  }
})";

// Ticks at the start of 1970. A tick is a ten-thousandth of a millisecond, so DateTime counts from
// a much earlier zero than the millisecond numbers in the seeds do.
constexpr int64_t kEpochTicks = 621355968000000000;
// Turns a seed's milliseconds into the DateTime the SDK should hand back. At(1000) is kEpochTicks
// + 10,000,000, one second into 1970. Negative values work too and give dates before 1970, which
// the tick test uses.
DateTime At(int64_t millis) { return DateTime{kEpochTicks + millis * 10000}; }

// Fixture for the tests that read stored messages. Each test starts from kSeed, and the helpers
// compare what the tests called with what the Java bridge classes really declare.
class MessagingTest : public ll::test::EmulatorTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since Load talks to the emulator it prepares.
        EmulatorTest::SetUp();
        // Load answers with an empty string when it took the configuration and with the reason
        // when it refused it. A fatal failure in SetUp keeps the test body from running, so no
        // test works on a half-filled store.
        ASSERT_EQ(Load(kSeed), "");
    }
    // A stored message as the bridge hands it over.
    template <typename T>
    static std::shared_ptr<T> Stored(const std::string& id) {
        // The template argument decides what the answer is decoded as, so it must match the kind
        // the seed gives that id. An id the service does not hold comes back as a null pointer,
        // which the state test relies on after it loads another seed.
        return CallBridge<std::shared_ptr<T>>("vantor.emulator.MessageService", "messageJson", id);
    }
    // Asks the Java probe class for the static methods of one bridge class. This is the truth the
    // hand-written key tables are measured against, so a method added on the Java side shows up
    // here without any change to the test.
    static std::set<std::string> JavaMethods(const std::string& bridgeClass) {
        std::string names = JniHelper::CallStatic<std::string>("ll.test.Probe", "staticMethods",
                                                               {BridgeArg(bridgeClass)});
        std::set<std::string> out;
        std::istringstream in(names);
        // The names arrive as one text with a line for each. The set drops repeats and order, so
        // the comparison depends on neither.
        for (std::string line; std::getline(in, line);) out.insert(line);
        return out;
    }
    // Every bridge method of the classes reached was reached: the table misses no key.
    static void ExpectEveryMethodReached(const std::map<std::string, std::set<std::string>>& reached, size_t classes) {
        size_t keys = 0;
        for (const auto& [bridge, seen] : reached) {
            auto methods = JavaMethods("vantor.bridge.messaging." + bridge);
            EXPECT_EQ(seen, methods) << bridge;
            keys += methods.size();
        }
        // The loop above sees just the classes somebody put in the map, so a whole class left out
        // would go unnoticed there. The expected count catches that. A test that gains or loses a
        // bridge class has to change its number as well.
        EXPECT_EQ(reached.size(), classes);
        std::printf("messaging method keys: %zu in %zu bridge classes\n", keys, reached.size());
    }
    // Builds the JSON an acknowledgment's constructor takes. With a null type the field is left
    // out altogether, which is not the same as an empty text: a chat acknowledgment then reads as
    // "read", and a status acknowledgment is refused.
    static JsonObject Ack(const char* type) {
        JsonObject json;
        if (type) json.Set("acknowledgmentType", JsonValue(type));
        JsonObject cargo;
        cargo.Set("why", JsonValue("seen"));
        json.Set("cargo", JsonValue(cargo));
        return json;
    }
};

// The native object an interface reference stands for.
template <typename T>
vantor::bridge::ObjectId IdOf(const std::shared_ptr<T>& p) {
    // The pointer's static type is an address interface, so the object id is reached by a cast to
    // the bridge's base class. A null pointer, or an object that is not a bridge object, gives id
    // 0.
    auto object = std::dynamic_pointer_cast<vantor::bridge::BridgeObject>(p);
    return vantor::bridge::ObjectId(object ? object->GetObjectId() : 0);
}

// Carries a type into a generic lambda as an ordinary argument. The find test passes the callback
// class this way, as its lambdas are called without explicit template arguments.
template <typename T>
struct Tag {
    using type = T;
};

// One row of a key table. After `call` returns, the run adds `keys` to the reached set without
// watching which methods were really called, so a key should be added together with code that uses
// it, in this row or in another test.
struct KeyCase {
    std::string bridge;             // the bridge class's simple name, in vantor.bridge.messaging
    std::vector<std::string> keys;  // the keys that `call` reaches
    std::function<void()> call;     // calls them and checks what they answer
};

// Walks the whole model of messages, addresses, channels and acknowledgments. The rows run first,
// then the acknowledgments are built from the same messages, and at the end the collected keys are
// compared with the Java classes.
TEST_F(MessagingTest, EveryKeyReachesItsBridgeMethodWithItsEncodings) {
    auto alert = Stored<AlertMessage>("a1");
    auto chat = Stored<ChatMessage>("c1");
    auto status = Stored<StatusMessage>("s1");
    auto custom = Stored<CustomMessage>("cu1");
    auto request = Stored<CustomRequestMessage>("cr1");
    auto response = Stored<CustomResponseMessage>("cp1");
    auto friendRequest = Stored<FriendRequestMessage>("fr1");
    auto activity = Stored<CommunityActivityMessage>("ca1");
    // Checked before anything is dereferenced. The rows below capture these pointers by reference
    // and use them without looking again.
    ASSERT_TRUE(alert && chat && status && custom && request && response && friendRequest && activity);
    // The source is declared as an interface, and its concrete class follows the seed's address
    // type. Message c1 comes from a member, s1 from a channel, and ca1 goes to a community, so
    // these casts fit; another seed would need other casts.
    auto bob = std::dynamic_pointer_cast<MemberSource>(chat->getSource())->getMember();
    auto news = std::dynamic_pointer_cast<ChannelSource>(status->getSource())->getChannel();
    auto club = std::dynamic_pointer_cast<CommunityTarget>(activity->getTarget())->getCommunity();
    ASSERT_TRUE(bob && news && club);

    // A key is the method's name, three underscores, the return type, and then one underscore
    // before each parameter type. getText___String_String is therefore getText taking a String and
    // returning one. A constructor has no return type, so its name is followed by four
    // underscores, as in MemberTarget____Member.
    const std::string typeKey = "getType___AddressType";
    const std::vector<std::string> addressKeys = {typeKey, "getInstallId___String", "getApp___App"};
    // Both lists are taken by value, so joining the extra keys does not change addressKeys, which
    // nine rows share.
    auto with = [&](std::vector<std::string> keys, std::vector<std::string> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };

    // The lambdas hold references to the locals above, which is fine because the table is run to
    // its end inside this function. Rows that make commands do not execute them, so the stored
    // messages are still unacknowledged when the acknowledgments are built afterwards.
    const std::vector<KeyCase> cases = {
        // Inherited members are served by the base's bridge class, whatever the kind.
        {"MessageBridge",
         {"getMessageId___String", "getSource___SourceAddress", "getTarget___TargetAddress", "getCreationDate___Date",
          "getExpiryDate___Date", "isInOutbox___boolean", "getType___String"},
         [&] {
             EXPECT_EQ(alert->getMessageId(), "a1");
             EXPECT_EQ(alert->getCreationDate(), At(1700000000000));
             EXPECT_EQ(alert->getExpiryDate(), At(4102444800000));
             EXPECT_EQ(chat->getExpiryDate(), DateTime{});  // none: the serializer's null date
             // Message c1 is seeded with "outbox": true and a1 without the field, so the two
             // checks tell a decoded boolean from a constant one.
             EXPECT_TRUE(chat->isInOutbox());
             EXPECT_FALSE(alert->isInOutbox());
             EXPECT_EQ(friendRequest->getType(), "friendRequest");
             // An ASSERT inside a row leaves just this lambda. The loop then goes on with the next
             // row, so one wrong class does not hide what the other rows would report.
             ASSERT_TRUE(std::dynamic_pointer_cast<SystemSource>(alert->getSource()));
             ASSERT_TRUE(std::dynamic_pointer_cast<MemberTarget>(alert->getTarget()));
         }},
        {"AlertMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject",
          "getAcknowledgment___AlertAcknowledgment", "sendAcknowledgment___SendAlertAcknowledgmentCommand"},
         [&] {
             EXPECT_EQ(alert->getText(), "Wash the bus");
             // A message with a text ignores the default handed in. Getting "x" back here would
             // mean the text was lost or the wrong overload was reached.
             EXPECT_EQ(alert->getText("x"), "Wash the bus");
             EXPECT_EQ(alert->getCargo().Find("n")->AsInt(), 1);
             EXPECT_EQ(alert->getAcknowledgment(), nullptr);  // not acknowledged yet
             // This makes the command and stops there. Executing it, and what the service then
             // answers, belongs to the send test.
             EXPECT_TRUE(alert->sendAcknowledgment());
         }},
        {"ChatMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject",
          "getAcknowledgment___ChatAcknowledgment", "sendAcknowledgment___SendChatAcknowledgmentCommand"},
         [&] {
             EXPECT_EQ(chat->getText(), "hi");
             EXPECT_EQ(chat->getText("x"), "hi");
             EXPECT_EQ(chat->getCargo().Find("k")->AsString(), "v");
             EXPECT_EQ(chat->getAcknowledgment(), nullptr);
             EXPECT_TRUE(chat->sendAcknowledgment());
         }},
        {"StatusMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject",
          "getAcknowledgment___StatusAcknowledgment", "sendAcknowledgment___SendStatusAcknowledgmentCommand_String"},
         [&] {
             // s1 has neither text nor cargo in the seed. They read as an empty string and an
             // empty object, not as a failure.
             EXPECT_EQ(status->getText(), "");
             EXPECT_EQ(status->getText("no news"), "no news");  // the default stands in for an empty text
             EXPECT_TRUE(status->getCargo().empty());
             EXPECT_EQ(status->getAcknowledgment(), nullptr);
             // The acknowledgment type is an argument for this kind, whereas alerts and chat
             // messages take none. The key's trailing _String shows the same difference.
             EXPECT_TRUE(status->sendAcknowledgment("accept"));
         }},
        {"CustomMessageBridge",
         {"getBody___JSONObject", "getAcknowledgment___CustomAcknowledgment",
          "sendAcknowledgment___SendCustomAcknowledgmentCommand_String"},
         [&] {
             EXPECT_EQ(custom->getBody().Find("b")->AsInt(), 2);
             EXPECT_EQ(custom->getAcknowledgment(), nullptr);
             EXPECT_TRUE(custom->sendAcknowledgment("read"));
         }},
        {"CustomRequestMessageBridge",
         {"getBody___JSONObject", "getAcknowledgment___CustomRequestAcknowledgment",
          "sendAcknowledgment___SendCustomRequestAcknowledgmentCommand_String"},
         [&] {
             EXPECT_EQ(request->getBody().Find("q")->AsInt(), 1);
             EXPECT_EQ(request->getAcknowledgment(), nullptr);
             EXPECT_TRUE(request->sendAcknowledgment("read"));
         }},
        {"CustomResponseMessageBridge",
         {"getBody___JSONObject", "getRequestAcknowledgmentType___String",
          "getAcknowledgment___CustomResponseAcknowledgment",
          "sendAcknowledgment___SendCustomResponseAcknowledgmentCommand_String"},
         [&] {
             EXPECT_EQ(response->getBody().Find("r")->AsInt(), 1);
             // The response carries the type with which the request it answers was acknowledged.
             // The seed sets it directly; the custom request test further down lets the service
             // fill it in.
             EXPECT_EQ(response->getRequestAcknowledgmentType(), "accept");
             EXPECT_EQ(response->getAcknowledgment(), nullptr);
             EXPECT_TRUE(response->sendAcknowledgment("read"));
         }},
        {"FriendRequestMessageBridge",
         {"getText___String_String", "getCargo___JSONObject", "getAcknowledgment___FriendRequestAcknowledgment",
          "sendAcknowledgment___SendFriendRequestAcknowledgmentCommand_String"},
         [&] {
             EXPECT_EQ(friendRequest->getText("x"), "be friends");
             // fr1 is seeded without a cargo, so an empty object has to come back here too.
             EXPECT_TRUE(friendRequest->getCargo().empty());
             EXPECT_EQ(friendRequest->getAcknowledgment(), nullptr);
             EXPECT_TRUE(friendRequest->sendAcknowledgment("accept"));
         }},
        {"CommunityActivityMessageBridge",
         {"getText___String_String", "getAcknowledgment___CommunityActivityAcknowledgment",
          "sendAcknowledgment___SendCommunityActivityAcknowledgmentCommand"},
         [&] {
             EXPECT_EQ(activity->getText("x"), "Ada joined");
             EXPECT_EQ(activity->getAcknowledgment(), nullptr);
             EXPECT_TRUE(activity->sendAcknowledgment());
         }},
        // Sources and targets: the type's number decoded, what they name, the app set and read back.
        {"MemberSourceBridge", with(addressKeys, {"setApp___MemberSource_App", "getMember___Member"}),
         [&] {
             auto s = std::dynamic_pointer_cast<MemberSource>(chat->getSource());
             EXPECT_EQ(s->getType(), AddressType::Member);
             // A missing installation id is an empty string, while a missing app is a null
             // pointer. Both cases come from c1's source, which names neither.
             EXPECT_EQ(s->getInstallId(), "");
             EXPECT_EQ(s->getApp(), nullptr);
             EXPECT_EQ(s->getMember()->getMemberId(), "bob");
             // The setter answers with the address itself so that calls can be chained. Object ids
             // are compared, because two handles may stand for one Java object without being the
             // same native pointer.
             EXPECT_EQ(s->setApp(nullptr)->GetObjectId(), s->GetObjectId());
         }},
        {"SystemSourceBridge", with(addressKeys, {"setApp___SystemSource_App", "getSystemId___String"}),
         [&] {
             auto s = std::dynamic_pointer_cast<SystemSource>(alert->getSource());
             EXPECT_EQ(s->getType(), AddressType::System);
             EXPECT_EQ(s->getSystemId(), "sys");
             EXPECT_EQ(s->getInstallId(), "");
             EXPECT_EQ(s->getApp(), nullptr);
             EXPECT_TRUE(s->setApp(nullptr));
         }},
        {"ChannelSourceBridge", with(addressKeys, {"setApp___ChannelSource_App", "getChannel___Channel"}),
         [&] {
             auto s = std::dynamic_pointer_cast<ChannelSource>(status->getSource());
             EXPECT_EQ(s->getType(), AddressType::Channel);
             EXPECT_EQ(s->getChannel()->getChannelId(), "news");
             EXPECT_EQ(s->getInstallId(), "");
             EXPECT_EQ(s->getApp(), nullptr);
             EXPECT_TRUE(s->setApp(nullptr));
         }},
        {"InstallationSourceBridge", with(addressKeys, {"setApp___InstallationSource_App"}),
         [&] {
             auto s = std::dynamic_pointer_cast<InstallationSource>(custom->getSource());
             // cu1 is the one seeded message that comes from an installation, so this row depends
             // on it. The fatal check protects the calls below from a null pointer.
             ASSERT_TRUE(s);
             EXPECT_EQ(s->getType(), AddressType::InstallInstance);
             EXPECT_EQ(s->getInstallId(), "inst-9");
             EXPECT_EQ(s->getApp(), nullptr);
             EXPECT_TRUE(s->setApp(nullptr));
         }},
        {"MemberTargetBridge",
         with(addressKeys, {"setApp___MemberTarget_App", "getMember___Member", "MemberTarget____Member",
                            "MemberTarget____Member_String_App"}),
         [&] {
             auto stored = std::dynamic_pointer_cast<MemberTarget>(alert->getTarget());
             // a1's target names both a member and an installation, so one address has to yield
             // the two values independently of each other.
             EXPECT_EQ(stored->getInstallId(), "inst-1");
             EXPECT_EQ(stored->getMember()->getMemberId(), "ada");
             // From here on the address is made natively. Its constructor has to create the Java
             // object first, and the getters then read the values back from Java. This is what the
             // two constructor keys of the row stand for.
             MemberTarget t(bob);
             EXPECT_EQ(t.getType(), AddressType::Member);
             EXPECT_EQ(t.getMember()->getMemberId(), "bob");
             // The longer constructor narrows the address to one installation of the member. A
             // null app has to pass through as null and not become an empty app object.
             MemberTarget on(bob, "inst-7", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-7");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_EQ(on.setApp(nullptr)->GetObjectId(), on.GetObjectId());
         }},
        {"ChannelTargetBridge",
         with(addressKeys, {"setApp___ChannelTarget_App", "getChannel___Channel", "ChannelTarget____Channel",
                            "ChannelTarget____Channel_String_App"}),
         [&] {
             // The channel given to the constructor is a handle that came from a message's source.
             // Reading its name through the new target shows that the target refers to the stored
             // channel, not just to an id.
             ChannelTarget t(news);
             EXPECT_EQ(t.getType(), AddressType::Channel);
             EXPECT_EQ(t.getChannel()->getName(), "News");
             ChannelTarget on(news, "inst-2", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-2");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        {"SystemTargetBridge",
         with(addressKeys, {"setApp___SystemTarget_App", "getSystemId___String", "SystemTarget____String",
                            "SystemTarget____String_String_App"}),
         [&] {
             // A system address is named by a plain text and needs no stored object, so any id
             // will do; "sys-2" is not in the seed.
             SystemTarget t("sys-2");
             EXPECT_EQ(t.getType(), AddressType::System);
             EXPECT_EQ(t.getSystemId(), "sys-2");
             SystemTarget on("sys-3", "inst-3", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-3");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        {"InstallationTargetBridge",
         with(addressKeys,
              {"setApp___InstallationTarget_App", "InstallationTarget____String", "InstallationTarget____String_App"}),
         [&] {
             // For this class the installation id is the address itself, so the one-argument
             // constructor already sets what the other targets take as a second argument.
             InstallationTarget t("inst-4");
             EXPECT_EQ(t.getType(), AddressType::InstallInstance);
             EXPECT_EQ(t.getInstallId(), "inst-4");
             InstallationTarget on("inst-5", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-5");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        {"CommunityTargetBridge",
         with(addressKeys, {"setApp___CommunityTarget_App", "getCommunity___Community", "CommunityTarget____Community",
                            "CommunityTarget____Community_String_App"}),
         [&] {
             // The community comes from ca1's target, since the message model is where this test
             // gets hold of a Community handle.
             CommunityTarget t(club);
             EXPECT_EQ(t.getType(), AddressType::Community);
             EXPECT_EQ(t.getCommunity()->getCommunityId(), "club");
             CommunityTarget on(club, "inst-6", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-6");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        // The address interfaces' proxies: getType through each interface's own bridge class.
        {"AddressBridge",
         {typeKey},
         [&] { EXPECT_EQ(IAddressProxy(IdOf(chat->getTarget())).getType(), AddressType::Member); }},
        {"SourceAddressBridge",
         {typeKey},
         [&] { EXPECT_EQ(ISourceAddressProxy(IdOf(status->getSource())).getType(), AddressType::Channel); }},
        {"TargetAddressBridge",
         {typeKey},
         [&] { EXPECT_EQ(ITargetAddressProxy(IdOf(custom->getTarget())).getType(), AddressType::InstallInstance); }},
        {"SendableAddressBridge",
         {typeKey},
         [&] { EXPECT_EQ(ISendableAddressProxy(IdOf(chat->getTarget())).getType(), AddressType::Member); }},
        {"ChannelBridge",
         {"getChannelId___String", "getName___String", "subscribe___SubscribeChannelCommand",
          "unsubscribe___UnsubscribeChannelCommand"},
         [&] {
             EXPECT_EQ(news->getChannelId(), "news");
             EXPECT_EQ(news->getName(), "News");
             // The command is asked for its channel without being executed. Ada's subscriptions
             // stay as they were.
             EXPECT_EQ(news->subscribe()->getChannel()->getChannelId(), "news");
             EXPECT_EQ(news->unsubscribe()->getChannel()->getChannelId(), "news");
         }},
    };
    // Keys are collected by bridge class across the rows and the acknowledgments, then compared
    // once at the end. A failing row still adds its keys, so it is reported for what it checked
    // and not a second time as missing.
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bridge);
        // The log's count keeps growing during the test. Taking it before each row ties a failed
        // bridge call to the row that caused it, instead of failing all the rows that follow.
        size_t failed = log.Count("JNI bridge call failed");
        c.call();
        EXPECT_EQ(log.Count("JNI bridge call failed"), failed);
        reached[c.bridge].insert(c.keys.begin(), c.keys.end());
    }
    // The acknowledgments: built from JSON and their message, read through Acknowledgment's bridge class.
    struct AckCase {
        // The name without "Message", such as "Chat". The acknowledgment's bridge class and its
        // keys are put together from it below.
        std::string kind;
        std::function<std::shared_ptr<Acknowledgment>()> build;
        std::string type;  // what it reads as
    };
    // Derives everything from the message's own type: M is the message class, and A is the
    // acknowledgment class that its getAcknowledgment returns. A new kind of message therefore
    // needs one more line in the table and no type names here.
    auto ackCase = [&](auto message, const char* type, const char* expect) {
        using M = typename decltype(message)::element_type;
        using A = std::remove_cvref_t<decltype(*message->getAcknowledgment())>;
        // Takes the short kind from the managed name. "Vantor.Messaging.ChatMessage" loses its
        // 17-character prefix and gives "ChatMessage"; dropping the last 7 characters leaves
        // "Chat".
        std::string kind(M::kManagedName.substr(std::string_view("Vantor.Messaging.").size()));
        kind.resize(kind.size() - std::string_view("Message").size());
        // The message and the type are captured by value, since the lambda runs after ackCase has
        // returned. Building is put off until the loop so that an exception from the constructor
        // is caught there, under the name of its kind.
        return AckCase{kind, [message, type] { return std::make_shared<A>(Ack(type), message); }, expect};
    };
    // The kinds given a null type are those whose sendAcknowledgment takes no type either; they
    // are expected to read as "read". The others have to name one, and the table uses "accept",
    // "decline" and "read" so that a fixed answer would be noticed.
    const std::vector<AckCase> acks = {
        ackCase(alert, nullptr, "read"),
        ackCase(chat, nullptr, "read"),
        ackCase(status, "accept", "accept"),
        ackCase(custom, "decline", "decline"),
        ackCase(request, "accept", "accept"),
        ackCase(response, "read", "read"),
        ackCase(friendRequest, "accept", "accept"),
        ackCase(activity, nullptr, "read"),
    };
    for (const auto& a : acks) {
        SCOPED_TRACE(a.kind);
        std::shared_ptr<Acknowledgment> ack;
        // Fatal, because the checks below dereference the acknowledgment. An exception here means
        // that the constructor was refused.
        ASSERT_NO_THROW(ack = a.build());
        EXPECT_FALSE(ack->getAcknowledgmentId().empty());
        EXPECT_EQ(ack->getAcknowledgmentType(), a.type);
        EXPECT_EQ(ack->getCargo().Find("why")->AsString(), "seen");
        // The creation date is given by the other side, so the check asks just that there is one.
        // No expiry was set, and that reads as the null date.
        EXPECT_NE(ack->getCreationDate(), DateTime{});
        EXPECT_EQ(ack->getExpiryDate(), DateTime{});
        // The acknowledgment has been built but not sent, so it still counts as waiting in the
        // outbox. After a real send the chat test expects the opposite.
        EXPECT_TRUE(ack->isInOutbox());
        EXPECT_FALSE(ack->getType().empty());
        // For "Chat" this gives the class ChatAcknowledgmentBridge with the keys
        // ChatAcknowledgment____JSONObject_ChatMessage and getMessage___ChatMessage. The inherited
        // getters are not listed here, because they belong to the base's bridge class.
        reached[a.kind + "AcknowledgmentBridge"] = {a.kind + "Acknowledgment____JSONObject_" + a.kind + "Message",
                                                    "getMessage___" + a.kind + "Message"};
    }
    // The loop reads these members through the base pointer for all eight kinds, and one shared
    // bridge class serves them. They are entered once, under the base's name.
    reached["AcknowledgmentBridge"] = {"getAcknowledgmentId___String",
                                       "getAcknowledgmentType___String",
                                       "getCargo___JSONObject",
                                       "getCreationDate___Date",
                                       "getExpiryDate___Date",
                                       "isInOutbox___boolean",
                                       "getType___String"};
    // getMessage has to lead back to the message that was handed in. For the activity, "x" is the
    // default text, so seeing "Ada joined" shows that the real message was reached.
    EXPECT_EQ(ChatAcknowledgment(Ack(nullptr), chat).getMessage()->getMessageId(), "c1");
    EXPECT_EQ(CommunityActivityAcknowledgment(Ack(nullptr), activity).getMessage()->getText("x"), "Ada joined");

    // The 32 classes are the message base and its 8 kinds, 4 sources, 5 targets, 4 address
    // interfaces, the channel, and the acknowledgment base with its 8 kinds.
    ExpectEveryMethodReached(reached, 32);
}

// A constructor has no return value in which to report a refusal, so it has to throw. The
// exception must be the SDK's own class for the reason, which is what a game would catch.
TEST_F(MessagingTest, AcknowledgmentsTheNativeSideRefusesAreThrownFromTheConstructor) {
    auto chat = Stored<ChatMessage>("c1");
    auto old = Stored<ChatMessage>("old");
    auto status = Stored<StatusMessage>("s1");
    auto friendRequest = Stored<FriendRequestMessage>("fr1");
    ASSERT_TRUE(chat && old && status && friendRequest);
    EXPECT_THROW(ChatAcknowledgment(Ack(nullptr), nullptr), MessageParamNullException);
    // Message "old" expired at 946684800000 milliseconds, long before any run of the test. It can
    // still be read from the store but no longer be acknowledged.
    EXPECT_THROW(ChatAcknowledgment(Ack(nullptr), old), MessageInvalidException);         // expired
    EXPECT_THROW(StatusAcknowledgment(Ack(nullptr), status), MessageParamNullException);  // needs a type
    // The type has to suit the kind: a friend request does not take "read", and a chat message
    // does not take "decline". A type that suits another kind is refused in the same way as an
    // unknown one would be hard to tell apart, so both pairs are tried.
    EXPECT_THROW(FriendRequestAcknowledgment(Ack("read"), friendRequest), MessageInvalidException);
    EXPECT_THROW(ChatAcknowledgment(Ack("decline"), chat), MessageInvalidException);
    // Refused acknowledgments are not failed calls.
    EXPECT_EQ(log.Count("JNI bridge call failed"), 0u);
}

// A message id the Java side does not have, or one of another kind of object, is a failure of the
// constructor too (a Java one, not an SDK exception), never an acknowledgment with id 0.
TEST_F(MessagingTest, AnAcknowledgmentOfAMessageJavaDoesNotHaveIsThrownFromTheConstructor) {
    // Serves as the object of the wrong kind below. It is a real message with a valid id, but not
    // a chat message.
    auto status = Stored<StatusMessage>("s1");
    ASSERT_TRUE(status);
    // The first id belongs to no object at all, the second to an existing object of another class.
    // The Java side reports them with different texts, and both have to reach the native
    // exception.
    const std::pair<bridge::ObjectId, const char*> cases[] = {
        {bridge::ObjectId(987654321), "no native object with id 987654321"},
        {bridge::ObjectId(status->GetObjectId()), "expected a vantor.android.messaging.ChatMessage"},
    };
    for (const auto& [id, message] : cases) {
        SCOPED_TRACE(message);
        // Written out instead of using EXPECT_THROW, because the exact class and the message text
        // are looked at as well.
        try {
            // The handle is made from the bare id, and the acknowledgment's constructor then has
            // to look that id up on the Java side.
            ChatAcknowledgment ack(Ack(nullptr), std::make_shared<ChatMessage>(id));
            // Reached when nothing was thrown. The id is reported because an acknowledgment with
            // id 0 would be the most misleading outcome.
            ADD_FAILURE() << "made an acknowledgment with id " << ack.GetObjectId();
        } catch (const VantorException& e) {
            // The catch clause would also accept the SDK's derived exceptions. Comparing the type
            // ids insists on the base class itself, which is how a plain Java failure is told from
            // a refusal.
            EXPECT_EQ(typeid(e), typeid(VantorException));
            EXPECT_NE(e.Message().find(message), std::string::npos) << e.Message();
        }
    }
}

// A mistake in a test's configuration should be found by its path and not by strange results
// later. Each row breaks one thing and expects the reason to name exactly that place.
TEST_F(MessagingTest, AMessagingSectionWithAFaultIsRefusedNamingTheField) {
    struct Case {
        const char* config;
        const char* names;
    };
    // Paths count list elements from zero, so the second of two equal channel ids is blamed as
    // channels[1]. A community can be a message's target, as in kSeed, but it is refused as a
    // source, and the fault then lies in source.type and not in the id.
    const Case cases[] = {
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "letter", "source": {"type": "System", "id": "s"},
             "target": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].kind"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "Channel", "id": "nope"},
             "target": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].source.id: no channel nope"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "Community", "id": "c"},
             "target": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].source.type"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].target: missing"},
        {R"({"messaging": {"channels": [{"channelId": "a"}, {"channelId": "a"}]}})", "messaging.channels[1].channelId"},
        {R"({"messaging": {"inbox": []}})", "messaging.inbox: unknown field"},
    };
    // The rows need no clean store between them, as each is expected to be refused. Part of the
    // reason is enough, which leaves the rest of its wording free to change.
    for (const auto& c : cases) {
        std::string why = Load(c.config);
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}


// What the global send and receive callbacks were given, a line a call: its name, then the ids of
// the messages ("(outbox)" for one still in the outbox), the acknowledgment types, the context's
// "k" and the failure's managed name.
struct Inbox {
    // Tests compare this list as a whole, so it also shows the order of the calls and any call
    // that should not have come.
    std::vector<std::string> events;
    // Messages stay here when a test clears `events`. Last looks at the end of this list, so it
    // can still return a message from an earlier step.
    std::vector<std::shared_ptr<Message>> messages;
    bool offMain = false;

    // For a context or an exception these plain overloads are chosen over the template below. If
    // either is null nothing is added to the line, so a normal event stays short: "received id"
    // has neither.
    void Take(std::string& line, const std::shared_ptr<CallbackContext>& c) {
        if (c) line += " ctx:" + c->get("k").value_or("");
    }
    void Take(std::string& line, const std::shared_ptr<VantorException>& e) {
        if (e) line += " error:" + std::string(e->GetManagedTypeName());
    }
    template <typename T>
    void Take(std::string& line, const std::shared_ptr<T>& p) {
        // A null message or acknowledgment is written out, unlike a null context or exception. A
        // refused send therefore shows as "sent null null", which tells it from a callback that
        // was never called.
        if (!p) {
            line += " null";
        } else if constexpr (std::is_base_of_v<Message, T>) {
            // The branch is picked when the code is compiled, because acknowledgments have no
            // getMessageId. The suffix records the outbox state at the moment of the call, which
            // may change later on the same message.
            line += " " + p->getMessageId() + (p->isInOutbox() ? "(outbox)" : "");
            messages.push_back(p);
        } else if constexpr (std::is_base_of_v<Acknowledgment, T>) {
            line += " " + p->getAcknowledgmentType();
        }
    }
};

class MessagingSendTest : public MessagingTest {
protected:
    // A global callback noting its calls in `inbox` as `what`; held weakly, as the center keeps it.
    template <typename Delegates>
    std::shared_ptr<Delegates> Note(const std::string& what) {
        // One generic lambda fits the signature of every callback class it is used with, because
        // it takes any arguments and lets Inbox choose how to write each. The main thread's id is
        // copied in, so the lambda does not need the fixture.
        return std::make_shared<Delegates>(
            [weak = std::weak_ptr<Inbox>(inbox), what, main = mainThread](const auto&... args) {
                auto in = weak.lock();
                // A callback may still be on its way when the test and its inbox are gone. It is
                // then ignored instead of writing to a dead object.
                if (!in) return;
                // Or-ed in, so that a single call on another thread is remembered even when later
                // calls come on the main thread.
                in->offMain |= std::this_thread::get_id() != main;
                // The arguments are then appended from left to right, in the order the callback
                // received them. A chat send gives "sent", two message ids and the context, for
                // instance "sent m m ctx:v".
                std::string line = what;
                (in->Take(line, args), ...);
                in->events.push_back(line);
            });
    }
    static std::shared_ptr<CallbackContext> Context() {
        auto context = std::make_shared<CallbackContext>();
        context->put("k", "v");
        return context;
    }
    template <typename T>
    std::shared_ptr<T> Last() {
        // Looks at the newest message alone and does not search further back. If that message is
        // of another kind the cast gives null, which the custom request test uses to see that no
        // response came.
        return inbox->messages.empty() ? nullptr : std::dynamic_pointer_cast<T>(inbox->messages.back());
    }
    // Gets the member from a message's source. This needs kSeed, where c1 comes from Bob; in
    // kFindSeed the message with that id comes from Cy.
    std::shared_ptr<Member> Bob() {
        return std::dynamic_pointer_cast<MemberSource>(Stored<ChatMessage>("c1")->getSource())->getMember();
    }
    // Needs kSeed as well, since kFindSeed has no message s1. The find tests ask the service for
    // its channels instead.
    std::shared_ptr<Channel> News() {
        return std::dynamic_pointer_cast<ChannelSource>(Stored<StatusMessage>("s1")->getSource())->getChannel();
    }

    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
};

// A date keeps every tick through the Java side, where dates count milliseconds: a message's expiry
// and a query's dates come back with the 2,345 ticks below their millisecond. Dates the service makes
// itself (a creation date) are whole milliseconds.
TEST_F(MessagingSendTest, ADateKeepsEveryTickThroughTheJavaSide) {
    // The three values are an ordinary remainder, the largest one before the next full
    // millisecond, and the smallest. Rounding up would show with 9999 and plain cutting off with
    // 1.
    for (const int64_t below : {int64_t{2345}, int64_t{9999}, int64_t{1}}) {
        SCOPED_TRACE(below);
        const DateTime expiry{At(4102444800000).ticks + below};
        // Before 1970 the remainder has to be split off downwards. With 2345 this date is
        // 10,002,345 ticks before the epoch: that is -1001 milliseconds plus 7655 ticks, whereas
        // cutting towards zero would give -1000 and a negative remainder.
        const DateTime early{At(-1000).ticks - below};  // before 1970 too
        auto sent = ChatMessages::send(std::make_shared<MemberTarget>(Bob()), "hi")->setExpiry(expiry)->execute();
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->getExpiryDate().ticks, expiry.ticks);
        // The service's own dates have no ticks below the millisecond. A remainder here would mean
        // that ticks from another date had leaked into this one.
        EXPECT_EQ((sent->getCreationDate().ticks - kEpochTicks) % 10000, 0);
        auto find = Messages::find()->setStartDate(early)->setEndDate(expiry);
        // Reads the dates back from the command without running it, so this covers the way into
        // Java and out again apart from any search.
        EXPECT_EQ(find->getStartDate().ticks, early.ticks);
        EXPECT_EQ(find->getEndDate().ticks, expiry.ticks);
    }
    // The three sends leave callbacks behind. They are run now and not during the fixture's end.
    Settle();
}

// Builds a row for each send and acknowledgment command, runs them all, and adds the classes that
// make the commands. The commands are really executed, so the service has to accept what each
// check leaves set.
TEST_F(MessagingSendTest, EverySendKeyReachesItsBridgeMethodWithItsEncodings) {
    // These are targets, not the member and the channel themselves. They are made once and used by
    // several commands.
    auto bob = std::make_shared<MemberTarget>(Bob());
    auto news = std::make_shared<ChannelTarget>(News());
    JsonObject body;
    body.Set("b", JsonValue(1));
    JsonObject cargo;
    cargo.Set("c", JsonValue(2));
    const auto expiry = At(4102444800000);  // 2100

    // The four members every send and acknowledgment command has, on the command `make` gives;
    // `more` checks the rest and names their keys.
    std::vector<KeyCase> cases;
    // `name` yields the bridge class and the keys of the setters, and `result` is the class that
    // execute returns. For SendChatMessageCommand and ChatMessage this gives execute___ChatMessage
    // as a key and "Vantor.Messaging.ChatMessage" as the expected managed name.
    auto command = [&](std::string name, std::string result, auto make, std::vector<std::string> more, auto check) {
        std::vector<std::string> keys = {"setCallbackContext___" + name + "_CallbackContext",
                                         "getCallbackContext___CallbackContext", "validate___void",
                                         "execute___" + result};
        keys.insert(keys.end(), more.begin(), more.end());
        // The row keeps its own copies of the two functions and the result name, because the
        // parameters are gone when it runs. The locals those functions refer to live until the end
        // of the test.
        cases.push_back({name + "Bridge", keys, [make, check, result] {
                             // A command is made when its row runs, not when the table is built,
                             // so a failure falls under that row's trace and its count of failed
                             // calls.
                             auto cmd = make();
                             ASSERT_TRUE(cmd);
                             EXPECT_EQ(cmd->setCallbackContext(Context())->GetObjectId(), cmd->GetObjectId());
                             EXPECT_EQ(cmd->getCallbackContext()->get("k"), "v");
                             // Runs before validate and execute on purpose. Whatever the check
                             // sets last is what gets sent, so its final values have to be ones
                             // the service accepts.
                             check(cmd);
                             EXPECT_NO_THROW(cmd->validate());
                             auto done = cmd->execute();
                             ASSERT_TRUE(done);
                             // The answer is declared with a static type already, so the managed
                             // name is what shows that Java made an object of the right kind.
                             EXPECT_EQ(done->GetManagedTypeName(), "Vantor.Messaging." + result);
                         }});
    };
    // Two setters share the name and differ in their parameter, a date or a number, but there is
    // one getter and it gives the number. Each has its own key.
    auto expiring = [&](std::string name) {
        return std::vector<std::string>{"setExpiry___" + name + "_Date", "setExpiry___" + name + "_long",
                                        "getExpiry___long"};
    };
    auto texts = [&](std::string name) {
        auto keys = expiring(name);
        keys.insert(keys.end(), {"getText___String", "setCargo___" + name + "_JSONObject", "getCargo___JSONObject"});
        return keys;
    };
    auto bodies = [&](std::string name) {
        auto keys = expiring(name);
        keys.push_back("getBody___JSONObject");
        return keys;
    };
    // Both expiry forms send a 64-bit number: milliseconds since 1970, as the service reads them.
    auto textChecks = [&](auto cmd) {
        EXPECT_EQ(cmd->getText(), "hi");
        EXPECT_EQ(cmd->setCargo(cargo)->getCargo().Find("c")->AsInt(), 2);
        // The explicit int64_t picks the overload that takes milliseconds. The value does not fit
        // in 32 bits, so a number cut short on the way would come back different.
        EXPECT_EQ(cmd->setExpiry(int64_t{4102444800000})->getExpiry(), 4102444800000);
        // The date form has to arrive as the same number: At adds the epoch and the bridge takes
        // it away again, which ends at 4102444800000.
        EXPECT_EQ(cmd->setExpiry(expiry)->getExpiry(), 4102444800000);
    };
    auto bodyChecks = [&](auto cmd) {
        EXPECT_EQ(cmd->getBody().Find("b")->AsInt(), 1);
        EXPECT_EQ(cmd->setExpiry(expiry)->getExpiry(), 4102444800000);
        // The last value set is 0, and the command is then validated and executed with it. So 0
        // means no expiry and not a date in 1970; in the refusal test an expiry of 1000 is turned
        // down.
        EXPECT_EQ(cmd->setExpiry(int64_t{0})->getExpiry(), 0);
    };
    command(
        "SendAlertMessageCommand", "AlertMessage", [&] { return AlertMessages::send(bob, "hi"); },
        texts("SendAlertMessageCommand"), textChecks);
    command(
        "SendChatMessageCommand", "ChatMessage", [&] { return ChatMessages::send(news, "hi"); },
        texts("SendChatMessageCommand"), textChecks);
    command(
        "SendStatusMessageCommand", "StatusMessage", [&] { return StatusMessages::send(bob, "hi"); },
        texts("SendStatusMessageCommand"), textChecks);
    command(
        "SendCustomMessageCommand", "CustomMessage", [&] { return CustomMessages::send(bob, body); },
        bodies("SendCustomMessageCommand"), bodyChecks);
    // This command has three more methods than the other body commands: they set, add to and read
    // the acknowledgment types that bring an automatic response.
    auto autoKeys = bodies("SendCustomRequestMessageCommand");
    autoKeys.insert(autoKeys.end(),
                    {"setAutoGenerateResponseMessageForAcknowledgmentTypes___SendCustomRequestMessageCommand_String",
                     "addAutoGenerateResponseMessageForAcknowledgmentType___SendCustomRequestMessageCommand_String",
                     "getAutoGenerateResponseMessageForAcknowledgmentTypes___ArrayList"});
    command(
        "SendCustomRequestMessageCommand", "CustomRequestMessage", [&] { return CustomRequestMessages::send(bob, body); },
        autoKeys,
        [&](auto cmd) {
            bodyChecks(cmd);
            // Setting replaces the list and adding appends to it, so the order given is kept and
            // "accept" comes last.
            cmd->setAutoGenerateResponseMessageForAcknowledgmentTypes({"read", "decline"});
            EXPECT_EQ(cmd->addAutoGenerateResponseMessageForAcknowledgmentType("accept")
                          ->getAutoGenerateResponseMessageForAcknowledgmentTypes(),
                      (std::vector<std::string>{"read", "decline", "accept"}));
        });
    command(
        "SendCustomResponseMessageCommand", "CustomResponseMessage",
        [&] { return CustomResponseMessages::send(bob, body); }, bodies("SendCustomResponseMessageCommand"), bodyChecks);
    command(
        "SendFriendRequestCommand", "FriendRequestMessage", [&] { return FriendRequestMessages::send(bob); },
        expiring("SendFriendRequestCommand"),
        [&](auto cmd) { EXPECT_EQ(cmd->setExpiry(expiry)->getExpiry(), 4102444800000); });
    // Acknowledgment commands, on fresh copies of the stored messages.
    auto cargoKeys = [](std::string name, bool readable) {
        std::vector<std::string> keys = {"setCargo___" + name + "_JSONObject"};
        if (readable) keys.push_back("getCargo___JSONObject");
        return keys;
    };
    auto readBack = [&](auto cmd) { EXPECT_EQ(cmd->setCargo(cargo)->getCargo().Find("c")->AsInt(), 2); };
    auto setOnly = [&](auto cmd) { EXPECT_TRUE(cmd->setCargo(cargo)); };
    auto nothing = [](auto) {};
    // Each row acknowledges a different message of the seed. That matters because a message can be
    // acknowledged once, and a second row on the same one would be refused.
    command(
        "SendAlertAcknowledgmentCommand", "AlertAcknowledgment",
        [&] { return Stored<AlertMessage>("a1")->sendAcknowledgment(); },
        cargoKeys("SendAlertAcknowledgmentCommand", true), readBack);
    command(
        "SendChatAcknowledgmentCommand", "ChatAcknowledgment",
        [&] { return Stored<ChatMessage>("c1")->sendAcknowledgment(); }, cargoKeys("SendChatAcknowledgmentCommand", true),
        readBack);
    command(
        "SendStatusAcknowledgmentCommand", "StatusAcknowledgment",
        [&] { return Stored<StatusMessage>("s1")->sendAcknowledgment("accept"); },
        cargoKeys("SendStatusAcknowledgmentCommand", true), readBack);
    command(
        "SendCustomAcknowledgmentCommand", "CustomAcknowledgment",
        [&] { return Stored<CustomMessage>("cu1")->sendAcknowledgment("decline"); },
        cargoKeys("SendCustomAcknowledgmentCommand", false), setOnly);
    command(
        "SendCustomRequestAcknowledgmentCommand", "CustomRequestAcknowledgment",
        [&] { return Stored<CustomRequestMessage>("cr1")->sendAcknowledgment("read"); },
        cargoKeys("SendCustomRequestAcknowledgmentCommand", false), setOnly);
    command(
        "SendCustomResponseAcknowledgmentCommand", "CustomResponseAcknowledgment",
        [&] { return Stored<CustomResponseMessage>("cp1")->sendAcknowledgment("read"); },
        cargoKeys("SendCustomResponseAcknowledgmentCommand", false), setOnly);
    // This command takes no cargo, so the four common members are all it has, and there is nothing
    // more to check.
    command(
        "SendFriendRequestAcknowledgmentCommand", "FriendRequestAcknowledgment",
        [&] { return Stored<FriendRequestMessage>("fr1")->sendAcknowledgment("accept"); }, {}, nothing);
    command(
        "SendCommunityActivityAcknowledgmentCommand", "CommunityActivityAcknowledgment",
        [&] { return Stored<CommunityActivityMessage>("ca1")->sendAcknowledgment(); }, {}, nothing);
    // The community activity class is not in this list, since it offers no send; the find test
    // enters it. Friend requests follow below, because their names do not fit the pattern.
    for (const char* container : {"Alert", "Chat", "Status", "Custom", "CustomRequest", "CustomResponse"}) {
        std::string kind = container;
        // True when the name begins with "Custom", which covers all three custom kinds. They send
        // a JSON body where the others send a text, so Chat ends in SendableAddress_String and
        // CustomRequest in SendableAddress_JSONObject.
        bool isBody = kind.rfind("Custom", 0) == 0;
        cases.push_back({kind + "MessagesBridge",
                         {"send___Send" + kind + "MessageCommand_SendableAddress_" + (isBody ? "JSONObject" : "String"),
                          "find___Find" + kind + "MessagesCommand"},
                         [] {}});  // send is called by the command cases above, find by the find test
    }
    // Written by hand: the command is called SendFriendRequestCommand, without "Message", and send
    // takes a target alone.
    cases.push_back({"FriendRequestMessagesBridge",
                     {"send___SendFriendRequestCommand_SendableAddress", "find___FindFriendRequestMessagesCommand"},
                     [] {}});

    std::map<std::string, std::set<std::string>> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bridge);
        size_t failed = log.Count("JNI bridge call failed");
        c.call();
        EXPECT_EQ(log.Count("JNI bridge call failed"), failed);
        reached[c.bridge].insert(c.keys.begin(), c.keys.end());
    }
    Settle();
    // The 22 classes are 7 send commands, 8 acknowledgment commands and the 7 classes that make
    // and find messages.
    ExpectEveryMethodReached(reached, 22);
}

// Follows one message through its whole life: sent, received, acknowledged, and the acknowledgment
// received. The callbacks are global ones, so they have to be added before the first send.
TEST_F(MessagingSendTest, TwoMembersChatAndOneAcknowledgesWithRead) {
    Callbacks::add({Note<ISendChatMessageCallbackDelegates>("sent"),
                    Note<IReceiveChatMessageCallbackDelegates>("received"),
                    Note<ISendChatAcknowledgmentCallbackDelegates>("acknowledged"),
                    Note<IReceiveChatAcknowledgmentCallbackDelegates>("answered")});
    // Ada (current) writes to Bob; the emulator is every member's installation, so Bob's receive
    // callback is called here.
    JsonObject cargo;
    cargo.Set("mood", JsonValue("happy"));
    auto sent = ChatMessages::send(std::make_shared<MemberTarget>(Bob()), "hello Bob")
                    ->setCargo(cargo)
                    ->setCallbackContext(Context())
                    ->execute();
    ASSERT_TRUE(sent);
    const std::string id = sent->getMessageId();
    // The send returns at once with its message, but the callbacks wait to be run. Before this
    // call the inbox would still be empty.
    Settle();
    EXPECT_FALSE(inbox->offMain);
    // The send callback gets two messages, and here both have the same id; after them comes the
    // sender's context. The receive callback gets just the message, as the context does not travel
    // with it. Neither line says "(outbox)", so the message had left the outbox by then.
    ASSERT_EQ(inbox->events, (std::vector<std::string>{"sent " + id + " " + id + " ctx:v", "received " + id}));
    // The received message was noted last, so this is Bob's view of it and not the object that
    // execute returned.
    auto got = Last<ChatMessage>();
    ASSERT_TRUE(got);
    // `sent` was made before the delivery. Its answer has changed since then, so the state is read
    // when asked and not kept from the moment of sending.
    EXPECT_FALSE(sent->isInOutbox());  // delivered
    EXPECT_EQ(got->getText(), "hello Bob");
    EXPECT_EQ(got->getCargo().Find("mood")->AsString(), "happy");
    EXPECT_EQ(std::dynamic_pointer_cast<MemberSource>(got->getSource())->getMember()->getMemberId(), "ada");
    EXPECT_EQ(std::dynamic_pointer_cast<MemberTarget>(got->getTarget())->getMember()->getMemberId(), "bob");
    EXPECT_EQ(got->getType(), "chat");

    // Bob reads it: the acknowledgment reaches Ada, the sender.
    inbox->events.clear();
    auto ack = got->sendAcknowledgment()->setCallbackContext(Context())->execute();
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->getAcknowledgmentType(), Acknowledgment::AcknowledgmentType::Read);
    Settle();
    // As with the message, the send callback gets the acknowledgment twice together with its
    // context, and the receive callback gets it once without.
    EXPECT_EQ(inbox->events, (std::vector<std::string>{"acknowledged read read ctx:v", "answered read"}));
    // The sender's own object now knows the acknowledgment, though Bob acknowledged through
    // another handle of the same message.
    EXPECT_EQ(sent->getAcknowledgment()->getAcknowledgmentId(), ack->getAcknowledgmentId());
    EXPECT_EQ(ack->getMessage()->getMessageId(), id);
    EXPECT_FALSE(ack->isInOutbox());
    // Once is enough.
    EXPECT_THROW(got->sendAcknowledgment()->validate(), MessageResendException);
}

// A custom request may name acknowledgment types for which the service answers on the receiver's
// behalf. The test asks twice with the same setting and changes just the receiver's answer.
TEST_F(MessagingSendTest, ACustomRequestIsAnsweredAutomaticallyForTheTypesItNames) {
    Callbacks::add({Note<IReceiveCustomRequestMessageCallbackDelegates>("request"),
                    Note<IReceiveCustomResponseMessageCallbackDelegates>("response")});
    JsonObject body;
    body.Set("want", JsonValue("ball"));
    // Sends a request, answers it as Bob, and returns the response if one came. It is a lambda
    // with a return value, so it cannot use ASSERT and has to check for null itself.
    auto ask = [&](const char* answer) {
        inbox->events.clear();
        CustomRequestMessages::send(std::make_shared<MemberTarget>(Bob()), body)
            ->addAutoGenerateResponseMessageForAcknowledgmentType("accept")
            ->execute();
        Settle();
        // Read before the acknowledgment is sent: at this point the request is the newest message
        // in the inbox.
        auto request = Last<CustomRequestMessage>();
        EXPECT_TRUE(request);
        // An empty pointer of the exact type, so that all returns of the lambda agree on one type.
        if (!request) return std::shared_ptr<CustomResponseMessage>();
        JsonObject cargo;
        cargo.Set("ok", JsonValue(true));
        EXPECT_TRUE(request->sendAcknowledgment(answer)->setCargo(cargo)->execute());
        Settle();
        // If a response came it is now the newest message. If not, the request still is, and the
        // cast to a response gives null.
        return Last<CustomResponseMessage>();
    };
    auto response = ask("accept");
    ASSERT_EQ(inbox->events.size(), 2u);
    // The service makes the response's id, so just the beginning of the line can be compared.
    EXPECT_EQ(inbox->events[1].rfind("response ", 0), 0u);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->getRequestAcknowledgmentType(), "accept");
    EXPECT_TRUE(response->getBody().Find("ok")->AsBool());  // the acknowledgment's cargo
    // The addresses are turned round against the request: Ada asked Bob, so the response comes
    // from Bob and goes to Ada.
    EXPECT_EQ(std::dynamic_pointer_cast<MemberSource>(response->getSource())->getMember()->getMemberId(), "bob");
    EXPECT_EQ(std::dynamic_pointer_cast<MemberTarget>(response->getTarget())->getMember()->getMemberId(), "ada");
    // A type the request does not name brings no response.
    EXPECT_EQ(ask("decline"), nullptr);
    // The one event is the request itself. The events were cleared inside `ask`, so the first
    // round does not count.
    EXPECT_EQ(inbox->events.size(), 1u);
}

// Incoming messages arrive as texts from outside native code. One that cannot be read must not
// reach the game's callback, and must not stop the messages that come after it.
TEST_F(MessagingSendTest, AnIncomingMessageThatCannotBeReadIsLoggedAndDropped) {
    Callbacks::add({Note<IReceiveChatMessageCallbackDelegates>("received")});
    // The service calls the receive proxy with these texts, on its own thread.
    auto deliver = [&](std::optional<std::string> message) {
        JsonArray args;
        args.push_back(message ? JsonValue(*message) : JsonValue());
        EXPECT_EQ(CallBridge<std::string>("vantor.emulator.MessageService", "deliver", std::string("ReceiveChatMessage"),
                                          minijson::Json::Serialize(JsonValue(args))),
                  "");
        Settle();
    };
    // Asked for as a string, the message arrives as the raw text the bridge would otherwise
    // decode. It is a faultless alert and is used below as a message of the wrong kind.
    const std::string alert = CallBridge<std::string>("vantor.emulator.MessageService", "messageJson", std::string("a1"));
    struct Case {
        std::optional<std::string> message;
        const char* why;
    };
    // There are two outcomes. Broken text, a wrong shape, a missing id and another kind's message
    // cannot be read. A class name that is not known counts as no message at all, just as "null"
    // and a Java null do.
    const Case cases[] = {
        {R"({"value0": {"id": 5, "class": "vantor.android.messaging.ChatMessage")", "cannot be read"},
        {R"({"value0" {"id" 5}})", "cannot be read (not readable JSON)"},  // the lenient reader's null
        {R"({oops})", "cannot be read (not readable JSON)"},
        {R"([1, 2])", "cannot be read"},
        {R"({"value0": {"class": "vantor.android.messaging.ChatMessage"}})", "cannot be read"},
        {alert, "cannot be read"},  // another kind's message
        {R"({"value0": {"id": 5, "class": "vantor.android.messaging.Letter"}})", "is missing (null)"},
        {"null", "is missing (null)"},
        {std::nullopt, "is missing (null)"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, since several rows expect the same text and the count has to be
        // exactly one.
        log.sink().Clear();
        deliver(c.message);
        EXPECT_EQ(log.Count("IReceiveChatMessageCallbackProxy.onReceiveChatMessage: call dropped, message " +
                            std::string(c.why)),
                  1u)
            << c.message.value_or("(Java null)");
        EXPECT_TRUE(inbox->events.empty()) << c.message.value_or("(Java null)");
        // Emptied even if the check above failed, so that one bad row does not make all the later
        // ones fail too.
        inbox->events.clear();
    }
    // What the service sends as it should still arrives.
    deliver(CallBridge<std::string>("vantor.emulator.MessageService", "messageJson", std::string("c1")));
    // Shows that the rejected texts did no lasting harm. The suffix appears because the seed puts
    // c1 in the outbox, and this delivery does not go through a send that would take it out.
    EXPECT_EQ(inbox->events, std::vector<std::string>{"received c1(outbox)"});
}

// The same refusal shows in two ways: validate throws it, while execute returns null and hands it
// to the send callback. The table covers the first way and the end of the test the second.
TEST_F(MessagingSendTest, ASendTheServiceRefusesThrowsFromValidateAndReachesTheSendCallback) {
    Callbacks::add(
        {Note<ISendChatMessageCallbackDelegates>("sent"), Note<IReceiveChatMessageCallbackDelegates>("received")});
    auto bob = std::make_shared<MemberTarget>(Bob());
    // Message z1 comes from a member that the service does not have. Its source still yields a
    // Member object, which makes a well-formed target for somebody unknown.
    auto zed = std::make_shared<MemberTarget>(
        std::dynamic_pointer_cast<MemberSource>(Stored<ChatMessage>("z1")->getSource())->getMember());
    JsonObject empty;
    struct Case {
        std::string what;
        std::function<void()> validate;
        std::string_view refusal;
    };
    // Each row breaks one rule on a command that is otherwise complete. The refusals are compared
    // by managed name, so that one table can hold different exception classes.
    const std::vector<Case> cases = {
        {"no target", [&] { ChatMessages::send(nullptr, "hi")->validate(); }, MessageParamNullException::kManagedName},
        {"empty text", [&] { ChatMessages::send(bob, "")->validate(); }, MessageBodyEmptyException::kManagedName},
        {"empty body", [&] { CustomMessages::send(bob, empty)->validate(); }, MessageBodyEmptyException::kManagedName},
        {"unknown member", [&] { ChatMessages::send(zed, "hi")->validate(); },
         MessageTargetIdNotFoundException::kManagedName},
        {"expired", [&] { ChatMessages::send(bob, "hi")->setExpiry(int64_t{1000})->validate(); },
         MessageInvalidException::kManagedName},
        {"friend request to a channel",
         [&] { FriendRequestMessages::send(std::make_shared<ChannelTarget>(News()))->validate(); },
         MessageTargetTypeNotFoundException::kManagedName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays empty when nothing is thrown. The comparison then fails and prints the refusal
        // that was expected.
        std::string thrown;
        try {
            c.validate();
        } catch (const VantorException& e) {
            thrown = std::string(e.GetManagedTypeName());
        }
        EXPECT_EQ(thrown, c.refusal);
    }
    // Executed anyway: no message, and the failure in the send callback; nothing is received.
    EXPECT_EQ(ChatMessages::send(zed, "hi")->setCallbackContext(Context())->execute(), nullptr);
    Settle();
    // One line is the whole expectation: the two places for the message are null, the context is
    // still handed over, and the failure follows. There is no "received" line, so nothing was
    // delivered.
    EXPECT_EQ(inbox->events, (std::vector<std::string>{"sent null null ctx:v error:" +
                                                       std::string(MessageTargetIdNotFoundException::kManagedName)}));
}


// Ada's inbox for finding: six chat messages from Bob a second apart, two from Cy between them, an
// alert from Bob, and one to Cy from Ada; "news" is a channel.
constexpr const char* kFindSeed = R"({
  "membership": {
    "members": [{"memberId": "ada", "profile": {"name": "Ada"}}, {"memberId": "bob", "profile": {"name": "Bob"}},
                {"memberId": "cy", "profile": {"name": "Cy"}}],
    "current": "ada"
  },
  "messaging": {
    "channels": [{"channelId": "news", "name": "News"}, {"channelId": "sport", "name": "Sport"}],
    "messages": [
      {"messageId": "b1", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 1000, "text": "1"},
      {"messageId": "c1", "kind": "chat", "source": {"type": "Member", "id": "cy"}, "target": {"type": "Member", "id": "ada"}, "created": 1500, "text": "c"},
      {"messageId": "b2", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 2000, "text": "2"},
      {"messageId": "a1", "kind": "chat", "source": {"type": "Member", "id": "ada"}, "target": {"type": "Member", "id": "bob"}, "created": 2500, "text": "a"},
      {"messageId": "b3", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 3000, "text": "3"},
      {"messageId": "al", "kind": "alert", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 3500, "text": "!"},
      {"messageId": "b4", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 4000, "text": "4"},
      {"messageId": "c2", "kind": "chat", "source": {"type": "Member", "id": "cy"}, "target": {"type": "Member", "id": "ada"}, "created": 4500, "text": "c"},
      {"messageId": "b5", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 5000, "text": "5"},
      {"messageId": "b6", "kind": "chat", "source": {"type": "Member", "id": "bob"}, "target": {"type": "Member", "id": "ada"}, "created": 6000, "text": "6"},
      {"messageId": "n1", "kind": "status", "source": {"type": "Channel", "id": "news"}, "target": {"type": "Channel", "id": "news"}, "created": 7000, "text": "n"}
    ]
  }
})";

// What a find callback delivered: the ids found, the context's "k", the failure.
struct Found {
    // Counts the calls so that a callback called twice is noticed. The other fields alone would
    // just hold the last values or a doubled list.
    int calls = 0;
    bool offMain = false;
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<Message>> messages;
    std::string context;
    std::shared_ptr<VantorException> error;

    template <typename T>
    void Take(const std::vector<std::shared_ptr<T>>& list) {
        for (auto& m : list) {
            if constexpr (std::is_base_of_v<Message, T>) {
                // A null element is written out as a text, so that it shows in the comparison and
                // does not shift the ids behind it.
                ids.push_back(m ? m->getMessageId() : "(null)");
                messages.push_back(m);
            } else {
                ids.push_back(m ? m->getChannelId() : "(null)");
            }
        }
    }
    void Take(const std::shared_ptr<CallbackContext>& c) { context = c ? c->get("k").value_or("") : ""; }
    void Take(const std::shared_ptr<VantorException>& e) { error = e; }
};

// Fixture for searching. It keeps the send fixture's inbox and helpers but works on kFindSeed.
class MessagingFindTest : public MessagingSendTest {
protected:
    void SetUp() override {
        // The base loads kSeed first, and the second Load then takes its place. Tests in this
        // class must therefore not count on messages such as s1 or fr1.
        MessagingSendTest::SetUp();
        ASSERT_EQ(Load(kFindSeed), "");
    }
    // Runs a command with an inline callback and the context {"k": "v"}: what arrived (once, on
    // the main thread, with the context).
    template <typename Delegates, typename Command>
    std::shared_ptr<Found> Run(const std::shared_ptr<Command>& command) {
        auto found = std::make_shared<Found>();
        EXPECT_TRUE(command);
        // The failure has been recorded already. An empty result is returned so that the calling
        // test can go on to its own checks.
        if (!command) return found;
        command->setCallback(
            std::make_shared<Delegates>([weak = std::weak_ptr<Found>(found), main = mainThread](const auto&... args) {
                // The command may outlive this function, so the callback does not keep the result
                // alive. A call that comes after Run has returned and its result is gone is
                // ignored.
                auto f = weak.lock();
                if (!f) return;
                ++f->calls;
                f->offMain |= std::this_thread::get_id() != main;
                (f->Take(args), ...);
            }));
        // Sets the callback and the context anew, so a command may be given to Run after a test
        // has tried out its setters.
        command->setCallbackContext(Context())->execute();
        // execute has no result of its own for these commands. What was found is there after the
        // callbacks have been run.
        Settle();
        EXPECT_EQ(found->calls, 1);
        EXPECT_FALSE(found->offMain);
        EXPECT_EQ(found->context, "v");
        return found;
    }
    // The first channel found ("news"); Run gives the channels' handles to its callback only.
    std::shared_ptr<Channel> FirstChannel() {
        std::shared_ptr<Channel> first;
        // The lambda refers to a local variable, which works because Settle runs the callback
        // before this function returns. The service lists "news" ahead of "sport", so the first
        // element is the one wanted; an empty list gives null.
        Channels::find()
            ->setCallback(std::make_shared<IFindChannelsCallbackDelegates>(
                [&](auto list, auto, auto) { first = list.empty() ? nullptr : list.at(0); }))
            ->execute();
        Settle();
        return first;
    }
    using Ids = std::vector<std::string>;
};

TEST_F(MessagingFindTest, EveryFindKeyReachesItsBridgeMethodWithItsEncodings) {
    std::map<std::string, std::set<std::string>> reached;
    // One sort and one group object are shared by all the find commands below.
    auto sort = std::make_shared<SortDescriptor>(SortDescriptor::Field::CreationDate, SortDescriptor::Order::Descending);
    auto group = std::make_shared<GroupDescriptor>(GroupDescriptor::Field::TargetType);
    EXPECT_EQ(sort->getField(), SortDescriptor::Field::CreationDate);
    EXPECT_EQ(sort->getOrder(), SortDescriptor::Order::Descending);
    EXPECT_EQ(group->getField(), GroupDescriptor::Field::TargetType);
    // For a nested type the key contains the outer class as well, joined by an underscore:
    // SortDescriptor_Field.
    reached["SortDescriptorBridge"] = {"SortDescriptor____SortDescriptor_Field_SortDescriptor_Order",
                                       "getField___SortDescriptor_Field", "getOrder___SortDescriptor_Order"};
    reached["GroupDescriptorBridge"] = {"GroupDescriptor____GroupDescriptor_Field", "getField___GroupDescriptor_Field"};

    // Every find command's setters and getters, and its callback with what it found.
    auto find = [&](auto tag, std::string name, std::string callback, auto make, Ids expect) {
        using Delegates = typename decltype(tag)::type;
        SCOPED_TRACE(name);
        auto cmd = make();
        ASSERT_TRUE(cmd);
        // Message n1 was created at exactly 7000. It is expected among the results, so the end
        // date is included.
        const auto start = At(1000), end = At(7000);
        // Setting gives {"x"} and adding appends the other four. Both return the command itself,
        // which is what makes the chain possible.
        auto same = cmd->setMessageIds({"x"})->addMessageIds({"b2", "n1", "al", "b3"});
        EXPECT_EQ(same->GetObjectId(), cmd->GetObjectId());
        EXPECT_EQ(cmd->getMessageIds(), (Ids{"x", "b2", "n1", "al", "b3"}));
        // Replaces the list and so removes "x" before the run. The four ids cover two chat
        // messages, an alert and a status message, which gives three of the special commands
        // something to find.
        cmd->setMessageIds({"b2", "n1", "al", "b3"});
        EXPECT_EQ(cmd->setStartDate(start)->getStartDate(), start);
        // Set twice, so that the second value has to win over the first.
        EXPECT_EQ(cmd->setEndDate(At(9000))->setEndDate(end)->getEndDate(), end);
        EXPECT_EQ(cmd->setSortBy(sort)->getSortBy()->getOrder(), SortDescriptor::Order::Descending);
        EXPECT_EQ(cmd->setGroupBy(group)->getGroupBy()->getField(), GroupDescriptor::Field::TargetType);
        EXPECT_EQ(cmd->setOffset(0)->getOffset(), 0);
        // Higher than the four messages that can match, so the limit is tried as a value without
        // cutting anything off.
        EXPECT_EQ(cmd->setLimit(5)->getLimit(), 5);
        cmd->setSourceTypes({AddressType::Channel})->addSourceTypes({AddressType::Member});
        EXPECT_EQ(cmd->getSourceTypes(), (std::vector<AddressType>{AddressType::Channel, AddressType::Member}));
        // Setting ids again for the same address type replaces them, so "cy" is gone. Adding ids
        // for channels leaves those of members alone. Without this the chat messages b2 and b3
        // from Bob would not be found.
        cmd->setSourceIds(AddressType::Member, {"cy"})
            ->setSourceIds(AddressType::Member, {"bob"})
            ->addSourceIds(AddressType::Channel, {"news"});
        EXPECT_EQ(cmd->getSourceIds(AddressType::Member), Ids{"bob"});  // held per address type
        EXPECT_EQ(cmd->getSourceIds(AddressType::Channel), Ids{"news"});
        cmd->setTargetTypes({AddressType::System})
            ->setTargetTypes({AddressType::Member})
            ->addTargetTypes({AddressType::Channel});
        EXPECT_EQ(cmd->getTargetTypes(), (std::vector<AddressType>{AddressType::Member, AddressType::Channel}));
        // Together with the sources this lets through messages to Ada and to the channel "news",
        // which is where all four chosen messages went.
        cmd->setTargetIds(AddressType::Member, {"ada"})->addTargetIds(AddressType::Channel, {"news"});
        EXPECT_EQ(cmd->getTargetIds(AddressType::Channel), Ids{"news"});
        EXPECT_EQ(cmd->getTargetIds(AddressType::Member), Ids{"ada"});
        auto f = Run<Delegates>(cmd);
        // A kind without a match is expected to give an empty list and no error, as for custom
        // messages.
        EXPECT_EQ(f->ids, expect);
        EXPECT_EQ(f->error, nullptr);
        EXPECT_EQ(cmd->getCallbackContext()->get("k"), "v");
        EXPECT_TRUE(cmd->getCallback());
        EXPECT_NO_THROW(cmd->validate());
        std::set<std::string> keys = {"setCallback___" + name + "_" + callback,
                                      "getCallback___" + callback,
                                      "setCallbackContext___" + name + "_CallbackContext",
                                      "getCallbackContext___CallbackContext",
                                      "validate___void",
                                      "execute___Void",
                                      "getMessageIds___String",
                                      "getStartDate___Date",
                                      "getEndDate___Date",
                                      "getSortBy___SortDescriptor",
                                      "getGroupBy___GroupDescriptor",
                                      "getOffset___int",
                                      "getLimit___int"};
        // The percent sign marks where the command's name goes. "setLimit_%_int" becomes
        // setLimit___FindChatMessagesCommand_int, because the replacement brings two of the three
        // underscores along.
        for (const char* setter :
             {"addMessageIds_%_String", "setMessageIds_%_String", "setStartDate_%_Date", "setEndDate_%_Date",
              "setSortBy_%_SortDescriptor", "setGroupBy_%_GroupDescriptor", "setOffset_%_int", "setLimit_%_int"}) {
            std::string key = setter;
            key.replace(key.find('%'), 1, "__" + name);
            keys.insert(key);
        }
        // The source and target methods have the same six forms, so their keys are built in one
        // place. The getter for ids takes the address type as a parameter, as ids are kept for
        // each type.
        for (std::string side : {"Source", "Target"}) {
            keys.insert(
                {"add" + side + "Types___" + name + "_AddressType", "set" + side + "Types___" + name + "_AddressType",
                 "get" + side + "Types___AddressType", "add" + side + "Ids___" + name + "_AddressType_String",
                 "set" + side + "Ids___" + name + "_AddressType_String", "get" + side + "Ids___String_AddressType"});
        }
        // Assigned at the end, so a command whose creation failed has no entry and the class count
        // reports it too.
        reached[name + "Bridge"] = keys;
    };
    // Grouped by target type: the member targets newest first, then the channel's (n1).
    find(
        Tag<IFindMessagesCallbackDelegates>{}, "FindMessagesCommand", "FindMessagesCallback",
        [] { return Messages::find(); }, Ids{"al", "b3", "b2", "n1"});
    find(
        Tag<IFindChatMessagesCallbackDelegates>{}, "FindChatMessagesCommand", "FindChatMessagesCallback",
        [] { return ChatMessages::find(); }, Ids{"b3", "b2"});
    find(
        Tag<IFindAlertMessagesCallbackDelegates>{}, "FindAlertMessagesCommand", "FindAlertMessagesCallback",
        [] { return AlertMessages::find(); }, Ids{"al"});
    find(
        Tag<IFindStatusMessagesCallbackDelegates>{}, "FindStatusMessagesCommand", "FindStatusMessagesCallback",
        [] { return StatusMessages::find(); }, Ids{"n1"});
    find(
        Tag<IFindCustomMessagesCallbackDelegates>{}, "FindCustomMessagesCommand", "FindCustomMessagesCallback",
        [] { return CustomMessages::find(); }, Ids{});
    find(
        Tag<IFindCustomRequestMessagesCallbackDelegates>{}, "FindCustomRequestMessagesCommand",
        "FindCustomRequestMessagesCallback", [] { return CustomRequestMessages::find(); }, Ids{});
    find(
        Tag<IFindCustomResponseMessagesCallbackDelegates>{}, "FindCustomResponseMessagesCommand",
        "FindCustomResponseMessagesCallback", [] { return CustomResponseMessages::find(); }, Ids{});
    find(
        Tag<IFindFriendRequestMessagesCallbackDelegates>{}, "FindFriendRequestMessagesCommand",
        "FindFriendRequestMessagesCallback", [] { return FriendRequestMessages::find(); }, Ids{});
    find(
        Tag<IFindCommunityActivityMessagesCallbackDelegates>{}, "FindCommunityActivityMessagesCommand",
        "FindCommunityActivityMessagesCallback", [] { return CommunityActivityMessages::find(); }, Ids{});
    // These two classes offer find alone and are missing from the send test's table. The find keys
    // of the other kinds are entered there, although the calls are made here.
    reached["MessagesBridge"] = {"find___FindMessagesCommand"};
    reached["CommunityActivityMessagesBridge"] = {"find___FindCommunityActivityMessagesCommand"};

    // The channel commands: the eight common members, and the channel they act on.
    auto channelCommand = [&](auto tag, std::string name, std::string callback, auto cmd) {
        using Delegates = typename decltype(tag)::type;
        // A callback object without a function. It is just set and read back; Run puts its own in
        // its place before the command is executed.
        auto cb = std::make_shared<Delegates>();
        EXPECT_EQ(cmd->setCallback(cb)->setInvokeAllCallbacks(true)->GetObjectId(), cmd->GetObjectId());
        EXPECT_TRUE(cmd->isInvokeAllCallbacks());
        // The very same native object has to come back, not a new wrapper round it.
        EXPECT_EQ(cmd->getCallback(), cb);
        EXPECT_NO_THROW(cmd->validate());
        auto f = Run<Delegates>(cmd);
        EXPECT_EQ(f->error, nullptr);
        // This assignment replaces the whole entry. Keys that one command has beyond these eight
        // must be inserted after the call, as is done for getChannel below.
        reached[name + "Bridge"] = {"setCallback___" + name + "_" + callback,
                                    "getCallback___" + callback,
                                    "setInvokeAllCallbacks___" + name + "_boolean",
                                    "isInvokeAllCallbacks___boolean",
                                    "setCallbackContext___" + name + "_CallbackContext",
                                    "getCallbackContext___CallbackContext",
                                    "validate___void",
                                    "execute___Void"};
        // The result is returned for the caller to look at. That is also why the lambda uses
        // EXPECT and no ASSERT, which would need a void return.
        return f;
    };
    auto channels = channelCommand(Tag<IFindChannelsCallbackDelegates>{}, "FindChannelsCommand", "FindChannelsCallback",
                                   Channels::find());
    EXPECT_EQ(channels->ids, (Ids{"news", "sport"}));
    reached["ChannelsBridge"] = {"find___FindChannelsCommand"};
    std::shared_ptr<Channel> news = FirstChannel();
    ASSERT_TRUE(news);
    // The command is kept in a variable so that its channel can be read before it is run.
    auto sub = news->subscribe();
    EXPECT_EQ(sub->getChannel()->getName(), "News");
    channelCommand(Tag<ISubscribeChannelCallbackDelegates>{}, "SubscribeChannelCommand", "SubscribeChannelCallback", sub);
    reached["SubscribeChannelCommandBridge"].insert("getChannel___Channel");
    auto unsub = news->unsubscribe();
    EXPECT_EQ(unsub->getChannel()->getName(), "News");
    channelCommand(Tag<IUnsubscribeChannelCallbackDelegates>{}, "UnsubscribeChannelCommand", "UnsubscribeChannelCallback",
                   unsub);
    reached["UnsubscribeChannelCommandBridge"].insert("getChannel___Channel");
    // The 17 classes are 2 descriptors, 9 find commands for messages, 3 channel commands, and the
    // classes Messages, CommunityActivityMessages and Channels.
    ExpectEveryMethodReached(reached, 17);
}

TEST_F(MessagingFindTest, OneMembersChatMessagesNewestFirstWithOffsetAndLimit) {
    // Finds Bob's chat messages, newest first. His alert "al" is left out because the command is
    // the one for chat messages, and Cy's messages are left out by the source id.
    auto newest = [&](int offset, int limit) {
        return Run<IFindChatMessagesCallbackDelegates>(
                   ChatMessages::find()
                       ->setSourceTypes({AddressType::Member})
                       ->addSourceIds(AddressType::Member, {"bob"})
                       ->setSortBy(std::make_shared<SortDescriptor>(SortDescriptor::Field::CreationDate,
                                                                    SortDescriptor::Order::Descending))
                       ->setOffset(offset)
                       ->setLimit(limit))
            ->ids;
    };
    // Newest first the list is b6, b5, b4, b3, b2, b1. Skipping one and taking three gives b5, b4
    // and b3.
    EXPECT_EQ(newest(1, 3), (Ids{"b5", "b4", "b3"}));
    EXPECT_EQ(newest(0, 0), (Ids{"b6", "b5", "b4", "b3", "b2", "b1"}));  // no limit: all
    EXPECT_EQ(newest(4, 10), (Ids{"b2", "b1"}));                         // the last page is short
    // An offset behind the last message is not an error. It gives an empty page.
    EXPECT_EQ(newest(9, 2), Ids{});
    // Ascending is the default; dates bound the creation date, both ends included.
    auto dated = Run<IFindMessagesCallbackDelegates>(Messages::find()->setStartDate(At(2000))->setEndDate(At(3500)));
    EXPECT_EQ(dated->ids, (Ids{"b2", "a1", "b3", "al"}));
    // Every kind in one list, each element of its own class.
    ASSERT_EQ(dated->messages.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ChatMessage>(dated->messages[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<AlertMessage>(dated->messages[3]));
    // A negative page is refused through the callback, with nothing found.
    auto refused = Run<IFindChatMessagesCallbackDelegates>(ChatMessages::find()->setLimit(-1));
    EXPECT_TRUE(refused->ids.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<InvalidArgumentException>(refused->error));
    // Asked directly, the command throws the same kind of refusal instead of using the callback.
    EXPECT_THROW(ChatMessages::find()->setOffset(-2)->validate(), InvalidArgumentException);
}

// Source filters for several address types widen the search, while the source and target sides
// narrow each other. The rows pin this down with the ids that remain.
TEST_F(MessagingFindTest, AddressFiltersCombineAndAWrongAddressTypeOrUnknownChannelIsRefused) {
    struct Case {
        const char* what;
        std::shared_ptr<FindMessagesCommand> find;
        Ids ids;
    };
    // Ids alone are enough to filter by, without naming the types first. In the second row Channel
    // is named without ids beside a member with ids, and n1 is not found. The unknown id in the
    // last row is passed over without an error.
    const Case cases[] = {
        {"ids of two types: a source of either",
         Messages::find()->addSourceIds(AddressType::Member, {"cy"})->addSourceIds(AddressType::Channel, {"news"}),
         Ids{"c1", "c2", "n1"}},
        {"a type without ids, beside one with ids, selects nothing of its own",
         Messages::find()
             ->setSourceTypes({AddressType::Member, AddressType::Channel})
             ->addSourceIds(AddressType::Member, {"cy"}),
         Ids{"c1", "c2"}},
        {"target types", Messages::find()->setTargetTypes({AddressType::Channel}), Ids{"n1"}},
        {"source and target together",
         Messages::find()->addSourceIds(AddressType::Member, {"ada"})->addTargetIds(AddressType::Member, {"bob"}),
         Ids{"a1"}},
        {"message ids", Messages::find()->setMessageIds({"b6", "n1", "nope"}), Ids{"b6", "n1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Run<IFindMessagesCallbackDelegates>(c.find)->ids, c.ids) << c.what;

    // The number is sent as it is, without a check on the way. It has to come back as an argument
    // error through the callback, and not as a search that found nothing.
    auto outside = Run<IFindMessagesCallbackDelegates>(Messages::find()->setSourceTypes({static_cast<AddressType>(7)}));
    EXPECT_TRUE(outside->ids.empty());
    EXPECT_TRUE(std::dynamic_pointer_cast<InvalidArgumentException>(outside->error));

    // A channel the service no longer has (a new configuration was loaded) cannot be subscribed.
    auto news = FirstChannel();
    ASSERT_TRUE(news);
    // Replaces the configuration with one that has just the channel "sport". The handle for "news"
    // now stands for a channel the service does not have.
    ASSERT_EQ(Load(R"({"messaging": {"channels": [{"channelId": "sport", "name": "Sport"}]}})"), "");
    EXPECT_TRUE(std::dynamic_pointer_cast<MessageTargetIdNotFoundException>(
        Run<ISubscribeChannelCallbackDelegates>(news->subscribe())->error));
    EXPECT_THROW(news->subscribe()->validate(), MessageTargetIdNotFoundException);
}

TEST_F(MessagingFindTest, GroupingKeepsAConversationTogetherInTheOrderOfItsFirstMessage) {
    // No sort order is set, so the messages of a group come oldest first.
    auto grouped = [&](GroupDescriptor::Field field) {
        return Run<IFindMessagesCallbackDelegates>(Messages::find()->setGroupBy(std::make_shared<GroupDescriptor>(field)))
            ->ids;
    };
    // Ada and Bob both ways round are one conversation; Cy's comes second, the channel's last.
    EXPECT_EQ(grouped(GroupDescriptor::Field::Conversation),
              (Ids{"b1", "b2", "a1", "b3", "al", "b4", "b5", "b6", "c1", "c2", "n1"}));
    // By source type: members (2) before channels (4).
    EXPECT_EQ(grouped(GroupDescriptor::Field::SourceType).back(), "n1");
}

// Posts the same kind of message before, during and after a subscription. The sender is notified
// each time, so the presence of "received" is the one thing that changes.
TEST_F(MessagingFindTest, ASubscribedChannelsMessagesAreReceivedUntilItIsUnsubscribed) {
    Callbacks::add(
        {Note<ISendStatusMessageCallbackDelegates>("sent"), Note<IReceiveStatusMessageCallbackDelegates>("received")});
    std::shared_ptr<Channel> news = FirstChannel();
    ASSERT_TRUE(news);
    // Returns the first word of each event, so "sent m m" counts as "sent". The ids are new with
    // every post and would make the comparison useless.
    auto post = [&](const char* text) {
        inbox->events.clear();
        StatusMessages::send(std::make_shared<ChannelTarget>(news), text)->execute();
        Settle();
        std::vector<std::string> kinds;
        for (auto& e : inbox->events) kinds.push_back(e.substr(0, e.find(' ')));
        return kinds;
    };
    // Sending to a channel does not subscribe the sender. Ada has not subscribed yet, so her own
    // message is not received.
    EXPECT_EQ(post("before"), Ids{"sent"});
    EXPECT_EQ(Run<ISubscribeChannelCallbackDelegates>(news->subscribe())->error, nullptr);
    EXPECT_EQ(post("during"), (Ids{"sent", "received"}));
    // The received message is noted after the sent one, so this is the text as it arrived.
    EXPECT_EQ(Last<StatusMessage>()->getText(), "during");
    EXPECT_EQ(Run<IUnsubscribeChannelCallbackDelegates>(news->unsubscribe())->error, nullptr);
    EXPECT_EQ(post("after"), Ids{"sent"});
}

// The member service's export carries the message service's state: messages with their
// acknowledgments, automatic answers, channels and subscriptions.
class MessagingStateTest : public MessagingFindTest {
protected:
    // Writes the state to a file and returns its text. An empty answer from the service means
    // success. The failure is not fatal, since the function returns a value; a file that cannot be
    // opened gives an empty text, which the callers' comparisons then show.
    static std::string Export(const std::string& path) {
        EXPECT_EQ(JniHelper::CallStatic<std::string>("vantor.emulator.MemberService", "exportState", {BridgeArg(path)}),
                  "");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Returns the service's answer as it is, empty for success and otherwise the reason. One test
    // needs it to work and the other needs the reason.
    static std::string Import(const std::string& path) {
        return JniHelper::CallStatic<std::string>("vantor.emulator.MemberService", "importState", {BridgeArg(path)});
    }
    // The stream is a temporary, so it is flushed and closed at the end of its statement. The file
    // is complete when the path is returned and the import opens it.
    static std::string Write(const std::string& name, const std::string& text) {
        std::string path = ::testing::TempDir() + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string dir = ::testing::TempDir();
};

// Creates one of each thing the file has to carry, exports, wipes the service with another seed,
// imports, and then uses the restored state as well as comparing it.
TEST_F(MessagingStateTest, ASessionsMessagesAcknowledgmentsAndSubscriptionsRoundTrip) {
    Callbacks::add({Note<IReceiveStatusMessageCallbackDelegates>("received"),
                    Note<IReceiveCustomResponseMessageCallbackDelegates>("response")});
    std::shared_ptr<Channel> news = FirstChannel();
    ASSERT_TRUE(news);
    EXPECT_EQ(Run<ISubscribeChannelCallbackDelegates>(news->subscribe())->error, nullptr);
    JsonObject cargo;
    cargo.Set("why", JsonValue("seen"));
    auto read = Stored<ChatMessage>("b1")->sendAcknowledgment()->setCargo(cargo)->execute();
    ASSERT_TRUE(read);
    // Taken from b1, as c1 comes from Cy in this seed.
    auto bob = std::dynamic_pointer_cast<MemberSource>(Stored<ChatMessage>("b1")->getSource())->getMember();
    JsonObject body;
    body.Set("want", JsonValue("ball"));
    auto request = CustomRequestMessages::send(std::make_shared<MemberTarget>(bob), body)
                       ->addAutoGenerateResponseMessageForAcknowledgmentType("accept")
                       ->execute();
    ASSERT_TRUE(request);
    // Messages still on their way are finished first, so that the exported state does not change
    // any more before it is compared.
    Settle();
    const std::string exported = Export(dir + "state.json");
    // The text is checked once directly. Comparing two exports could not show a subscription that
    // is missing from both.
    EXPECT_NE(exported.find(R"("subscriptions":["news"])"), std::string::npos) << exported;

    // A fresh seed forgets all of it; importing brings it back, so that exporting again writes the same file.
    ASSERT_EQ(Load(R"({"membership": {"members": [{"memberId": "zed", "profile": {"name": "Zed"}}]}})"), "");
    // Shows that the state is really gone. Otherwise the import could do nothing and the test
    // would still pass.
    EXPECT_EQ(Stored<ChatMessage>("b1"), nullptr);
    ASSERT_EQ(Import(dir + "state.json"), "");
    // Compared as text, so ids, dates and the order of the entries all have to survive.
    EXPECT_EQ(Export(dir + "again.json"), exported);

    auto back = Stored<ChatMessage>("b1")->getAcknowledgment();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getAcknowledgmentId(), read->getAcknowledgmentId());
    // Compared in ticks, so a date that was rounded or shifted on its way through the file would
    // be seen.
    EXPECT_EQ(back->getCreationDate().ticks, read->getCreationDate().ticks);
    EXPECT_EQ(back->getCargo().Find("why")->AsString(), "seen");
    // The restored acknowledgment still counts: the message cannot be acknowledged a second time.
    EXPECT_THROW(Stored<ChatMessage>("b1")->sendAcknowledgment()->validate(), MessageResendException);
    // The subscription still brings the channel's messages, and the request is still answered for "accept".
    inbox->events.clear();
    StatusMessages::send(std::make_shared<ChannelTarget>(news), "still here")->execute();
    // Fetched again from the service, so the answer goes to the request as it was read from the
    // file and not to the object from before.
    auto stored = Stored<CustomRequestMessage>(request->getMessageId());
    ASSERT_TRUE(stored);
    stored->sendAcknowledgment("accept")->execute();
    Settle();
    // The callbacks registered are for received status messages and custom responses. One event of
    // each means that both the subscription and the automatic answer were restored.
    ASSERT_EQ(inbox->events.size(), 2u);
    EXPECT_EQ(inbox->events[0].rfind("received ", 0), 0u);
    EXPECT_EQ(inbox->events[1].rfind("response ", 0), 0u);

    // A message acknowledged before it expired keeps its acknowledgment.
    EXPECT_EQ(
        Load(R"({"messaging": {"messages": [{"messageId": "old", "kind": "chat", "source": {"type": "System", "id": "s"},
        "target": {"type": "InstallInstance", "installId": ""}, "created": 1000, "expiry": 2000, "text": "late",
        "acknowledgment": {"acknowledgmentType": "read", "created": 1500}}]}})"),
        "");
}

TEST_F(MessagingStateTest, ADamagedFileIsRefusedNamingTheFieldAndChangesNothing) {
    // Subscribes first, so that the state holds something a failed import could lose. The channel
    // is reached through n1, which comes from it.
    Run<ISubscribeChannelCallbackDelegates>(
        std::dynamic_pointer_cast<ChannelSource>(Stored<StatusMessage>("n1")->getSource())->getChannel()->subscribe());
    const std::string before = Export(dir + "before.json");
    struct Case {
        const char* file;
        const char* says;
    };
    // Faults are of several kinds: broken JSON, unknown fields, wrong types, references to
    // channels that are not there, and values that do not suit the message's kind. The path
    // "(document)" stands for the top of the file. In the fourth row the messaging part is fine
    // and the member is not, so a fault outside messaging has to stop the import as well.
    const Case cases[] = {
        {"{", "damaged.json: not valid JSON"},
        {R"({"inbox": []})", "damaged.json: (document).inbox: unknown field"},
        {R"({"messaging": 3})", "damaged.json: messaging: expected an object"},
        {R"({"members": [{"memberId": ""}], "messaging": {}})", "(document).members[0].memberId"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "Channel", "id": "gone"},
            "target": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].source.id: no channel gone"},
        {R"({"messaging": {"subscriptions": ["gone"]}})", "messaging.subscriptions[0]: no channel gone"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "System", "id": "s"},
            "target": {"type": "System", "id": "s"}, "acknowledgment": {"acknowledgmentType": "decline"}}]}})",
         R"(messaging.messages[0].acknowledgment: a chat message is not acknowledged with "decline")"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "System", "id": "s"},
            "target": {"type": "System", "id": "s"}, "autoResponseTypes": ["accept"]}]}})",
         "messaging.messages[0].autoResponseTypes: only a custom request"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "customRequest", "source": {"type": "System", "id": "s"},
            "target": {"type": "System", "id": "s"}, "autoResponseTypes": ["maybe"]}]}})",
         "messaging.messages[0].autoResponseTypes[0]: expected read, accept or decline"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "custom", "source": {"type": "InstallInstance"},
            "target": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].source.installId"},
    };
    for (const auto& c : cases) {
        // The file has the same name in all rows, because the reasons begin with it.
        std::string why = Import(Write("damaged.json", c.file));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        // Compares the whole state after each refusal. An import that took over the good parts
        // before it met the fault would show here, and would spoil the rows that follow too.
        EXPECT_EQ(Export(dir + "after.json"), before) << c.file;
    }
}

// The method name Java uses for this callback is singular, although the interface and its command
// are plural. The test calls the proxy directly, as Java would, once with each name.
TEST_F(MessagingFindTest, TheFriendRequestProxyAnswersOnlyToItsSingularMethodName) {
    std::vector<std::string> seen;
    // The local variable keeps the callback alive, since the center holds its callbacks weakly.
    // The list's size is noted as text so that it can be compared with Ids.
    auto cb = std::make_shared<IFindFriendRequestMessagesCallbackDelegates>(
        [&](auto list, auto, auto) { seen.push_back(std::to_string(list.size())); });
    Callbacks::add({cb});
    // The center gives out proxies by the type of the callback interface. The cast reaches the
    // general handler, whose Invoke takes a method name and its arguments.
    auto proxy = std::dynamic_pointer_cast<ll::java::JavaInterfaceHandler>(
        vantor::bridge::CallbackCenter::Instance().GetCallbackProxy(typeid(IFindFriendRequestMessagesCallback)));
    ASSERT_TRUE(proxy);
    // The last three arguments are texts for the list, the context and the failure. The list is
    // empty but not null, so a call that gets through has a size of 0 to report.
    const ll::java::JavaValue args[] = {ll::java::JavaValue(0), ll::java::JavaValue(0),
                                        ll::java::JavaValue(R"({"value0":[]})"), ll::java::JavaValue("null"),
                                        ll::java::JavaValue("null")};
    proxy->Invoke("onFindFriendRequestMessages", args);
    Settle();
    // The plural name is logged as unknown and does not throw. The callback must not have been
    // called either, not even with empty values.
    EXPECT_EQ(log.Count("Invocation error, no such method:onFindFriendRequestMessages"), 1u);
    EXPECT_TRUE(seen.empty());
    proxy->Invoke("onFindFriendRequestMessage", args);
    Settle();
    // The same arguments go through under the singular name, so the name alone made the
    // difference. A single "0" means one call with an empty list.
    EXPECT_EQ(seen, Ids{"0"});
}

}  // namespace
}  // namespace vantor::messaging
