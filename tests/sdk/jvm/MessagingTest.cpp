// The messaging area's model through the real JVM and the emulator's message store, with JNI
// checking on: every method key of the messages, acknowledgments, addresses and channels with its
// encodings, served by the bridge class of the class that declares the member.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "sdk/messaging/Messaging.h"
#include "tests/sdk/jvm/EmulatorTest.h"

namespace vantor::messaging {
namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::CallBridge;
using vantor::bridge::JniHelper;
using vantor::membership::Community;
using vantor::membership::Member;

// One message of every kind, and an expired chat message. Times are milliseconds since 1970.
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
      {"messageId": "old", "kind": "chat", "source": {"type": "Member", "id": "bob"},
       "target": {"type": "Member", "id": "ada"}, "created": 900000000000, "expiry": 946684800000, "text": "late"}
    ]
  }
})";

constexpr int64_t kEpochTicks = 621355968000000000;
DateTime At(int64_t millis) { return DateTime{kEpochTicks + millis * 10000}; }

class MessagingTest : public ll::test::EmulatorTest {
protected:
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(Load(kSeed), "");
    }
    // A stored message as the bridge hands it over.
    template <typename T>
    static std::shared_ptr<T> Stored(const std::string& id) {
        return CallBridge<std::shared_ptr<T>>("vantor.emulator.MessageService", "messageJson", id);
    }
    static std::set<std::string> JavaMethods(const std::string& bridgeClass) {
        std::string names = JniHelper::CallStatic<std::string>("ll.test.Probe", "staticMethods", {BridgeArg(bridgeClass)});
        std::set<std::string> out;
        std::istringstream in(names);
        for (std::string line; std::getline(in, line);) out.insert(line);
        return out;
    }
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
    auto object = std::dynamic_pointer_cast<vantor::bridge::BridgeObject>(p);
    return vantor::bridge::ObjectId(object ? object->GetObjectId() : 0);
}

struct KeyCase {
    std::string bridge;             // the bridge class's simple name, in vantor.bridge.messaging
    std::vector<std::string> keys;  // the keys that `call` reaches
    std::function<void()> call;     // calls them and checks what they answer
};

TEST_F(MessagingTest, EveryKeyReachesItsBridgeMethodWithItsEncodings) {
    auto alert = Stored<AlertMessage>("a1");
    auto chat = Stored<ChatMessage>("c1");
    auto status = Stored<StatusMessage>("s1");
    auto custom = Stored<CustomMessage>("cu1");
    auto request = Stored<CustomRequestMessage>("cr1");
    auto response = Stored<CustomResponseMessage>("cp1");
    auto friendRequest = Stored<FriendRequestMessage>("fr1");
    auto activity = Stored<CommunityActivityMessage>("ca1");
    ASSERT_TRUE(alert && chat && status && custom && request && response && friendRequest && activity);
    auto bob = std::dynamic_pointer_cast<MemberSource>(chat->getSource())->getMember();
    auto news = std::dynamic_pointer_cast<ChannelSource>(status->getSource())->getChannel();
    auto club = std::dynamic_pointer_cast<CommunityTarget>(activity->getTarget())->getCommunity();
    ASSERT_TRUE(bob && news && club);

    const std::string typeKey = "getType___AddressType";
    const std::vector<std::string> addressKeys = {typeKey, "getInstallId___String", "getApp___App"};
    auto with = [&](std::vector<std::string> keys, std::vector<std::string> more) {
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };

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
             EXPECT_TRUE(chat->isInOutbox());
             EXPECT_FALSE(alert->isInOutbox());
             EXPECT_EQ(friendRequest->getType(), "friendRequest");
             ASSERT_TRUE(std::dynamic_pointer_cast<SystemSource>(alert->getSource()));
             ASSERT_TRUE(std::dynamic_pointer_cast<MemberTarget>(alert->getTarget()));
         }},
        {"AlertMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject", "getAcknowledgment___AlertAcknowledgment"},
         [&] {
             EXPECT_EQ(alert->getText(), "Wash the bus");
             EXPECT_EQ(alert->getText("x"), "Wash the bus");
             EXPECT_EQ(alert->getCargo().Find("n")->AsInt(), 1);
             EXPECT_EQ(alert->getAcknowledgment(), nullptr);  // not acknowledged yet
         }},
        {"ChatMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject", "getAcknowledgment___ChatAcknowledgment"},
         [&] {
             EXPECT_EQ(chat->getText(), "hi");
             EXPECT_EQ(chat->getText("x"), "hi");
             EXPECT_EQ(chat->getCargo().Find("k")->AsString(), "v");
             EXPECT_EQ(chat->getAcknowledgment(), nullptr);
         }},
        {"StatusMessageBridge",
         {"getText___String", "getText___String_String", "getCargo___JSONObject", "getAcknowledgment___StatusAcknowledgment"},
         [&] {
             EXPECT_EQ(status->getText(), "");
             EXPECT_EQ(status->getText("no news"), "no news");  // the default stands in for an empty text
             EXPECT_TRUE(status->getCargo().empty());
             EXPECT_EQ(status->getAcknowledgment(), nullptr);
         }},
        {"CustomMessageBridge", {"getBody___JSONObject", "getAcknowledgment___CustomAcknowledgment"},
         [&] {
             EXPECT_EQ(custom->getBody().Find("b")->AsInt(), 2);
             EXPECT_EQ(custom->getAcknowledgment(), nullptr);
         }},
        {"CustomRequestMessageBridge", {"getBody___JSONObject", "getAcknowledgment___CustomRequestAcknowledgment"},
         [&] {
             EXPECT_EQ(request->getBody().Find("q")->AsInt(), 1);
             EXPECT_EQ(request->getAcknowledgment(), nullptr);
         }},
        {"CustomResponseMessageBridge",
         {"getBody___JSONObject", "getRequestAcknowledgmentType___String", "getAcknowledgment___CustomResponseAcknowledgment"},
         [&] {
             EXPECT_EQ(response->getBody().Find("r")->AsInt(), 1);
             EXPECT_EQ(response->getRequestAcknowledgmentType(), "accept");
             EXPECT_EQ(response->getAcknowledgment(), nullptr);
         }},
        {"FriendRequestMessageBridge",
         {"getText___String_String", "getCargo___JSONObject", "getAcknowledgment___FriendRequestAcknowledgment"},
         [&] {
             EXPECT_EQ(friendRequest->getText("x"), "be friends");
             EXPECT_TRUE(friendRequest->getCargo().empty());
             EXPECT_EQ(friendRequest->getAcknowledgment(), nullptr);
         }},
        {"CommunityActivityMessageBridge",
         {"getText___String_String", "getAcknowledgment___CommunityActivityAcknowledgment"},
         [&] {
             EXPECT_EQ(activity->getText("x"), "Ada joined");
             EXPECT_EQ(activity->getAcknowledgment(), nullptr);
         }},
        // Sources and targets: the type's number decoded, what they name, the app set and read back.
        {"MemberSourceBridge", with(addressKeys, {"setApp___MemberSource_App", "getMember___Member"}),
         [&] {
             auto s = std::dynamic_pointer_cast<MemberSource>(chat->getSource());
             EXPECT_EQ(s->getType(), AddressType::Member);
             EXPECT_EQ(s->getInstallId(), "");
             EXPECT_EQ(s->getApp(), nullptr);
             EXPECT_EQ(s->getMember()->getMemberId(), "bob");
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
             EXPECT_EQ(stored->getInstallId(), "inst-1");
             EXPECT_EQ(stored->getMember()->getMemberId(), "ada");
             MemberTarget t(bob);
             EXPECT_EQ(t.getType(), AddressType::Member);
             EXPECT_EQ(t.getMember()->getMemberId(), "bob");
             MemberTarget on(bob, "inst-7", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-7");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_EQ(on.setApp(nullptr)->GetObjectId(), on.GetObjectId());
         }},
        {"ChannelTargetBridge",
         with(addressKeys, {"setApp___ChannelTarget_App", "getChannel___Channel", "ChannelTarget____Channel",
                            "ChannelTarget____Channel_String_App"}),
         [&] {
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
             SystemTarget t("sys-2");
             EXPECT_EQ(t.getType(), AddressType::System);
             EXPECT_EQ(t.getSystemId(), "sys-2");
             SystemTarget on("sys-3", "inst-3", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-3");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        {"InstallationTargetBridge",
         with(addressKeys, {"setApp___InstallationTarget_App", "InstallationTarget____String", "InstallationTarget____String_App"}),
         [&] {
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
             CommunityTarget t(club);
             EXPECT_EQ(t.getType(), AddressType::Community);
             EXPECT_EQ(t.getCommunity()->getCommunityId(), "club");
             CommunityTarget on(club, "inst-6", nullptr);
             EXPECT_EQ(on.getInstallId(), "inst-6");
             EXPECT_EQ(on.getApp(), nullptr);
             EXPECT_TRUE(on.setApp(nullptr));
         }},
        // The address interfaces' proxies: getType through each interface's own bridge class.
        {"AddressBridge", {typeKey},
         [&] { EXPECT_EQ(IAddressProxy(IdOf(chat->getTarget())).getType(), AddressType::Member); }},
        {"SourceAddressBridge", {typeKey},
         [&] { EXPECT_EQ(ISourceAddressProxy(IdOf(status->getSource())).getType(), AddressType::Channel); }},
        {"TargetAddressBridge", {typeKey},
         [&] { EXPECT_EQ(ITargetAddressProxy(IdOf(custom->getTarget())).getType(), AddressType::InstallInstance); }},
        {"SendableAddressBridge", {typeKey},
         [&] { EXPECT_EQ(ISendableAddressProxy(IdOf(chat->getTarget())).getType(), AddressType::Member); }},
        {"ChannelBridge", {"getChannelId___String", "getName___String"},
         [&] {
             EXPECT_EQ(news->getChannelId(), "news");
             EXPECT_EQ(news->getName(), "News");
         }},
    };
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bridge);
        size_t failed = log.Count("JNI bridge call failed");
        c.call();
        EXPECT_EQ(log.Count("JNI bridge call failed"), failed);
        reached[c.bridge].insert(c.keys.begin(), c.keys.end());
    }
    // The acknowledgments: built from JSON and their message, read through Acknowledgment's bridge class.
    struct AckCase {
        std::string kind;
        std::function<std::shared_ptr<Acknowledgment>()> build;
        std::string type;  // what it reads as
    };
    auto ackCase = [&](auto message, const char* type, const char* expect) {
        using M = typename decltype(message)::element_type;
        using A = std::remove_cvref_t<decltype(*message->getAcknowledgment())>;
        std::string kind(M::kManagedName.substr(std::string_view("Vantor.Messaging.").size()));
        kind.resize(kind.size() - std::string_view("Message").size());
        return AckCase{kind, [message, type] { return std::make_shared<A>(Ack(type), message); }, expect};
    };
    const std::vector<AckCase> acks = {
        ackCase(alert, nullptr, "read"),          ackCase(chat, nullptr, "read"),
        ackCase(status, "accept", "accept"),      ackCase(custom, "decline", "decline"),
        ackCase(request, "accept", "accept"),     ackCase(response, "read", "read"),
        ackCase(friendRequest, "accept", "accept"), ackCase(activity, nullptr, "read"),
    };
    for (const auto& a : acks) {
        SCOPED_TRACE(a.kind);
        std::shared_ptr<Acknowledgment> ack;
        ASSERT_NO_THROW(ack = a.build());
        EXPECT_FALSE(ack->getAcknowledgmentId().empty());
        EXPECT_EQ(ack->getAcknowledgmentType(), a.type);
        EXPECT_EQ(ack->getCargo().Find("why")->AsString(), "seen");
        EXPECT_NE(ack->getCreationDate(), DateTime{});
        EXPECT_EQ(ack->getExpiryDate(), DateTime{});
        EXPECT_TRUE(ack->isInOutbox());
        EXPECT_FALSE(ack->getType().empty());
        reached[a.kind + "AcknowledgmentBridge"] = {a.kind + "Acknowledgment____JSONObject_" + a.kind + "Message",
                                                   "getMessage___" + a.kind + "Message"};
    }
    reached["AcknowledgmentBridge"] = {"getAcknowledgmentId___String", "getAcknowledgmentType___String",
                                       "getCargo___JSONObject", "getCreationDate___Date", "getExpiryDate___Date",
                                       "isInOutbox___boolean", "getType___String"};
    EXPECT_EQ(ChatAcknowledgment(Ack(nullptr), chat).getMessage()->getMessageId(), "c1");
    EXPECT_EQ(CommunityActivityAcknowledgment(Ack(nullptr), activity).getMessage()->getText("x"), "Ada joined");

    // Every bridge method of the area was reached: the table misses no key.
    size_t keys = 0;
    for (const auto& [bridge, seen] : reached) {
        auto methods = JavaMethods("vantor.bridge.messaging." + bridge);
        EXPECT_EQ(seen, methods) << bridge;
        keys += methods.size();
    }
    EXPECT_EQ(reached.size(), 32u);
    std::printf("messaging method keys: %zu in %zu bridge classes\n", keys, reached.size());
}

TEST_F(MessagingTest, AcknowledgmentsTheNativeSideRefusesAreThrownFromTheConstructor) {
    auto chat = Stored<ChatMessage>("c1");
    auto old = Stored<ChatMessage>("old");
    auto status = Stored<StatusMessage>("s1");
    auto friendRequest = Stored<FriendRequestMessage>("fr1");
    ASSERT_TRUE(chat && old && status && friendRequest);
    EXPECT_THROW(ChatAcknowledgment(Ack(nullptr), nullptr), MessageParamNullException);
    EXPECT_THROW(ChatAcknowledgment(Ack(nullptr), old), MessageInvalidException);        // expired
    EXPECT_THROW(StatusAcknowledgment(Ack(nullptr), status), MessageParamNullException);  // needs a type
    EXPECT_THROW(FriendRequestAcknowledgment(Ack("read"), friendRequest), MessageInvalidException);
    EXPECT_THROW(ChatAcknowledgment(Ack("decline"), chat), MessageInvalidException);
    // Refused acknowledgments are not failed calls.
    EXPECT_EQ(log.Count("JNI bridge call failed"), 0u);
}

TEST_F(MessagingTest, AMessagingSectionWithAFaultIsRefusedNamingTheField) {
    struct Case {
        const char* config;
        const char* names;
    };
    const Case cases[] = {
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "letter", "source": {"type": "System", "id": "s"},
             "target": {"type": "System", "id": "s"}}]}})", "messaging.messages[0].kind"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "Channel", "id": "nope"},
             "target": {"type": "System", "id": "s"}}]}})", "messaging.messages[0].source.id: no channel nope"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "Community", "id": "c"},
             "target": {"type": "System", "id": "s"}}]}})", "messaging.messages[0].source.type"},
        {R"({"messaging": {"messages": [{"messageId": "m", "kind": "chat", "source": {"type": "System", "id": "s"}}]}})",
         "messaging.messages[0].target: missing"},
        {R"({"messaging": {"channels": [{"channelId": "a"}, {"channelId": "a"}]}})", "messaging.channels[1].channelId"},
        {R"({"messaging": {"inbox": []}})", "messaging.inbox: unknown field"},
    };
    for (const auto& c : cases) {
        std::string why = Load(c.config);
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace vantor::messaging
