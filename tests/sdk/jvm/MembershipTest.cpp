// The membership area through the real JVM and the emulator's member service, with JNI checking
// on: every method key of the members and communities bindings with its encodings, then the
// service's scenarios and failures as an application meets them.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

#include "sdk/membership/Membership.h"
#include "tests/sdk/jvm/EmulatorTest.h"

namespace vantor::membership {
namespace {

using vantor::bridge::BridgeArg;
using vantor::bridge::JniHelper;

// Ada (current, manager of "club" with Bob) is friends with Bob and Cy and has two apps installed.
constexpr const char* kSeed = R"({
  "apps": [{"appId": "a1", "name": "Bus Ride"}],
  "membership": {
    "members": [
      {"memberId": "ada", "profile": {"name": "Ada", "status": "busy", "gender": "Female", "age": 9,
                                      "pictUrl": "https://example.com/ada.png"},
       "identities": [{"provider": "Facebook", "identityId": "fb-ada"}],
       "friends": ["bob", "cy"], "installedApps": ["a1", "a9"]},
      {"memberId": "bob", "profile": {"name": "Bob"}, "identities": [{"provider": "GooglePlus", "identityId": "g-bob"}]},
      {"memberId": "cy", "profile": {"name": "Cy"}}
    ],
    "communities": [{"communityId": "club", "created": 1700000000000, "profile": {"name": "Club", "summary": "buses"},
                     "manager": "ada", "members": ["bob"]}],
    "current": "ada"
  }
})";

// What one callback delivered: the ids of the members, communities or apps it carried, the
// created flag, the context's "k", the failure, and whether it ran on the main thread.
struct Reply {
    // Counts invocations of the callback, not items delivered, so a doubled callback shows as 2
    // even when both carried the same result.
    int calls = 0;
    // Sticky: once one delivery ran on another thread it stays true, whatever the later ones do.
    bool offMain = false;
    // Kept in the order of delivery, so the comparisons below also check the order in which the
    // service answers. An app is noted as its id, a colon and its name.
    std::vector<std::string> ids;
    std::vector<std::shared_ptr<Member>> members;
    std::vector<std::shared_ptr<Community>> communities;
    // Empty until a callback carries the flag, so "not created" and "never told" differ: comparing
    // an empty optional with false fails.
    std::optional<bool> created;
    std::string context;
    // Null means the command reported no failure. It can be set together with ids, since a command
    // may answer with what it could do and with an error.
    std::shared_ptr<VantorException> error;

    // A null member is no entry at all, so a failed command or a change to no current member
    // leaves ids and members empty.
    void Take(const std::shared_ptr<Member>& m) {
        if (m) Take(std::vector<std::shared_ptr<Member>>{m});
    }
    // Fills ids and members in step: the same index in both belongs to the same member, as long as
    // one callback carries one list. The elements must not be null.
    void Take(const std::vector<std::shared_ptr<Member>>& list) {
        for (auto& m : list) ids.push_back(m->getMemberId()), members.push_back(m);
    }
    // As for a single member: null adds nothing, anything else goes through the list overload.
    void Take(const std::shared_ptr<Community>& c) {
        if (c) Take(std::vector<std::shared_ptr<Community>>{c});
    }
    // Fills ids and communities in step, as the member overload does for its two lists.
    void Take(const std::vector<std::shared_ptr<Community>>& list) {
        for (auto& c : list) ids.push_back(c->getCommunityId()), communities.push_back(c);
    }
    // The name is part of the entry so that an app known only by its id can be told apart: in the
    // seed "a1" gives "a1:Bus Ride", while "a9", which the apps list lacks, gives "a9:".
    void Take(const std::vector<std::shared_ptr<IApp>>& apps) {
        for (auto& a : apps) ids.push_back(a->getAppId() + ":" + a->getName());
    }
    // Chosen for an argument that is exactly a bool, because a non-template wins over the template
    // below when both match equally well.
    void Take(bool isCreated) { created = isCreated; }
    // Reduces the context to one value. A callback without a context, or with one that lacks "k",
    // leaves an empty text, which the check for "v" then reports.
    void Take(const std::shared_ptr<CallbackContext>& c) { context = c ? c->get("k").value_or("") : ""; }
    // Assigns even when the argument is null, so after a single callback the field is that
    // callback's outcome.
    void Take(const std::shared_ptr<VantorException>& e) { error = e; }
    // This template matches any type exactly, so it beats the overloads above whenever they would
    // need a conversion. A shared_ptr to a class derived from VantorException, for example, would
    // land here and be dropped silently; a callback with a new argument type needs its own
    // overload.
    template <typename T>
    void Take(const T&) {}  // the `more` commands, which the emulator never supplies
};

// Puts the seeded member service under each test and turns asynchronous commands into plain calls:
// Run attaches a recording callback, executes, waits for the emulator and hands back a Reply. The
// other helpers are built on it. A test may change the service's state freely, since SetUp loads
// the seed again before the next one.
class MembershipTest : public ll::test::EmulatorTest {
protected:
    // The base comes first because Load calls Java through the bridge that the base installs. An
    // empty answer from Load means the seed was accepted; without that no test could rely on Ada,
    // Bob, Cy or the club.
    void SetUp() override {
        EmulatorTest::SetUp();
        ASSERT_EQ(Load(kSeed), "");
    }

    // A new object for each command, so no two commands share one context.
    static std::shared_ptr<CallbackContext> Context() {
        auto context = std::make_shared<CallbackContext>();
        context->put("k", "v");
        return context;
    }
    // A callback that notes what it is given in `reply`. The callback center keeps inline callbacks
    // for the process, so it holds the reply weakly: the objects noted go with the test.
    template <typename Delegates>
    std::shared_ptr<Delegates> Record(const std::shared_ptr<Reply>& held) {
        // One generic lambda serves all the delegate types: the pack takes whatever arguments the
        // callback has, and each goes to the Reply overload for its type. The main thread's id is
        // copied in and the reply is held weakly, so the lambda needs nothing of the fixture and
        // may outlive it.
        return std::make_shared<Delegates>([weak = std::weak_ptr<Reply>(held), main = mainThread](const auto&... args) {
            // The lock keeps the reply alive while the arguments are noted. A callback that
            // arrives after the test dropped its reply finds nothing and returns.
            auto reply = weak.lock();
            if (!reply) return;
            ++reply->calls;
            // Compares with the thread that built the fixture, which is the one that Settle drains
            // the dispatcher on.
            reply->offMain |= std::this_thread::get_id() != main;
            (reply->Take(args), ...);
        });
    }
    // Runs a command with an inline callback and the context {"k": "v"}: the reply, once it arrived
    // (once, on the main thread, with the context).
    template <typename Delegates, typename Command>
    std::shared_ptr<Reply> Run(const std::shared_ptr<Command>& command) {
        // This local is the strong reference to the reply while the command runs; the callback
        // holds only a weak one, so without it the result would be lost.
        auto reply = std::make_shared<Reply>();
        // A missing command is reported here without ending the test, and the caller still gets a
        // reply it can read, with no ids and no error.
        EXPECT_TRUE(command);
        if (!command) return reply;
        // The setters are chained and execute is called on what the last one returned. The
        // callback and the context must be set before execute, as they belong to the run that it
        // starts.
        command->setCallback(Record<Delegates>(reply))->setCallbackContext(Context())->execute();
        // The answer comes later, from the emulator through the task dispatcher. Settle waits for
        // the emulator to be idle and then drains the dispatcher on this thread; reading the reply
        // earlier would find zero calls.
        Settle();
        // Zero would mean a lost callback, two a doubled one. The error is left to the caller, as
        // many tests expect one.
        EXPECT_EQ(reply->calls, 1);
        EXPECT_FALSE(reply->offMain);
        EXPECT_EQ(reply->context, "v");
        return reply;
    }
    // Looks the member up with a real find command, so it works for any seeded id, whoever is
    // current. The result is null when the service does not know the id.
    std::shared_ptr<Member> MemberOf(const std::string& id) {
        auto r = Run<IFindMembersCallbackDelegates>(Members::find()->setMemberIds({id}));
        return r->members.empty() ? nullptr : r->members[0];
    }
    // The seeded community, found through the service; null once it has been removed or the state
    // replaced by one without it.
    std::shared_ptr<Community> Club() {
        auto r = Run<IFindCommunitiesCallbackDelegates>(Communities::find({"club"}));
        return r->communities.empty() ? nullptr : r->communities[0];
    }
    // Switches who the service acts for, as the following commands are judged by the rights of the
    // current member. The id must be one the service knows, because the found member is used
    // directly.
    void BeCurrent(const std::string& id) {
        auto r = Run<IChangeCurrentMemberCallbackDelegates>(MemberOf(id)->asCurrent());
        EXPECT_EQ(r->error, nullptr);
    }
    // Asks a Java helper for the static method names of a bridge class, which come as one text
    // with a name on each line. A set makes the comparison independent of the order in which Java
    // lists them.
    static std::set<std::string> JavaMethods(const std::string& bridgeClass) {
        std::string names = JniHelper::CallStatic<std::string>("ll.test.Probe", "staticMethods",
                                                               {BridgeArg(bridgeClass)});
        std::set<std::string> out;
        std::istringstream in(names);
        // An empty text yields no lines and so an empty set, which cannot equal a list of keys.
        for (std::string line; std::getline(in, line);) out.insert(line);
        return out;
    }
};

// True also for a class derived from E, and false for null, so a command that unexpectedly
// succeeded fails the check instead of passing it.
template <typename E>
bool Is(const std::shared_ptr<VantorException>& e) {
    return std::dynamic_pointer_cast<E>(e) != nullptr;
}

// Keeps the order, and writes a null entry as a visible text so that a bad list shows up as a
// readable mismatch instead of a crash.
std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<Member>>& members) {
    std::vector<std::string> out;
    for (auto& m : members) out.push_back(m ? m->getMemberId() : "(null)");
    return out;
}

// One row of the key table. Several rows may name the same bridge: a command usually has one for
// its own getters and setters and one for the operations shared by the commands, and the test
// joins their keys.
struct KeyCase {
    std::string bridge;             // the bridge class's simple name, in vantor.bridge.membership
    // Written by hand beside `call`, so a new key belongs in this list together with a call that
    // uses it.
    std::vector<std::string> keys;  // the keys that `call` reaches
    std::function<void()> call;     // calls them and checks what they answer
};

// Carries a type as an ordinary value, so that a generic lambda can be told which delegates to
// use; the lambda reads it back with decltype(tag)::type.
template <typename T>
struct Tag {
    using type = T;
};

// Runs a table of cases, gathers the keys they claim for each bridge class, and compares these
// with the static methods that Java really has. The first rows build commands and read them back
// without executing them, so the seeded state holds throughout; the later rows, made by `common`,
// execute theirs.
TEST_F(MembershipTest, EveryKeyReachesItsBridgeMethodWithItsEncodings) {
    // The eight operations every command has, on the command `make` gives.
    auto common = [this](auto tag, std::string command, std::string callback, auto make) {
        using Delegates = typename decltype(tag)::type;
        // Builds the row's names from the two parts: "FindFriendsCommand" and
        // "FindFriendsCallback" give the bridge "FindFriendsCommandBridge" and the key
        // "setCallback___FindFriendsCommand_FindFriendsCallback". Case matters in a key: validate
        // ends in "void" and execute in "Void", just as the Java methods are named.
        return KeyCase{command + "Bridge",
                       {"setCallback___" + command + "_" + callback, "getCallback___" + callback,
                        "setInvokeAllCallbacks___" + command + "_boolean", "isInvokeAllCallbacks___boolean",
                        "setCallbackContext___" + command + "_CallbackContext", "getCallbackContext___CallbackContext",
                        "validate___void", "execute___Void"},
                       [this, make] {
                           // These rows change the service when they execute, for example by
                           // unsetting the current member or removing the club. Loading the seed
                           // again lets each start with Ada as the current member and the club in
                           // place, whatever the row order.
                           ASSERT_EQ(Load(kSeed), "");
                           // Built only now, after the seed is in place, and not when the table is
                           // made.
                           auto cmd = make();
                           ASSERT_TRUE(cmd);
                           auto reply = std::make_shared<Reply>();
                           auto cb = Record<Delegates>(reply);
                           // Each setter is called on what the one before returned, so the chain
                           // also proves that the returned objects are usable commands.
                           auto same = cmd->setCallback(cb)->setInvokeAllCallbacks(true)->setCallbackContext(Context());
                           ASSERT_TRUE(same);
                           // The setters must give back the same native command, not a copy; the
                           // object id shows this even if the C++ object around it is another one.
                           EXPECT_EQ(same->GetObjectId(), cmd->GetObjectId());
                           EXPECT_TRUE(same->isInvokeAllCallbacks());
                           // The very same C++ callback object must come back from the bridge, as
                           // the shared pointers are compared and not their contents.
                           EXPECT_EQ(same->getCallback(), cb);
                           EXPECT_EQ(same->getCallbackContext()->get("k"), "v");
                           // Needs the callback set above: a command that nobody would hear from
                           // is refused, as the failure test shows.
                           EXPECT_NO_THROW(same->validate());
                           same->execute();
                           Settle();
                           // Still one call with invoke-all switched on. The reply's error is not
                           // looked at here, as this row is about the bridge methods; the
                           // scenarios below check what the service answers.
                           EXPECT_EQ(reply->calls, 1);
                           EXPECT_EQ(reply->context, "v");
                           EXPECT_FALSE(reply->offMain);
                       }};
    };
    // Looked up once and shared by the rows, which capture them by reference; that holds because
    // the table is used inside this function. They stay usable when a row loads the seed again,
    // since the ids in it are the same.
    auto ada = MemberOf("ada");
    auto bob = MemberOf("bob");
    auto club = Club();
    ASSERT_TRUE(ada && bob && club);
    // Already Ada's in the seed. Creating a member for it would be refused on execution, but the
    // first rows only build such commands.
    auto fb = std::make_shared<Identity>("fb-ada", Identity::Provider::Facebook);
    auto profile = std::make_shared<MemberProfile>("New");

    // A row's `call` must exercise the keys listed above it. Rows that do not go through `common`
    // must not execute a command, because the rows after them expect the seed unchanged.
    const std::vector<KeyCase> cases = {
        {"MembersBridge",
         {"create___CreateMemberCommand_Identity_MemberProfile", "unsetCurrent___UnsetCurrentMemberCommand",
          "find___FindMembersCommand", "getCurrent___Member",
          "findOrCreate___FindOrCreateMemberCommand_Identity_MemberProfile",
          "linkIdentity___LinkIdentityCommand_Identity", "unlinkIdentity___UnlinkIdentityCommand_Identity",
          "updateProfile___UpdateMemberProfileCommand_MemberProfile", "removeFriends___RemoveFriendsCommand_String"},
         [&] {
             EXPECT_EQ(Members::getCurrent()->getMemberId(), "ada");
             EXPECT_EQ(Members::create(fb, profile)->getIdentity()->getIdentityId(), "fb-ada");
             // Builds the command without executing it, so Ada is still current for the rows that
             // follow.
             EXPECT_TRUE(Members::unsetCurrent());
             EXPECT_TRUE(Members::find()->getMemberIds().empty());
             EXPECT_EQ(Members::findOrCreate(fb, profile)->getProfile()->getName(), "New");
             // The provider was given as an enum value and is read back as its text.
             EXPECT_EQ(Members::linkIdentity(fb)->getIdentity()->getProvider(), "Facebook");
             EXPECT_EQ(Members::unlinkIdentity(fb)->getIdentity()->getProvider(), "Facebook");
             EXPECT_EQ(Members::updateProfile(profile)->getMemberProfile()->getName(), "New");
             // Two entries, so that both the list encoding and the order are checked.
             EXPECT_EQ(Members::removeFriends({"bob", "cy"})->getFriendIds(), (std::vector<std::string>{"bob", "cy"}));
         }},
        {"MemberBridge",
         {"getMemberId___String", "getProfile___MemberProfile", "asCurrent___SetCurrentMemberCommand",
          "isCurrent___boolean", "findFriends___FindFriendsCommand", "findCommunities___FindMemberCommunitiesCommand",
          "findInstalledApps___FindInstalledAppsCommand"},
         [&] {
             EXPECT_EQ(ada->getMemberId(), "ada");
             EXPECT_EQ(ada->getProfile()->getStatus(), "busy");
             // Asking for the command makes nobody current until it is executed, which is why Ada
             // is still the current member in the next checks.
             EXPECT_EQ(bob->asCurrent()->getMember()->getMemberId(), "bob");
             EXPECT_TRUE(ada->isCurrent());
             EXPECT_FALSE(bob->isCurrent());
             EXPECT_EQ(ada->findFriends()->getMember()->getMemberId(), "ada");
             EXPECT_EQ(bob->findCommunities()->getMember()->getMemberId(), "bob");
             EXPECT_EQ(ada->findInstalledApps()->getMember()->getMemberId(), "ada");
         }},
        {"MemberProfileBridge",
         {"MemberProfile____String", "getName___String", "setName___void_String", "getStatus___String",
          "setStatus___void_String", "getGender___MemberProfile_Gender", "setGender___void_MemberProfile_Gender",
          "getAge___int", "setAge___void_int", "getPictUrl___Uri", "setPictUrl___void_Uri", "toJson___JSONObject"},
         [] {
             // A profile of its own, not the shared one, because the setters below change the
             // native object.
             MemberProfile p("Dee");
             EXPECT_EQ(p.getName(), "Dee");
             p.setName("Dot");
             p.setStatus("away");
             p.setGender(MemberProfile::Gender::Female);
             p.setAge(8);
             p.setPictUrl(Uri{"https://example.com/dot.png"});
             // No cache: every getter asks the native object again.
             EXPECT_EQ(p.getName(), "Dot");
             EXPECT_EQ(p.getStatus(), "away");
             EXPECT_EQ(p.getGender(), MemberProfile::Gender::Female);
             EXPECT_EQ(p.getAge(), 8);
             EXPECT_EQ(p.getPictUrl().text, "https://example.com/dot.png");
             JsonObject json = p.toJson();
             EXPECT_EQ(json.Find("gender")->AsString(), "Female");  // the number 1 reached Java
             EXPECT_EQ(json.Find("age")->AsInt(), 8);
             // Clearing the picture must work as well as setting it: an empty Uri goes through the
             // bridge and reads back empty.
             p.setPictUrl(Uri{});
             EXPECT_TRUE(p.getPictUrl().empty());
             // A number without a member is kept as that number, and the native side refuses to write it.
             p.setGender(static_cast<MemberProfile::Gender>(7));
             EXPECT_EQ(static_cast<int>(p.getGender()), 7);
             EXPECT_THROW(p.toJson(), InvalidProfileException);
         }},
        {"IdentityBridge",
         {"Identity____JSONObject", "Identity____String_String", "Identity____String_Identity_Provider",
          "getProvider___String", "getIdentityId___String", "toJson___JSONObject", "parse___ArrayList_JSONObject"},
         [] {
             // The three constructors are tried in turn, by enum value, by provider text and by
             // JSON; each has its own bridge method.
             Identity byNumber("z-1", Identity::Provider::ZuvuRo);
             EXPECT_EQ(byNumber.getProvider(), "ZuvuRo");
             EXPECT_EQ(byNumber.getIdentityId(), "z-1");
             Identity byText("w-1", "SinaWeibo");
             JsonObject json = byText.toJson();
             EXPECT_EQ(json.Find("provider")->AsString(), "SinaWeibo");
             // Feeds the JSON that an identity wrote to the constructor that reads it, so both
             // directions of the encoding must agree.
             Identity byJson(json);
             EXPECT_EQ(byJson.getIdentityId(), "w-1");
             JsonArray list;
             list.push_back(JsonValue(json));
             list.push_back(JsonValue(byNumber.toJson()));
             JsonObject both;
             // The name of this field matters: parse looks for the list under it, and the object
             // without it is refused further down.
             both.Set("identities", JsonValue(list));
             auto parsed = Identity::parse(both);
             // Fatal, because the next line reads the second entry.
             ASSERT_EQ(parsed.size(), 2u);
             // The second entry is the one that was added second, so parse keeps the order of the
             // list.
             EXPECT_EQ(parsed[1]->getProvider(), "ZuvuRo");
             // Failures the native side reports are thrown as their types.
             EXPECT_THROW(Identity("x", static_cast<Identity::Provider>(9)), IdentityProviderNotFoundException);
             // A provider text nobody knows fails in the same way as a number outside the enum,
             // although the two go through different constructors.
             EXPECT_THROW(Identity("x", "Myspace"), IdentityProviderNotFoundException);
             EXPECT_THROW(Identity("", Identity::Provider::Facebook), InvalidArgumentException);
             EXPECT_THROW(Identity(JsonObject{}), InvalidArgumentException);
             EXPECT_THROW(Identity::parse(JsonObject{}), InvalidArgumentException);
         }},
        {"CreateMemberCommandBridge",
         {"getIdentity___Identity", "getProfile___MemberProfile"},
         [&] {
             auto c = Members::create(std::make_shared<Identity>("n-1", "GooglePlus"), profile);
             EXPECT_EQ(c->getIdentity()->getIdentityId(), "n-1");
             EXPECT_EQ(c->getProfile()->getName(), "New");
         }},
        {"FindMembersCommandBridge",
         {"setMemberIds___FindMembersCommand_String", "addMemberIds___FindMembersCommand_String",
          "setIdentities___FindMembersCommand_Identity", "addIdentities___FindMembersCommand_Identity",
          "getMemberIds___String", "getIdentities___Identity"},
         [&] {
             // Setting replaces and adding appends: "x" is set, then replaced by "ada", then "bob"
             // is added, which leaves ada and bob in that order.
             auto c = Members::find()->setMemberIds({"x"})->setMemberIds({"ada"})->addMemberIds({"bob"});
             EXPECT_EQ(c->getMemberIds(), (std::vector<std::string>{"ada", "bob"}));
             auto g = std::make_shared<Identity>("g-bob", "GooglePlus");
             // The same rule for identities, mixing one made from text with one made from an enum
             // value. The member ids set before stay on the command, as the two lists are
             // separate.
             c = c->setIdentities({g})->addIdentities({fb});
             auto identities = c->getIdentities();
             ASSERT_EQ(identities.size(), 2u);
             EXPECT_EQ(identities[0]->getIdentityId(), "g-bob");
             EXPECT_EQ(identities[1]->getIdentityId(), "fb-ada");
         }},
        {"FindOrCreateMemberCommandBridge",
         {"setAge___FindOrCreateMemberCommand_int", "setGender___FindOrCreateMemberCommand_MemberProfile_Gender",
          "getIdentity___Identity", "getProfile___MemberProfile"},
         [&] {
             // The command has no getter for age or gender, so this only shows that both setters
             // pass and return a command. That the values reach the new member is checked in the
             // find-or-create test.
             auto c = Members::findOrCreate(fb, profile)->setAge(7)->setGender(MemberProfile::Gender::Male);
             ASSERT_TRUE(c);
             EXPECT_EQ(c->getIdentity()->getIdentityId(), "fb-ada");
             EXPECT_EQ(c->getProfile()->getName(), "New");
         }},
        {"SetCurrentMemberCommandBridge",
         {"getMember___Member"},
         [&] { EXPECT_EQ(bob->asCurrent()->getMember()->getMemberId(), "bob"); }},
        {"LinkIdentityCommandBridge",
         {"getIdentity___Identity"},
         [&] { EXPECT_EQ(Members::linkIdentity(fb)->getIdentity()->getIdentityId(), "fb-ada"); }},
        {"UnlinkIdentityCommandBridge",
         {"getIdentity___Identity"},
         [&] { EXPECT_EQ(Members::unlinkIdentity(fb)->getIdentity()->getIdentityId(), "fb-ada"); }},
        {"UpdateMemberProfileCommandBridge",
         {"getMemberProfile___MemberProfile"},
         [&] { EXPECT_EQ(Members::updateProfile(profile)->getMemberProfile()->getName(), "New"); }},
        {"FindFriendsCommandBridge",
         {"getMember___Member"},
         [&] { EXPECT_EQ(bob->findFriends()->getMember()->getMemberId(), "bob"); }},
        {"RemoveFriendsCommandBridge",
         {"getFriendIds___String"},
         [&] { EXPECT_EQ(Members::removeFriends({"cy"})->getFriendIds(), (std::vector<std::string>{"cy"})); }},
        {"FindInstalledAppsCommandBridge",
         {"getMember___Member"},
         [&] { EXPECT_EQ(bob->findInstalledApps()->getMember()->getMemberId(), "bob"); }},
        {"CommunitiesBridge",
         {"create___CreateCommunityCommand_CommunityProfile_Member", "find___FindCommunitiesCommand_String"},
         [&] {
             // Two members, to show that a list of native objects crosses the bridge with its
             // order.
             auto c = Communities::create(std::make_shared<CommunityProfile>("Riders"), {ada, bob});
             EXPECT_EQ(c->getCommunityProfile()->getName(), "Riders");
             EXPECT_EQ(IdsOf(c->getMembers()), (std::vector<std::string>{"ada", "bob"}));
             // An empty list must arrive as an empty list. It has a meaning of its own when
             // executed: it asks for all the communities.
             EXPECT_EQ(Communities::find({})->getCommunityIds(), std::vector<std::string>{});
             EXPECT_EQ(Communities::find({"club", "x"})->getCommunityIds(), (std::vector<std::string>{"club", "x"}));
         }},
        {"CommunityBridge",
         {"getCommunityId___String", "getCreationDate___Date", "getProfile___CommunityProfile", "getManagerId___String",
          "changeManager___ChangeCommunityManagerCommand_Member", "addMembers___AddCommunityMembersCommand_Member",
          "removeMembers___RemoveCommunityMembersCommand_Member", "findMembers___FindCommunityMembersCommand",
          "remove___RemoveCommunityCommand", "leave___LeaveCommunityCommand",
          "updateProfile___UpdateCommunityProfileCommand_CommunityProfile"},
         [&] {
             EXPECT_EQ(club->getCommunityId(), "club");
             // 1700000000000 ms after 1970 in ticks since year 1.
             EXPECT_EQ(club->getCreationDate().ticks, 638355968000000000);
             EXPECT_EQ(club->getProfile()->getSummary(), "buses");
             EXPECT_EQ(club->getManagerId(), "ada");
             // A command that is built but not executed; the club's manager is still Ada
             // afterwards.
             EXPECT_EQ(club->changeManager(bob)->getManager()->getMemberId(), "bob");
             EXPECT_EQ(IdsOf(club->addMembers({bob})->getMembers()), std::vector<std::string>{"bob"});
             EXPECT_EQ(IdsOf(club->removeMembers({bob})->getMembers()), std::vector<std::string>{"bob"});
             EXPECT_EQ(club->findMembers()->getCommunity()->getCommunityId(), "club");
             // Not executed either, so the club is still there for the checks and rows that
             // follow.
             EXPECT_EQ(club->remove()->getCommunity()->getCommunityId(), "club");
             EXPECT_EQ(club->leave()->getCommunity()->getCommunityId(), "club");
             auto update = club->updateProfile(std::make_shared<CommunityProfile>("Club 2"));
             EXPECT_EQ(update->getCommunityProfile()->getName(), "Club 2");
         }},
        {"CommunityProfileBridge",
         {"CommunityProfile____String", "getName___String", "setName___void_String", "getSummary___String",
          "setSummary___void_String", "getPictUrl___Uri", "setPictUrl___void_Uri", "toJson___JSONObject"},
         [] {
             CommunityProfile p("Riders");
             p.setName("Drivers");
             p.setSummary("we drive");
             p.setPictUrl(Uri{"https://example.com/d.png"});
             EXPECT_EQ(p.getName(), "Drivers");
             EXPECT_EQ(p.getSummary(), "we drive");
             EXPECT_EQ(p.getPictUrl().text, "https://example.com/d.png");
             EXPECT_EQ(p.toJson().Find("summary")->AsString(), "we drive");
             p.setName("");
             // The setter accepts the name without complaint; the profile is checked when it is
             // written as JSON, so that is where the exception comes from.
             EXPECT_THROW(p.toJson(), EmptyProfileException);
         }},
        {"CreateCommunityCommandBridge",
         {"getCommunityProfile___CommunityProfile", "getMembers___Member"},
         [&] {
             // No members besides the creator is a valid request, and the list reads back empty.
             auto c = Communities::create(std::make_shared<CommunityProfile>("Riders"), {});
             EXPECT_EQ(c->getCommunityProfile()->getName(), "Riders");
             EXPECT_TRUE(c->getMembers().empty());
         }},
        {"FindCommunitiesCommandBridge",
         {"getCommunityIds___String"},
         [] { EXPECT_EQ(Communities::find({"club"})->getCommunityIds(), std::vector<std::string>{"club"}); }},
        {"FindMemberCommunitiesCommandBridge",
         {"getMember___Member"},
         [&] { EXPECT_EQ(ada->findCommunities()->getMember()->getMemberId(), "ada"); }},
        {"FindCommunityMembersCommandBridge",
         {"getCommunity___Community"},
         [&] { EXPECT_EQ(club->findMembers()->getCommunity()->getCommunityId(), "club"); }},
        {"AddCommunityMembersCommandBridge",
         {"setMembers___AddCommunityMembersCommand_Member", "addMembers___AddCommunityMembersCommand_Member",
          "getCommunity___Community", "getMembers___Member"},
         [&] {
             // The same set and add rule as for member ids: Ada is given first, the list is
             // replaced by Bob alone, then Ada is added, so the order ends as bob, ada.
             auto c = club->addMembers({ada})->setMembers({bob})->addMembers({ada});
             EXPECT_EQ(c->getCommunity()->getCommunityId(), "club");
             EXPECT_EQ(IdsOf(c->getMembers()), (std::vector<std::string>{"bob", "ada"}));
         }},
        {"RemoveCommunityMembersCommandBridge",
         {"getCommunity___Community", "getMembers___Member"},
         [&] {
             // Removal has no set or add step: the members are those given when the command was
             // made.
             auto c = club->removeMembers({bob});
             EXPECT_EQ(c->getCommunity()->getCommunityId(), "club");
             EXPECT_EQ(IdsOf(c->getMembers()), std::vector<std::string>{"bob"});
         }},
        {"ChangeCommunityManagerCommandBridge",
         {"getCommunity___Community", "getManager___Member"},
         [&] {
             auto c = club->changeManager(bob);
             EXPECT_EQ(c->getCommunity()->getCommunityId(), "club");
             EXPECT_EQ(c->getManager()->getMemberId(), "bob");
         }},
        {"UpdateCommunityProfileCommandBridge",
         {"getCommunity___Community", "getCommunityProfile___CommunityProfile"},
         [&] {
             // The command carries the new profile beside the community it is for; the club itself
             // keeps its name until an execution.
             auto c = club->updateProfile(std::make_shared<CommunityProfile>("Club 2"));
             EXPECT_EQ(c->getCommunity()->getCommunityId(), "club");
             EXPECT_EQ(c->getCommunityProfile()->getName(), "Club 2");
         }},
        {"LeaveCommunityCommandBridge",
         {"getCommunity___Community"},
         [&] { EXPECT_EQ(club->leave()->getCommunity()->getCommunityId(), "club"); }},
        {"RemoveCommunityCommandBridge",
         {"getCommunity___Community"},
         [&] { EXPECT_EQ(club->remove()->getCommunity()->getCommunityId(), "club"); }},
        // The common operations, each command executed once to its own callback interface.
        common(Tag<ICreateMemberCallbackDelegates>{}, "CreateMemberCommand", "CreateMemberCallback",
               [&] { return Members::create(std::make_shared<Identity>("n-2", "Facebook"), profile); }),
        common(Tag<IFindMembersCallbackDelegates>{}, "FindMembersCommand", "FindMembersCallback",
               [] { return Members::find()->setMemberIds({"bob"}); }),
        common(Tag<IFindOrCreateMemberCallbackDelegates>{}, "FindOrCreateMemberCommand", "FindOrCreateMemberCallback",
               [&] { return Members::findOrCreate(fb, profile); }),
        common(Tag<IChangeCurrentMemberCallbackDelegates>{}, "SetCurrentMemberCommand", "ChangeCurrentMemberCallback",
               [&] { return bob->asCurrent(); }),
        common(Tag<IChangeCurrentMemberCallbackDelegates>{}, "UnsetCurrentMemberCommand", "ChangeCurrentMemberCallback",
               [] { return Members::unsetCurrent(); }),
        common(Tag<ILinkIdentityCallbackDelegates>{}, "LinkIdentityCommand", "LinkIdentityCallback",
               [] { return Members::linkIdentity(std::make_shared<Identity>("g-ada", "GooglePlus")); }),
        common(Tag<IUnlinkIdentityCallbackDelegates>{}, "UnlinkIdentityCommand", "UnlinkIdentityCallback",
               [&] { return Members::unlinkIdentity(fb); }),
        common(Tag<IUpdateMemberProfileCallbackDelegates>{}, "UpdateMemberProfileCommand", "UpdateMemberProfileCallback",
               [&] { return Members::updateProfile(profile); }),
        common(Tag<IFindFriendsCallbackDelegates>{}, "FindFriendsCommand", "FindFriendsCallback",
               [&] { return ada->findFriends(); }),
        common(Tag<IRemoveFriendsCallbackDelegates>{}, "RemoveFriendsCommand", "RemoveFriendsCallback",
               [] { return Members::removeFriends({"cy"}); }),
        common(Tag<IFindInstalledAppsCallbackDelegates>{}, "FindInstalledAppsCommand", "FindInstalledAppsCallback",
               [&] { return ada->findInstalledApps(); }),
        common(Tag<ICreateCommunityCallbackDelegates>{}, "CreateCommunityCommand", "CreateCommunityCallback",
               [&] { return Communities::create(std::make_shared<CommunityProfile>("Riders"), {bob}); }),
        common(Tag<IFindCommunitiesCallbackDelegates>{}, "FindCommunitiesCommand", "FindCommunitiesCallback",
               [] { return Communities::find({"club"}); }),
        common(Tag<IFindMemberCommunitiesCallbackDelegates>{}, "FindMemberCommunitiesCommand",
               "FindMemberCommunitiesCallback", [&] { return bob->findCommunities(); }),
        common(Tag<IFindCommunityMembersCallbackDelegates>{}, "FindCommunityMembersCommand",
               "FindCommunityMembersCallback", [&] { return club->findMembers(); }),
        common(Tag<IAddCommunityMembersCallbackDelegates>{}, "AddCommunityMembersCommand", "AddCommunityMembersCallback",
               [&] { return club->addMembers({bob}); }),
        common(Tag<IRemoveCommunityMembersCallbackDelegates>{}, "RemoveCommunityMembersCommand",
               "RemoveCommunityMembersCallback", [&] { return club->removeMembers({bob}); }),
        common(Tag<IChangeCommunityManagerCallbackDelegates>{}, "ChangeCommunityManagerCommand",
               "ChangeCommunityManagerCallback", [&] { return club->changeManager(bob); }),
        common(Tag<IUpdateCommunityProfileCallbackDelegates>{}, "UpdateCommunityProfileCommand",
               "UpdateCommunityProfileCallback",
               [&] { return club->updateProfile(std::make_shared<CommunityProfile>("Club 2")); }),
        common(Tag<ILeaveCommunityCallbackDelegates>{}, "LeaveCommunityCommand", "LeaveCommunityCallback",
               [&] { return club->leave(); }),
        common(Tag<IRemoveCommunityCallbackDelegates>{}, "RemoveCommunityCommand", "RemoveCommunityCallback",
               [&] { return club->remove(); }),
    };

    // Keyed by bridge class, so the rows of one command flow into one set.
    std::map<std::string, std::set<std::string>> reached;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bridge);
        // Taken before each case so that a failed bridge call is reported under the bridge that
        // caused it. Exceptions the cases provoke on purpose must not add to this count: they are
        // answers of the bridge, not failures of it.
        size_t failed = log.Count("JNI bridge call failed");
        // A fatal assertion inside a case returns from that case alone; the loop goes on with the
        // others.
        c.call();
        EXPECT_EQ(log.Count("JNI bridge call failed"), failed);
        reached[c.bridge].insert(c.keys.begin(), c.keys.end());
    }
    // Every bridge method of the area was reached: the table misses no key.
    size_t keys = 0;
    for (const auto& [bridge, seen] : reached) {
        auto methods = JavaMethods("vantor.bridge.membership." + bridge);
        // Equal in both directions: a Java method that no row lists fails, and so does a listed
        // key that Java does not have.
        EXPECT_EQ(seen, methods) << bridge;
        keys += methods.size();
    }
    // The loop above visits only bridges named in the table, so a class left out altogether would
    // go unseen there. This count catches it: 7 bridges for members, communities, profiles and
    // identities, and 21 for commands.
    EXPECT_EQ(reached.size(), 28u);
    std::printf("membership method keys: %zu in %zu bridge classes\n", keys, reached.size());
}

// One long story in which each step builds on the state the steps before left, so the order
// matters. It follows a new member, then Ada's friends, then a community from its creation to its
// removal.
TEST_F(MembershipTest, AMemberIsCreatedLinkedMadeCurrentAndKeepsItsFriendsAndCommunities) {
    // Create a member for an identity, then find it by that identity.
    auto dee = std::make_shared<Identity>("dee-1", Identity::Provider::ZuvuRo);
    auto created = Run<ICreateMemberCallbackDelegates>(Members::create(dee, std::make_shared<MemberProfile>("Dee")));
    ASSERT_EQ(created->error, nullptr);
    // Fatal, as the rest of the story uses this member.
    ASSERT_EQ(created->members.size(), 1u);
    auto member = created->members[0];
    EXPECT_EQ(member->getProfile()->getName(), "Dee");
    // The answer must hold the id that the service gave on creation, and nothing else.
    auto found = Run<IFindMembersCallbackDelegates>(Members::find()->setIdentities({dee}));
    EXPECT_EQ(found->ids, std::vector<std::string>{member->getMemberId()});
    EXPECT_EQ(found->error, nullptr);

    // Made current, it links a second identity, but not one that Bob has.
    auto current = Run<IChangeCurrentMemberCallbackDelegates>(member->asCurrent());
    EXPECT_EQ(current->ids, std::vector<std::string>{member->getMemberId()});
    // Asked of the object received before the change, so the answer comes from the service's
    // present state and not from what held when the member was created.
    EXPECT_TRUE(member->isCurrent());
    EXPECT_EQ(Members::getCurrent()->getMemberId(), member->getMemberId());
    auto second = std::make_shared<Identity>("dee@g", "GooglePlus");
    EXPECT_EQ(Run<ILinkIdentityCallbackDelegates>(Members::linkIdentity(second))->error, nullptr);
    // Finding the member by its second identity proves that the link was stored, not just that the
    // command reported no error.
    EXPECT_EQ(Run<IFindMembersCallbackDelegates>(Members::find()->setIdentities({second}))->ids,
              std::vector<std::string>{member->getMemberId()});
    // The seed gives "g-bob" to Bob, and one identity cannot belong to two members.
    auto taken = Run<ILinkIdentityCallbackDelegates>(
        Members::linkIdentity(std::make_shared<Identity>("g-bob", Identity::Provider::GooglePlus)));
    EXPECT_TRUE(Is<IdentityAlreadyTakenException>(taken->error));
    // It may unlink one of its two identities, never its last.
    EXPECT_EQ(Run<IUnlinkIdentityCallbackDelegates>(Members::unlinkIdentity(second))->error, nullptr);
    // With the second identity gone, dee is the last one left. The order of these two commands
    // decides which is refused.
    EXPECT_TRUE(
        Is<IllegalCommandStateException>(Run<IUnlinkIdentityCallbackDelegates>(Members::unlinkIdentity(dee))->error));
    auto profile = std::make_shared<MemberProfile>("Dee Dee");
    profile->setAge(10);
    EXPECT_EQ(Run<IUpdateMemberProfileCallbackDelegates>(Members::updateProfile(profile))->error, nullptr);
    // Read through the member object from before the update, which must show the new name and age.
    EXPECT_EQ(member->getProfile()->getName(), "Dee Dee");
    EXPECT_EQ(member->getProfile()->getAge(), 10);

    // Ada's seeded friends; removing Cy ends the friendship both ways.
    BeCurrent("ada");
    // Ada from here on; the friends, apps and community below are hers.
    auto ada = Members::getCurrent();
    EXPECT_EQ(Run<IFindFriendsCallbackDelegates>(ada->findFriends())->ids, (std::vector<std::string>{"bob", "cy"}));
    EXPECT_EQ(Run<IRemoveFriendsCallbackDelegates>(Members::removeFriends({"cy"}))->error, nullptr);
    // Bob stays, so the removal took out the one friend named and not the whole list.
    EXPECT_EQ(Run<IFindFriendsCallbackDelegates>(ada->findFriends())->ids, std::vector<std::string>{"bob"});
    auto cy = MemberOf("cy");
    EXPECT_TRUE(Run<IFindFriendsCallbackDelegates>(cy->findFriends())->ids.empty());
    EXPECT_EQ(Run<IFindInstalledAppsCallbackDelegates>(ada->findInstalledApps())->ids,
              (std::vector<std::string>{"a1:Bus Ride", "a9:"}));

    // A community: created by Ada with Bob, Cy added; Cy finds it among its communities.
    auto bob = MemberOf("bob");
    // Ada is not in the list passed here. As the current member she becomes the manager, and she
    // is counted among the members further down.
    auto riders = Run<ICreateCommunityCallbackDelegates>(
        Communities::create(std::make_shared<CommunityProfile>("Riders"), {bob}));
    ASSERT_EQ(riders->communities.size(), 1u);
    auto community = riders->communities[0];
    EXPECT_EQ(community->getManagerId(), "ada");
    EXPECT_EQ(community->getProfile()->getName(), "Riders");
    // Allowed because Ada, the manager, is the current member; a plain member is refused in the
    // failure test.
    EXPECT_EQ(Run<IAddCommunityMembersCallbackDelegates>(community->addMembers({cy}))->error, nullptr);
    EXPECT_EQ(Run<IFindMemberCommunitiesCallbackDelegates>(cy->findCommunities())->ids,
              std::vector<std::string>{community->getCommunityId()});
    // Ada the creator, Bob from the creation and Cy added later, in that order.
    EXPECT_EQ(Run<IFindCommunityMembersCallbackDelegates>(community->findMembers())->ids,
              (std::vector<std::string>{"ada", "bob", "cy"}));

    // Ada hands the management to Bob and leaves; then only Bob may remove it.
    auto handed = Run<IChangeCommunityManagerCallbackDelegates>(community->changeManager(bob));
    EXPECT_EQ(handed->ids, std::vector<std::string>{community->getCommunityId()});
    // The community object from before the change gives the new manager.
    EXPECT_EQ(community->getManagerId(), "bob");
    // Possible only after the handover, since a manager may not leave.
    EXPECT_EQ(Run<ILeaveCommunityCallbackDelegates>(community->leave())->error, nullptr);
    // The seeded club is left, which Ada still manages; leaving one community does not touch
    // another.
    EXPECT_EQ(Run<IFindMemberCommunitiesCallbackDelegates>(ada->findCommunities())->ids,
              std::vector<std::string>{"club"});
    // Ada is still the current member but no longer the manager, so the removal is refused.
    EXPECT_TRUE(Is<CommunityManageDeniedException>(Run<IRemoveCommunityCallbackDelegates>(community->remove())->error));
    BeCurrent("bob");
    EXPECT_EQ(Run<IRemoveCommunityCallbackDelegates>(community->remove())->error, nullptr);
    // A getter has no callback to report to, so the failure is thrown from the call itself.
    EXPECT_THROW(community->getManagerId(), CommunityNotFoundException);
    // Asks for one community that is gone and one that exists. The answer holds both parts: the
    // club among the ids, and an error for the missing one.
    auto gone = Run<IFindCommunitiesCallbackDelegates>(Communities::find({community->getCommunityId(), "club"}));
    EXPECT_EQ(gone->ids, std::vector<std::string>{"club"});
    EXPECT_TRUE(Is<CommunityNotFoundException>(gone->error));
    // No ids: every community there is.
    EXPECT_EQ(Run<IFindCommunitiesCallbackDelegates>(Communities::find({}))->ids, std::vector<std::string>{"club"});
}

// The same command is tried with a known and with an unknown identity, and the created flag tells
// the two outcomes apart.
TEST_F(MembershipTest, FindOrCreateFindsTheIdentitysMemberOrCreatesItWithTheAgeAndGenderSet) {
    auto profile = std::make_shared<MemberProfile>("Eve");
    // The seed gives this identity to Ada, so her member comes back and none is made from the
    // profile.
    auto existing = Run<IFindOrCreateMemberCallbackDelegates>(
        Members::findOrCreate(std::make_shared<Identity>("fb-ada", "Facebook"), profile));
    EXPECT_EQ(existing->ids, std::vector<std::string>{"ada"});
    EXPECT_EQ(existing->created, false);
    // The profile holds just the name; age and gender are set on the command, and the new member
    // must have all three.
    auto made = Run<IFindOrCreateMemberCallbackDelegates>(
        Members::findOrCreate(std::make_shared<Identity>("eve", "Facebook"), profile)
            ->setAge(6)
            ->setGender(MemberProfile::Gender::Other));
    EXPECT_EQ(made->created, true);
    // Fatal, since the lines after it read the first member.
    ASSERT_EQ(made->members.size(), 1u);
    EXPECT_EQ(made->members[0]->getProfile()->getAge(), 6);
    EXPECT_EQ(made->members[0]->getProfile()->getGender(), MemberProfile::Gender::Other);
    EXPECT_EQ(made->members[0]->getProfile()->getName(), "Eve");
}

// Works through the failures in groups: arguments refused before the service acts, refusals of the
// service itself, rights of the current member, a missing current member, and objects that the
// service no longer knows.
TEST_F(MembershipTest, FailuresArriveTypedInTheCallbackAndValidateThrowsThem) {
    auto profile = std::make_shared<MemberProfile>("New");
    auto identity = std::make_shared<Identity>("n-1", "Facebook");
    // The ids are valid, so the missing callback is the one reason for the refusal. No global
    // callback is registered either, which would otherwise do instead.
    auto noCallback = Members::find()->setMemberIds({"ada"});
    EXPECT_THROW(noCallback->validate(), IllegalCommandStateException);

    // Missing or empty arguments: validate throws, execute answers with the same failure.
    auto invalid = [this](auto command, auto tag, auto isExpected) {
        using Delegates = typename decltype(tag)::type;
        // Not done with Run, because validate has to be called between setting the callback and
        // executing, and no context is set here.
        auto reply = std::make_shared<Reply>();
        // Set first, so that a missing callback cannot be the cause of the failure.
        auto configured = command->setCallback(Record<Delegates>(reply));
        bool thrown = false;
        try {
            configured->validate();
        } catch (const VantorException& e) {
            // Caught by its base class, so the exact kind is judged by the function passed in; the
            // exception is a reference here, while `Is` wants a shared pointer.
            thrown = isExpected(e);
        }
        EXPECT_TRUE(thrown);
        // Executing an invalid command does not throw. It answers once through the callback, and
        // the caller compares that error with the expected type.
        configured->execute();
        Settle();
        EXPECT_EQ(reply->calls, 1);
        return reply->error;
    };
    // Turns the dynamic type of the caught exception into a yes or no; a class derived from the
    // expected one counts too.
    auto isInvalid = [](const VantorException& e) {
        return dynamic_cast<const InvalidArgumentException*>(&e) != nullptr;
    };
    auto isEmpty = [](const VantorException& e) { return dynamic_cast<const EmptyProfileException*>(&e) != nullptr; };
    // Neither ids nor identities: a member search needs something to look for, unlike a community
    // search, where no ids mean all of them.
    EXPECT_TRUE(Is<InvalidArgumentException>(invalid(Members::find(), Tag<IFindMembersCallbackDelegates>{}, isInvalid)));
    EXPECT_TRUE(Is<InvalidArgumentException>(
        invalid(Members::find()->setMemberIds({""}), Tag<IFindMembersCallbackDelegates>{}, isInvalid)));
    // A missing identity is an invalid argument, whereas a missing profile, in the next check, is
    // reported as an empty profile.
    EXPECT_TRUE(Is<InvalidArgumentException>(
        invalid(Members::create(nullptr, profile), Tag<ICreateMemberCallbackDelegates>{}, isInvalid)));
    EXPECT_TRUE(Is<EmptyProfileException>(
        invalid(Members::create(identity, nullptr), Tag<ICreateMemberCallbackDelegates>{}, isEmpty)));
    // A profile object that exists but has no name gets the same answer as no profile at all.
    EXPECT_TRUE(Is<EmptyProfileException>(invalid(Members::create(identity, std::make_shared<MemberProfile>("")),
                                                  Tag<ICreateMemberCallbackDelegates>{}, isEmpty)));
    EXPECT_TRUE(Is<InvalidArgumentException>(
        invalid(Members::removeFriends({}), Tag<IRemoveFriendsCallbackDelegates>{}, isInvalid)));
    EXPECT_TRUE(Is<InvalidArgumentException>(
        invalid(Members::linkIdentity(nullptr), Tag<ILinkIdentityCallbackDelegates>{}, isInvalid)));
    // The profile is what fails here; the empty member list is allowed.
    EXPECT_TRUE(Is<EmptyProfileException>(
        invalid(Communities::create(nullptr, {}), Tag<ICreateCommunityCallbackDelegates>{}, isEmpty)));

    // The service's own failures, with what it could do.
    auto some = Run<IFindMembersCallbackDelegates>(Members::find()->setMemberIds({"ada", "zz"}));
    EXPECT_EQ(some->ids, std::vector<std::string>{"ada"});
    // Fatal, because the next line reads the error's message, which must name just the id that was
    // missing.
    ASSERT_TRUE(Is<MemberNotFoundException>(some->error));
    EXPECT_EQ(some->error->Message(), "no member for zz");
    // The identity is Ada's in the seed. Creating a member for it is refused as an existing
    // member, while linking it to another one is refused as a taken identity.
    EXPECT_TRUE(Is<MemberAlreadyExistsException>(
        Run<ICreateMemberCallbackDelegates>(Members::create(std::make_shared<Identity>("fb-ada", "Facebook"), profile))
            ->error));
    // One unknown id among the friends is enough for an error, although Bob is a real friend.
    EXPECT_TRUE(
        Is<MemberNotFoundException>(Run<IRemoveFriendsCallbackDelegates>(Members::removeFriends({"bob", "zz"}))->error));

    // Fetched once; the objects stay good while the current member changes below.
    auto club = Club();
    auto cy = MemberOf("cy");
    // Bob is a member of the club but not its manager, so he may neither change its profile nor
    // add anyone.
    BeCurrent("bob");
    EXPECT_TRUE(Is<CommunityManageDeniedException>(
        Run<IUpdateCommunityProfileCallbackDelegates>(club->updateProfile(std::make_shared<CommunityProfile>("Mine")))
            ->error));
    EXPECT_TRUE(
        Is<CommunityManageDeniedException>(Run<IAddCommunityMembersCallbackDelegates>(club->addMembers({cy}))->error));
    // Cy does not belong to the club, so leaving it is refused for lack of access.
    BeCurrent("cy");
    EXPECT_TRUE(Is<CommunityAccessDeniedException>(Run<ILeaveCommunityCallbackDelegates>(club->leave())->error));
    BeCurrent("ada");
    // Ada belongs to the club and manages it: she is refused for being the manager, with a
    // different type than Cy got.
    EXPECT_TRUE(Is<CommunityLeaveDeniedException>(Run<ILeaveCommunityCallbackDelegates>(club->leave())->error));
    // Ada has the right to hand over the club, but Cy is not one of its members and so cannot take
    // it.
    EXPECT_TRUE(Is<CommunityAccessDeniedException>(
        Run<IChangeCommunityManagerCallbackDelegates>(club->changeManager(cy))->error));
    // The refused change must leave the manager as it was.
    EXPECT_EQ(club->getManagerId(), "ada");

    // Without a current member, the commands that act for it fail.
    EXPECT_EQ(Run<IChangeCurrentMemberCallbackDelegates>(Members::unsetCurrent())->error, nullptr);
    // No current member is an ordinary state, answered with null and not with an exception.
    EXPECT_EQ(Members::getCurrent(), nullptr);
    // The identity is valid and free, so the missing current member is what makes this fail.
    EXPECT_TRUE(
        Is<CurrentMemberNotFoundException>(Run<ILinkIdentityCallbackDelegates>(Members::linkIdentity(identity))->error));
    EXPECT_TRUE(Is<CurrentMemberNotFoundException>(
        Run<ICreateCommunityCallbackDelegates>(Communities::create(std::make_shared<CommunityProfile>("R"), {}))->error));

    // A member the service no longer knows is not found, not an empty success.
    ASSERT_EQ(Load(R"({"membership": {"members": [{"memberId": "ada", "profile": {"name": "Ada"}}]}})"), "");
    // The command can still be made from the old object; the failure comes when it runs.
    auto gone = Run<IFindFriendsCallbackDelegates>(cy->findFriends());
    EXPECT_TRUE(gone->ids.empty());
    EXPECT_TRUE(Is<MemberNotFoundException>(gone->error));
    // Fails for the same reason as the search, so nobody becomes current through an old object.
    EXPECT_TRUE(Is<MemberNotFoundException>(Run<IChangeCurrentMemberCallbackDelegates>(cy->asCurrent())->error));
    EXPECT_TRUE(Is<CommunityNotFoundException>(Run<IFindCommunityMembersCallbackDelegates>(club->findMembers())->error));
}

// A wrapped call that fails in Java for any reason, not only with an SDK exception, throws: the
// failure comes back in the envelope under its Java class, which no binding stands for, so it is a
// plain VantorException with the Java message; never an empty reply taken for success.
TEST_F(MembershipTest, AnyJavaFailureOfAWrappedCallIsThrownAsAVantorException) {
    auto identity = std::make_shared<Identity>("fb-x", "Facebook");  // a live native object of another class
    // The number is a valid native id but for the wrong class. It stays valid because `identity`
    // lives until the end of the test.
    const bridge::ObjectId foreign(identity->GetObjectId());
    const bridge::ObjectId unknown(987654321);
    const bridge::ObjectId none(0);
    // The cases cover wrapped calls that return a value and ones that return nothing, as the
    // latter have no result by which a failure could show.
    struct Case {
        const char* what;
        std::function<void()> call;
        // A part of the Java message to look for, not the whole of it.
        const char* message;
    };
    // The objects are built from bare ids inside the functions, so whatever they throw is caught
    // by the loop below.
    const Case cases[] = {
        {"value, foreign id", [&] { Community(foreign).getManagerId(); }, "is a vantor.android.membership.Identity"},
        {"value, unknown id", [&] { Community(unknown).getManagerId(); }, "no native object with id 987654321"},
        {"value, no object", [&] { MemberProfile(none).toJson(); }, "no native object with id 0"},
        {"void, foreign id", [&] { FindMembersCommand(foreign).validate(); }, "is a vantor.android.membership.Identity"},
        {"void, no object", [&] { FindMembersCommand(none).validate(); }, "no native object with id 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call();
            // Reached only when the call returned normally, that is, when the Java failure got
            // lost.
            ADD_FAILURE() << "no exception";
        } catch (const VantorException& e) {
            // The catch clause would also accept a derived class. Comparing typeid, which looks at
            // the object's real type, demands a plain VantorException.
            EXPECT_EQ(typeid(e), typeid(VantorException));
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
}

// A callback registered for the whole process takes the place of the command's own, both for
// validate and for the delivery.
TEST_F(MembershipTest, AGlobalCallbackGetsTheResultOfACommandWithoutItsOwn) {
    auto reply = std::make_shared<Reply>();
    auto global = Record<IFindFriendsCallbackDelegates>(reply);
    // Registered before the command is made. The lookup of Ada on the next line answers to another
    // callback type, so it does not add to this reply. The base fixture's TearDown takes out the
    // callbacks that the center still lists.
    Callbacks::add({global});
    auto command = MemberOf("ada")->findFriends();
    // The same state as the refused command in the failure test, a valid command with no callback
    // of its own, passes here because a global one is registered.
    EXPECT_NO_THROW(command->validate());
    // Executed directly and not through Run, which would give the command an inline callback and a
    // context.
    command->execute();
    Settle();
    EXPECT_EQ(reply->calls, 1);
    EXPECT_EQ(reply->ids, (std::vector<std::string>{"bob", "cy"}));
}

// First feeds the emulator bad configurations, then takes the state through export, a fresh seed
// and import.
TEST_F(MembershipTest, TheSeedIsCheckedAndTheStateIsExportedAndImported) {
    // A configuration to refuse, and a part of the reason that the emulator must give for it.
    struct Refused {
        const char* config;
        const char* says;
    };
    // Each entry goes wrong in one place, and the expected text gives the path to it with indexes
    // from 0: in the duplicate identity, members[1] is y, the second member. The leading "test" in
    // the first entry is the name that Load passes along with the text.
    const Refused refused[] = {
        {R"({"membership": {"members": [{"memberId": "x"}]}})", "test: membership.members[0].profile.name: "},
        {R"({"membership": {"members": [{"memberId": "x", "profile": {"name": "X", "gender": "Robot"}}]}})",
         "membership.members[0].profile.gender: expected Male, Female, Other"},
        {R"({"membership": {"members": [{"memberId": "x", "profile": {"name": "X"},
             "identities": [{"provider": "Myspace", "identityId": "1"}]}]}})",
         "membership.members[0].identities[0]: no identity provider"},
        {R"({"membership": {"members": [
             {"memberId": "x", "profile": {"name": "X"}, "identities": [{"provider": "Facebook", "identityId": "1"}]},
             {"memberId": "y", "profile": {"name": "Y"}, "identities": [{"provider": "Facebook", "identityId": "1"}]}]}})",
         "membership.members[1].identities[0]: the identity Facebook:1 belongs to member x"},
        {R"({"membership": {"members": [{"memberId": "x", "profile": {"name": "X"}, "friends": ["y"]}]}})",
         "no other member y"},
        {R"({"membership": {"communities": [{"communityId": "c", "profile": {"name": "C"}, "manager": "nobody"}]}})",
         "membership.communities[0]: no member nobody"},
        {R"({"membership": {"current": "nobody"}})", "membership.current: no member nobody"},
        {R"({"membership": {"people": []}})", "membership.people: unknown field"},
    };
    for (const auto& r : refused) {
        std::string error = Load(r.config);
        // On a mismatch the whole reason is printed; an accepted configuration would give no
        // reason and fail here too.
        EXPECT_NE(error.find(r.says), std::string::npos) << error;
    }

    // Starts the second half from a known state, without relying on what the refused
    // configurations left behind.
    ASSERT_EQ(Load(kSeed), "");
    // Dee is not in the seed, so after the reload below she can come back only from the exported
    // file.
    auto made = Run<ICreateMemberCallbackDelegates>(
        Members::create(std::make_shared<Identity>("dee", "SinaWeibo"), std::make_shared<MemberProfile>("Dee")));
    ASSERT_EQ(made->members.size(), 1u);
    // The service chose this id. It is kept to check that the import restores the same one and
    // does not number Dee anew.
    std::string id = made->members[0]->getMemberId();
    std::string path = ::testing::TempDir() + "membership-export.json";
    // Like Load, export and import answer with an empty text or with the reason they failed.
    EXPECT_EQ(JniHelper::CallStatic<std::string>("vantor.emulator.MemberService", "exportState", {BridgeArg(path)}), "");

    // A fresh seed forgets Dee; importing the export brings back everything, the club's date too.
    ASSERT_EQ(Load(kSeed), "");
    // Proves that the reload dropped Dee; without this check the import could do nothing and the
    // test would still pass.
    EXPECT_TRUE(
        Is<MemberNotFoundException>(Run<IFindMembersCallbackDelegates>(Members::find()->setMemberIds({id}))->error));
    EXPECT_EQ(JniHelper::CallStatic<std::string>("vantor.emulator.MemberService", "importState", {BridgeArg(path)}), "");
    // Looked up by identity and compared by id, so the import must restore both and the link
    // between them.
    auto back = Run<IFindMembersCallbackDelegates>(
        Members::find()->setIdentities({std::make_shared<Identity>("dee", "SinaWeibo")}));
    EXPECT_EQ(back->ids, std::vector<std::string>{id});
    EXPECT_EQ(Members::getCurrent()->getMemberId(), "ada");
    // The seeded creation time in ticks; a club stamped anew on import would show another date.
    EXPECT_EQ(Club()->getCreationDate().ticks, 638355968000000000);
    EXPECT_EQ(Run<IFindFriendsCallbackDelegates>(MemberOf("ada")->findFriends())->ids,
              (std::vector<std::string>{"bob", "cy"}));

    // A file that cannot be read gives a reason with its name in it, and no exception.
    std::string error = JniHelper::CallStatic<std::string>("vantor.emulator.MemberService", "importState",
                                                           {BridgeArg(path + ".missing")});
    EXPECT_NE(error.find("membership-export.json.missing: cannot read the file"), std::string::npos) << error;
    // Deletes the export, the one file that this test wrote.
    std::remove(path.c_str());
}

}  // namespace
}  // namespace vantor::membership
