// The owning JNI references against a JNI function table of our own that records what is made and
// deleted, and the interned names the bridge's per-thread caches are keyed by.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JniNames.h"
#include "engine/java/JniRefs.h"

namespace ll::java {
namespace {

// Counts, per reference, how often it was deleted; NewGlobalRef hands out fresh global references.
struct RefLedger {
    std::map<jobject, int> localDeletes, globalDeletes;
    std::vector<jobject> globalsMade;
    char storage[64] = {};
    int next = 32;  // globals come from the upper half of the storage
    jobject Local(int i) { return reinterpret_cast<jobject>(&storage[i]); }
};
RefLedger* g_ledger = nullptr;

void JNICALL DeleteLocal(JNIEnv*, jobject ref) { ++g_ledger->localDeletes[ref]; }
void JNICALL DeleteGlobal(JNIEnv*, jobject ref) { ++g_ledger->globalDeletes[ref]; }
jobject JNICALL NewGlobal(JNIEnv*, jobject) {
    jobject made = reinterpret_cast<jobject>(&g_ledger->storage[g_ledger->next++]);
    g_ledger->globalsMade.push_back(made);
    return made;
}

class JniRefsTest : public ::testing::Test, public JniEnvSource {
protected:
    JniRefsTest() {
        g_ledger = &ledger;
        functions.DeleteLocalRef = &DeleteLocal;
        functions.DeleteGlobalRef = &DeleteGlobal;
        functions.NewGlobalRef = &NewGlobal;
        env.functions = &functions;
    }
    ~JniRefsTest() override { g_ledger = nullptr; }
    JNIEnv* Env() override { return attached ? &env : nullptr; }

    // Every reference in `refs` deleted exactly once, and nothing else deleted.
    static void ExpectDeletedOnce(const std::map<jobject, int>& deletes, const std::vector<jobject>& refs) {
        EXPECT_EQ(deletes.size(), refs.size());
        for (jobject r : refs) {
            auto it = deletes.find(r);
            EXPECT_TRUE(it != deletes.end() && it->second == 1)
                << "reference " << static_cast<const void*>(r) << " deleted " << (it == deletes.end() ? 0 : it->second)
                << " times";
        }
    }

    RefLedger ledger;
    JNINativeInterface_ functions{};
    JNIEnv env{};
    bool attached = true;
};

LocalRef<> PassOn(LocalRef<> ref) { return ref; }

TEST_F(JniRefsTest, ALocalReferenceIsDeletedOnceThroughMovesAndOverwrites) {
    {
        LocalRef<> a(&env, ledger.Local(0));
        LocalRef<> b = PassOn(std::move(a));  // moved through a function
        std::vector<LocalRef<>> held;
        held.push_back(std::move(b));
        for (int i = 1; i < 20; ++i) held.emplace_back(&env, ledger.Local(i));  // the vector grows: moves
        LocalRef<> c(&env, ledger.Local(20));
        c = std::move(held[5]);  // the overwritten reference goes now
        EXPECT_EQ(ledger.localDeletes.count(ledger.Local(20)), 1u);
        LocalRef<>& alias = c;
        c = std::move(alias);  // a self-move keeps it
        EXPECT_EQ(c.get(), ledger.Local(5));
        LocalRef<> none(&env, nullptr);  // owns nothing
    }
    std::vector<jobject> all;
    for (int i = 0; i <= 20; ++i) all.push_back(ledger.Local(i));
    ExpectDeletedOnce(ledger.localDeletes, all);
}

TEST_F(JniRefsTest, EveryWayOutOfAScopeDeletesWhatItMade) {
    auto call = [&](int made, bool fail) {
        std::vector<LocalRef<jstring>> refs;
        for (int i = 0; i < made; ++i) {
            if (i == 2 && !fail) return;  // an early return
            refs.emplace_back(&env, reinterpret_cast<jstring>(ledger.Local(i)));
            if (i == 2) throw std::runtime_error("a pending Java exception");
        }
    };
    call(5, false);
    EXPECT_THROW(call(5, true), std::runtime_error);
    // The early return made 0 and 1; the failing call 0, 1 and 2: each was deleted once per making.
    EXPECT_EQ(ledger.localDeletes[ledger.Local(0)], 2);
    EXPECT_EQ(ledger.localDeletes[ledger.Local(1)], 2);
    EXPECT_EQ(ledger.localDeletes[ledger.Local(2)], 1);
    EXPECT_EQ(ledger.localDeletes.count(ledger.Local(3)), 0u);
}

TEST_F(JniRefsTest, ALocalTurnsGlobalAndEachIsDeletedByItsOwnKind) {
    {
        LocalRef<> local(&env, ledger.Local(0));
        GlobalRef<> global = local.ToGlobal(this);
        ASSERT_EQ(ledger.globalsMade.size(), 1u);
        EXPECT_EQ(global.get(), ledger.globalsMade[0]);
        GlobalRef<> kept = std::move(global);
        EXPECT_FALSE(global);
        EXPECT_EQ(ledger.localDeletes.count(ledger.Local(0)), 0u);  // both still live
        // A released local is handed on, not deleted.
        LocalRef<> handedOut(&env, ledger.Local(1));
        EXPECT_EQ(handedOut.release(), ledger.Local(1));
    }
    ExpectDeletedOnce(ledger.localDeletes, {ledger.Local(0)});
    ExpectDeletedOnce(ledger.globalDeletes, ledger.globalsMade);
}

TEST_F(JniRefsTest, AGlobalDroppedWithoutAMachineIsLeftAlone) {
    {
        GlobalRef<> global(this, ledger.Local(40));
        GlobalRef<> other(this, ledger.Local(41));
        other = std::move(global);  // overwriting deletes the old one while the machine runs
        attached = false;
    }
    ExpectDeletedOnce(ledger.globalDeletes, {ledger.Local(41)});
}

TEST(JniNamesTest, EqualNamesShareAnIdWhateverHoldsThem) {
    std::string held = "getEvent___String";
    std::string other = std::string("getEvent") + "___String";
    ASSERT_NE(static_cast<const void*>(held.data()), static_cast<const void*>(other.data()));
    NameId id = InternName(held);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(InternName(other), id);
    EXPECT_EQ(InternName(std::string_view("getEvent___String!", 17)), id);
    EXPECT_NE(InternName("getEvent___int"), id);
    NameId fromThread = 0;
    std::thread([&] { fromThread = InternName(std::string(held)); }).join();
    EXPECT_EQ(fromThread, id);
}

TEST(JniNamesTest, ATextOverwrittenWhereItLayIsTheNameItNowSays) {
    char buffer[] = "alphaMethod";  // one place, as a call site's literal or a reused buffer
    const NameId alpha = InternName(buffer);
    EXPECT_EQ(InternName(buffer), alpha);
    std::memcpy(buffer, "bravo", 5);
    const NameId bravo = InternName(buffer);
    EXPECT_NE(bravo, alpha);
    EXPECT_EQ(InternName(std::string("bravoMethod")), bravo);
    std::memcpy(buffer, "alpha", 5);
    EXPECT_EQ(InternName(buffer), alpha);
}

TEST(JniNamesTest, TheCacheFindsAnEntryByAnEqualNameHeldInAnotherString) {
    NameCache<int, 1> cache;  // one slot: only the key tells entries apart
    int owner = 0, otherOwner = 0;
    std::string name = "describe";
    cache.Put(&owner, InternName(name), 7, 42);
    std::string copy(name.begin(), name.end());
    const int* found = cache.Find(&owner, InternName(copy), 7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 42);
    EXPECT_EQ(cache.Find(&owner, InternName(copy), 8), nullptr);  // other argument types
    EXPECT_EQ(cache.Find(&otherOwner, InternName(copy), 7), nullptr);
    EXPECT_EQ(cache.Find(&owner, InternName("describe2"), 7), nullptr);
}

}  // namespace
}  // namespace ll::java
